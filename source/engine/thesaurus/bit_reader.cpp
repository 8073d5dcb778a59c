/*
 * Reads bit fields of up to 32 bits, highest bit first, from a byte span in mapped memory or in a
 * file read through a block cache. An init function sets up the source, and the later calls share
 * its state: pos counts bits from the start of the span, limit counts the bytes of the span. A
 * failure sets failed, which the functions here clear only in an init, so a caller can do several
 * reads and test it once.
 */
#include "engine/thesaurus/bit_reader.h"

#include <cstring>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"

namespace quorlex {

namespace {

bool fail(mer_bits *bits) {
    bits->failed = 1;
    return false;
}

// Makes the block that holds byte position `byte` the current one.
bool hold(mer_bits *bits, std::uint64_t byte) {
    const std::uint64_t at = bits->base + byte;
    const std::uint64_t block = at / MER_BLOCK_SIZE;
    // A real block number must not equal MER_NO_BLOCK, or the next test would take an unfilled
    // buffer for that block.
    if (block >= MER_NO_BLOCK)
        return fail(bits);
    if (bits->block == block)
        return true;
    const std::uint8_t *b = mer_cache_get_block(bits->cache, static_cast<std::uint32_t>(block),
                                                bits->file, MER_BITS_CACHE_FLAGS);
    if (!b) {
        bits->block = MER_NO_BLOCK;
        return fail(bits);
    }
    // With its own copy the reader asks the cache again only when it moves to another block.
    std::memcpy(bits->buf, b, MER_BLOCK_SIZE);
    bits->block = static_cast<std::uint32_t>(block);
    return true;
}

// The byte at a position inside the limit.
bool byte_at(mer_bits *bits, std::uint64_t byte, std::uint8_t *out) {
    if (byte >= bits->limit)
        return fail(bits);
    if (bits->mapped) {
        *out = bits->mapped[byte];
        return true;
    }
    if (!hold(bits, byte))
        return fail(bits);
    *out = bits->buf[(bits->base + byte) % MER_BLOCK_SIZE];
    return true;
}

} // namespace

void mer_bits_init(mer_bits *bits, mer_cache *cache, std::FILE *file, std::uint64_t base,
                   std::uint64_t limit) {
    bits->mapped = nullptr;
    bits->cache = cache;
    bits->file = file;
    bits->base = base;
    bits->limit = limit;
    bits->pos = 0;
    bits->block = MER_NO_BLOCK;
    bits->failed = 0;
}

int mer_bits_init_mapped(mer_bits *bits, const std::uint8_t *map, std::uint64_t map_size,
                         std::uint64_t base, std::uint64_t limit) {
    // Limit 0 comes first, so that a refused span leaves a reader with nothing to read.
    mer_bits_init(bits, nullptr, nullptr, base, 0);
    ByteReader span;
    if (!map || base > SIZE_MAX || limit > SIZE_MAX ||
        !ByteReader(map, static_cast<std::size_t>(map_size))
             .sub_at(static_cast<std::size_t>(base), static_cast<std::size_t>(limit), span)) {
        bits->failed = 1;
        return 0;
    }
    // mapped already points at base, so mapped reads index by the byte position alone, while block
    // reads add base.
    bits->mapped = span.data();
    bits->limit = span.size();
    return 1;
}

int mer_bits_seek_bit(mer_bits *bits, std::uint64_t bit) {
    if (bit > bits->limit * 8)
        return fail(bits);
    bits->pos = bit;
    return 1;
}

int mer_bits_seek(mer_bits *bits, std::uint64_t byte) {
    // Tested in bytes, because a huge value could wrap around in byte * 8. The end of the span is
    // itself a valid position.
    if (byte > bits->limit)
        return fail(bits);
    return mer_bits_seek_bit(bits, byte * 8);
}

int mer_bits_skip(mer_bits *bits, std::uint64_t n) {
    if (n > mer_bits_left(bits))
        return fail(bits);
    bits->pos += n;
    return 1;
}

std::uint32_t mer_bits_read_slow(mer_bits *bits, unsigned n) {
    if (n < 1 || n > 32 || bits->failed || n > mer_bits_left(bits)) {
        fail(bits);
        return 0;
    }
    // Each round takes what the current byte still offers, up to n bits. With pos 6, n 5 and the
    // bytes 0x02, 0xA0 it takes 2 bits (value 2), then 3 bits (value 5), which gives 2 * 8 + 5 =
    // 21.
    std::uint64_t value = 0;
    while (n) {
        std::uint8_t byte;
        if (!byte_at(bits, bits->pos >> 3, &byte))
            return 0;
        const unsigned offset = static_cast<unsigned>(bits->pos & 7);
        const unsigned take = 8 - offset < n ? 8 - offset : n;
        const unsigned part = (byte >> (8 - offset - take)) & ((1u << take) - 1);
        value = value << take | part;
        bits->pos += take;
        n -= take;
    }
    return static_cast<std::uint32_t>(value);
}

// Passes fields of width bits until marks of them had their top bit set: with marks 2 and top bits
// 0, 1, 1 it passes three fields. Zero marks succeed without moving. end is a bit position, like
// pos.
int mer_bits_pass_marked(mer_bits *bits, unsigned width, std::uint32_t marks, std::uint64_t end) {
    if (width < 1 || width > 32 || bits->failed)
        return fail(bits);
    const std::uint64_t limit = bits->limit * 8;
    // Only each field's top bit is read.
    for (std::uint64_t pos = bits->pos; marks;) {
        if (width > limit - pos) {
            bits->pos = pos;
            return fail(bits);
        }
        std::uint8_t byte;
        if (bits->mapped)
            byte = bits->mapped[pos >> 3];
        else if (!byte_at(bits, pos >> 3, &byte))
            return 0;
        const bool top = byte >> (7 - (pos & 7)) & 1;
        pos += width;
        bits->pos = pos;
        // A field that reaches beyond end gives 0 without setting failed, unlike running out of
        // the span. pos is then already behind that field.
        if (pos > end)
            return 0;
        if (top)
            --marks;
    }
    return 1;
}

int mer_bits_bytes(mer_bits *bits, std::uint8_t *out, std::size_t n) {
    if (bits->failed || std::uint64_t(n) * 8 > mer_bits_left(bits))
        return fail(bits);
    // Off a byte boundary each output byte is made from two input bytes, so no run can be copied.
    if (bits->pos & 7) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(mer_bits_read(bits, 8));
        return !bits->failed;
    }
    // Byte-aligned: whole runs out of the map or out of each block.
    std::uint64_t byte = bits->pos >> 3;
    if (bits->mapped) {
        std::memcpy(out, bits->mapped + byte, n);
        bits->pos = (byte + n) * 8;
        return 1;
    }
    while (n) {
        // On failure out may be partly filled, while pos stays where it was.
        if (!hold(bits, byte))
            return 0;
        const std::size_t in_block = (bits->base + byte) % MER_BLOCK_SIZE;
        std::size_t run = MER_BLOCK_SIZE - in_block;
        if (run > n)
            run = n;
        std::memcpy(out, bits->buf + in_block, run);
        out += run;
        n -= run;
        byte += run;
    }
    bits->pos = byte * 8;
    return 1;
}

int mer_bits_nibble_number(mer_bits *bits, std::uint32_t max, std::uint32_t *value) {
    std::uint32_t sum = 0;
    for (;;) {
        const std::uint32_t v = mer_bits_read(bits, 4);
        if (bits->failed)
            return 0;
        // A nibble of 15 means that another follows: 15, 15, 3 is 33, and 15, 0 is 15. A sum above
        // max gives 0 without setting failed, so callers must test the result; *value is written
        // only on success.
        sum += v;
        if (sum > max)
            return 0;
        if (v != 15)
            break;
    }
    *value = sum;
    return 1;
}

} // namespace quorlex
