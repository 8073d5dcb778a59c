// Language rules of hyphenation: the adjustments that run inside mer_hyphenate (spelling
// changes of German, Dutch, Catalan and Hungarian breaks, forbidden fragments, the Italian
// elision records) and the rules that grade the breaks afterwards (hyphens, edges, suffixes,
// single-vowel syllables, doubled consonants). Every index that comes from a record of the
// pattern file is checked against the word before a mark is touched.

#include "engine/hyphenation/hyph_rules.h"
#include "engine/base/languages.h"

#include "engine/hyphenation/hyphenation_file.h"
#include "engine/text/chartables.h"
#include "engine/text/word.h"

#include <cstring>

namespace quorlex {

namespace {

// Grade changes keep the spelling-change bits and touch only the grade they name.
void regrade(uint8_t &mark, uint8_t from, uint8_t to) {
    if ((mark & MER_HYPH_GRADE_MASK) == from)
        mark = static_cast<uint8_t>((mark & 0xF0) | to);
}
void promote(uint8_t &mark) { regrade(mark, MER_HYPH_PLAIN, MER_HYPH_PROMOTED); }
void demote(uint8_t &mark) { regrade(mark, MER_HYPH_PLAIN, MER_HYPH_DEMOTED); }
void hold(uint8_t &mark) { regrade(mark, MER_HYPH_PLAIN, MER_HYPH_HELD); }
void release(uint8_t &mark) { regrade(mark, MER_HYPH_HELD, MER_HYPH_PLAIN); }

// The word being graded: its bytes, length and marks, with every mark index checked.
struct Word {
    const uint8_t *w;
    int n;
    uint8_t *marks;
    const mer_hyph *h;

