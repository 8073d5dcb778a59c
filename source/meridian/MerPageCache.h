#pragma once
// MerPageCache: owns one engine page cache of 1024-byte file blocks (5 buffers, 10 slots).
//
// Concurrency: used through the one handle that reads through it; never by two threads at once.

namespace quorlex {

struct mer_cache;

class MerPageCache {
public:
    // LM_exception(kErrorOutOfMemory) when the engine has no memory for it.
    MerPageCache();
    ~MerPageCache();

    MerPageCache(const MerPageCache &) = delete;
    MerPageCache &operator=(const MerPageCache &) = delete;

    mer_cache *get() const { return cache; }

private:
    mer_cache *cache;
};

} // namespace quorlex
