// Pattern hyphenation of one 8-bit word: the marked form (lower-cased letters between boundary
// symbols, one segment per part of the word), Liang's values from every pattern entry that is
// a prefix of a suffix of the marked form (found through the tables' tries; or, in a file read
// by longest match, from the entry of the longest key that ends at each symbol), the secondary
// whole-segment exceptions, the cuts of a compound level and the hyphenation of each part, the
// segment limits, the language adjustments and the explicit hyphens.

#include "engine/base/languages.h"
#include "engine/hyphenation/hyphenation_file.h"

#include "engine/text/chartables.h"
#include "engine/text/word.h"

#include <algorithm>
#include <cstring>

namespace quorlex {

namespace {

// Room of the marked form and of the value array. A word has at most 63 bytes, so its marked
// form at most 65 symbols, and with a boundary at each cut of a compound level fewer than twice
// that; the value array keeps one guard byte before position 0 and room after the last symbol
// for every position an entry's value can name from a position of the marked form (its offset
// field is five bits), so that the writes of the primary entries need no bounds check; what
// lands past the last symbol is never read.
constexpr int MARKED_MAX = 66;
constexpr int PARTS_MAX = 2 * MARKED_MAX;
constexpr int VALUE_OFFSET_MAX = 31;
constexpr int VALUES_ROOM = PARTS_MAX + VALUE_OFFSET_MAX + 1;
// Parts next to a cut are looked at again for cuts of their own that leave this many letters on
// either side when the file records no minimums (libhyphen's default).
constexpr int PART_MIN = 2;

bool letter_class(uint8_t cls) { return (cls & MER_CL_LETTER) != 0; }

struct Suffix {
    const uint8_t *text;
    int length;
    int position; // where it starts in the marked form
};

// Byte order of two texts, a prefix sorting first.
int compare_texts(const uint8_t *a, int alen, const uint8_t *b, int blen) {
    int n = alen < blen ? alen : blen;
    int c = std::memcmp(a, b, static_cast<size_t>(n));
    if (c != 0)
        return c;
    return alen - blen;
}

// Values of one word: position q is the break after marked-form symbol q. Writes outside the
// marked form (values of a pattern file that point past the word) are dropped.
struct Values {
    uint8_t room[VALUES_ROOM] = {};
    int length = 0; // symbols of the marked form