    bool inside(int i) const { return i >= 0 && i < n; }
    bool set(int i) const { return inside(i) && marks[i] != 0; }
    uint8_t scratch = 0; // stands in for a mark outside the word; never read
    uint8_t *mark(int i) {
        scratch = 0;
        return inside(i) ? &marks[i] : &scratch;
    }
    bool vowel(uint8_t c, bool with_y) const {
        return (h->vowels[c] & (with_y ? MER_HYPH_VOWEL | MER_HYPH_Y : MER_HYPH_VOWEL)) != 0;
    }
    bool has(uint8_t c) const { return std::memchr(w, c, static_cast<size_t>(n)) != nullptr; }
    bool ends_with(const char *s, int at_end) const {
        int len = static_cast<int>(std::strlen(s));
        return at_end + 1 >= len && std::memcmp(w + at_end + 1 - len, s, len) == 0;
    }
};

// Binary search of the record table (sorted by text) for the first `len` bytes of text: the
// equal record, or null with *insert at the first record whose text sorts after it.
const mer_hyph_record_ref *search_records(const mer_hyph *h, const uint8_t *text, size_t len,
                                          size_t *insert) {
    size_t lo = 0, hi = h->record_refs.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        const mer_hyph_record_ref &r = h->record_refs[mid];
        size_t common = r.text_length < len ? r.text_length : len;
        int c = std::memcmp(r.text, text, common);
        if (c == 0)
            c = r.text_length < len ? -1 : (r.text_length > len ? 1 : 0);
        if (c == 0)
            return &r;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    *insert = lo;
    return nullptr;
}

// The record whose text equals the first `len` bytes of text, or null.
const mer_hyph_record_ref *find_record(const mer_hyph *h, const uint8_t *text, size_t len) {
    size_t insert = 0;
    return search_records(h, text, len, &insert);
}

// The record of the word, else the last record before it whose text is a prefix of it.
const mer_hyph_record_ref *find_record_or_prefix(const mer_hyph *h, const uint8_t *text,
                                                 size_t len) {
    size_t lo = 0;
    if (const mer_hyph_record_ref *r = search_records(h, text, len, &lo))
        return r;
    if (lo == 0)
        return nullptr;
    const mer_hyph_record_ref &before = h->record_refs[lo - 1];
    if (before.text_length <= len && std::memcmp(before.text, text, before.text_length) == 0)
        return &before;
    return nullptr;
}

// First data byte of a record, -1 when there is no record or it has no data.
int first_data(const mer_hyph *h, const mer_hyph_record_ref *r) {
    return r && h->record_width > 0 ? r->data[0] : -1;
}

void forbidden_fragments(Word &x, const char *const *list) {
    for (; *list; ++list) {
        const int len = static_cast<int>(std::strlen(*list));
        if (x.n >= len && std::memcmp(x.w, *list, len) == 0 && x.set(len - 1))
            *x.mark(len - 1) = 0;
        if (x.n > len && std::memcmp(x.w + x.n - len, *list, len) == 0 && x.set(x.n - len - 1))
            *x.mark(x.n - len - 1) = 0;
    }
}

// Three equal letters written as two: the record gives where the letter is written again at
// the end of the first part.
void doubled_letter(Word &x) {
    bool doubled = false;
    for (int i = 0; i + 1 < x.n && !doubled; ++i)
        doubled = x.w[i] == x.w[i + 1];
    if (!doubled)
        return;
    int p = first_data(x.h, find_record_or_prefix(x.h, x.w, static_cast<size_t>(x.n)));
    if (p >= 0 && p < x.n - 1 && x.set(p))
        *x.mark(p) = 0x24;
}

void italian_elision(Word &x) {
    const uint8_t *apostrophe = static_cast<const uint8_t *>(std::memchr(x.w, '\'', x.n));
    if (!apostrophe)
        return;
    const int len = static_cast<int>(apostrophe - x.w);
    const mer_hyph_record_ref *r = find_record(x.h, x.w, static_cast<size_t>(len));
    if (!r)
        return;
    for (int i = 0; i + 1 < len; ++i)
        *x.mark(i) = 0;
    for (int j = 0; j < x.h->record_width; ++j) {
        // A data byte names a break by its position from 1; 0, or one past the word, names
        // none.
        int d = r->data[j];
        if (d >= 1 && d - 1 < x.n - 1)
            *x.mark(d - 1) = MER_HYPH_PLAIN;
    }
    *x.mark(0) = 0;
}

// Index of the last byte before a final "s".
int dutch_end(const Word &x) { return x.w[x.n - 1] == 's' ? x.n - 2 : x.n - 1; }

void dutch_a(Word &x) {
    if (x.n < 4)
        return;
    if (x.w[x.n - 2] == 0x89 && x.w[x.n - 1] == 'n') {
        *x.mark(x.n - 3) = 0x44;
        return;
    }
    const int e = dutch_end(x);
    if (e < 5 || !x.ends_with("tje", e) || x.w[e - 4] != x.w[e - 3] ||
        !x.vowel(x.w[e - 3], false) || x.set(e - 2))
        return;
    const mer_hyph_record_ref *r = find_record(x.h, x.w, static_cast<size_t>(e - 2));
    if (first_data(x.h, r) == 1)
        return;
    *x.mark(e - 3) = r ? 0x54 : 0x64;
}

void dutch_b(Word &x) {
    if (x.n < 4)
        return;
    for (int i = 1; i < x.n; ++i) {
        uint8_t c = x.w[i];
        if (std::memchr(mer_hyph_nl_diaereses, c, mer_hyph_nl_diaeresis_count) && x.set(i - 1))
            *x.mark(i - 1) = 148;
        else if (c == '\'')
            *x.mark(i - 1) =
                first_data(x.h, find_record(x.h, x.w, static_cast<size_t>(x.n))) == 2 ? 228 : 0;
    }
    const int e = dutch_end(x);
    if (e < 5 || !x.set(e - 3) || !x.ends_with("tje", e) || x.h->record_refs.empty())
        return;
    int d = first_data(x.h, find_record(x.h, x.w, static_cast<size_t>(e - 2)));
    if (d >= 0 && d < 10 && mer_hyph_nl_tje_marks[d])
        *x.mark(e - 3) = mer_hyph_nl_tje_marks[d];
}

void hungarian(Word &x) {
    const int d = first_data(x.h, find_record(x.h, x.w, static_cast<size_t>(x.n)));
    for (int i = 0; i + 2 < x.n; ++i) {
        if (i == d || x.w[i] != x.w[i + 1] || !x.set(i))
            continue;
        for (size_t k = 0; k < mer_hyph_hu_digraph_count; ++k)
            if (x.w[i] == uint8_t(mer_hyph_hu_digraphs[k][0]) &&
                x.w[i + 2] == uint8_t(mer_hyph_hu_digraphs[k][1])) {
                *x.mark(i) = static_cast<uint8_t>((*x.mark(i) & MER_HYPH_GRADE_MASK) | 0xF0);
                break;
            }
    }
}

// Segments of the word between its set marks: segment s runs from start[s] to end[s]; the
// break after it is mark end[s] (none for the last).
struct Segments {
    int start[64];
    int end[64];
    int count = 0;

