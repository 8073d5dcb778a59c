/*
 * Loads a packed dictionary of irregular forms from a bit stream and answers lookups by word and
 * kind. Loading reads a header, the first key of each bucket, the bucket offsets and a block of
 * nibbles, checks both tables, and then builds a filter over the keys. A lookup passes the filter,
 * finds its bucket by binary search on the first keys, and decodes that bucket from the start,
 * because each key builds on the one before. The nibble block is not validated on loading; bad
 * entries are met during decoding and end the walk.
 */
#include "engine/thesaurus/irregular_store.h"

#include <cstring>
#include <initializer_list>

#include "engine/base/memory.h"
#include "engine/base/status.h"
#include "engine/thesaurus/analysis.h"

namespace quorlex {

namespace {

// Reads the nibbles of one bucket; every read past the bucket's end fails.
struct Nibbles {
    const std::uint8_t *data;
    std::size_t pos; // nibble position
    std::size_t end; // nibble end
    bool ok = true;

    // The high half of a byte comes first. After a failed read ok stays false and the value is 0,
    // so callers may do several reads and test ok once.
    std::uint32_t nibble() {
        if (pos >= end) {
            ok = false;
            return 0;
        }
        const std::uint8_t b = data[pos / 2];
        const std::uint32_t v = (pos & 1) ? (b & 15u) : (b >> 4);
        ++pos;
        return v;
    }
    std::uint32_t byte() {
        // The high half is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated.
        const std::uint32_t hi = nibble();
        return hi << 4 | nibble();
    }
    // A nibble number of at most `max`.
    std::uint32_t number(std::uint32_t max) {
        // Nibbles are added up until one is not 15: 15 and 3 make 18, and exactly 15 is written as
        // 15 and 0. Testing the limit at each step also keeps the sum from overflowing.
        std::uint32_t sum = 0;
        for (;;) {
            const std::uint32_t v = nibble();
            sum += v;
            if (!ok || sum > max) {
                ok = false;
                return 0;
            }
            if (v != 15)
                return sum;
        }
    }
};

// Orders bytes as strcmp does in the bucket search, with a shorter key before a longer one that
// begins with it. The decoded key has no terminator, hence the length.
int compare(const std::uint8_t *a, std::size_t alen, const char *b) {
    const std::size_t blen = std::strlen(b);
    const int c = std::memcmp(a, b, alen < blen ? alen : blen);
    if (c)
        return c;
    return alen < blen ? -1 : alen > blen ? 1 : 0;
}

// Largest count of records or words one key may hold, and the most nibbles they may take.
constexpr std::uint32_t kMaxItems = 255;
constexpr std::uint32_t kMaxSkip = 1u << 20;

// The nibbles of bucket b.
Nibbles bucket(const mer_thes_store *store, std::uint32_t b) {
    // Offsets count units of 1 << shift bytes, and positions count nibbles: offset 5 with shift 2
    // is byte 20, nibble 40. The last bucket runs to the end of the data.
    const std::uint64_t start = std::uint64_t(store->offsets[b]) << store->shift;
    const std::uint64_t end = b + 1 < store->buckets
                                  ? std::uint64_t(store->offsets[b + 1]) << store->shift
                                  : store->data_size;
    return Nibbles{store->data, static_cast<std::size_t>(start * 2),
                   static_cast<std::size_t>(end * 2)};
}

// Decodes the next key of a bucket over the previous one (key_len bytes): false for a bad
// entry.
bool next_key(Nibbles &in, std::uint8_t *key, std::size_t &key_len) {
    // A key is stored as the number of leading bytes kept from the previous key plus the new
    // bytes: "become" after "begin" keeps 2 and adds 4. The first key of a bucket can keep none,
    // since key_len starts at 0. The callers test in.ok after their next read, which also catches
    // a key cut short.
    const std::uint32_t kept = in.number(MER_STORE_WORD_MAX);
    const std::uint32_t added = in.number(MER_STORE_WORD_MAX);
    if (!in.ok || kept > key_len || kept + added > MER_STORE_WORD_MAX || kept + added == 0)
        return false;
    key_len = kept;
    for (std::uint32_t i = 0; i < added; ++i)
        key[key_len++] = static_cast<std::uint8_t>(in.byte());
    return true;
}

// The two bits of a key in the filter.
std::uint32_t key_hash(const std::uint8_t *key, std::size_t len) {
    // Filling and lookup must hash the same bytes, without the terminator, or the filter would
    // turn away stored words.
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < len; ++i)
        h = (h ^ key[i]) * 16777619u;
    return h;
}
void filter_add(std::uint64_t *filter, std::uint32_t h) {
    // The two bits come from the whole hash and from its upper half, and they may coincide.
    for (const std::uint32_t bit : {h % MER_STORE_FILTER_BITS, (h >> 16) % MER_STORE_FILTER_BITS})
        filter[bit / 64] |= std::uint64_t(1) << (bit % 64);
}
// A missing bit proves that the key was not added; two set bits may come from other keys, so the
// search must still decide.
bool filter_has(const std::uint64_t *filter, std::uint32_t h) {
    for (const std::uint32_t bit : {h % MER_STORE_FILTER_BITS, (h >> 16) % MER_STORE_FILTER_BITS})
        if (!(filter[bit / 64] >> (bit % 64) & 1))
            return false;
    return true;
}

// Sets the filter's bits of every key that a lookup can reach: each bucket's keys in order,
// up to its first bad entry.
void fill_filter(mer_thes_store *store) {
    // Walks the buckets as the lookup does and stops where it would stop. A change to one walk has
    // to be made in the other, or reachable words could be filtered out.
    for (std::uint32_t b = 0; b < store->buckets; ++b) {
        Nibbles in = bucket(store, b);
        std::uint8_t key[MER_STORE_WORD_MAX + 1];
        std::size_t key_len = 0;
        for (std::uint32_t e = 0; e < store->bucket_size && in.ok && in.pos < in.end; ++e) {
            if (!next_key(in, key, key_len))
                break;
            filter_add(store->filter, key_hash(key, key_len));
            const std::uint32_t skip = in.number(kMaxSkip);
            if (!in.ok || skip > in.end - in.pos)
                break;
            in.pos += skip;
        }
    }
}

} // namespace

