#include "engine/base/page_cache.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <pthread.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace quorlex {

namespace {

struct CacheSlot {
    std::FILE *file = nullptr;
    std::uint32_t block = MER_NO_BLOCK;
    std::uint8_t *buffer = nullptr;
    bool dirty = false;
    std::uint8_t priority = MER_CACHE_EMPTY_CLASS;
    int prev = 0; // towards the head (more recently used)
    int next = 0; // towards the least recently used slot
    int pins = 0; // threads whose last block this is: never chosen as a victim
};

} // namespace

// The slots form a ring ordered by use: `head` is the most recently used slot and
// slots[head].next the least recently used one; following `next` from there walks towards
// the head. `table` finds the slot of a (file, block): an open-addressing hash table of slot
// indexes (-1 empty) with at least twice as many places as slots, holding every slot that
// holds a block exactly once.
//
// Threads share a cache: `lock` guards every slot, the ring, the table and the counters for
// the length of one call. The buffer a call hands out stays valid until the same thread's next
// call on the cache, because the slot stays pinned for that thread until then; a miss never
// takes a slot another thread has pinned. When every slot is pinned, a block that is read
// only is read into the thread's own spare buffer instead.
struct mer_cache {
    CacheSlot *slots = nullptr;
    int count = 0;
    int head = 0;
    int base = 0;
    int *table = nullptr;
    std::uint32_t mask = 0; // table size - 1
    mer_cache_stats stats;
    std::uint64_t id = 0; // unique for the life of the process
    mutable std::mutex lock;
};

namespace {

// The live caches by id, so that a thread that ends can let go of its pins. Taken before a
// cache's lock, never after it. Never destroyed: threads may end after static destruction.
std::mutex &cache_registry_lock() {
    static std::mutex *lock = new std::mutex;
    return *lock;
}
std::unordered_map<std::uint64_t, mer_cache *> &cache_registry() {
    static auto *registry = new std::unordered_map<std::uint64_t, mer_cache *>;
    return *registry;
}
std::atomic<std::uint64_t> g_next_cache_id{1};

// The slot each cache has pinned for this thread: one record per live cache the thread has
// called on. A cache that is freed takes the freeing thread's record with it, so a thread that
// makes, uses and frees caches one after the other keeps one record, and finding it costs the
// same after a million caches as after one. (A thread keeps the record of a cache that another
// thread freed until it ends; it pins nothing any more.)
struct ThreadPins {
    struct Pin {
        std::uint64_t cache_id;
        int slot; // -1: nothing pinned
    };
    std::vector<Pin> pins;
    std::size_t last = 0; // the record found last: most calls come on the same cache
    std::uint8_t spare[MER_BLOCK_SIZE];

