/*
 * Rebuilds the spelling of a stored word from its form flags: capitals, stops and the letters that
 * some languages write as two. mer_written_form empties the output, separates the ligature bits
 * from the language and splits a pair at byte 8. restore then writes one word through the shared
 * text writer, either byte by byte as stored or letter by letter under the flags.
 */
#include "engine/text/written_form.h"

#include "engine/base/languages.h"
#include "engine/base/strings.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"

namespace quorlex {

namespace {

// Restores one plain stored word (no byte 8) into w.
void restore(const uint8_t *t, uint32_t flags, uint32_t language, uint32_t ligatures,
             mer_text_writer &w) {
    size_t len = 0;
    while (t[len])
        ++len;
    // Normalisation took only the final stop off a word kept as written, so only that is put back.
    if (flags & MER_FORM_ASIS) {
        for (size_t i = 0; i < len; ++i)
            w.put(t[i]);
        if (flags & MER_FORM_STOP)
            w.put('.');
        return;
    }
    const uint8_t *cls = mer_cp_classtab(language);
    const uint8_t *upper = mer_cp_uppertab(language);
    const bool allCaps = (flags & MER_FORM_CASE_MASK) == MER_FORM_UPPER;
    // MER_FORM_UPPER contains this bit too, so capital is also true for a word all in capitals.
    const bool capital = (flags & MER_FORM_CAPITAL) != 0;
    // c is compared with this after the upper-case step, so SS is written only if the upper table
    // leaves the letter as it is.
    const uint8_t sharpS = language == MER_GERMAN ? mer_lang_cp_byte(language, 0x00DF) : 0;
    uint8_t swiss[3] = {0, 0, 0};
    const char swissBase[3] = {'A', 'O', 'U'};
    if (language == MER_SWISS_GERMAN) {
        swiss[0] = mer_lang_cp_byte(language, 0x00C4);
        swiss[1] = mer_lang_cp_byte(language, 0x00D6);
        swiss[2] = mer_lang_cp_byte(language, 0x00DC);
    }
    size_t i = 0;
    while (i < len && t[i] >= 4 && t[i] <= 7)
        w.put(t[i++]);
    bool firstLetter = true;
    uint8_t last = 0;
    for (; i < len; ++i) {
        uint8_t c = t[i];
        const bool letter = (cls[c] & MER_CL_LETTER) != 0;
        if (!letter) {
            w.put(c);
            last = c;
            continue;
        }
        if ((firstLetter && capital) || (allCaps && (cls[c] & MER_CL_LOWER)))
            c = upper[c];
        firstLetter = false;
        // c already has its final case and the j follows it: "ijs" with MER_FORM_CAPITAL gives
        // "IJs". At the last letter t[i + 1] is the closing 0.
        if (language == MER_DUTCH && (c == 'i' || c == 'I') &&
            (t[i + 1] == 'j' || t[i + 1] == 'J')) {
            const bool up = c == 'I';
            uint8_t lig = 0;
            if (up && (ligatures & MER_FORM_LIG_IJ_CAPITAL))
                lig = mer_lang_cp_byte(language, 0x0132);
            else if (!up && (ligatures & MER_FORM_LIG_IJ))
                lig = mer_lang_cp_byte(language, 0x0133);
            if (lig) {
                w.put(lig);
            } else {
                w.put(c);
                w.put(up ? 'J' : 'j');
            }
            ++i;
        } else if (sharpS && allCaps && c == sharpS) {
            w.put('S');
            w.put('S');
        } else if (language == MER_SWISS_GERMAN &&
                   (c == swiss[0] || c == swiss[1] || c == swiss[2]) && c != 0) {
            int k = c == swiss[0] ? 0 : c == swiss[1] ? 1 : 2;
            w.put(static_cast<uint8_t>(swissBase[k]));
            w.put(allCaps ? 'E' : 'e'); // a word in capitals stays in capitals: AERGER
        } else {
            w.put(c);
        }
        // last prevents a double stop at the end: "usa" with MER_FORM_EVERY_STOP has just had one
        // written, while "etc" with MER_FORM_STOP gets its stop after the loop.
        last = '.';
        if (flags & MER_FORM_EVERY_STOP)
            w.put('.');
        else
            last = c;
    }
    if ((flags & (MER_FORM_STOP | MER_FORM_EVERY_STOP)) && last != '.')
        w.put('.');
}

} // namespace

char *mer_written_form(const char *stored, uint32_t flags, char *out, size_t capacity,
                       uint32_t language) {
    if (!out || capacity == 0)
        return out;
    out[0] = 0;
    if (!stored)
        return out;
    const uint32_t ligatures = language & (MER_FORM_LIG_IJ | MER_FORM_LIG_IJ_CAPITAL);
    // The ligature bits lie above the low byte and must be gone before the language is tested.
    language &= 0xFF;
    const auto *t = reinterpret_cast<const uint8_t *>(stored);
    mer_text_writer w{out, capacity};
    if (!mer_lang_valid(language)) {
        for (size_t i = 0; t[i]; ++i)
            w.put(t[i]);
        w.finish();
        return out;
    }
    // A pair keeps its misspelling and restores its correction.
    size_t sep = 0;
    while (t[sep] && t[sep] != MER_PAIR_SEPARATOR)
        ++sep;
    if (t[sep] == MER_PAIR_SEPARATOR) {
        const bool sixBefore = sep > 0 && t[sep - 1] == 6;
        // Under MER_FORM_ASIS a pair needs no split, as restore copies it byte by byte. A byte 6
        // before the separator has to be left out, so such a pair is split under any flags.
        if (!(flags & MER_FORM_ASIS) || sixBefore) {
            size_t end = sixBefore ? sep - 1 : sep;
            for (size_t i = 0; i < end; ++i)
                w.put(t[i]);
            w.put(MER_PAIR_SEPARATOR);
            // Without room for the separator the result is empty, since a cut misspelling could
            // pass for a plain word.
            if (!w.ok) {
                out[0] = 0;
                return out;
            }
            restore(t + sep + 1, flags, language, ligatures, w);
            w.finish();
            return out;
        }
    }
    restore(t, flags, language, ligatures, w);
    w.finish();
    return out;
}

} // namespace quorlex
