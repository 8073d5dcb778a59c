/*
 * Creates one engine page cache and frees it; a failed creation throws from the constructor, so
 * the destructor never runs with a null cache.
 */
#include "meridian/MerPageCache.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "engine/base/page_cache.h"

namespace quorlex {

namespace {
constexpr int kCacheBuffers = 5;
constexpr int kCacheSlots = 10;
} // namespace

MerPageCache::MerPageCache() : cache(mer_cache_create(kCacheBuffers, kCacheSlots)) {
    if (!cache)
        throw LM_exception(kErrorOutOfMemory);
}

MerPageCache::~MerPageCache() { mer_cache_free(cache); }

} // namespace quorlex
