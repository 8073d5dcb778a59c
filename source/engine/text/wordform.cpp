/*
 * Turns a word into its dictionary form and the flags that describe how it was written.
 * mer_word_normalize only screens out what is no plain word and hands over to mer_form_normalize.
 * That function folds certain two-letter spellings into one letter in a work copy and reads case
 * and stops off the copy. It then writes one lower-case part or, when flags alone cannot describe
 * the spelling, the lower-case part, byte 8 and the word as written.
 */
#include "engine/text/wordform.h"

#include <cstring>

#include "engine/base/languages.h"
#include "engine/base/strings.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"

namespace quorlex {

namespace {

// Longest word the normalisation folds (on the stack); longer words give 0.
constexpr size_t kWorkMax = 1024;

bool is_leading_mark(uint8_t c) { return c >= 4 && c <= 7; }

} // namespace

uint32_t mer_word_normalize(const char *word, char *out, size_t capacity, uint32_t language) {
    if (out && capacity)
        out[0] = 0;
    if (!word || !word[0])
        return 0;
    size_t len = 0;
    for (; word[len]; ++len) {
        uint8_t c = static_cast<uint8_t>(word[len]);
        // Byte 7 is let through, and a word of exactly 63 bytes still passes.
        if (c == MER_PAIR_SEPARATOR || c == 4 || c == 5 || c == 6 || len >= 63)
            return 0;
    }
    return mer_form_normalize(word, out, capacity, language);
}

// Success always gives a nonzero result, so 0 means failure. An empty word succeeds, with an empty
// form and MER_FORM_LOWER.
uint32_t mer_form_normalize(const char *word, char *out, size_t capacity, uint32_t language) {
    if (!out || capacity == 0 || !word)
        return 0;
    out[0] = 0;
    if (!mer_lang_valid(language)) {
        size_t i = 0;
        for (; word[i] && i + 1 < capacity; ++i)
            out[i] = word[i];
        out[i] = 0;
        return MER_FORM_LOWER;
    }
    const uint8_t *cls = mer_cp_classtab(language);
    const uint8_t *lower = mer_cp_lowertab(language);
    const uint8_t *chars = mer_lang_chartab(language);
    const auto *w = reinterpret_cast<const uint8_t *>(word);

    size_t marks = 0;
    while (is_leading_mark(w[marks]))
        ++marks;

    // Fold the word into a work copy.
    uint8_t work[kWorkMax];
    size_t n = 0;
    bool asis = false;
    const uint8_t ligLower = language == MER_DUTCH ? mer_lang_cp_byte(language, 0x0133) : 0;
    const uint8_t ligUpper = language == MER_DUTCH ? mer_lang_cp_byte(language, 0x0132) : 0;
    // Swiss German writes a capital umlaut as its base letter and "e": Ae, Oe, Ue.
    struct Umlaut {
        uint8_t base;
        uint8_t letter;
    } swiss[3] = {};
    if (language == MER_SWISS_GERMAN) {
        swiss[0] = {'A', mer_lang_cp_byte(language, 0x00C4)};
        swiss[1] = {'O', mer_lang_cp_byte(language, 0x00D6)};
        swiss[2] = {'U', mer_lang_cp_byte(language, 0x00DC)};
    }
    for (size_t i = marks; w[i]; ++i) {
        if (n + 1 >= kWorkMax)
            return 0;
        uint8_t c = w[i];
        if (c == MER_PAIR_SEPARATOR)
            return 0;
        uint8_t next = w[i + 1];
        // The pair becomes one byte so that the walk below sees one letter: as two, "IJs" would
        // have two capitals and be kept as written.
        if (language == MER_DUTCH && (c == 'i' || c == 'I') && (next == 'j' || next == 'J')) {
            if ((c == 'i') != (next == 'j')) {
                asis = true; // i and j in different case: kept as written
            } else {
                work[n++] = c == 'i' ? ligLower : ligUpper;
                ++i;
                continue;
            }
        } else if (language == MER_SWISS_GERMAN) {
            uint8_t umlaut = 0;
            for (const Umlaut &u : swiss) {
                if (next == 'e' && c == u.base)
                    umlaut = u.letter;
                // The written-form restoration spells capital umlauts with two letters, so this
                // spelling survives only as a kept word.
                if (c == u.letter)
                    asis = true; // a capital umlaut written as such
            }
            if (umlaut) {
                work[n++] = umlaut;
                ++i;
                continue;
            }
        }
        work[n++] = c;
    }
    work[n] = 0;

    // Walk the work copy.
    bool pattern = true, inner = false, anyLower = false;
    size_t capitals = 0;
    bool firstCapital = false;
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = work[i];
        size_t pos = i + 1;
        if (!(chars[c] & MER_LC_WORD)) {
            asis = true;
            pattern = false;
            continue;
        }
        if (cls[c] & MER_CL_UPPER) {
            ++capitals;
            if (i == 0)
                firstCapital = true;
        } else if (cls[c] & MER_CL_LOWER) {
            anyLower = true;
        }
        // Stops must stand at the even places, counted from 1: "U.S.A." keeps the pattern, "etc."
        // breaks it at its second letter.
        if ((pos % 2 == 0) != (c == '.'))
            pattern = false;
        if (c == '.' && i + 1 < n)
            inner = true;
    }
    const bool finalStop = n > 0 && work[n - 1] == '.';

