/*
 * Answers yes-or-no questions about one 8-bit word by walking its bytes up to the NUL. Roman
 * numerals go through a small state machine that works down the decades, while numbers with
 * suffixes are split after the leading digits and the rest is looked up in an ordered table of the
 * language. The accent checkers are template instances, one per language number, since their
 * callers pass just a word and its form flags; callers fetch one by language and then call it per
 * word. Nothing here keeps writable state between calls.
 */
#include "engine/text/word_tests.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/base/languages.h"
#include "engine/text/chartables.h"
#include "engine/text/word_tests_tables.h"

namespace quorlex {

namespace {

// Decade (0 units, 1 tens, 2 hundreds, 3 thousands) and role (0 one, 1 five) of a digit.
bool roman_digit(uint8_t c, int *decade, int *role) {
    // Knows lower-case letters alone, so the caller folds the case first. Decade 3 has no five,
    // which makes MMMCMXCIX (3999) the largest numeral that passes.
    switch (c) {
    case 'i':
        *decade = 0;
        *role = 0;
        return true;
    case 'v':
        *decade = 0;
        *role = 1;
        return true;
    case 'x':
        *decade = 1;
        *role = 0;
        return true;
    case 'l':
        *decade = 1;
        *role = 1;
        return true;
    case 'c':
        *decade = 2;
        *role = 0;
        return true;
    case 'd':
        *decade = 2;
        *role = 1;
        return true;
    case 'm':
        *decade = 3;
        *role = 0;
        return true;
    default:
        return false;
    }
}

uint8_t ascii_lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }
bool ascii_upper(uint8_t c) { return c >= 'A' && c <= 'Z'; }

// Looks at ASCII letters alone, and just where the form flags say upper case: the first letter for
// a capitalised word (2), every letter for an all-capitals word (3). A lower-case form (1) gives
// 0.
template <uint32_t Language> int accent_first(const char *word, uint32_t flags) {
    const uint8_t *t = mer_lang_chartab(Language);
    const auto *w = reinterpret_cast<const uint8_t *>(word);
    if (!t || !w || !w[0] || !(flags & 2))
        return 0;
    if (w[0] < 128 && (t[w[0]] & MER_LC_ACCENT))
        return 1;
    if ((flags & 3) == 3)
        for (size_t i = 1; w[i]; ++i)
            if (w[i] < 128 && (t[w[i]] & MER_LC_ACCENT))
                return 1;
    return 0;
}

// Unlike accent_first, bytes from 128 up count at any position and in any case form; ASCII letters
// still need the upper-case flags. A word kept as written (16) gives 0 at once.
template <uint32_t Language> int accent_second(const char *word, uint32_t flags) {
    const uint8_t *t = mer_lang_chartab(Language);
    const auto *w = reinterpret_cast<const uint8_t *>(word);
    if (!t || !w || !w[0] || (flags & 16))
        return 0;
    auto test = [&](uint8_t c, bool ascii) {
        if (c >= 128)
            return (t[c] & MER_LC_VARIANT) != 0;
        return ascii && (t[c] & MER_LC_ACCENT) != 0;
    };
    if (test(w[0], (flags & 2) != 0))
        return 1;
    for (size_t i = 1; w[i]; ++i)
        if (test(w[i], (flags & 3) == 3))
            return 1;
    return 0;
}

// The letter checkers of every language, made once for the program rather than on each call.
template <typename Sequence> struct Checkers;
template <size_t... I> struct Checkers<std::index_sequence<I...>> {
    static constexpr mer_letter_checker first[] = {&accent_first<I + 1>...};
    static constexpr mer_letter_checker second[] = {&accent_second<I + 1>...};
};
using LanguageCheckers = Checkers<std::make_index_sequence<MER_LANG_COUNT>>;

} // namespace