    void raise(int q, uint8_t v) {
        if (q >= 0 && q < length && room[q + 1] < v)
            room[q + 1] = v;
    }
    // raise for q from -1 to a position of the marked form plus VALUE_OFFSET_MAX - 1.
    void raise_near(int q, uint8_t v) {
        uint8_t &slot = room[q + 1];
        if (slot < v)
            slot = v;
    }
    void set(int q, uint8_t v) {
        if (q >= 0 && q < length)
            room[q + 1] = v;
    }
    uint8_t at(int q) const { return q >= 0 && q < length ? room[q + 1] : 0; }
};

// Every entry of the primary table whose key is a prefix of the suffix at position p raises the
// values it names (Liang's maximum, so the order of the suffixes does not matter). child(n,
// node, j) gives the child of node (whose record is n) by the symbol at j, 0 for none.
template <typename Child>
void match_primary_by(const mer_hyph_trie &trie, const uint8_t *mf, int len, int p, Values &values,
                      Child child) {
    // Keys have two symbols or more; p + 1 < len always holds here.
    uint32_t node = trie.pair(mf[p], mf[p + 1]);
    for (int j = p + 2; node; ++j) {
        const mer_hyph_trie::Node &n = trie.nodes[node];
        uint32_t count;
        const uint8_t *v = trie.node_values(n, count);
        for (uint32_t i = 0; i < count; ++i)
            values.raise_near(p + (v[i] >> 3) - 1, v[i] & 7);
        if (j >= len)
            break;
        node = child(n, node, j);
    }
}

void match_primary(const mer_hyph_trie &trie, const uint8_t *mf, int len, int p, Values &values) {
    match_primary_by(trie, mf, len, p, values,
                     [&](const mer_hyph_trie::Node &, uint32_t node, int j) -> uint32_t {
                         return trie.leaf(node) ? 0 : trie.child(node, mf[j]);
                     });
}

// match_primary over a trie of a small alphabet, with the symbols' indexes of the marked form.
void match_primary_small(const mer_hyph_trie &trie, const uint8_t *mf, const uint8_t *index,
                         int len, int p, Values &values) {
    match_primary_by(trie, mf, len, p, values, [&](const mer_hyph_trie::Node &n, uint32_t, int j) {
        return trie.small_child(n, index[j]);
    });
}

// The primary table read by longest match: at each symbol only the entry of the longest key
// that ends there applies, where a key is any beginning of an entry's key (so a longer pattern
// that has begun to match hides the shorter ones inside it, and applies itself only when it
// matches whole). Keys are followed from each position in turn; the first position that reaches
// a symbol holds its longest key. A value of level 0 moves the positions of the values after it.
void match_longest(const mer_hyph_trie &trie, const uint8_t *mf, int len, Values &values) {
    uint32_t node_at[PARTS_MAX] = {};
    int start_at[PARTS_MAX];
    for (int j = 0; j < len; ++j)
        start_at[j] = -1;
    for (int p = 0; p + 1 < len; ++p) {
        uint32_t node = trie.pair(mf[p], mf[p + 1]);
        for (int j = p + 1; node; ++j) {
            if (start_at[j] < 0) {
                start_at[j] = p;
                node_at[j] = node;
            }
            if (j + 1 >= len || trie.leaf(node))
                break;
            node = trie.child(node, mf[j + 1]);
        }
    }
    for (int j = 0; j < len; ++j) {
        if (start_at[j] < 0)
            continue;
        uint32_t count;
        const uint8_t *vs = trie.node_values(trie.nodes[node_at[j]], count);
        int base = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t v = vs[i];
            if ((v & 7) == 0)
                base = MER_HYPH_POSITION_STEP * (v >> 3);
            else
                values.raise(start_at[j] + base + (v >> 3) - 1, v & 7);
        }
    }
}

// The secondary entries that are prefixes of the text after the boundary at p set the
// positions they name to 1 or 0, shorter keys first, overriding the primary values.
void match_secondary(const mer_hyph_trie &trie, const uint8_t *mf, int len, int p, Values &values) {
    if (p + 2 >= len)
        return;
    uint32_t node = trie.pair(mf[p + 1], mf[p + 2]);
    for (int j = p + 3; node; ++j) {
        uint32_t count;
        const uint8_t *vs = trie.node_values(trie.nodes[node], count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t v = vs[i];
            values.set(p + (v & 31), (v & 32) ? 0 : 1);
        }
        if (j >= len || trie.leaf(node))
            break;
        node = trie.child(node, mf[j]);
    }
}

void sort_suffixes(Suffix *sufs, int count) {
    int gap = 1;
    while (gap * 2 <= count)
        gap *= 2;
    for (; gap > 0; gap /= 2) {
        for (int i = gap; i < count; ++i) {
            Suffix t = sufs[i];
            int j = i;
            while (j >= gap &&
                   compare_texts(sufs[j - gap].text, sufs[j - gap].length, t.text, t.length) > 0) {
                sufs[j] = sufs[j - gap];
                j -= gap;
            }
            sufs[j] = t;
        }
    }
}

// The values of one pattern table set (primary entries and secondary exceptions) over a marked
// form of len symbols.
void match_level(const mer_hyph &h, const uint8_t *mf, int len, Values &values) {
    if (!h.primary.trie.empty()) {
        const mer_hyph_trie &trie = h.primary.trie;
        if (h.longest_match) {
            match_longest(trie, mf, len, values);
        } else if (trie.small_alphabet) {
            uint8_t index[PARTS_MAX];
            for (int j = 0; j < len; ++j)
                index[j] = trie.symbol_index[mf[j]];
            // Every position followed by a letter starts a suffix.
            for (int p = 0; p + 1 < len; ++p)
                if (mf[p + 1] != MER_HYPH_BOUNDARY)
                    match_primary_small(trie, mf, index, len, p, values);
        } else {
            for (int p = 0; p + 1 < len; ++p)
                if (mf[p + 1] != MER_HYPH_BOUNDARY)
                    match_primary(trie, mf, len, p, values);
        }
    }
    if (h.secondary.count > 0 && !h.secondary.trie.empty()) {
        // The suffixes that start at a boundary, in the byte order of their texts: where two
        // exceptions name one position, the later suffix in that order wins.
        Suffix segs[PARTS_MAX];
        int nsegs = 0;
        for (int p = 0; p + 1 < len; ++p)
            if (mf[p] == MER_HYPH_BOUNDARY && mf[p + 1] != MER_HYPH_BOUNDARY)
                segs[nsegs++] = {mf + p, len - p, p};
        sort_suffixes(segs, nsegs);
        for (int i = 0; i < nsegs; ++i)
            match_secondary(h.secondary.trie, mf, len, segs[i].position, values);
    }
}

// A file of two levels, as libhyphen hyphenates one. The compound level's odd values between
// two letters cut the segments into parts; a part next to a cut is looked at again as a word of
// its own (between boundaries), and its odd values cut it where PART_MIN letters (or the file's
// recorded minimums) stay on either side, and so on for the parts that gives. The file's own
// patterns then hyphenate each part as a word of its own: the marked form with a boundary at
// each cut. The cuts break; the breaks of a part keep the compound level's recorded minimums
// (letters after a cut before the first break, before a cut after the last, this one at least
// PART_MIN, as is the last part's).
void two_level_values(const mer_hyph &h, const uint8_t *mf, int len, Values &values) {
    const mer_hyph &compound = *h.compound;
    auto letter = [](uint8_t symbol) { return symbol != MER_HYPH_BOUNDARY; };
    bool cut[MARKED_MAX] = {}; // a cut after symbol q
    {
        Values cv;
        cv.length = len;
        match_level(compound, mf, len, cv);
        for (int q = 1; q + 1 < len; ++q)
            cut[q] = letter(mf[q]) && letter(mf[q + 1]) && (cv.at(q) & 1);
    }
    struct Part {
        int first, last; // its symbols
    };
    Part parts[MARKED_MAX];
    int count = 0;
    // Pushes the parts that the cuts make of the letters from first to last.
    auto push_parts = [&](int first, int last) {
        for (int q = first; q <= last; ++q)
            if (q == last || cut[q]) {
                parts[count++] = {first, q};
                first = q + 1;
            }
    };
    // Calls visit(first, last) for the letters of each segment that has a cut.
    auto each_cut_segment = [&](auto visit) {
        for (int q = 1; q < len;) {
            if (!letter(mf[q])) {
                ++q;
                continue;
            }
            const int first = q;
            bool any = false;
            for (; q < len && letter(mf[q]); ++q)
                any = any || cut[q];
            if (any)
                visit(first, q - 1);
        }
    };
    each_cut_segment(push_parts);
    const int left = h.left_min ? h.left_min : PART_MIN;
    const int right = h.right_min ? h.right_min : PART_MIN;
    while (count > 0) {
        const Part part = parts[--count];
        const int k = part.last - part.first + 1;
        if (k < left + right)
            continue;
        uint8_t word[MARKED_MAX + 2];
        word[0] = MER_HYPH_BOUNDARY;
        std::memcpy(word + 1, mf + part.first, static_cast<size_t>(k));
        word[k + 1] = MER_HYPH_BOUNDARY;
        Values pv;
        pv.length = k + 2;
        match_level(compound, word, k + 2, pv);
        bool any = false;
        for (int j = left; j <= k - right; ++j)
            if (pv.at(j) & 1) {
                cut[part.first + j - 1] = true;
                any = true;
            }
        if (any)
            push_parts(part.first, part.last);
    }

    uint8_t split[PARTS_MAX];
    int at[MARKED_MAX]; // where each symbol stands in the split form
    int split_length = 0;
    for (int q = 0; q < len; ++q) {
        at[q] = split_length;
        split[split_length++] = mf[q];
        if (cut[q])
            split[split_length++] = MER_HYPH_BOUNDARY;
    }
    Values sv;
    sv.length = split_length;
    match_level(h, split, split_length, sv);
    for (int q = 0; q < len; ++q)
        values.set(q, cut[q] ? 1 : sv.at(at[q]));

    // Each part of a segment that has cuts keeps no break closer to a cut after it than
    // PART_MIN letters (or the compound level's right minimum, when larger), none closer to a cut
    // before it than the compound level's left minimum, and none before the last letter of the
    // segment.
    const int compound_left = compound.left_min;
    const int compound_right = std::max<int>(PART_MIN, compound.right_min);
    each_cut_segment([&](int segment, int end) {
        for (int first = segment, last = segment; last <= end; ++last) {
            if (last < end && !cut[last])
                continue;
            const int keep_left = first > segment ? compound_left : 0;
            const int keep_right = last < end ? compound_right : PART_MIN;
            const int k = last - first + 1;
            for (int j = 1; j < k; ++j)
                if (j < keep_left || k - j < keep_right)
                    values.set(first + j - 1, 0);
            first = last + 1;
        }
    });
}

} // namespace

