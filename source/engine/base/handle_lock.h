// The lock of one engine handle that changes (a clam, a unidict), held for the length of one
// call on it: a change and a lookup on the same handle never overlap, while calls on other
// handles go on. The handle holds a `mutable std::recursive_mutex lock`, since one of its
// calls may make another on the same handle. Concurrency: any threads, one handle's calls in
// turn.
#pragma once

#include <mutex>

namespace quorlex {

template <class Handle> class HandleLock {
public:
    // A null handle takes no lock (the call then fails on its own terms).
    explicit HandleLock(const Handle *handle) : handle_(handle) {
        if (handle_)
            handle_->lock.lock();
    }
    ~HandleLock() {
        if (handle_)
            handle_->lock.unlock();
    }
    HandleLock(const HandleLock &) = delete;
    HandleLock &operator=(const HandleLock &) = delete;

private:
    const Handle *handle_;
};

} // namespace quorlex
