#include "engine/base/paged_reader.h"

#include <cstring>

namespace quorlex {

namespace {

// Priority class of paged-reader blocks in the cache.
constexpr std::uint32_t kReaderFlags = MER_CACHE_READ | 3;

bool load_block(mer_paged_reader *r, std::uint64_t block) {
    r->block = -1;
    r->data = nullptr;
    if (mer_block_offset(block) >= r->size)
        return false;
    const int k = static_cast<int>(block % MER_READER_COPIES);
    std::uint8_t *copy = r->copies[k];
    if (r->cache != nullptr) {
        // Blocks shared through the cache are copied at every change of block: the cache may
        // have given its buffer to another file since.
        const std::uint8_t *data = mer_cache_get_block(r->cache, static_cast<std::uint32_t>(block),
                                                       r->stream, kReaderFlags);
        if (data == nullptr)
            return false;
        std::memcpy(copy, data, MER_BLOCK_SIZE);
        mer_cache_release(r->cache); // the reader keeps its copy, not the cache's buffer
    } else if (r->copy_block[k] != static_cast<std::int64_t>(block)) {
        r->copy_block[k] = -1;
        std::memset(copy, 0, MER_BLOCK_SIZE);
        if (mer_fseek(r->stream, mer_block_offset(block)) != 0)
            return false;
        if (mer_fread(copy, MER_BLOCK_SIZE, r->stream) == 0)
            return false;
        r->copy_block[k] = static_cast<std::int64_t>(block);
    }
    r->data = copy;
    r->block = static_cast<std::int64_t>(block);
    return true;
}

} // namespace

bool mer_reader_init(mer_paged_reader *reader, std::FILE *stream, mer_cache *cache) {
    std::memset(reader, 0, sizeof *reader);
    reader->stream = stream;
    reader->cache = cache;
    reader->block = -1;
    for (std::int64_t &b : reader->copy_block)
        b = -1;
    reader->size = mer_fsize(stream);
    // Block numbers of the cache are 32 bits wide.
    return reader->size != ~std::uint64_t(0) &&
           reader->size / MER_BLOCK_SIZE < std::uint64_t(MER_NO_BLOCK);
}

std::uint8_t mer_reader_byte_fetch(mer_paged_reader *r) {
    if (r->position >= r->size) {
        r->past_end = true;
        ++r->position;
        return 0;
    }
    const std::uint64_t block = r->position / MER_BLOCK_SIZE;
    // The own copy of a block stays valid, so a seek within it needs no new read.
    if (r->block != static_cast<std::int64_t>(block)) {
        if (!load_block(r, block)) {
            r->past_end = true;
            ++r->position;
            return 0;
        }
    }
    return r->data[r->position++ % MER_BLOCK_SIZE];
}

std::uint32_t mer_reader_uint(mer_paged_reader *r, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width && i < 4; ++i)
        value = (value << 8) | mer_reader_byte(r);
    return value;
}

void mer_reader_seek(mer_paged_reader *r, std::uint64_t position) { r->position = position; }

void mer_reader_skip(mer_paged_reader *r, std::uint64_t count) { r->position += count; }

} // namespace quorlex
