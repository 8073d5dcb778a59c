/*
 * Allocates zeroed blocks and loads tables of little-endian integers from a stream. A reader
 * fetches the packed bytes into a temporary block, decodes them into a second block of wider
 * entries, frees the first and hands the second to the caller. Plain bytes need no decoding, so
 * their first block is handed over directly.
 */
#include "engine/base/memory.h"

#include <cstdlib>
#include <limits>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/status.h"

namespace quorlex {

// Asking for at least 1 byte makes null mean failure, even for an empty table.
void *mer_alloc(size_t size) { return std::calloc(size ? size : 1, 1); }

void mer_free(void *block) { std::free(block); }

namespace {

// Reads count * width bytes of the stream into a temporary block; null with the status set
// when the size overflows, no memory is left or the stream ends early.
uint8_t *read_raw(size_t count, size_t width, FILE *stream, uint32_t *status) {
    // The division tests for overflow without overflowing itself; width must not be 0, which the
    // callers ensure.
    if (count > std::numeric_limits<size_t>::max() / width) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    size_t n = count * width;
    auto *raw = static_cast<uint8_t *>(mer_alloc(n));
    if (!raw) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    // A null stream or a short read ends here, also when count is 0 and the stream is null.
    if (!mer_fread_exact(raw, n, stream)) {
        mer_free(raw);
        *status = ERR_IO;
        return nullptr;
    }
    return raw;
}

template <typename T> T *alloc_entries(size_t count, uint32_t *status) {
    if (count > std::numeric_limits<size_t>::max() / sizeof(T)) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    auto *block = static_cast<T *>(mer_alloc(count * sizeof(T)));
    if (!block)
        *status = ERR_ALLOC;
    return block;
}

// count little-endian integers of width bytes into a new block of count entries of T.
template <typename T>
int read_integers(T **out, size_t count, size_t width, FILE *stream, uint32_t *status) {
    auto *block = alloc_entries<T>(count, status);
    if (!block)
        return 0;
    uint8_t *raw = read_raw(count, width, stream, status);
    if (!raw) {
        // The status was set by read_raw; the entry block is still owned here and would leak.
        mer_free(block);
        return 0;
    }
    ByteReader reader(raw, count * width);
    for (size_t i = 0; i < count; ++i) {
        uint64_t v = 0;
        reader.uint_le(width, v);
        // T is at least width bytes wide in each use, so the cast loses nothing.
        block[i] = static_cast<T>(v);
    }
    mer_free(raw);
    *out = block;
    return 1;
}

} // namespace

int mer_read_bytes(uint8_t **out, size_t count, FILE *stream, uint32_t *status) {
    uint32_t ignored = 0;
    // The helpers write the status without testing it, so a null one is pointed at a local.
    if (!status)
        status = &ignored;
    *out = nullptr;
    uint8_t *raw = read_raw(count, 1, stream, status);
    if (!raw)
        return 0;
    *out = raw;
    return 1;
}

int mer_read_u16s(uint16_t **out, size_t count, FILE *stream, uint32_t *status) {
    uint32_t ignored = 0;
    *out = nullptr;
    return read_integers(out, count, 2, stream, status ? status : &ignored);
}

int mer_read_ints(uint64_t **out, size_t count, FILE *stream, int width, uint32_t *status) {
    uint32_t ignored = 0;
    if (!status)
        status = &ignored;
    *out = nullptr;
    // This check must come before read_raw, which divides by the width.
    if (width < 1 || width > 4) {
        *status = ERR_IO;
        return 0;
    }
    return read_integers(out, count, static_cast<size_t>(width), stream, status);
}

uint32_t mer_le_int(const uint8_t *bytes, int width) {
    if (width < 1 || !bytes)
        return 0;
    // The caller must supply min(width, 4) bytes. With width 2, the bytes 34 12 (hex) give 0x1234.
    const size_t n = width > 4 ? 4 : static_cast<size_t>(width);
    ByteReader reader(bytes, n);
    uint64_t v = 0;
    reader.uint_le(n, v);
    return static_cast<uint32_t>(v);
}

} // namespace quorlex
