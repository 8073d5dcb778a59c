// The bit reader of thesaurus files: fields of 1 to 32 bits, most significant bit first, from
// consecutive bytes of a file. It reads the bytes in place from a read-only map of the file, or
// fetches them block by block through the page cache, keeping a copy of the block it reads from
// so that the lexicon may use the same cache between two reads. Byte positions count from a
// base offset in the file; a read, seek or skip past the limit it was given (the end of the
// file) fails, marks the reader as failed and yields zeros, so a damaged file can end a read but
// never lead it outside the file.
// One reader serves one caller at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/base/page_cache.h"

namespace quorlex {

// Cache flags of the reader's block requests: read, priority class 3.
constexpr std::uint32_t MER_BITS_CACHE_FLAGS = MER_CACHE_READ | 3;

struct mer_bits {
    const std::uint8_t *mapped; // the limit's bytes in a map of the file, null when read by blocks
    mer_cache *cache;           // not owned
    std::FILE *file;            // not owned
    std::uint64_t base;         // file offset of byte position 0
    std::uint64_t limit;        // bytes that may be read from the base on
    std::uint64_t pos;          // the next bit, counted from the base
    std::uint32_t block;        // the file block copied into buf, MER_NO_BLOCK when none
    int failed;                 // 1 after a read past the limit or a block the cache did not give
    std::uint8_t buf[1024];
};

// Sets the reader up over `limit` bytes of `file` from byte offset `base`, at position 0.
void mer_bits_init(mer_bits *bits, mer_cache *cache, std::FILE *file, std::uint64_t base,
                   std::uint64_t limit);
// The same over a read-only map of the whole file (`map_size` bytes): 0, with the reader over
// nothing and failed, when the limit's bytes from the base are not all inside the map.
int mer_bits_init_mapped(mer_bits *bits, const std::uint8_t *map, std::uint64_t map_size,
                         std::uint64_t base, std::uint64_t limit);
// Moves to a byte position / a bit position: 1, or 0 (and failed) past the limit.
int mer_bits_seek(mer_bits *bits, std::uint64_t byte);
int mer_bits_seek_bit(mer_bits *bits, std::uint64_t bit);
// Passes over n bits: 1, or 0 (and failed) past the limit.
int mer_bits_skip(mer_bits *bits, std::uint64_t n);
// Reads a field of n bits (1 to 32; other widths fail): its value, 0 after a failure.
std::uint32_t mer_bits_read_slow(mer_bits *bits, unsigned n);
inline std::uint32_t mer_bits_read(mer_bits *bits, unsigned n) {
    // In a map, a field whose bytes and the seven after them lie inside the limit is one load.
    const std::uint64_t byte = bits->pos >> 3;
    if (bits->mapped && !bits->failed && n - 1u < 32u && byte + 8 <= bits->limit) {
        std::uint64_t window = 0;
        for (int i = 0; i < 8; ++i)
            window = window << 8 | bits->mapped[byte + i];
        const unsigned offset = static_cast<unsigned>(bits->pos & 7);
        bits->pos += n;
        return static_cast<std::uint32_t>((window << offset) >> (64 - n));
    }
    return mer_bits_read_slow(bits, n);
}
// Passes over fields of `width` bits (1 to 32) until `marks` of them had their top bit set: 1,
// or 0 when a field would end past the limit (failed) or past bit position `end`.
int mer_bits_pass_marked(mer_bits *bits, unsigned width, std::uint32_t marks, std::uint64_t end);
// Reads n bytes (n x 8 bits) into out: 1, or 0 (and failed).
int mer_bits_bytes(mer_bits *bits, std::uint8_t *out, std::size_t n);
// A nibble number: 4-bit values added up while a value is 15. 1 and the sum in *value, or 0
// when the reader failed or the sum would exceed `max`.
int mer_bits_nibble_number(mer_bits *bits, std::uint32_t max, std::uint32_t *value);
// Clears the failed mark before a new read.
inline void mer_bits_clear(mer_bits *bits) { bits->failed = 0; }
// The bit position.
inline std::uint64_t mer_bits_tell(const mer_bits *bits) { return bits->pos; }
// Bits left before the limit.
inline std::uint64_t mer_bits_left(const mer_bits *bits) {
    return bits->limit * 8 > bits->pos ? bits->limit * 8 - bits->pos : 0;
}

} // namespace quorlex
