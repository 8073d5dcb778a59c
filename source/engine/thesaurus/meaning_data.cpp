#include "engine/thesaurus/meaning_data.h"

#include <cstring>

#include "engine/thesaurus/pos_labels.h"

namespace quorlex {

namespace {

// Largest relation count or meaning count a file may give.
constexpr std::uint32_t kCountMax = 1u << 20;
// Bytes of an area's presence map: one bit per ordinal.
constexpr std::uint64_t kPresenceBytes = 32;

// The relation counts of a meaning: relation 0 always, the others when the mask has them.
bool read_counts(mer_thes *t, std::uint32_t mask, std::uint32_t counts[MER_THES_RELATIONS]) {
    for (std::uint32_t r = 0; r < MER_THES_RELATIONS; ++r) {
        counts[r] = 0;
        if ((r == 0 || (mask >> (r - 1) & 1)) &&
            !mer_bits_nibble_number(&t->bits, kCountMax, &counts[r]))
            return false;
    }
    return true;
}

// Passes over a meaning: header, counts, text and references.
bool pass_meaning(mer_thes *t) {
    const std::uint32_t h = mer_bits_read(&t->bits, t->header_bits);
    std::uint32_t counts[MER_THES_RELATIONS];
    if (t->bits.failed || !read_counts(t, h >> 4 & 15, counts))
        return false;
    std::uint64_t refs = 0;
    for (std::uint32_t c : counts)
        refs += c;
    const std::uint32_t n = t->coded ? mer_bits_read(&t->bits, 8) : 0;
    return !t->bits.failed && mer_bits_skip(&t->bits, refs * t->ref_bits + 8ull * n);
}

// Reads the presence map of an area: true when headword o has meanings, with the number of
// headwords before it that have some.
bool present(mer_thes *t, std::uint64_t start, std::uint64_t size, std::uint32_t o,
             std::uint32_t *before) {
    std::uint8_t map[kPresenceBytes];
    if (size < kPresenceBytes || !mer_bits_seek(&t->bits, start) ||
        !mer_bits_bytes(&t->bits, map, sizeof map))
        return false;
    if (!(map[o / 8] >> (7 - o % 8) & 1))
        return false;
    // The bits before o: whole bytes, then the high bits of o's byte.
    std::uint32_t c = 0;
    for (std::uint32_t i = 0; i < o / 8; ++i)
        c += static_cast<std::uint32_t>(__builtin_popcount(map[i]));
    if (o % 8)
        c += static_cast<std::uint32_t>(__builtin_popcount(map[o / 8] >> (8 - o % 8)));
    *before = c;
    return true;
}

// The owner of meaning m: 0 for the looked-up word, j for candidate j - 1.
std::uint32_t owner_of(const mer_thes *t, std::uint32_t m) {
    if (m < t->bounds[0])
        return 0;
    for (std::uint32_t j = 1; j <= MER_THES_CANDIDATES; ++j)
        if (m < t->bounds[j])
            return j;
    return 0;
}

} // namespace

std::uint32_t mer_thes_meaning_list(mer_thes *t, std::uint32_t o, std::uint64_t size,
                                    std::uint64_t start) {
    const std::uint32_t held = t->count;
    mer_bits_clear(&t->bits);
    std::uint32_t before = 0;
    if (o > 255 || !present(t, start, size, o, &before))
        return held;
    const std::uint64_t end = (start + size) * 8;
    auto inside = [&] { return !t->bits.failed && mer_bits_tell(&t->bits) <= end; };
    auto undo = [&] {
        t->count = held;
        t->positions[held] = ~std::uint64_t(0);
        return held;
    };
    if (!t->indexed) {
        // Inline: each headword's meaning count and its meanings.
        for (std::uint32_t i = 0; i < before; ++i) {
            std::uint32_t n;
            if (!mer_bits_nibble_number(&t->bits, kCountMax, &n))
                return undo();
            for (std::uint32_t k = 0; k < n; ++k)
                if (!pass_meaning(t) || !inside())
                    return undo();
        }
        std::uint32_t n;
        if (!mer_bits_nibble_number(&t->bits, kCountMax, &n))
            return undo();
        for (std::uint32_t k = 0; k < n; ++k) {
            if (t->count < t->max_meanings)
                t->positions[t->count++] = mer_bits_tell(&t->bits);
            if (!pass_meaning(t) || !inside())
                return undo();
        }
    } else {
        // Indexed: each headword's meaning pointers, the last with its top bit set.
        const std::uint32_t last = 1u << (t->pointer_bits - 1);
        if (!mer_bits_pass_marked(&t->bits, t->pointer_bits, before, end))
            return undo();
        for (;;) {
            const std::uint32_t p = mer_bits_read(&t->bits, t->pointer_bits);
            if (!inside())
                return undo();
            if (t->count < t->max_meanings)
                t->positions[t->count++] = p & (last - 1);
            if (p & last)
                break;
        }
    }
    t->positions[t->count] = ~std::uint64_t(0);
    return t->count;
}

int mer_thes_meaning_seek(mer_thes *t) {
    if (t->current >= t->count)
        return 0;
    mer_bits_clear(&t->bits);
    const std::uint64_t v = t->positions[t->current];
    if (!t->indexed)
        return mer_bits_seek_bit(&t->bits, v);
    // A meaning's label, texts and lists are read one after the other: where the pointer led
    // the last few times is kept, so that its group's earlier meanings are passed over once.
    mer_thes_seek_memo &memo = t->seek_memo[v % MER_THES_SEEK_MEMO];
    if (memo.pointer == v + 1)
        return mer_bits_seek_bit(&t->bits, memo.bit);
    const std::uint64_t group = v >> 4;
    if (group >= t->groups.count ||
        !mer_bits_seek(&t->bits, mer_thes_position(&t->groups, static_cast<std::uint32_t>(group))))
        return 0;
    for (std::uint64_t k = v & 15; k > 0; --k)
        if (!pass_meaning(t))
            return 0;
    memo.pointer = v + 1;
    memo.bit = mer_bits_tell(&t->bits);
    return 1;
}

std::uint32_t mer_thes_meaning_pos(mer_thes *t, std::uint32_t m) {
    t->current = m;
    if (!mer_thes_meaning_seek(t))
        return MER_POS_COUNT;
    const std::uint32_t h = mer_bits_read(&t->bits, t->header_bits);
    return t->bits.failed ? MER_POS_COUNT : (h & 15);
}

int mer_thes_meaning_read(mer_thes *t, std::uint32_t m, std::uint8_t *out, std::size_t capacity,
                          int mode) {
    if (!out || capacity < 2)
        return 0;
    out[0] = 0;
    out[1] = 0;
    if (m >= t->count)
        return 0;
    const std::uint32_t j = owner_of(t, m);
    if (mode != MER_MEANING_HERE) {
        t->current = m;
        if (!mer_thes_meaning_seek(t))
            return 0;
    }
    const std::uint32_t h = mer_bits_read(&t->bits, t->header_bits);
    std::uint32_t counts[MER_THES_RELATIONS];
    if (t->bits.failed || !read_counts(t, h >> 4 & 15, counts))
        return 0;
    out[0] = static_cast<std::uint8_t>((h & 15) + 1);
    std::size_t at = 2;
    if (j > 0) {
        // A candidate's meaning: its kind and its base word.
        const char *base = t->candidates[j - 1];
        const std::size_t len = std::strlen(base);
        if (at + len + 2 > capacity) {
            out[0] = 0;
            return 0;
        }
        out[1] = t->candidate_records[j - 1] ? t->candidate_records[j - 1]->kind : 0;
        std::memcpy(out + at, base, len + 1);
        at += len + 1;
    }
    if (t->coded) {
        const std::uint32_t n = mer_bits_read(&t->bits, 8);
        if (!t->bits.failed)
            mer_thes_text_decode(t, reinterpret_cast<char *>(out + at), capacity - at, n);
    } else {
        out[at] = 0;
    }
    if (t->bits.failed) {
        out[0] = 0;
        return 0;
    }
    if (mode != MER_MEANING_FULL)
        return 1;
    // The references: the meaning's own headword is dropped, and so is what the array cannot
    // hold.
    std::uint64_t total = 0;
    for (std::uint32_t c : counts)
        total += c;
    if (total * t->ref_bits > mer_bits_left(&t->bits))
        return 0;
    const std::uint32_t own = t->owner[j];
    std::uint32_t fill = 0;
    for (std::uint32_t r = 0; r < MER_THES_RELATIONS; ++r) {
        t->rel_start[r] = fill;
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < counts[r]; ++i) {
            const std::uint32_t v = mer_bits_read(&t->bits, t->ref_bits);
            if (t->bits.failed)
                return 0;
            if (v == own || fill >= t->ref_capacity)
                continue;
            t->refs[fill++] = v;
            ++kept;
        }
        t->rel_count[r] = kept;
    }
    return 1;
}

