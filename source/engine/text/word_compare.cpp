/*
 * Compares and classifies 8-bit words byte by byte through the case, base-letter and character
 * tables of a language. The two near comparisons share same_letter, which treats letters with one
 * base as equal but counts such pairs, so a caller can tell them from exact matches. They write
 * their outputs only on success, and the pair counts are added to what the caller already holds.
 */
#include "engine/text/word_compare.h"

#include <cstring>

#include "engine/base/languages.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"

namespace quorlex {

namespace {

constexpr uint8_t kMiddleDotWestern = 0xFA; // U+00B7 in code page 1

// Without a base map only identical bytes match. Identical bytes are never counted as a base pair.
bool same_letter(uint8_t a, uint8_t b, const uint8_t *base, uint32_t *basePairs) {
    if (a == b)
        return true;
    if (base && base[a] == base[b]) {
        if (basePairs)
            ++*basePairs;
        return true;
    }
    return false;
}

} // namespace

uint32_t mer_case_pattern(const char *word, char *lower, uint32_t language) {
    const uint8_t *cls = mer_cp_classtab(language);
    const uint8_t *low = mer_cp_lowertab(language);
    const auto *w = reinterpret_cast<const uint8_t *>(word);
    if (lower)
        lower[0] = 0;
    if (!cls || !w)
        return 0;
    const bool western = mer_lang_codepage(language) == 1;
    bool anyUpper = false, anyLower = false, firstUpper = false, laterUpper = false;
    bool laterLower = false, anyLetter = false, bad = false;
    size_t i = 0;
    for (; w[i]; ++i) {
        // The lower-cased copy is written before any test, so it is complete even when the pattern
        // comes out as 0.
        uint8_t c = w[i];
        if (lower)
            lower[i] = static_cast<char>(low[c]);
        if (c == '\'' || c == '-' || (western && c == kMiddleDotWestern))
            continue;
        if (!(cls[c] & MER_CL_LETTER)) {
            bad = true;
            continue;
        }
        const bool up = (cls[c] & MER_CL_UPPER) != 0;
        const bool lo = (cls[c] & MER_CL_LOWER) != 0;
        // Marks skipped above do not count as the first letter, so in "'Tis" the T decides.
        if (!anyLetter) {
            firstUpper = up;
        } else {
            laterUpper = laterUpper || up;
            laterLower = laterLower || lo;
        }
        anyLetter = true;
        anyUpper = anyUpper || up;
        anyLower = anyLower || lo;
    }
    if (lower)
        lower[i] = 0;
    if (bad || !anyLetter)
        return 0;
    // Tested before the capitalised pattern, so a single capital such as "A" gives 3, not 2.
    // "Paris" gives 2, "paris" 1 and "McDonald" 0.
    if (anyUpper && !anyLower)
        return 3;
    if (firstUpper && !laterUpper && laterLower)
        return 2;
    if (!anyUpper)
        return 1;
    return 0;
}

int mer_near_omit(const char *a, const char *b, const uint8_t *basetab, uint32_t budget,
                  uint32_t *base_pairs) {
    if (!a || !b)
        return 0;
    const size_t la = std::strlen(a), lb = std::strlen(b);
    if (lb > la || la - lb > budget)
        return 0;
    uint32_t pairs = 0;
    size_t j = 0;
    // Taking the earliest match for each letter of b is enough to find out whether b can be made
    // by omissions. With "colour" and "color" the u is skipped and all five letters match. The
    // pairs counted are those of this matching, not the fewest possible.
    for (size_t i = 0; i < la && j < lb; ++i)
        if (same_letter(static_cast<uint8_t>(a[i]), static_cast<uint8_t>(b[j]), basetab, &pairs))
            ++j;
    if (j != lb)
        return 0;
    if (base_pairs)
        *base_pairs += pairs;
    return 1;
}

int mer_near_equal(const char *a, const char *b, const uint8_t *basetab, uint32_t *kind,
                   uint32_t *base_pairs) {
    if (!a || !b)
        return 0;
    const size_t n = std::strlen(a);
    if (std::strlen(b) != n)
        return 0;
    const auto *x = reinterpret_cast<const uint8_t *>(a);
    const auto *y = reinterpret_cast<const uint8_t *>(b);
    uint32_t pairs = 0;
    size_t diff[3];
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        if (same_letter(x[i], y[i], basetab, &pairs))
            continue;
        // A third difference rules out both a substitution and a transposition.
        if (count == 2)
            return 0;
        diff[count++] = i;
    }
    uint32_t k;
    if (count == 0) {
        k = MER_NEAR_SAME;
    } else if (count == 1) {
        k = diff[0] == 0 ? MER_NEAR_SUBSTITUTED_FIRST : MER_NEAR_SUBSTITUTED;
    } else {
        size_t i = diff[0];
        // Two differences count only if they are neighbours and match crosswise: "form" and "from"
        // differ at positions 1 and 2, where o and r have changed places.
        if (diff[1] != i + 1 || !same_letter(x[i], y[i + 1], basetab, &pairs) ||
            !same_letter(x[i + 1], y[i], basetab, &pairs))
            return 0;
        k = MER_NEAR_TRANSPOSED;
    }
    if (kind)
        *kind = k;
    if (base_pairs)
        *base_pairs += pairs;
    return 1;
}

int mer_french_capitals(const char *looked, char *candidate, uint32_t language) {
    if (language != MER_FRENCH || !looked || !candidate)
        return 0;
    const uint8_t *cls = mer_cp_classtab(language);
    const uint8_t *base = mer_cp_basetab(language);
    const uint8_t *chars = mer_lang_chartab(language);
    const uint8_t cedilla = mer_lang_cp_byte(language, 0x00C7);
    // Accented lower-case letters do not stop the rule, and a looked-up word without capitals
    // passes too.
    for (const auto *p = reinterpret_cast<const uint8_t *>(looked); *p; ++p)
        if ((cls[*p] & MER_CL_UPPER) && *p != cedilla && base[*p] != *p)
            return 0; // the user wrote an accented capital
    auto *c = reinterpret_cast<uint8_t *>(candidate);
    // The whole candidate is checked before the first change, so a refused one stays as it was.
    for (size_t i = 0; c[i]; ++i)
        if (!(chars[c[i]] & MER_LC_WORD))
            return 0;
    int changed = 0;
    // Only capitals lose their accents; accented lower-case letters are kept.
    for (size_t i = 0; c[i]; ++i)
        if ((cls[c[i]] & MER_CL_UPPER) && base[c[i]] != c[i]) {
            c[i] = base[c[i]];
            changed = 1;
        }
    return changed;
}

} // namespace quorlex
