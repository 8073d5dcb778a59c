// The paged reader: byte-by-byte reading of a file through 1024-byte blocks, from the page
// cache when there is one. The reader keeps its own copies of the blocks it reads from, so a
// shared cache may hand its buffers to other files between two reads; without a cache it keeps
// a few recent blocks (direct-mapped by block number), since a trie walk jumps between the
// levels of the trie.
// Concurrency: A reader belongs to one thread at a time (its TRI lexicon's lock); the cache under
// it may be shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/base/file.h"
#include "engine/base/page_cache.h"

namespace quorlex {

// Blocks a reader keeps copies of.
constexpr int MER_READER_COPIES = 64;

struct mer_paged_reader {
    std::FILE *stream;
    std::uint64_t position;
    std::int64_t block;       // the block held, -1 none
    mer_cache *cache;         // or null: blocks are read by seek and read
    std::uint64_t size;       // length of the file in bytes
    bool past_end;            // a read left the file (and got zeros)
    const std::uint8_t *data; // the block held: one of the copies below
    std::int64_t copy_block[MER_READER_COPIES];
    std::uint8_t copies[MER_READER_COPIES][MER_BLOCK_SIZE];
};

// Sets a reader up over a stream (not owned); false when the file's length cannot be found.
bool mer_reader_init(mer_paged_reader *reader, std::FILE *stream, mer_cache *cache);
// The byte at the position, and the position advances; outside the file it is 0 and past_end
// is set. The byte of the block held is taken inline; the rest goes through the slow path.
std::uint8_t mer_reader_byte_fetch(mer_paged_reader *reader);
inline std::uint8_t mer_reader_byte(mer_paged_reader *reader) {
    if (reader->data != nullptr && reader->position < reader->size &&
        static_cast<std::int64_t>(reader->position / MER_BLOCK_SIZE) == reader->block) {
        return reader->data[reader->position++ % MER_BLOCK_SIZE];
    }
    return mer_reader_byte_fetch(reader);
}
// A big-endian integer of 1 to 4 bytes.
std::uint32_t mer_reader_uint(mer_paged_reader *reader, int width);
void mer_reader_seek(mer_paged_reader *reader, std::uint64_t position);
void mer_reader_skip(mer_paged_reader *reader, std::uint64_t count);

} // namespace quorlex