std::size_t mer_thes_text_decode(mer_thes *t, char *out, std::size_t capacity, std::uint32_t n) {
    const std::uint64_t end = mer_bits_tell(&t->bits) + 8ull * n;
    std::size_t len = 0;
    bool room = capacity > 0;
    if (t->coded && room && n > 0) {
        const unsigned lengths = t->w[MER_THES_W_CODE_LENGTHS];
        const std::uint32_t symbols = t->w[MER_THES_W_SYMBOLS];
        const std::uint32_t words = t->w[MER_THES_W_WORDS];
        for (;;) {
            // One symbol of the canonical code: codes of each length are numbered from 0.
            std::uint32_t code = 0, first = 0;
            int symbol = -1;
            for (unsigned l = 0; l < lengths; ++l) {
                if (mer_bits_tell(&t->bits) >= end)
                    break;
                code = 2 * code + mer_bits_read(&t->bits, 1);
                const std::uint32_t c = t->code_counts[l];
                if (code < c) {
                    if (first + code < symbols)
                        symbol = t->code_symbols[first + code];
                    break;
                }
                code -= c;
                first += c;
            }
            if (symbol <= 0 || t->bits.failed)
                break; // the end symbol, a bad code or the text's bytes used up
            if (symbol <= 128) {
                if (len + 1 >= capacity)
                    break;
                out[len++] = static_cast<char>(symbol);
                continue;
            }
            const std::uint32_t w = static_cast<std::uint32_t>(symbol) - 129;
            if (w >= words)
                break;
            const bool blank = len > 0 && out[len - 1] != ' ';
            const std::size_t wl = t->word_len[w];
            if (len + (blank ? 1 : 0) + wl + 1 >= capacity)
                break;
            if (blank)
                out[len++] = ' ';
            std::memcpy(out + len, t->words[w], wl);
            len += wl;
            out[len++] = ' ';
        }
        if (len > 0 && out[len - 1] == ' ')
            --len;
    }
    if (room)
        out[len] = 0;
    // The reader ends after the text's bytes, wherever the decoding stopped.
    const int failed = t->bits.failed;
    mer_bits_seek_bit(&t->bits, end);
    t->bits.failed |= failed;
    return room ? len + 1 : 0;
}

} // namespace quorlex
