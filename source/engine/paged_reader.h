// The paged reader: byte-by-byte reading of a file through 1024-byte blocks, from the page
// cache when there is one. The reader keeps its own copy of the block it reads from, so a
// shared cache may hand its buffers to other files between two reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/file.h"
#include "engine/page_cache.h"

namespace quorlex {

struct mer_paged_reader {
    std::FILE *stream;
    std::uint64_t position;
    std::int64_t block; // the block held, -1 none
    int index;          // index within it, -2 when it must be reloaded
    mer_cache *cache;   // or null: blocks are read by seek and read
    std::uint64_t size; // length of the file in bytes
    bool past_end;      // a read left the file (and got zeros)
    std::uint8_t slot[MER_BLOCK_SIZE];
};

// Sets a reader up over a stream (not owned); false when the file's length cannot be found.
bool mer_reader_init(mer_paged_reader *reader, std::FILE *stream, mer_cache *cache);
// The byte at the position, and the position advances; outside the file it is 0 and past_end
// is set.
std::uint8_t mer_reader_byte(mer_paged_reader *reader);
// A big-endian integer of 1 to 4 bytes.
std::uint32_t mer_reader_uint(mer_paged_reader *reader, int width);
void mer_reader_seek(mer_paged_reader *reader, std::uint64_t position);
void mer_reader_skip(mer_paged_reader *reader, std::uint64_t count);

} // namespace quorlex
