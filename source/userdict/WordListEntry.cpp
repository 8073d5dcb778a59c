/*
 * Converts between words in UTF-16 and the UTF-8 entries of a word list. The two conversion
 * functions report failure by their result, while the Encode functions and CheckEntryWord throw.
 * These scan the units first and convert afterwards, so a separator is reported before a lone
 * surrogate.
 */
#include "userdict/WordListEntry.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "userdict/UserDictionaryErrors.h"

#include <unicode/ustring.h>

#include <limits>

namespace quorlex {

namespace {

void CheckUnits(const LM_UniString &word, bool allowMark) {
    if (word.length() == 0)
        throw LM_exception(kErrorEmptyString, kMessageEmptyString);
    for (unsigned long i = 0; i < word.length(); ++i) {
        const unsigned short unit = word[static_cast<int>(i)];
        // Checking units is enough to keep separator bytes out of the entry: UTF-8 writes every
        // character above U+007F with bytes of 0x80 and up only.
        if (IsEntrySeparator(unit) || (!allowMark && unit == kPairMark))
            throw LM_exception(kErrorEmptyString, kMessageSeparatorInWord);
    }
}

std::string Convert(const LM_UniString &word) {
    std::string entry;
    if (!WordToEntryText(word, entry))
        throw LM_exception(kErrorCannotConvert, kMessageCannotConvert);
    return entry;
}

} // namespace

bool IsEntrySeparator(unsigned short unit) {
    return unit == 0x0000 || unit == 0x0020 || (unit >= 0x0009 && unit <= 0x000D);
}

bool WordToEntryText(const LM_UniString &word, std::string &entry) {
    entry.clear();
    const unsigned long length = word.length();
    if (length == 0)
        return true;
    // Keeps length * 3 within int32_t, the type ICU takes for sizes.
    if (length > static_cast<unsigned long>(std::numeric_limits<int32_t>::max() / 3))
        return false;
    // A UTF-16 unit never takes more than three UTF-8 bytes.
    std::string out(length * 3, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(&out[0], static_cast<int32_t>(out.size()), &written,
                reinterpret_cast<const UChar *>(word.data()), static_cast<int32_t>(length),
                &status);
    // A result that fills the buffer exactly leaves no room for a terminator, which ICU reports as
    // a warning; U_FAILURE is false for it. A lone surrogate is an error, and entry then stays
    // empty.
    if (U_FAILURE(status) || written < 0)
        return false;
    out.resize(static_cast<std::size_t>(written));
    entry.swap(out);
    return true;
}

bool EntryTextToWord(const std::string &entry, LM_UniString &word) {
    if (entry.empty()) {
        word = LM_UniString();
        return true;
    }
    // The size bound makes the casts to int32_t below lossless. On any failure word keeps its old
    // value, unlike entry in WordToEntryText.
    if (entry.find('\0') != std::string::npos ||
        entry.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 2))
        return false;
    // A UTF-8 byte never gives more than one UTF-16 unit.
    std::u16string units(entry.size(), u'\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar *>(&units[0]), static_cast<int32_t>(units.size()),
                  &written, entry.data(), static_cast<int32_t>(entry.size()), &status);
    if (U_FAILURE(status) || written < 0)
        return false;
    // Takes only the units written: the two bytes of U+00E9 reserve two units but fill one.
    word = LM_UniString(reinterpret_cast<const unsigned short *>(units.data()),
                        static_cast<unsigned long>(written));
    return true;
}

void CheckEntryWord(const LM_UniString &word, bool allowPairMark) {
    CheckUnits(word, allowPairMark);
    // The text is dropped; the call is made for its exception on a lone surrogate.
    Convert(word);
}

std::string EncodeEntry(const LM_UniString &word) {
    // The mark is allowed, so a word that already joins both parts of a pair can be encoded whole.
    CheckUnits(word, true);
    return Convert(word);
}

std::string EncodePairEntry(const LM_UniString &misspelling, const LM_UniString &correction) {
    CheckUnits(misspelling, false);
    CheckUnits(correction, false);
    // "teh" and "the" give seven bytes: three, the mark, three.
    return Convert(misspelling) + static_cast<char>(kPairMark) + Convert(correction);
}

} // namespace quorlex
