#pragma once
// Engine memory blocks and the block readers that load tables from an engine file.
// Concurrency: Any threads at once.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quorlex {

// Zero-filled memory of at least one byte (a request for 0 bytes gets 1 byte); null when
// no memory is left. Freed with mer_free.
void *mer_alloc(size_t size);
// Frees a block from mer_alloc; null is accepted.
void mer_free(void *block);

// Block readers: 1 on success; 0 on failure with *out left null and *status set to 1
// (ERR_ALLOC) when the block cannot be allocated or 3 (ERR_IO) when the stream cannot
// deliver the bytes. The block is freed with mer_free.
//
// count bytes into a new block.
int mer_read_bytes(uint8_t **out, size_t count, FILE *stream, uint32_t *status);
// count little-endian 16-bit values into a new block of count entries.
int mer_read_u16s(uint16_t **out, size_t count, FILE *stream, uint32_t *status);
// count little-endian integers of width bytes each (1 to 4), each widened into a 64-bit
// entry of a new block of count entries. Another width fails with ERR_IO.
int mer_read_ints(uint64_t **out, size_t count, FILE *stream, int width, uint32_t *status);

// The unsigned value of the first width bytes, least significant first; widths above 4 read
// only the first 4 bytes, a width below 1 gives 0.
uint32_t mer_le_int(const uint8_t *bytes, int width);

} // namespace quorlex