int mer_hyph_min_segment(int language) {
    return mer_lang_has(static_cast<std::uint32_t>(language), MER_LANG_HYPH_SHORT_SEGMENTS) ? 3 : 4;
}

// Builds the marked form of word w (n bytes) into mf; returns its length and sets the
// separator flags (bit 0 a hyphen, bit 1 another separator).
int mer_hyph_marked_form(const mer_hyph *h, const uint8_t *w, int n, uint8_t *mf, int &flags) {
    const int language = h->language;
    const int m = mer_hyph_min_segment(language);
    const uint8_t boundary = MER_HYPH_BOUNDARY;
    flags = 0;
    int len = 0;
    mf[len++] = boundary;
    int seg_start = len;
    int k = 0;
    auto blank_if_short = [&]() {
        if (k < m)
            for (int q = seg_start; q < len; ++q)
                mf[q] = boundary;
    };
    auto next_segment = [&]() {
        mf[len++] = boundary;
        seg_start = len;
        k = 0;
    };
    int i = 0;
    for (;;) {
        if (len >= MARKED_MAX - 1) {
            mf[MARKED_MAX - 1] = boundary;
            return MARKED_MAX;
        }
        if (i >= n) {
            blank_if_short();
            mf[len++] = boundary;
            return len;
        }
        uint8_t c = w[i];
        if (letter_class(h->classtab[c])) {
            mf[len++] = h->lowertab[c];
            ++k;
            ++i;
            continue;
        }
        bool last = i == n - 1;
        if (c == '-') {
            flags |= 1;
            blank_if_short();
            next_segment();
            ++i;
            continue;
        }
        if (c == '\'') {
            bool split = mer_lang_has(language, MER_LANG_HYPH_APOSTROPHE_BREAKS);
            if (!split && mer_lang_has(language, MER_LANG_HYPH_POSSESSIVE_BREAKS)) {
                const uint8_t *rest = w + i + 1;
                int left = n - i - 1;
                split = left == 0 || rest[0] == '-' ||
                        (h->lowertab[rest[0]] == 's' && (left == 1 || rest[1] == '-'));
            }
            if (split) {
                flags |= 2;
                blank_if_short();
                next_segment();
                ++i;
                continue;
            }
            if (language == MER_DUTCH && k >= m) {
                next_segment();
                ++i;
                continue;
            }
        }
        if ((c == '\'' || c == '.') && last) {
            next_segment();
            ++i;
            continue;
        }
        // Any other byte: the rest of the word up to its next hyphen is no part of a segment.
        flags |= 2;
        int q = i;
        while (q < n && w[q] != '-' && len < MARKED_MAX - 1) {
            mf[len++] = boundary;
            ++q;
        }
        for (int p = seg_start; p < len; ++p)
            mf[p] = boundary;
        seg_start = len;
        k = 0;
        i = q;
    }
}

