#pragma once
// The word cache: the engine's in-memory sorted list of 8-bit words (dictionary handle kind
// 1). Entries are packed one after another, each m marker bytes of 0x01, the word and a NUL,
// in ascending unsigned byte order without duplicates.
// Concurrency: Any threads at once: every call on one cache takes its own lock
// (engine/base/handle_lock.h).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace quorlex {

constexpr uint8_t MER_KIND_WORDCACHE = 1;

struct mer_wordcache {
    uint8_t kind;     // MER_KIND_WORDCACHE
    uint8_t language; // engine language given at creation
    uint8_t *buffer;
    size_t capacity; // bytes in buffer
    size_t grow;     // growth step in bytes (0: never grows)
    size_t used;     // bytes in use
    size_t markers;  // m: marker bytes in front of every word
    size_t cursor;   // byte offset of an entry's start, or used
    size_t count;    // number of entries
    // The number of entries as well, for mer_wordcache_may_hold, which reads it without the lock.
    std::atomic<size_t> entries;
    // Held by every call on the cache, lookups and changes alike (engine/base/handle_lock.h).
    mutable std::recursive_mutex lock;
};

// A cache of capacity bytes (zero-filled, growth step 0); null without memory.
mer_wordcache *mer_wordcache_create(size_t capacity, size_t markers, uint32_t language);
// Frees the buffer and the handle; null accepted.
void mer_wordcache_free(mer_wordcache *cache);
// 1 when the word is present (cursor on its entry); 0 when absent (cursor where it would go).
int mer_wordcache_find(const char *word, mer_wordcache *cache);
// 0 when the cache holds no word (a find would fail), else 1; takes no lock.
int mer_wordcache_may_hold(const mer_wordcache *cache);
// Inserts the word at the cursor (call after a find that returned 0) -> 1, or 0 when it does
// not fit and the buffer cannot grow (the content is unchanged).
int mer_wordcache_add(const char *word, mer_wordcache *cache);
// Removes the entry at the cursor (after a find that returned 1); the cursor then points at
// the following entry.
void mer_wordcache_delete(mer_wordcache *cache);
void mer_wordcache_setgrow(size_t step, mer_wordcache *cache);

// Iteration.
void mer_wordcache_rewind(mer_wordcache *cache);
int mer_wordcache_atend(const mer_wordcache *cache);
// Copies the word at the cursor, without its markers, into out (at most 63 bytes and a NUL).
void mer_wordcache_get(char *out, const mer_wordcache *cache);
void mer_wordcache_next(mer_wordcache *cache);

} // namespace quorlex
