// Search of the core lexicon: words by length, a binary search over the first words of the
// entries of one length, then one entry decoded word by word. Every table index is checked
// against the table sizes, so a damaged core lexicon answers "not found".
#include <cstring>

#include "engine/lexicon/core_lexicon.h"
#include "engine/text/chartables.h"
#include "engine/text/word_compare.h"
#include "engine/text/wordform.h"

namespace quorlex {

namespace {

// The range of entries whose words have n letters: [lo, hi), false when the table is short.
bool length_range(const mer_corelex *lex, std::size_t n, std::uint32_t &lo, std::uint32_t &hi) {
    if (!lex->by_length || n + 1 >= lex->by_length_count)
        return false;
    lo = lex->by_length[n];
    hi = lex->by_length[n + 1];
    if (hi > lex->entry_count)
        hi = lex->entry_count;
    return lo < hi;
}

// Walks an entry of n-letter words through the core lexicon's decoder: visit(word, value)
// returns false to stop. False when the entry is damaged.
template <typename Visit>
bool walk_entry(const mer_corelex *lex, std::uint32_t index, std::size_t n, Visit visit) {
    auto call = [](const std::uint8_t *word, std::size_t, std::uint32_t value, void *context) {
        return (*static_cast<Visit *>(context))(word, value) ? 1 : 0;
    };
    return mer_corelex_walk_words(lex, index, n, call, &visit) != 0;
}

// memcmp for words of at most 15 letters, without a call.
inline int compare_letters(const std::uint8_t *a, const std::uint8_t *b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// The first word of entry i (n letters): from the table made at open, else decoded into
// `probe`; null when the entry is damaged.
const std::uint8_t *first_word(const mer_corelex *lex, std::uint32_t i, std::size_t n,
                               std::uint8_t *probe) {
    if (const std::uint8_t *w = mer_corelex_first_of(lex, i))
        return w;
    return mer_corelex_first_word(lex, i, n, probe) ? probe : nullptr;
}

// The last entry in [lo, hi) whose first word is not above w, or -1.
long clx_bsearch(const mer_corelex *lex, const std::uint8_t *w, std::size_t n, std::uint32_t lo,
                 std::uint32_t hi) {
    std::uint32_t h = hi - 1;
    std::uint8_t probe[MER_CORELEX_MAX_WORD];
    while (lo < h) {
        const std::uint32_t mid = lo + (h - lo + 1) / 2;
        const std::uint8_t *first = first_word(lex, mid, n, probe);
        if (!first)
            return -1;
        if (compare_letters(w, first, n) < 0)
            h = mid - 1;
        else
            lo = mid;
    }
    // lo only ever moves onto an entry not above w, so only the range's first entry can still
    // be above it.
    const std::uint8_t *first = first_word(lex, h, n, probe);
    if (!first || compare_letters(w, first, n) < 0)
        return -1;
    return long(h);
}

// The stored value of w (n letters) from the table of every word decoded at open, 0 when absent.
std::uint32_t search_words(const mer_corelex *lex, const std::uint8_t *w, std::size_t n) {
    const std::uint8_t *table = lex->words + lex->word_at[n];
    const std::size_t record = n + 1;
    const std::uint32_t *from = lex->words_from + n * 257;
    std::size_t lo = from[w[0]], hi = from[w[0] + 1];
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::uint8_t *at = table + mid * record;
        const int c = compare_letters(at, w, n);
        if (c == 0)
            return at[n];
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return 0;
}

// The bytes whose letter may begin a near word of `word` (n >= 2 letters), as a count of such
// bytes up to each byte value, so that a range of bytes is tested at once: a word one letter
// left out, added, changed or swapped away from `word` has, in its first or second place, a
// letter with the base letter of the word's first or second letter.
struct NearLetters {
    std::uint16_t upto[257]; // upto[b + 1]: such bytes among 0..b
    void make(const std::uint8_t *word, const std::uint8_t *base) {
        const std::uint8_t b0 = base[word[0]], b1 = base[word[1]];
        upto[0] = 0;
        for (int b = 0; b < 256; ++b)
            upto[b + 1] = static_cast<std::uint16_t>(upto[b] + (base[b] == b0 || base[b] == b1));
    }
    bool any(std::uint8_t from, std::uint8_t to) const { return upto[to + 1] > upto[from]; }
};

// Whether entry e of the lengths' range [lo, hi) may hold a near word: its words lie from its
// first word up to the next entry's, so their first letters lie between those two words' first
// letters, and when those are one letter, their second letters lie between theirs.
bool may_hold_near(const mer_corelex *lex, std::uint32_t e, std::uint32_t hi, std::size_t len,
                   const NearLetters &near) {
    const std::uint8_t *first = mer_corelex_first_of(lex, e);
    const std::uint8_t *next = e + 1 < hi ? mer_corelex_first_of(lex, e + 1) : nullptr;
    if (!first || len < 2)
        return true;
    const std::uint8_t last0 = next ? next[0] : 255;
    if (near.any(first[0], last0))
        return true;
    if (first[0] != last0)
        return true; // words of every second letter may lie between
    return near.any(first[1], next ? next[1] : 255);
}

// A core lexicon handle, or null for another kind.
const mer_corelex *as_corelex(const void *handle) {
    const auto *lex = static_cast<const mer_corelex *>(handle);
    return lex && lex->kind == MER_KIND_CORE_LEXICON ? lex : nullptr;
}

} // namespace

std::uint32_t mer_clx_search(const void *handle, const char *word, std::size_t n) {
    const mer_corelex *lex = as_corelex(handle);
    if (!lex || !word || n == 0 || n > MER_CORELEX_MAX_WORD)
        return 0;
    const auto *w = reinterpret_cast<const std::uint8_t *>(word);
    if (lex->words)
        return search_words(lex, w, n);
    std::uint32_t lo, hi;
    if (!length_range(lex, n, lo, hi))
        return 0;
    const long e = clx_bsearch(lex, w, n, lo, hi);
    if (e < 0)
        return 0;
    std::uint32_t found = 0;
    walk_entry(lex, std::uint32_t(e), n, [&](const std::uint8_t *text, std::uint32_t value) {
        const int c = compare_letters(text, w, n);
        if (c == 0)
            found = value;
        return c < 0;
    });
    return found;
}

int mer_clx_find(const char *word, void *handle, std::uint32_t *value, std::uint32_t *variant) {
    if (variant)
        *variant = 0;
    if (value)
        *value = 0;
    const mer_corelex *lex = as_corelex(handle);
    if (!lex || !word)
        return 0;
    const std::size_t n = std::strlen(word);
    if (n == 0 || n > MER_CORELEX_MAX_WORD)
        return 0;
    char lower[MER_CORELEX_MAX_WORD + 1];
    const std::uint32_t form = mer_case_pattern(word, lower, lex->language);
    if (form == 0)
        return 0;
    const std::uint32_t v = mer_clx_search(lex, lower, n);
    if (value)
        *value = v;
    if (v == 0)
        return 0;
    return mer_form_check(form, v);
}

void mer_clx_visit(const char *word, void *handle, mer_near_enter_fn enter, void *context) {
    const mer_corelex *lex = as_corelex(handle);
    if (!lex || !word || !enter)
        return;
    const std::size_t n = std::strlen(word);
    if (n == 0 || n > MER_CORELEX_MAX_WORD)
        return;
    const std::uint8_t *base = mer_cp_basetab(lex->language);
    if (!base)
        return;
    NearLetters near;
    const bool prune = n >= 3;
    if (prune)
        near.make(reinterpret_cast<const std::uint8_t *>(word), base);
    auto enter_near = [&](const std::uint8_t *text, std::size_t len, std::uint32_t value) {
        const char *t = reinterpret_cast<const char *>(text);
        std::uint32_t kind = 0;
        if (len + 1 == n) {
            if (mer_near_omit(word, t, base, 1, nullptr))
                enter(t, value, MER_NEAR_LETTER_LEFT_OUT, context);
        } else if (len == n) {
            if (mer_near_equal(word, t, base, &kind, nullptr))
                enter(t, value, kind, context);
        } else if (mer_near_omit(t, word, base, 1, nullptr)) {
            enter(t, value, MER_NEAR_LETTER_ADDED, context);
        }
    };
    if (lex->words) {
        // Every word in order, passing over those whose first two letters cannot begin a near
        // word.
        auto near_letter = [&](std::uint8_t c) { return near.any(c, c); };
        std::uint8_t text[MER_CORELEX_MAX_WORD + 1];
        for (std::size_t len = n > 1 ? n - 1 : 1; len <= n + 1 && len <= MER_CORELEX_MAX_WORD;
             ++len) {
            const std::uint8_t *at = lex->words + lex->word_at[len];
            for (std::uint32_t i = 0; i < lex->word_count[len]; ++i, at += len + 1) {
                if (prune && len >= 2 && !near_letter(at[0]) && !near_letter(at[1]))
                    continue;
                std::memcpy(text, at, len);
                text[len] = 0;
                enter_near(text, len, at[len]);
            }
        }
        return;
    }
    for (std::size_t len = n > 1 ? n - 1 : 1; len <= n + 1 && len <= MER_CORELEX_MAX_WORD; ++len) {
        std::uint32_t lo, hi;
        if (!length_range(lex, len, lo, hi))
            continue;
        for (std::uint32_t e = lo; e < hi; ++e) {
            if (prune && lex->first_words && !may_hold_near(lex, e, hi, len, near))
                continue;
            walk_entry(lex, e, len, [&](const std::uint8_t *text, std::uint32_t value) {
                enter_near(text, len, value);
                return true;
            });
        }
    }
}

} // namespace quorlex
