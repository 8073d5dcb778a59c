#pragma once
// UndoUnlessDone: puts something back when its scope is left before Done was called, which is
// when a later step threw; the failure itself passes on unchanged. The undo runs in a
// destructor, so it must not throw.
//
// Concurrency: belongs to the scope that made it.

#include <utility>

namespace quorlex {

template <class Undo> class UndoUnlessDone {
public:
    explicit UndoUnlessDone(Undo undo_) : undo(std::move(undo_)) {}
    ~UndoUnlessDone() {
        if (!done)
            undo();
    }
    UndoUnlessDone(const UndoUnlessDone &) = delete;
    UndoUnlessDone &operator=(const UndoUnlessDone &) = delete;

    void Done() { done = true; }

private:
    Undo undo;
    bool done = false;
};

} // namespace quorlex
