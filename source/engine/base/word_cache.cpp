/*
 * Keeps words packed in sorted order in one byte buffer and searches it by halving byte offsets,
 * since the entries vary in size and have no index. A find leaves the cursor on the matching entry
 * or where the word belongs, and add, delete, get and next act on that cursor. The lock is taken
 * per call but the cursor is shared, so callers sharing a cache must keep other calls out between
 * a find and the add or delete that relies on it.
 */
#include "engine/base/word_cache.h"

#include <cstring>
#include <new>

#include "engine/base/handle_lock.h"
#include "engine/base/memory.h"

namespace quorlex {

namespace {

// Start of the entry that holds byte offset at.
size_t entry_start(const mer_wordcache *c, size_t at) {
    // Tests the byte before the offset, so an offset on a NUL still belongs to the entry which
    // that NUL ends.
    while (at > 0 && c->buffer[at - 1] != 0)
        --at;
    return at;
}

// Offset just past the entry that starts at start (after its NUL), bounded by used.
size_t entry_end(const mer_wordcache *c, size_t start) {
    const void *nul = std::memchr(c->buffer + start, 0, c->used - start);
    return nul ? static_cast<size_t>(static_cast<const uint8_t *>(nul) - c->buffer) + 1 : c->used;
}

// The word of the entry at start, after its markers. Only mer_wordcache_add writes entries,
// always as the markers, the word and its NUL, so the word lies inside the entry.
const uint8_t *entry_word(const mer_wordcache *c, size_t start) {
    return c->buffer + start + c->markers;
}

} // namespace

mer_wordcache *mer_wordcache_create(size_t capacity, size_t markers, uint32_t language) {
    auto *c = new (std::nothrow) mer_wordcache();
    if (!c)
        return nullptr;
    c->buffer = static_cast<uint8_t *>(mer_alloc(capacity));
    if (!c->buffer) {
        delete c;
        return nullptr;
    }
    c->kind = MER_KIND_WORDCACHE;
    c->language = static_cast<uint8_t>(language);
    c->capacity = capacity;
    c->grow = 0;
    c->used = 0;
    c->markers = markers;
    c->cursor = 0;
    c->count = 0;
    c->entries.store(0, std::memory_order_relaxed);
    return c;
}

void mer_wordcache_free(mer_wordcache *cache) {
    if (!cache)
        return;
    mer_free(cache->buffer);
    delete cache;
}

// Each midpoint is moved back to the start of its entry. With one marker byte and the words "ab"
// and "cd" (8 bytes used), a search for "b" probes offset 4, meets "cd" and sets hi to 4, then
// probes offset 2, meets "ab" and sets lo to 4. The cursor ends at 4, between the two.
int mer_wordcache_find(const char *word, mer_wordcache *cache) {
    const HandleLock guard(cache);
    const auto *w = reinterpret_cast<const uint8_t *>(word);
    size_t lo = 0, hi = cache->used;
    while (lo < hi) {
        size_t start = entry_start(cache, lo + (hi - lo) / 2);
        const uint8_t *e = entry_word(cache, start);
        size_t i = 0;
        while (w[i] && w[i] == e[i])
            ++i;
        // Equal bytes here mean that both words ended together, as the loop passes over equal
        // bytes other than NUL.
        if (w[i] == e[i]) {
            cache->cursor = start;
            return 1;
        }
        if (w[i] < e[i])
            hi = start;
        else // the entry's NUL is at e + i or after it
            lo = entry_end(cache, static_cast<size_t>(e + i - cache->buffer));
    }
    cache->cursor = lo;
    return 0;
}

int mer_wordcache_add(const char *word, mer_wordcache *cache) {
    const HandleLock guard(cache);
    size_t len = std::strlen(word);
    size_t entry = cache->markers + len + 1;
    // One step may not be enough: with 14 of 16 bytes used, a 12-byte entry and a step of 8, the
    // capacity goes to 24, then to 32.
    while (cache->used + entry > cache->capacity) {
        if (cache->grow == 0)
            return 0;
        size_t bigger = cache->capacity + cache->grow;
        // A sum that wraps round size_t counts as no room.
        if (bigger < cache->capacity)
            return 0;
        auto *buffer = static_cast<uint8_t *>(mer_alloc(bigger));
        if (!buffer)
            return 0;
        std::memcpy(buffer, cache->buffer, cache->used);
        mer_free(cache->buffer);
        cache->buffer = buffer;
        cache->capacity = bigger;
    }
    size_t at = cache->cursor > cache->used ? cache->used : cache->cursor;
    std::memmove(cache->buffer + at + entry, cache->buffer + at, cache->used - at);
    std::memset(cache->buffer + at, 0x01, cache->markers);
    std::memcpy(cache->buffer + at + cache->markers, word, len + 1);
    cache->used += entry;
    cache->count += 1;
    cache->entries.store(cache->count, std::memory_order_release);
    cache->cursor = at;
    return 1;
}

void mer_wordcache_delete(mer_wordcache *cache) {
    const HandleLock guard(cache);
    if (cache->cursor >= cache->used)
        return;
    size_t start = cache->cursor;
    size_t end = entry_end(cache, start);
    std::memmove(cache->buffer + start, cache->buffer + end, cache->used - end);
    cache->used -= end - start;
    std::memset(cache->buffer + cache->used, 0, end - start);
    if (cache->count)
        cache->count -= 1;
    cache->entries.store(cache->count, std::memory_order_release);
}

int mer_wordcache_may_hold(const mer_wordcache *cache) {
    return cache != nullptr && cache->entries.load(std::memory_order_acquire) != 0 ? 1 : 0;
}

void mer_wordcache_setgrow(size_t step, mer_wordcache *cache) {
    const HandleLock guard(cache);
    cache->grow = step;
}

void mer_wordcache_rewind(mer_wordcache *cache) {
    const HandleLock guard(cache);
    cache->cursor = 0;
}

int mer_wordcache_atend(const mer_wordcache *cache) {
    const HandleLock guard(cache);
    return cache->cursor >= cache->used ? 1 : 0;
}

void mer_wordcache_get(char *out, const mer_wordcache *cache) {
    const HandleLock guard(cache);
    out[0] = 0;
    if (cache->cursor >= cache->used)
        return;
    const uint8_t *e = entry_word(cache, cache->cursor);
    size_t i = 0;
    // The bound leaves a place for the NUL, so out needs 64 bytes and a longer word is cut.
    for (; i < 63 && e[i]; ++i)
        out[i] = static_cast<char>(e[i]);
    out[i] = 0;
}

void mer_wordcache_next(mer_wordcache *cache) {
    const HandleLock guard(cache);
    if (cache->cursor < cache->used)
        cache->cursor = entry_end(cache, cache->cursor);
}

} // namespace quorlex
