#pragma once
// The engine's file layer: stdio streams in binary mode, addressed with 64-bit offsets
// (a lexicon's blocks reach past 2 GiB) in blocks of 1024 bytes.
// Concurrency: Calls on different streams may run at once; a stream is used by one thread at a
// time.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quorlex {

constexpr size_t MER_BLOCK_SIZE = 1024;
// Room for a path in UTF-8, NUL included.
constexpr size_t MER_PATH_MAX = 1024;

// Open modes, chosen by index.
constexpr int MER_OPEN_READ = 0;   // "rb"
constexpr int MER_OPEN_UPDATE = 1; // "r+b"
constexpr int MER_OPEN_CREATE = 2; // "w+b": create or truncate, update

// Opens a file by UTF-16 path (NUL-terminated). The path is turned into UTF-8 in a buffer of
// MER_PATH_MAX bytes; a path whose UTF-8 form does not fit, or that holds a character with
// no UTF-8 form (a lone surrogate), is not opened. Null on failure or for a mode other than
// 0 to 2.
FILE *mer_fopen_u(const uint16_t *path, int mode);
// The same for a UTF-8 path.
FILE *mer_fopen(const char *path, int mode);

// Closes a stream; null is accepted.
void mer_fclose(FILE *stream);
// Reads up to n bytes; returns the bytes read.
size_t mer_fread(void *buffer, size_t n, FILE *stream);
// Writes n bytes and flushes; returns the bytes written, or 0 when the flush fails.
size_t mer_fwrite(const void *buffer, size_t n, FILE *stream);
// Moves to an absolute byte offset; 0 on success.
int mer_fseek(FILE *stream, uint64_t offset);
// The stream's length in bytes with the position restored; all ones on failure.
uint64_t mer_fsize(FILE *stream);
// 1 when exactly n bytes were read, else 0.
int mer_fread_exact(void *buffer, size_t n, FILE *stream);

// Byte offset of block n.
constexpr uint64_t mer_block_offset(uint64_t block) { return block * MER_BLOCK_SIZE; }

} // namespace quorlex
