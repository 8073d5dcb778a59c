#pragma once
// The one instance of a process-wide manager, hub, centre or provider, and the one rule for
// its life:
// - Get answers the instance, made by the first Get with the maker the holder was given; when
//   several threads ask at once, one makes it and the others wait. A maker may give none
//   (null): Get then answers null. A maker that throws leaves nothing made, so the next Get
//   tries again.
// - Terminate, at the library's termination, deletes the instance. While its destructor runs,
//   Get still answers it (its parts may call back into it); afterwards Get answers null for
//   good. So every caller of Get that can run after termination handles null.
// - Reset deletes the instance the same way and lets the next Get after it make a new one (a
//   logger made anew for each session, tests that build several worlds in one process).
// The holder has a constant initialiser and no destructor, so it can be reached before the
// library's other statics are made and after they are gone.
//
// Concurrency: Get, Terminate and Reset may run on any thread. Using an instance on one thread
// while another terminates or resets it is the caller's affair (the library's termination runs
// only when no other thread is left).

#include <atomic>
#include <mutex>
#include <type_traits>

namespace quorlex {

template <class T> class ProcessSingleton {
public:
    typedef T *(*Maker)();

    constexpr ProcessSingleton() : maker(&MakeNew) {}
    constexpr explicit ProcessSingleton(Maker maker_) : maker(maker_) {}

    T *Get() {
        static_assert(std::is_trivially_destructible<ProcessSingleton>::value,
                      "a holder that outlives the library's other statics");
        if (T *made = instance.load(std::memory_order_acquire))
            return made;
        std::lock_guard<std::mutex> guard(lock);
        if (T *made = instance.load(std::memory_order_relaxed))
            return made;
        if (state != State::kUnmade)
            return nullptr;
        T *made = maker();
        state = made ? State::kMade : State::kNone;
        instance.store(made, std::memory_order_release);
        return made;
    }

    void Terminate() { Delete(State::kTerminated); }

    void Reset() { Delete(State::kUnmade); }

    // True once Terminate has begun.
    bool Terminated() const {
        std::lock_guard<std::mutex> guard(lock);
        return state == State::kTerminated || (state == State::kDeleting && terminating);
    }

private:
    enum class State { kUnmade, kMade, kNone, kDeleting, kTerminated };

    static T *MakeNew() { return new T(); }

    // Deletes the instance and leaves the state after; while its destructor runs, Get still
    // answers it and makes no new one.
    void Delete(State after) {
        T *dying = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (state == State::kDeleting || state == State::kTerminated)
                return;
            terminating = after == State::kTerminated;
            state = State::kDeleting;
            dying = instance.load(std::memory_order_relaxed);
        }
        // Outside the lock: the destructor may ask for other instances, or for this one.
        delete dying;
        std::lock_guard<std::mutex> guard(lock);
        instance.store(nullptr, std::memory_order_release);
        state = after;
    }

    Maker maker;
    std::atomic<T *> instance{nullptr};
    mutable std::mutex lock; // guards state and the making of the instance
    State state = State::kUnmade;
    bool terminating = false; // while kDeleting: whether Terminate deletes
};

} // namespace quorlex
