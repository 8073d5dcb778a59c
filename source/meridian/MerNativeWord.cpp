/*
 * Prepares words for engine calls: folds quotes, converts to the engine language's code page and
 * limits the text to 63 bytes.
 */
#include "meridian/MerNativeWord.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "engine/text/codepage.h"

#include <cstring>
#include <vector>

namespace quorlex {

unsigned short MerFoldQuote(unsigned short unit) {
    if (unit == 0x2018 || unit == 0x2019)
        return 0x0027;
    if (unit == 0x201C || unit == 0x201D)
        return 0x0022;
    return unit;
}

void MerCutToWordLength(char *text) {
    // The buffer must have a writable byte 63 if no zero comes earlier. The cut counts bytes, so
    // one letter followed by 21 three-byte escapes, 64 bytes in all, loses the last byte of its
    // final escape.
    if (std::memchr(text, 0, kMerMaxWordUnits) == nullptr)
        text[kMerMaxWordUnits] = 0;
}

MerNativeWord::MerNativeWord(const LM_UniString &word, std::uint32_t engineLanguage,
                             bool foldQuotes)
    : length_(0), language_(engineLanguage) {
    text_[0] = 0;
    const unsigned short *units = word.c_str();
    std::size_t n = 0;
    while (units[n])
        ++n;
    // Must come before the copy, since source has room for just 63 units and the zero.
    if (n > kMerMaxWordUnits)
        throw LM_exception(kErrorWordTooLong, "The word length exceed MAX_WORD");
    std::uint16_t source[kMerMaxWordUnits + 1];
    for (std::size_t i = 0; i < n; ++i)
        source[i] = foldQuotes ? MerFoldQuote(units[i]) : units[i];
    source[n] = 0;
    length_ = n;
    const std::uint32_t improper =
        mer_u_to_cp(text_, source, sizeof text_, nullptr, engineLanguage);
    MerCutToWordLength(text_);
    if (improper != 0)
        length_ = 0;
}

} // namespace quorlex