int mer_is_roman(const char *word, uint32_t) {
    const auto *w = reinterpret_cast<const uint8_t *>(word);
    if (!w || !w[0])
        return 0;
    const bool upper = ascii_upper(w[0]);
    int decade = -1, state = 0;
    bool done = false; // the current decade is complete
    for (size_t i = 0; w[i]; ++i) {
        if (ascii_upper(w[i]) != upper)
            return 0;
        int d, role;
        if (!roman_digit(ascii_lower(w[i]), &d, &role))
            return 0;
        if (decade < 0)
            decade = d;
        // A digit of a lower decade ends the current one; it is read again one decade down.
        while (d < decade) {
            --decade;
            state = 0;
            done = false;
        }
        if (done)
            return 0; // the decade is complete: "XXXX", "XLX", "IVI"
        int kind;     // 0 unit, 1 five, 2 ten
        if (d == decade)
            kind = role;
        else if (d == decade + 1 && role == 0)
            kind = 2;
        else
            return 0; // above the decade's ten
        // States: 0 nothing read, 1 one unit, 2 one more unit may follow, 3 a five, 4 a five and a
        // unit. VIII runs 3, 4, 2, done, so state 2 serves both II and VII.
        switch (state) {
        case 0:
            if (kind == 0)
                state = 1;
            else if (kind == 1)
                state = 3;
            else
                return 0;
            break;
        case 1:
            if (kind == 0)
                state = 2;
            else
                done = true; // four or nine
            break;
        case 2:
            if (kind != 0)
                return 0;
            done = true; // three
            break;
        case 3:
            if (kind != 0)
                return 0;
            state = 4;
            break;
        case 4:
            if (kind != 0)
                return 0;
            state = 2;
            break;
        }
        if (done)
            state = 0;
    }
    return 1;
}

int mer_number_suffix_ok(const char *word, uint32_t language) {
    // Bytes are read as unsigned so that codes from 128 up index the class table correctly.
    const uint8_t *cls = mer_cp_classtab(language);
    const auto *w = reinterpret_cast<const uint8_t *>(word);
    if (!cls || !w)
        return 0;
    if (language == MER_PORTUGUESE || language == MER_BRAZILIAN) {
        for (const char *prefix : {"CZ$", "Cr$", "Cz$"}) {
            size_t n = std::strlen(prefix);
            if (std::strncmp(word, prefix, n) != 0)
                continue;
            size_t i = n;
            while (w[i] && (cls[w[i]] & MER_CL_DIGIT))
                ++i;
            // At least one digit must follow the prefix and nothing else: "Cz$100" passes, "Cz$"
            // and "Cz$1a" do not.
            return i > n && w[i] == 0 ? 1 : 0;
        }
        return 0;
    }
    size_t digits = 0;
    while (w[digits] && (cls[w[digits]] & MER_CL_DIGIT))
        ++digits;
    if (digits == 0 || w[digits] == 0)
        return 0;
    const char *rest = word + digits;
    for (const wordtests::SuffixEntry *e = wordtests::suffix_entries(language); e && e->suffix;
         ++e) {
        if (std::strcmp(rest, e->suffix) != 0)
            continue;
        size_t t = std::strlen(e->trailing);
        // The length test comes first, as it keeps the pointer from moving before the start of the
        // word.
        if (t > digits || std::strncmp(word + digits - t, e->trailing, t) != 0)
            continue;
        if (e->whole && t != digits)
            continue;
        // The first match decides, so special cases stand before general ones: "113rd" meets the
        // reject entry for 13 before the accepting one for 3, while "23rd" reaches the latter.
        return e->flag == wordtests::kSuffixReject ? 0 : 1;
    }
    return 0;
}

mer_letter_checker mer_lang_letter_check(uint32_t language) {
    // Must precede the table access: language 0 would wrap round in language - 1.
    if (!mer_lang_valid(language))
        return nullptr;
    switch (mer_lang_accent_kind(language)) {
    case MER_ACCENT_FIRST:
        return LanguageCheckers::first[language - 1];
    case MER_ACCENT_SECOND:
        return LanguageCheckers::second[language - 1];
    default:
        return nullptr;
    }
}

} // namespace quorlex
