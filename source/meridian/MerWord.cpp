/*
 * Fills engine word records from UTF-16 or 8-bit text and holds one word as UTF-16 and UTF-8 side
 * by side. SetUtf8Form goes through a temporary MerUnicodeWord, so the record's UTF-8 text follows
 * the same length limits. MerUnicodeWord cuts overlong input on a character boundary before
 * converting it, so both of its forms come from the same cut text.
 */
#include "meridian/MerWord.h"

#include "engine/base/utf8.h"

#include <cstring>

namespace quorlex {

MerWord::MerWord() : class_(0), language_(0) { mer_word_clear(&record_); }

MerWord::MerWord(const unsigned short *word, std::uint32_t engineLanguage)
    : class_(0), language_(engineLanguage) {
    class_ = static_cast<std::uint32_t>(mer_u_word_set(word, &record_, engineLanguage));
}

MerWord::MerWord(const LM_UniString &word, std::uint32_t engineLanguage)
    : MerWord(word.c_str(), engineLanguage) {}

void MerWord::SetNative(const char *word8, std::uint32_t engineLanguage) {
    language_ = engineLanguage;
    class_ = static_cast<std::uint32_t>(mer_word_set(word8, &record_, engineLanguage));
}

// Empties the record only; wordClass() and language() keep their last values.
void MerWord::Clear() { mer_word_clear(&record_); }

void MerWord::SetUtf8Form() {
    const MerUnicodeWord pair(record_.unicode);
    std::memset(record_.utf8, 0, sizeof record_.utf8);
    // The length stops one byte short of the field, so the zeroed last byte still ends the text.
    std::memcpy(record_.utf8, pair.utf8(), strnlen(pair.utf8(), sizeof record_.utf8 - 1));
    record_.has_utf8 = 1;
}

MerUnicodeWord::MerUnicodeWord(const unsigned short *word) {
    std::memset(utf16_, 0, sizeof utf16_);
    std::memset(utf8_, 0, sizeof utf8_);
    std::size_t n = 0;
    // A null or empty word leaves n at 0 and both buffers as empty strings.
    while (word && word[n] && n < kMerUnicodeWordUnits - 1)
        ++n;
    // A word cut after a high surrogate loses that half too rather than keep a lone one.
    if (word && word[n] && n > 0 && word[n - 1] >= 0xD800 && word[n - 1] <= 0xDBFF)
        --n;
    if (n)
        std::memcpy(utf16_, word, n * sizeof(unsigned short));
    mer_cfconv_token token = mer_cfconv_acquire();
    mer_u_to_utf8(utf8_, sizeof utf8_, utf16_, token);
    mer_cfconv_release(token);
}

MerUnicodeWord::MerUnicodeWord(const char *utf8) {
    std::memset(utf16_, 0, sizeof utf16_);
    std::memset(utf8_, 0, sizeof utf8_);
    std::size_t n = utf8 ? strnlen(utf8, kMerUnicodeWordBytes - 1) : 0;
    // A text cut inside a character loses the whole character, so the rest stays valid.
    if (n && utf8[n] != 0) {
        // Steps back to the lead byte of the split character: with 255 ASCII bytes and then a
        // two-byte character, n goes from 256 to 255.
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    if (n)
        std::memcpy(utf8_, utf8, n);
    mer_cfconv_token token = mer_cfconv_acquire();
    mer_utf8_to_u(utf16_, kMerUnicodeWordUnits, utf8_, n, token);
    mer_cfconv_release(token);
}

} // namespace quorlex
