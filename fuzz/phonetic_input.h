#pragma once
// Fuzz inputs that start with phonetic data and carry a file after it: the phonetic data's own
// header gives its length, and the rest is handed to the reader as a memory stream.
//
// Concurrency: one input at a time (the stream reads a buffer of the target's own).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/lexicon/phonetic.h"

namespace quorlex::fuzz {

// The length of the phonetic data at the front: its 36-byte header and the nine table sizes it
// gives, cut to what the input holds.
inline std::size_t PhoneticSize(const std::uint8_t *data, std::size_t size) {
    if (size < 36)
        return size;
    std::size_t n = 36;
    for (std::size_t i = 18; i < 36; i += 2)
        n += data[i] | data[i + 1] << 8;
    return n < size ? n : size;
}

// Loads the phonetic data at the front of the input and opens what follows as a read-only
// memory stream. False, with nothing held, when the data does not load or nothing follows it;
// the stream may still be null when fmemopen fails.
inline bool OpenPhoneticInput(const std::uint8_t *data, std::size_t size, mer_phon **phon,
                              std::FILE **rest) {
    const std::size_t psize = PhoneticSize(data, size);
    *phon = mer_phon_load_bytes(data, psize, nullptr);
    if (!*phon)
        return false;
    // fmemopen needs a buffer of at least one byte that it may hold on to.
    static std::uint8_t copy[1 << 22];
    const std::size_t rsize = size - psize;
    if (rsize == 0 || rsize > sizeof copy) {
        mer_phon_free(*phon);
        *phon = nullptr;
        return false;
    }
    std::memcpy(copy, data + psize, rsize);
    *rest = fmemopen(copy, rsize, "rb");
    return true;
}

} // namespace quorlex::fuzz
