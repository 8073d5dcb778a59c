/*
 * Fills a word record from either UTF-16 or 8-bit text and derives the other form through the code
 * page of the language. Each setter clears the record first, so no form of an earlier word
 * survives, and sets a flag only for a form that callers may use. UTF-8 is made on demand from the
 * UTF-16 form and then kept.
 */
#include "engine/text/word.h"

#include <cstring>

#include "engine/base/languages.h"
#include "engine/base/strings.h"
#include "engine/base/utf8.h"
#include "engine/text/codepage.h"

namespace quorlex {

void mer_word_clear(mer_word *word) {
    word->has_native = 0;
    word->has_unicode = 0;
    word->has_utf8 = 0;
    std::memset(word->native, 0, sizeof word->native);
    std::memset(word->unicode, 0, sizeof word->unicode);
    std::memset(word->utf8, 0, sizeof word->utf8);
}

int mer_u_word_set(const uint16_t *text, mer_word *word, uint32_t language) {
    mer_word_clear(word);
    static const uint16_t empty[1] = {0};
    if (!text)
        text = empty;
    size_t n =
        static_cast<size_t>(mer_u_strncpy(word->unicode, text, MER_WORD_UNICODE) - word->unicode);
    // A source that does not end where the copy ended was cut.
    bool copyCut = text[n] != 0;
    // Drops a high surrogate whose low half was cut off, so that the form does not end in half a
    // character.
    if (copyCut && n > 0 && word->unicode[n - 1] >= 0xD800 && word->unicode[n - 1] <= 0xDBFF)
        word->unicode[--n] = 0;
    // Set before the language is tested: the UTF-16 form stays usable even with an invalid
    // language.
    word->has_unicode = 1;
    if (!mer_lang_valid(language))
        return MER_WORD_INVALID_LANGUAGE;

    // Printable ASCII, which nearly every word of most languages is, needs no rewriting and is
    // the same bytes in every code page.
    if (n < MER_WORD_NATIVE) {
        size_t i = 0;
        while (i < n && word->unicode[i] >= 0x20 && word->unicode[i] < 0x7F)
            ++i;
        if (i == n) {
            for (i = 0; i < n; ++i)
                word->native[i] = static_cast<char>(word->unicode[i]);
            word->native[n] = 0;
            word->has_native = 1;
            return MER_WORD_COMPLETE;
        }
    }

    // The rewriting goes to a local buffer; word->unicode keeps the characters as the caller gave
    // them.
    uint16_t rewritten[MER_WORD_UNICODE];
    int rewriteCut = 0;
    mer_u_normalize_for(rewritten, word->unicode, MER_WORD_UNICODE, &rewriteCut, language);
    int nativeCut = 0;
    uint32_t improper = mer_u_to_cp(word->native, rewritten, MER_WORD_NATIVE, &nativeCut, language);
    if (improper) {
        std::memset(word->native, 0, sizeof word->native);
        return MER_WORD_IMPROPER_U;
    }
    // has_native stays 0 here, although the cut bytes remain in native.
    if (nativeCut)
        return MER_WORD_PARTIAL;
    word->has_native = 1;
    return copyCut || rewriteCut ? MER_WORD_PARTIAL : MER_WORD_COMPLETE;
}

int mer_word_set(const char *text, mer_word *word, uint32_t language) {
    mer_word_clear(word);
    if (!text)
        text = "";
    size_t n = static_cast<size_t>(mer_strncpy(word->native, text, MER_WORD_NATIVE) - word->native);
    bool copyCut = text[n] != 0;
    word->has_native = 1;
    if (!mer_lang_valid(language))
        return MER_WORD_INVALID_LANGUAGE;
    int unicodeCut = 0;
    uint32_t improper =
        mer_cp_to_u(word->unicode, word->native, MER_WORD_UNICODE, &unicodeCut, language);
    if (improper) {
        std::memset(word->unicode, 0, sizeof word->unicode);
        return MER_WORD_IMPROPER_CP;
    }
    if (unicodeCut)
        return MER_WORD_PARTIAL;
    // After a cut copy both flags are set, but both forms hold only the first 63 bytes of the
    // word.
    word->has_unicode = 1;
    return copyCut ? MER_WORD_PARTIAL : MER_WORD_COMPLETE;
}

int mer_word_utf8(mer_word *word) {
    if (!word->has_unicode) {
        word->has_utf8 = 0;
        std::memset(word->utf8, 0, sizeof word->utf8);
        return 0;
    }
    if (word->has_utf8)
        return 2;
    mer_cfconv_token token = mer_cfconv_acquire();
    size_t n = mer_u_to_utf8(word->utf8, MER_WORD_UTF8, word->unicode, token);
    // Released before the result is tested, so both outcomes give the token back. A failed
    // conversion leaves has_utf8 at 0, and the next call tries again.
    mer_cfconv_release(token);
    if (n == 0)
        return 3;
    word->has_utf8 = 1;
    return 2;
}

} // namespace quorlex
