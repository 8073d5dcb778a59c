#pragma once
// MerWordCache: an engine word cache in memory (a sorted list of 8-bit words), created with
// the object.
//
// Concurrency: belongs to one thread's store; used by one thread at a time.

#include "meridian/MerDictionaryBase.h"

#include <cstdint>

namespace quorlex {

class MerWordCache : public MerDictionaryBase {
public:
    // LM_exception(kErrorOutOfMemory, "MerWordCache") when the engine has no memory for it.
    MerWordCache(std::uint32_t bufferSize, std::uint32_t markerBytes, std::uint32_t engineLanguage);
    ~MerWordCache() override;

    void *GetHandle() override { return handle; }
};

} // namespace quorlex