int mer_hyph_word_length(const mer_hyph *h, const char *word) {
    const auto *w = reinterpret_cast<const uint8_t *>(word);
    int n = 0;
    for (; w[n]; ++n)
        if (n + 1 >= static_cast<int>(MER_WORD_NATIVE) || !h->word_byte[w[n]])
            return -1;
    return n;
}

int mer_hyphenate(const char *word, uint8_t *marks, mer_hyph *h) {
    if (!word || !marks || !h || !h->classtab)
        return 0;
    const int n = mer_hyph_word_length(h, word);
    if (n < 0)
        return 0;
    const uint8_t *w = reinterpret_cast<const uint8_t *>(word);

    uint8_t mf[MARKED_MAX + 2];
    int flags = 0;
    const int len = mer_hyph_marked_form(h, w, n, mf, flags);
    if (len <= 2)
        return 0;

    Values values;
    values.length = len;
    std::memset(marks, 0, static_cast<size_t>(n));

    if (h->compound)
        two_level_values(*h, mf, len, values);
    else
        match_level(*h, mf, len, values);

    // Limits: no break after the first letter or before the last, none next to a separator.
    const int m = mer_hyph_min_segment(h->language);
    if (m == 4) {
        values.set(1, 0);
        values.set(n - 1, 0);
        if (w[n - 1] == '.')
            values.set(n - 2, 0);
    }
    if (flags && len > 2) {
        int j = 2;
        while (j < len) {
            if (mf[j] != MER_HYPH_BOUNDARY) {
                ++j;
                continue;
            }
            int r = 1;
            while (j + r < len && mf[j + r] == MER_HYPH_BOUNDARY)
                ++r;
            values.set(j - 1, 0);
            for (int q = j + 1; q <= j + r - 1; ++q)
                values.set(q, 0);
            if (m == 4) {
                values.set(j - 2, 0);
                values.set(j, 0);
                values.set(j + r, 0);
            }
            j += r;
        }
    }

    for (int i = 0; i + 1 < n; ++i)
        marks[i] = (values.at(i + 1) & 1) ? MER_HYPH_PLAIN : 0;

    char lower[MER_WORD_NATIVE];
    for (int i = 0; i <= n; ++i)
        lower[i] = static_cast<char>(h->lowertab[w[i]]);
    mer_hyph_adjust(lower, marks, h);

    if (flags & 1) {
        // Languages that repeat the hyphen at the start of the next line get kind 3, the
        // others kind 7 (the hyphen stays at the end of the line only).
        const int language = h->language;
        const bool repeat = mer_lang_has(language, MER_LANG_HYPH_REPEATS_HYPHEN);
        bool skip = false;
        if (language == MER_POLISH) {
            // An upper-case abbreviation joined to a lower-case ending (PKO-wi) keeps its
            // hyphen where it is.
            const uint8_t *dash = static_cast<const uint8_t *>(std::memchr(w, '-', n));
            skip = dash != nullptr;
            for (const uint8_t *p = w; skip && p < dash; ++p)
                skip = (h->classtab[*p] & MER_CL_UPPER) != 0;
            for (const uint8_t *p = dash ? dash + 1 : w; skip && p < w + n; ++p)
                skip = (h->classtab[*p] & MER_CL_LOWER) != 0;
        }
        if (!skip)
            for (int i = 1; i + 1 < n; ++i)
                if (w[i] == '-' && w[i - 1] != '-')
                    marks[i] = repeat ? 0x34 : 0x74;
    }

    int result = 0;
    for (int i = 0; i + 1 < n; ++i)
        if (marks[i])
            ++result;
    return result;
}

} // namespace quorlex