    Pin &pin_of(const mer_cache *cache) {
        if (last < pins.size() && pins[last].cache_id == cache->id)
            return pins[last];
        for (std::size_t i = 0; i < pins.size(); ++i) {
            if (pins[i].cache_id == cache->id) {
                last = i;
                return pins[i];
            }
        }
        pins.push_back({cache->id, -1});
        last = pins.size() - 1;
        return pins.back();
    }
    void forget(std::uint64_t cache_id) {
        for (std::size_t i = 0; i < pins.size(); ++i) {
            if (pins[i].cache_id == cache_id) {
                pins[i] = pins.back();
                pins.pop_back();
                return;
            }
        }
    }
    ~ThreadPins() {
        std::lock_guard<std::mutex> registry(cache_registry_lock());
        for (const auto &p : pins) {
            if (p.slot < 0)
                continue;
            const auto it = cache_registry().find(p.cache_id);
            if (it == cache_registry().end())
                continue;
            std::lock_guard<std::mutex> guard(it->second->lock);
            --it->second->slots[p.slot].pins;
        }
    }
};

// A thread's pins are kept under a key of their own rather than in a thread_local object: a
// thread's last calls on a cache may come from other clean-ups of its exit (per-thread stores
// that their owners close then), after its thread_local objects are gone. A call after the
// key's value was released makes a new one, which the exit releases in its next round.
void release_thread_pins(void *pins) { delete static_cast<ThreadPins *>(pins); }

pthread_key_t thread_pins_key() {
    static const pthread_key_t key = [] {
        pthread_key_t made;
        pthread_key_create(&made, release_thread_pins);
        return made;
    }();
    return key;
}

// The calling thread's pins, null when it has none yet.
ThreadPins *existing_thread_pins() {
    return static_cast<ThreadPins *>(pthread_getspecific(thread_pins_key()));
}

ThreadPins &thread_pins() {
    const pthread_key_t key = thread_pins_key();
    auto *pins = static_cast<ThreadPins *>(pthread_getspecific(key));
    if (!pins) {
        pins = new ThreadPins;
        pthread_setspecific(key, pins);
    }
    return *pins;
}

// A call that may change what the thread's buffer holds lets go of the thread's pin.
void unpin(mer_cache *cache) {
    ThreadPins::Pin &pin = thread_pins().pin_of(cache);
    if (pin.slot >= 0) {
        --cache->slots[pin.slot].pins;
        pin.slot = -1;
    }
}

std::uint8_t *pin_slot(mer_cache *cache, int index) {
    ++cache->slots[index].pins;
    thread_pins().pin_of(cache).slot = index;
    return cache->slots[index].buffer;
}

std::uint32_t hash_place(const mer_cache *cache, const std::FILE *file, std::uint32_t block) {
    std::uint64_t x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(file)) ^
                      (std::uint64_t(block) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return static_cast<std::uint32_t>(x) & cache->mask;
}

// Enters a slot that now holds a block into the table.
void table_add(mer_cache *cache, int index) {
    const CacheSlot &slot = cache->slots[index];
    std::uint32_t at = hash_place(cache, slot.file, slot.block);
    while (cache->table[at] >= 0)
        at = (at + 1) & cache->mask;
    cache->table[at] = index;
}

// Takes a slot out of the table before its block changes; the places after it move up so
// that every probe sequence stays unbroken.
void table_remove(mer_cache *cache, int index) {
    const CacheSlot &slot = cache->slots[index];
    if (slot.block == MER_NO_BLOCK)
        return;
    std::uint32_t at = hash_place(cache, slot.file, slot.block);
    for (std::uint32_t n = 0; cache->table[at] != index; ++n) {
        if (cache->table[at] < 0 || n > cache->mask)
            return; // not entered
        at = (at + 1) & cache->mask;
    }
    std::uint32_t hole = at;
    for (std::uint32_t next = (hole + 1) & cache->mask; cache->table[next] >= 0;
         next = (next + 1) & cache->mask) {
        const CacheSlot &moved = cache->slots[cache->table[next]];
        const std::uint32_t home = hash_place(cache, moved.file, moved.block);
        // The entry may fill the hole when its home does not lie in (hole, next].
        const bool stays =
            hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!stays) {
            cache->table[hole] = cache->table[next];
            hole = next;
        }
    }
    cache->table[hole] = -1;
}

bool write_slot(mer_cache *cache, CacheSlot &slot) {
    if (!slot.dirty)
        return true;
    if (slot.file == nullptr || slot.buffer == nullptr)
        return false;
    if (mer_fseek(slot.file, mer_block_offset(slot.block)) != 0)
        return false;
    if (mer_fwrite(slot.buffer, MER_BLOCK_SIZE, slot.file) != MER_BLOCK_SIZE)
        return false;
    slot.dirty = false;
    ++cache->stats.writes;
    return true;
}

// Empties a slot; every buffer but the base slot's is released.
void reset_slot(mer_cache *cache, int index) {
    CacheSlot &slot = cache->slots[index];
    table_remove(cache, index);
    slot.file = nullptr;
    slot.block = MER_NO_BLOCK;
    slot.dirty = false;
    slot.priority = MER_CACHE_EMPTY_CLASS;
    if (index != cache->base && slot.buffer != nullptr) {
        std::free(slot.buffer);
        slot.buffer = nullptr;
    }
}

void make_head(mer_cache *cache, int index) {
    if (index == cache->head)
        return;
    CacheSlot *s = cache->slots;
    // Unlink.
    s[s[index].prev].next = s[index].next;
    s[s[index].next].prev = s[index].prev;
    // Insert between the head and the least recently used slot, then make it the head.
    const int lru = s[cache->head].next;
    s[index].prev = cache->head;
    s[index].next = lru;
    s[cache->head].next = index;
    s[lru].prev = index;
    cache->head = index;
}

int find_slot(const mer_cache *cache, std::FILE *file, std::uint32_t block) {
    for (std::uint32_t at = hash_place(cache, file, block);; at = (at + 1) & cache->mask) {
        const int index = cache->table[at];
        if (index < 0)
            return -1;
        const CacheSlot &slot = cache->slots[index];
        if (slot.file == file && slot.block == block)
            return index;
    }
}

// Picks the slot for a block that is not cached, following the replacement order: the least
// recently used slot of at least the requested priority class that has a buffer or can get
// one; with none, any class; with none still, the head.
int choose_victim(mer_cache *cache, std::uint8_t priority) {
    for (int pass = 0; pass < 2; ++pass) {
        const std::uint8_t minimum = pass == 0 ? priority : 0;
        bool buffered_only = false;
        int index = cache->slots[cache->head].next;
        for (int n = 0; n < cache->count; ++n) {
            CacheSlot &slot = cache->slots[index];
            const int following = slot.next;
            if (slot.priority >= minimum && slot.pins == 0) {
                if (slot.buffer != nullptr)
                    return index;
                if (!buffered_only) {
                    slot.buffer = static_cast<std::uint8_t *>(std::malloc(MER_BLOCK_SIZE));
                    if (slot.buffer != nullptr)
                        return index;
                    reset_slot(cache, index);
                    buffered_only = true;
                }
            }
            index = following;
        }
    }
    const CacheSlot &head = cache->slots[cache->head];
    return head.buffer != nullptr && head.pins == 0 ? cache->head : -1;
}

