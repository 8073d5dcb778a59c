// The writer that matches the thesaurus bit reader (bit_reader.h): fields of 1 to 32 bits,
// most significant bit first, and nibble numbers, into a growing byte string. The thesaurus
// compiler writes meaning data with it. One writer serves one caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorlex {

struct mer_bit_writer {
    std::vector<std::uint8_t> bytes;
    std::uint64_t bits = 0; // bits written

    // Writes the low n bits of v (n 1 to 32).
    void put(std::uint32_t v, unsigned n) {
        for (unsigned i = n; i-- > 0;) {
            if (bits % 8 == 0)
                bytes.push_back(0);
            if (v >> i & 1)
                bytes.back() |= static_cast<std::uint8_t>(0x80u >> (bits % 8));
            ++bits;
        }
    }
    // A nibble number: 15 for every 15 in v, then the rest.
    void nibble_number(std::uint32_t v) {
        for (; v >= 15; v -= 15)
            put(15, 4);
        put(v, 4);
    }
    // Fills the last byte with zero bits.
    void pad() { bits = bytes.size() * 8ull; }
    void put_bytes(const std::uint8_t *data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            put(data[i], 8);
    }
    std::size_t byte_size() const { return bytes.size(); }
};

// Bits needed to write every value up to max (at least 1).
inline unsigned mer_bits_for(std::uint64_t max) {
    unsigned n = 1;
    while (n < 64 && (max >> n) != 0)
        ++n;
    return n;
}

} // namespace quorlex
