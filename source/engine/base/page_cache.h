// The engine's page cache: 1024-byte blocks of engine files, shared by lexicons, clams and
// unidicts. Blocks are identified by (file, block number); several files share one cache.
// Concurrency: any number of threads may call on one cache at once; one lock per cache, held
// for the length of each call, guards it, and a buffer handed out stays valid until the same
// thread's next call on that cache (other threads cannot take its slot meanwhile). Writing into
// a buffer is the business of the file's owner, who keeps other threads off that file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/base/file.h"

namespace quorlex {

// Block number of a slot that holds no block.
constexpr std::uint32_t MER_NO_BLOCK = 0xFFFFFFFFu;

// Flags of mer_cache_get_block.
constexpr std::uint32_t MER_CACHE_PRIORITY_MASK = 0x0F; // low four bits: the priority class
constexpr std::uint32_t MER_CACHE_WRITE = 16;           // the caller will change the block
constexpr std::uint32_t MER_CACHE_READ = 32;            // read the block when it is not cached

// Priority class of an empty slot.
constexpr std::uint8_t MER_CACHE_EMPTY_CLASS = 127;

struct mer_cache;

// Counters for measuring the cache; never read by the engine itself.
struct mer_cache_stats {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::uint64_t writes = 0;
};

// Creates a cache of `slots` slots (below 1: 100); the base slot and the next (buffers - 1)
// slots get a buffer at once (buffers below 1 count as 1). Null when memory runs out.
mer_cache *mer_cache_create(int buffers, int slots);

// Writes back every dirty block and frees the cache; 1 when every write succeeded, else 0.
// A null cache gives 1.
int mer_cache_free(mer_cache *cache);

// The 1024-byte buffer of block `block` of `file`, or null. `flags`: MER_CACHE_READ reads the
// block when it is not cached (a block that is neither cached nor read is given zero-filled),
// MER_CACHE_WRITE marks it dirty, the low four bits are the priority class; a request with
// neither MER_CACHE_READ nor MER_CACHE_WRITE fails. The buffer stays valid until the calling
// thread's next call on the cache. When other threads hold every slot, a block that is only
// read comes from the file into a buffer of the calling thread's own (and a write fails).
std::uint8_t *mer_cache_get_block(mer_cache *cache, std::uint32_t block, std::FILE *file,
                                  std::uint32_t flags);

// Lets go of the block the calling thread got last from the cache: its buffer is no longer the
// thread's to use, and its slot may go to other threads' blocks. The owners of files that keep
// no buffer between their calls (clams, unidicts, the paged reader) call it when a call ends,
// so that only threads inside such a call hold slots.
void mer_cache_release(mer_cache *cache);

// With a file: writes back every dirty block of the file and drops all of its slots. With a
// null file: writes back every dirty block and keeps them. 1 when every write succeeded.
int mer_cache_flush(mer_cache *cache, std::FILE *file);

// Drops every slot of the file without writing anything back (for files whose contents must
// not reach the disk, such as a damaged word list). Null file: does nothing.
void mer_cache_discard(mer_cache *cache, std::FILE *file);

// 1 when block `block` of `file` was cached and now carries the number `new_block`. A slot that
// already held `new_block` of the same file is dropped first, unwritten; the renumbered block
// is dirty, so that it reaches the file under its new number.
int mer_cache_renumber(mer_cache *cache, std::FILE *file, std::uint32_t block,
                       std::uint32_t new_block);

// Writes back the most recently used block when it is dirty; 1 on success or when there was
// nothing to write.
int mer_cache_write_head(mer_cache *cache);

// Counters since creation.
mer_cache_stats mer_cache_get_stats(const mer_cache *cache);

// Number of slots of the cache.
int mer_cache_slot_count(const mer_cache *cache);

// How many caches the calling thread keeps a pin record of (for tests): the live caches it has
// called on, less those it freed.
std::size_t mer_cache_thread_records();

} // namespace quorlex