    uint32_t stops;
    // "A." fits the pattern too, but has no inner stop and gets MER_FORM_STOP alone. Inner stops
    // in another arrangement, as in "U.S.A", make the word one that is kept as written.
    if (pattern && inner && finalStop)
        stops = MER_FORM_EVERY_STOP;
    else if (finalStop)
        stops =
            inner ? (MER_FORM_ASIS | MER_FORM_STOP) : (MER_FORM_STOP | (asis ? MER_FORM_ASIS : 0));
    else
        stops = (inner || asis) ? MER_FORM_ASIS : 0;

    uint32_t casePart;
    // A lone capital such as "A" counts as upper case, not as capitalised. "pH" has its one
    // capital in the wrong place and is kept as written; "12" has no case and counts as lower
    // case.
    if (!anyLower && capitals > 0)
        casePart = MER_FORM_UPPER;
    else if (capitals == 1 && firstCapital)
        casePart = MER_FORM_CAPITAL;
    else if (capitals > 0)
        casePart = MER_FORM_ASIS;
    else
        casePart = MER_FORM_LOWER;

    uint32_t flags = stops | casePart;
    mer_text_writer out8{out, capacity};
    for (size_t i = 0; i < marks; ++i)
        out8.put(w[i]);
    auto putLowered = [&](uint8_t c) {
        uint8_t l = lower[c];
        // The ligature goes out as i and j, so a word typed either way gets the same normal form.
        if (ligLower && l == ligLower) {
            out8.put('i');
            out8.put('j');
        } else {
            out8.put(l);
        }
    };
    // Up to 15 MER_FORM_ASIS is not set and the flags say it all: "U.S.A." gives "usa" and 11.
    if (flags <= 15) {
        for (size_t i = 0; i < n; ++i)
            if (work[i] != '.')
                putLowered(work[i]);
    } else {
        size_t end = finalStop ? n - 1 : n;
        for (size_t i = 0; i < end; ++i)
            putLowered(work[i]);
        out8.put(MER_PAIR_SEPARATOR);
        // The second part is copied from the start of the word, so it repeats the marks. A final
        // stop is left to MER_FORM_STOP, and the case bits are dropped because this part shows the
        // case itself: "pH." gives "ph", byte 8, "pH" and the flags 20.
        size_t len = std::strlen(word);
        if (len > 0 && word[len - 1] == '.')
            --len;
        for (size_t i = 0; i < len; ++i)
            out8.put(w[i]);
        flags &= MER_FORM_ASIS | MER_FORM_STOP;
    }
    if (!out8.ok) {
        out[0] = 0;
        return 0;
    }
    out8.finish();
    return flags;
}

} // namespace quorlex
