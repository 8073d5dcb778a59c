// The lock of one engine handle that changes (a clam, a unidict), held for the length of one
// call on it: a change and a lookup on the same handle never overlap, while calls on other
// handles go on. The handle holds a `mutable std::recursive_mutex lock`, since one of its
// calls may make another on the same handle. A handle that reads through a page cache names
// it too: when the call ends, the thread lets go of the block it holds there.
// Concurrency: any threads, one handle's calls in turn.
#pragma once

#include <mutex>

#include "engine/base/page_cache.h"

namespace quorlex {

template <class Handle> class HandleLock {
public:
    // A null handle takes no lock (the call then fails on its own terms).
    explicit HandleLock(const Handle *handle, mer_cache *cache = nullptr)
        : handle_(handle), cache_(cache) {
        if (handle_)
            handle_->lock.lock();
    }
    ~HandleLock() {
        mer_cache_release(cache_);
        if (handle_)
            handle_->lock.unlock();
    }
    HandleLock(const HandleLock &) = delete;
    HandleLock &operator=(const HandleLock &) = delete;

private:
    const Handle *handle_;
    mer_cache *cache_;
};

} // namespace quorlex