// Returns 1, or 0 with *status set; on success *status is left alone. The store is zeroed without
// being freed, so a loaded one must be freed before it is loaded again.
int mer_thes_store_load(mer_thes_store *store, mer_bits *bits, std::uint32_t *status) {
    std::memset(store, 0, sizeof *store);
    auto fail = [&](std::uint32_t code) {
        mer_thes_store_free(store);
        *status = code;
        return 0;
    };
    std::uint8_t head[16];
    if (!mer_bits_bytes(bits, head, sizeof head))
        return fail(ERR_IO);
    // The 16-bit values are put together low byte first, whatever the byte order of the machine.
    for (int i = 0; i < 8; ++i)
        store->head[i] = static_cast<std::uint16_t>(head[2 * i] | head[2 * i + 1] << 8);
    const std::uint32_t sa = store->head[1], sb = store->head[4];
    const std::uint32_t sc = store->head[6] | std::uint32_t(store->head[7]) << 16;
    // The sum is taken in 64 bits, as the data size alone can fill 32. Comparing it with the bits
    // left stops an oversized header before anything is allocated.
    const std::uint64_t bytes = std::uint64_t(sa) + 2u * sb + sc;
    if (bytes * 8 > mer_bits_left(bits))
        return fail(ERR_IO);
    // buckets stays 0 here, which makes each later lookup answer MER_STORE_NONE.
    if (store->head[0] == MER_STORE_EMPTY) {
        // An empty store: the tables, if any, are passed over.
        if (!mer_bits_skip(bits, bytes * 8))
            return fail(ERR_IO);
        return 1;
    }
    if (store->head[0] != MER_STORE_BUCKETS || sb == 0 || store->head[3] == 0 ||
        store->head[5] > 16)
        return fail(ERR_VERSION);
    store->buckets = sb;
    store->bucket_size = store->head[3];
    store->shift = store->head[5];
    store->data_size = sc;
    store->keys = static_cast<std::uint8_t *>(mer_alloc(sa + 1));
    store->first_key =
        static_cast<const std::uint8_t **>(mer_alloc(sizeof(const std::uint8_t *) * sb));
    store->offsets = static_cast<std::uint16_t *>(mer_alloc(2u * sb));
    store->data = static_cast<std::uint8_t *>(mer_alloc(sc));
    if (!store->keys || !store->first_key || !store->offsets || !store->data)
        return fail(ERR_ALLOC);
    std::uint8_t *raw = static_cast<std::uint8_t *>(mer_alloc(2u * sb));
    if (!raw)
        return fail(ERR_ALLOC);
    const bool read = mer_bits_bytes(bits, store->keys, sa) && mer_bits_bytes(bits, raw, 2u * sb) &&
                      mer_bits_bytes(bits, store->data, sc);
    for (std::uint32_t i = 0; i < sb; ++i)
        store->offsets[i] = static_cast<std::uint16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
    // The temporary block is released before the result of the reads is tested, so a failed read
    // does not leak it.
    mer_free(raw);
    if (!read)
        return fail(ERR_IO);
    // Table A: exactly SB keys of 1 to 63 bytes, ascending, filling it.
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < sb; ++i) {
        const void *nul = at < sa ? std::memchr(store->keys + at, 0, sa - at) : nullptr;
        if (!nul)
            return fail(ERR_VERSION);
        const std::size_t len = static_cast<const std::uint8_t *>(nul) - (store->keys + at);
        if (len == 0 || len > MER_STORE_WORD_MAX)
            return fail(ERR_VERSION);
        // These pointers lead into keys, so only the array itself is freed separately. The strict
        // ascending order tested next is what the binary search relies on.
        store->first_key[i] = store->keys + at;
        if (i > 0 && std::strcmp(reinterpret_cast<const char *>(store->first_key[i - 1]),
                                 reinterpret_cast<const char *>(store->first_key[i])) >= 0)
            return fail(ERR_VERSION);
        at += len + 1;
    }
    if (at != sa)
        return fail(ERR_VERSION);
    // Table B: bucket 0 at 0, the others ascending, all inside block C.
    for (std::uint32_t i = 0; i < sb; ++i) {
        const std::uint64_t start = std::uint64_t(store->offsets[i]) << store->shift;
        const std::uint64_t prev = i ? std::uint64_t(store->offsets[i - 1]) << store->shift : 0;
        // Ascending starts guarantee that no bucket ends before it begins. Equal starts are
        // allowed and make an empty bucket.
        if ((i == 0 && start != 0) || start < prev || start > sc)
            return fail(ERR_VERSION);
    }
    store->filter = static_cast<std::uint64_t *>(mer_alloc(MER_STORE_FILTER_BITS / 8));
    if (!store->filter)
        return fail(ERR_ALLOC);
    // The filter comes last because filling it decodes the buckets and needs checked offsets.
    fill_filter(store);
    return 1;
}