    explicit Segments(const Word &x) {
        int from = 0;
        for (int i = 0; i < x.n; ++i) {
            if (i == x.n - 1 || x.marks[i]) {
                start[count] = from;
                end[count] = i;
                ++count;
                from = i + 1;
            }
        }
    }
    int length(int s) const { return end[s] - start[s] + 1; }
};

int hyphen_rule(Word &x, bool dots) {
    bool any = false;
    for (int i = 0; i < x.n && !any; ++i)
        any = x.w[i] == '-' || (dots && x.w[i] == 250);
    if (!any)
        return 0;
    int found = 0;
    for (int i = 0; i < x.n; ++i) {
        if (x.w[i] == '-' || (dots && x.w[i] == 250)) {
            promote(*x.mark(i));
            ++found;
        } else if (x.marks[i]) {
            demote(*x.mark(i));
        }
    }
    return found;
}

void edge_rule(Word &x) {
    demote(*x.mark(0));
    demote(*x.mark(x.n - 3));
}

// The rules below take the segments of the word between its set marks, which grading leaves
// where they are (a grade change never clears a mark).
void consonant_le_rule(Word &x, const Segments &seg) {
    for (int s = 1; s < seg.count; ++s) {
        const int len = seg.length(s);
        if (len < 3 || len > 4)
            continue;
        const uint8_t *t = x.w + seg.start[s];
        if (!std::strchr(mer_hyph_le_consonants, t[0]) || t[0] == 0)
            continue;
        for (const char *const *e = mer_hyph_le_endings; *e; ++e)
            if (static_cast<int>(std::strlen(*e)) == len - 1 &&
                std::memcmp(t + 1, *e, static_cast<size_t>(len - 1)) == 0) {
                demote(*x.mark(seg.start[s] - 1));
                break;
            }
    }
}

void suffix_list_rule(Word &x) {
    int recorded = 0;
    for (const uint8_t *const *list = x.h->strings.data(); *list; ++list) {
        const uint8_t *r = *list;
        int j = 0;
        bool stop = false, match = false;
        for (;; ++j) {
            if (r[j] == 0) {
                match = true;
                break;
            }
            if (j == x.n) {
                stop = true; // the whole word compared: no longer suffix can end it
                break;
            }
            uint8_t c = x.w[x.n - 1 - j];
            if (c != r[j]) {
                stop = c < r[j]; // this and every later suffix sort after the word's ending
                break;
            }
        }
        if (stop)
            break;
        if (match && x.set(x.n - j - 1)) {
            hold(*x.mark(recorded));
            recorded = x.n - j - 1;
        }
    }
    if (recorded != 0) {
        promote(*x.mark(recorded));
        for (int i = recorded + 1; i < x.n; ++i)
            demote(*x.mark(i));
    }
}

void vowel_pair_rule(Word &x, const Segments &seg) {
    auto single = [&](int s) { return seg.length(s) == 1 && x.vowel(x.w[seg.start[s]], false); };
    for (int s = 1; s < seg.count; ++s) {
        if (!single(s - 1) || !single(s))
            continue;
        if (s - 1 > 0)
            demote(*x.mark(seg.start[s - 1] - 1));
        promote(*x.mark(seg.start[s] - 1));
        if (s + 1 < seg.count)
            demote(*x.mark(seg.end[s]));
    }
}

void single_vowel_rule(Word &x, const Segments &seg, bool dutch) {
    for (int s = 0; s + 1 < seg.count; ++s) {
        const int i = seg.end[s];
        const uint8_t c = x.w[i];
        const bool vowel = x.vowel(c, true);
        if (!dutch && seg.length(s) == 1 && vowel) {
            if (c == 'e')
                demote(*x.mark(i));
            else if (s > 0)
                demote(*x.mark(seg.start[s] - 1));
        }
        if (!vowel && i + 1 < x.n && x.w[i + 1] == c)
            promote(*x.mark(i));
    }
}

void release_all(Word &x) {
    for (int i = 0; i < x.n; ++i)
        release(x.marks[i]);
}

} // namespace

void mer_hyph_adjust(const char *lower_word, uint8_t *marks, const mer_hyph *h) {
    if (!lower_word || !marks || !h || !h->basetab)
        return;
    size_t n = strnlen(lower_word, MER_WORD_NATIVE - 1);
    Word x{reinterpret_cast<const uint8_t *>(lower_word), static_cast<int>(n), marks, h};
    if (x.n == 0)
        return;
    switch (h->language) {
    case MER_GERMAN:
    case MER_SWISS_GERMAN:
        if (!h->variant)
            for (int i = 0; i + 1 < x.n; ++i)
                if (x.w[i] == 'c' && x.w[i + 1] == 'k' && x.marks[i])
                    x.marks[i] = static_cast<uint8_t>((x.marks[i] & MER_HYPH_GRADE_MASK) | 0x10);
        doubled_letter(x);
        break;
    case MER_FRENCH:
    case MER_CANADIAN_FRENCH:
        forbidden_fragments(x, mer_hyph_fragments_fr);
        break;
    case MER_PORTUGUESE:
    case MER_BRAZILIAN:
        forbidden_fragments(x, mer_hyph_fragments_pt);
        break;
    case MER_ITALIAN:
        italian_elision(x);
        break;
    case MER_SWEDISH:
    case MER_NORWEGIAN:
    case MER_NYNORSK:
        doubled_letter(x);
        break;
    case MER_DUTCH:
        if (h->variant)
            dutch_b(x);
        else
            dutch_a(x);
        break;
    case MER_CATALAN:
        for (int i = 0; i < x.n; ++i)
            if (x.w[i] == 250 || x.w[i] == 203 || x.w[i] == 202)
                x.marks[i] = 132;
        break;
    case MER_HUNGARIAN:
        hungarian(x);
        break;
    default:
        break;
    }
}

void mer_hyph_rules(const char *word, uint8_t *marks, const mer_hyph *h) {
    if (!word || !marks || !h || !h->lowertab)
        return;
    const int n = mer_hyph_word_length(h, word);
    if (n < 0)
        return;
    if (n <= 2) {
        marks[0] = marks[1] = marks[2] = 0;
        return;
    }
    uint8_t lower[MER_WORD_NATIVE];
    for (int i = 0; i <= n; ++i)
        lower[i] = h->lowertab[static_cast<uint8_t>(word[i])];
    Word x{lower, n, marks, h};
    const bool strings = !h->strings.empty() && h->strings[0] != nullptr;
    const int L = h->language;
    if (mer_hyph_lang_in(L, {MER_ENGLISH, MER_CANADIAN_ENGLISH})) {
        if (hyphen_rule(x, true))
            return;
        edge_rule(x);
        const Segments seg(x);
        consonant_le_rule(x, seg);
        if (strings)
            suffix_list_rule(x);
        if (x.has('\'')) {
            for (int i = 0; i < n; ++i)
                demote(marks[i]);
            release_all(x);
            return;
        }
        vowel_pair_rule(x, seg);
        single_vowel_rule(x, seg, false);
        release_all(x);
    } else if (mer_hyph_lang_in(L, {MER_BRITISH, MER_SWEDISH, MER_NORWEGIAN, MER_NYNORSK})) {
        if (hyphen_rule(x, true))
            return;
        edge_rule(x);
        if (strings)
            suffix_list_rule(x);
        const Segments seg(x);
        vowel_pair_rule(x, seg);
        single_vowel_rule(x, seg, false);
        release_all(x);
    } else if (L == MER_DANISH) {
        if (hyphen_rule(x, true))
            return;
        edge_rule(x);
        const Segments seg(x);
        vowel_pair_rule(x, seg);
        single_vowel_rule(x, seg, false);
    } else if (L == MER_DUTCH) {
        if (hyphen_rule(x, true))
            return;
        edge_rule(x);
        if (strings)
            suffix_list_rule(x);
        single_vowel_rule(x, Segments(x), true);
        release_all(x);
    } else if (mer_hyph_lang_in(L, {MER_GERMAN, MER_SPANISH, MER_ITALIAN, MER_PORTUGUESE,
                                    MER_BRAZILIAN, MER_SWISS_GERMAN, MER_FINNISH, MER_CATALAN})) {
        hyphen_rule(x, true);
    } else if (mer_hyph_lang_in(L, {MER_FRENCH, MER_CANADIAN_FRENCH})) {
        edge_rule(x);
        demote(marks[1]);
    } else if (L == MER_POLISH) {
        hyphen_rule(x, false);
    }
}

} // namespace quorlex
