/*
 * Ties the life of an engine word cache to a C++ object.
 */
#include "meridian/MerWordCache.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "engine/base/word_cache.h"

namespace quorlex {

MerWordCache::MerWordCache(std::uint32_t bufferSize, std::uint32_t markerBytes,
                           std::uint32_t engineLanguage) {
    handle = mer_wordcache_create(bufferSize, markerBytes, engineLanguage);
    // When a constructor throws, its class's destructor does not run, so mer_wordcache_free is not
    // called with this null handle.
    if (!handle)
        throw LM_exception(kErrorOutOfMemory, "MerWordCache");
}

MerWordCache::~MerWordCache() { mer_wordcache_free(static_cast<mer_wordcache *>(handle)); }

} // namespace quorlex