void mer_thes_store_free(mer_thes_store *store) {
    if (!store)
        return;
    mer_free(store->keys);
    mer_free(store->first_key);
    mer_free(store->offsets);
    mer_free(store->data);
    mer_free(store->filter);
    // With buckets back at 0, a lookup in a freed store finds nothing.
    std::memset(store, 0, sizeof *store);
}

// Returns the kind of the record found, with its words in out joined by MER_ALTERNATIVE. out holds
// a result only when the return value is not MER_STORE_NONE.
std::uint32_t mer_thes_store_lookup(const mer_thes_store *store, const char *word,
                                    std::uint32_t kind, char *out, std::size_t capacity) {
    if (out && capacity)
        out[0] = 0;
    if (!store || !store->buckets || !word || !*word || !out || capacity == 0)
        return MER_STORE_NONE;
    // Most words have no irregular forms: the filter turns them away without a search.
    if (store->filter &&
        !filter_has(store->filter,
                    key_hash(reinterpret_cast<const std::uint8_t *>(word), std::strlen(word))))
        return MER_STORE_NONE;
    // The last bucket whose first key is not above the word.
    std::uint32_t lo = 0, hi = store->buckets;
    // lo ends as the number of first keys not above the word. With first keys "be", "go" and
    // "see", "hold" gives 2, so bucket 1 is searched; 0 means that the word sorts before the whole
    // store.
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (std::strcmp(reinterpret_cast<const char *>(store->first_key[mid]), word) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0)
        return MER_STORE_NONE;
    Nibbles in = bucket(store, lo - 1);
    std::uint8_t key[MER_STORE_WORD_MAX + 1];
    std::size_t key_len = 0;
    for (std::uint32_t e = 0; e < store->bucket_size && in.ok && in.pos < in.end; ++e) {
        if (!next_key(in, key, key_len))
            return MER_STORE_NONE;
        const int cmp = compare(key, key_len, word);
        if (cmp > 0)
            return MER_STORE_NONE; // passed its place
        // The count covers the records of this key, so those of smaller keys are jumped over
        // without decoding. For the matching key it is only read past.
        const std::uint32_t skip = in.number(kMaxSkip);
        if (!in.ok || skip > in.end - in.pos)
            return MER_STORE_NONE;
        if (cmp < 0) {
            in.pos += skip;
            continue;
        }
        const std::uint32_t records = in.number(kMaxItems);
        if (!in.ok || records == 0)
            return MER_STORE_NONE;
        for (std::uint32_t r = 0; r < records; ++r) {
            const std::uint32_t k = in.byte();
            const std::uint32_t words = in.number(kMaxItems);
            if (!in.ok || words == 0)
                return MER_STORE_NONE;
            // MER_STORE_ANY_BASE takes the first record with an even kind, and the caller learns
            // which from the return value.
            const bool wanted = kind == MER_STORE_ANY_BASE ? (k & 1) == 0 : k == kind;
            std::size_t n = 0;
            for (std::uint32_t w = 0; w < words; ++w) {
                const std::uint32_t len = in.number(MER_STORE_WORD_MAX);
                if (!in.ok || len == 0)
                    return MER_STORE_NONE;
                const std::size_t sep = n ? 1 : 0;
                // The strict comparison leaves room for the terminator: with capacity 8, "went"
                // fits, but a second word of four would need 4 + 1 + 4 and is left out. Words left
                // out are still read, to keep the position right.
                const bool fits = wanted && n + sep + len < capacity;
                if (fits && sep)
                    out[n++] = static_cast<char>(MER_ALTERNATIVE);
                for (std::uint32_t i = 0; i < len; ++i) {
                    const std::uint32_t c = in.byte();
                    if (fits)
                        out[n++] = static_cast<char>(c);
                }
            }
            if (!in.ok)
                return MER_STORE_NONE;
            if (wanted) {
                out[n] = 0;
                if (n == 0)
                    continue; // nothing fitted: as if absent
                return k;
            }
        }
        return MER_STORE_NONE;
    }
    return MER_STORE_NONE;
}

} // namespace quorlex
