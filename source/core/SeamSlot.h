#pragma once
// A table of functions through which a lower layer reaches code above it (the providers, the
// sharing between processes) without naming it. The layer above installs the real functions
// as the defaults; tests replace the current table to drive the layer with fakes and reset it
// afterwards. Until defaults are installed, the table the slot was made with (one that does
// nothing) is in effect.
//
// Concurrency: the current table may be read, replaced and reset from any thread; a reader
// gets a copy.

#include <mutex>
#include <utility>

namespace quorlex {

template <class Table> class SeamSlot {
public:
    explicit SeamSlot(Table initial) : defaults(initial), current(std::move(initial)) {}

    Table Current() const {
        std::lock_guard<std::mutex> guard(lock);
        return current;
    }
    Table Defaults() const {
        std::lock_guard<std::mutex> guard(lock);
        return defaults;
    }
    void Set(const Table &table) {
        std::lock_guard<std::mutex> guard(lock);
        current = table;
    }
    // Back to the defaults.
    void Reset() {
        std::lock_guard<std::mutex> guard(lock);
        current = defaults;
    }
    // New defaults, in effect at once.
    void InstallDefaults(const Table &table) {
        std::lock_guard<std::mutex> guard(lock);
        defaults = table;
        current = table;
    }

private:
    mutable std::mutex lock; // guards defaults and current
    Table defaults;
    Table current;
};

// The slot of a table, made on first use with the given initial table. It is never destroyed
// on purpose: the library's termination, which runs after every other static of the library is
// gone, still reaches the tables (the sharing's receiver is stopped through one).
template <class Table> SeamSlot<Table> &SeamSlotOf(Table (*initial)()) {
    static SeamSlot<Table> *slot = new SeamSlot<Table>(initial());
    return *slot;
}

} // namespace quorlex