// Reads a block straight from the file's descriptor: one system call and no copy through the
// stream's buffer. -1 when the stream has no descriptor or cannot be synchronised with it.
long read_at(std::FILE *file, std::uint32_t block, std::uint8_t *buffer) {
    // Bytes the stream still buffers for writing reach the file first.
    if (std::fflush(file) != 0)
        return -1;
    const int fd = fileno(file);
    if (fd < 0)
        return -1;
    const off_t offset = static_cast<off_t>(mer_block_offset(block));
    std::size_t got = 0;
    while (got < MER_BLOCK_SIZE) {
        const ssize_t n =
            ::pread(fd, buffer + got, MER_BLOCK_SIZE - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return got ? static_cast<long>(got) : 0;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

bool read_block(std::FILE *file, std::uint32_t block, std::uint8_t *buffer) {
    if (file == nullptr)
        return false;
    long direct = read_at(file, block, buffer);
    std::size_t got;
    if (direct >= 0) {
        got = static_cast<std::size_t>(direct);
    } else {
        if (mer_fseek(file, mer_block_offset(block)) != 0)
            return false;
        got = mer_fread(buffer, MER_BLOCK_SIZE, file);
    }
    if (got == 0)
        return false;
    // The last block of a file may be short; the rest reads as zeros.
    if (got < MER_BLOCK_SIZE)
        std::memset(buffer + got, 0, MER_BLOCK_SIZE - got);
    return true;
}

} // namespace

mer_cache *mer_cache_create(int buffers, int slots) {
    if (buffers < 1)
        buffers = 1;
    if (slots < 1)
        slots = 100;
    if (buffers > slots)
        buffers = slots;
    mer_cache *cache = new (std::nothrow) mer_cache;
    if (cache == nullptr)
        return nullptr;
    cache->slots = new (std::nothrow) CacheSlot[slots];
    if (cache->slots == nullptr) {
        delete cache;
        return nullptr;
    }
    cache->count = slots;
    std::uint64_t places = 4;
    while (places < 2ull * static_cast<std::uint64_t>(slots))
        places *= 2;
    cache->table = new (std::nothrow) int[places];
    if (cache->table == nullptr) {
        delete[] cache->slots;
        delete cache;
        return nullptr;
    }
    for (std::uint64_t i = 0; i < places; ++i)
        cache->table[i] = -1;
    cache->mask = static_cast<std::uint32_t>(places - 1);
    // Slot 0 is the base slot and the head; slot 1 is the least recently used, so the slots
    // that got buffers at once are taken first.
    cache->head = 0;
    cache->base = 0;
    for (int i = 0; i < slots; ++i) {
        cache->slots[i].next = (i + 1) % slots;
        cache->slots[i].prev = (i + slots - 1) % slots;
    }
    for (int i = 0; i < buffers; ++i) {
        cache->slots[i].buffer = static_cast<std::uint8_t *>(std::malloc(MER_BLOCK_SIZE));
        if (cache->slots[i].buffer == nullptr) {
            for (int j = 0; j < i; ++j)
                std::free(cache->slots[j].buffer);
            delete[] cache->table;
            delete[] cache->slots;
            delete cache;
            return nullptr;
        }
    }
    cache->id = g_next_cache_id.fetch_add(1);
    std::lock_guard<std::mutex> registry(cache_registry_lock());
    cache_registry()[cache->id] = cache;
    return cache;
}

int mer_cache_free(mer_cache *cache) {
    if (cache == nullptr)
        return 1;
    {
        std::lock_guard<std::mutex> registry(cache_registry_lock());
        cache_registry().erase(cache->id);
    }
    if (ThreadPins *pins = existing_thread_pins())
        pins->forget(cache->id);
    int ok = 1;
    for (int i = 0; i < cache->count; ++i) {
        if (!write_slot(cache, cache->slots[i]))
            ok = 0;
        std::free(cache->slots[i].buffer);
    }
    delete[] cache->table;
    delete[] cache->slots;
    delete cache;
    return ok;
}

std::uint8_t *mer_cache_get_block(mer_cache *cache, std::uint32_t block, std::FILE *file,
                                  std::uint32_t flags) {
    if (cache == nullptr || block == MER_NO_BLOCK ||
        (flags & (MER_CACHE_READ | MER_CACHE_WRITE)) == 0)
        return nullptr;
    std::lock_guard<std::mutex> guard(cache->lock);
    unpin(cache);
    int index = find_slot(cache, file, block);
    if (index >= 0) {
        ++cache->stats.hits;
        CacheSlot &slot = cache->slots[index];
        if (flags & MER_CACHE_WRITE)
            slot.dirty = true;
        make_head(cache, index);
        return pin_slot(cache, index);
    }
    ++cache->stats.misses;
    const std::uint8_t priority = static_cast<std::uint8_t>(flags & MER_CACHE_PRIORITY_MASK);
    index = choose_victim(cache, priority);
    if (index < 0) {
        // Every slot is pinned by a thread: a block that is only read comes from the file into
        // the thread's spare buffer, uncached.
        if ((flags & MER_CACHE_WRITE) || !(flags & MER_CACHE_READ))
            return nullptr;
        std::uint8_t *spare = thread_pins().spare;
        return read_block(file, block, spare) ? spare : nullptr;
    }
    CacheSlot &slot = cache->slots[index];
    if (!write_slot(cache, slot))
        return nullptr;
    table_remove(cache, index);
    slot.file = nullptr;
    slot.block = MER_NO_BLOCK;
    slot.priority = MER_CACHE_EMPTY_CLASS;
    if (flags & MER_CACHE_READ) {
        if (!read_block(file, block, slot.buffer)) {
            reset_slot(cache, index);
            return nullptr;
        }
    } else {
        std::memset(slot.buffer, 0, MER_BLOCK_SIZE);
    }
    slot.file = file;
    slot.block = block;
    slot.dirty = (flags & MER_CACHE_WRITE) != 0;
    slot.priority = priority;
    table_add(cache, index);
    make_head(cache, index);
    return pin_slot(cache, index);
}

void mer_cache_release(mer_cache *cache) {
    if (cache == nullptr)
        return;
    std::lock_guard<std::mutex> guard(cache->lock);
    unpin(cache);
}

int mer_cache_flush(mer_cache *cache, std::FILE *file) {
    if (cache == nullptr)
        return 1;
    std::lock_guard<std::mutex> guard(cache->lock);
    unpin(cache);
    int ok = 1;
    for (int i = 0; i < cache->count; ++i) {
        CacheSlot &slot = cache->slots[i];
        if (slot.block == MER_NO_BLOCK)
            continue;
        if (file != nullptr && slot.file != file)
            continue;
        if (!write_slot(cache, slot))
            ok = 0;
        // The file is about to go away: its slots must not outlive it, written or not.
        if (file != nullptr)
            reset_slot(cache, i);
    }
    return ok;
}

void mer_cache_discard(mer_cache *cache, std::FILE *file) {
    if (cache == nullptr || file == nullptr)
        return;
    std::lock_guard<std::mutex> guard(cache->lock);
    unpin(cache);
    for (int i = 0; i < cache->count; ++i)
        if (cache->slots[i].file == file)
            reset_slot(cache, i);
}

int mer_cache_renumber(mer_cache *cache, std::FILE *file, std::uint32_t block,
                       std::uint32_t new_block) {
    if (cache == nullptr || block == MER_NO_BLOCK || new_block == MER_NO_BLOCK)
        return 0;
    std::lock_guard<std::mutex> guard(cache->lock);
    unpin(cache);
    const int index = find_slot(cache, file, block);
    if (index < 0)
        return 0;
    if (block == new_block)
        return 1;
    const int other = find_slot(cache, file, new_block);
    if (other >= 0)
        reset_slot(cache, other);
    table_remove(cache, index);
    cache->slots[index].block = new_block;
    // The file does not hold these bytes under the new number yet: write them back with the
    // slot, or they would be lost when it is reused unchanged.
    cache->slots[index].dirty = true;
    table_add(cache, index);
    return 1;
}

int mer_cache_write_head(mer_cache *cache) {
    if (cache == nullptr)
        return 1;
    std::lock_guard<std::mutex> guard(cache->lock);
    CacheSlot &slot = cache->slots[cache->head];
    if (slot.block == MER_NO_BLOCK)
        return 1;
    return write_slot(cache, slot) ? 1 : 0;
}

mer_cache_stats mer_cache_get_stats(const mer_cache *cache) {
    if (cache == nullptr)
        return mer_cache_stats{};
    std::lock_guard<std::mutex> guard(cache->lock);
    return cache->stats;
}

int mer_cache_slot_count(const mer_cache *cache) { return cache != nullptr ? cache->count : 0; }

std::size_t mer_cache_thread_records() {
    const ThreadPins *pins = existing_thread_pins();
    return pins != nullptr ? pins->pins.size() : 0;
}

} // namespace quorlex
