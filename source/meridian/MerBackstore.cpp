/*
 * Converts a zero-terminated UTF-16 word to the engine's 8-bit form in two ways built on one
 * helper: EncodeWord cuts a result that is too long, while EncodeWordWhole reports that it does
 * not fit. Both count the units first, because the helper copies into a fixed array and relies on
 * that limit.
 */
#include "meridian/MerBackstore.h"

#include "engine/base/languages.h"
#include "engine/text/codepage.h"
#include "meridian/MerNativeWord.h"

#include <cstring>

namespace quorlex {

MerBackstore::MerBackstore(const FileURL &file, std::uint32_t engineLanguage, bool readOnly)
    : Backstore(file, engineLanguage, readOnly), MerDictionaryBase() {}

MerBackstore::~MerBackstore() = default;

namespace {

std::size_t UnitCount(const unsigned short *word) {
    std::size_t n = 0;
    while (word[n])
        ++n;
    return n;
}

// The whole 8-bit form of a word of at most 63 units (out: kMerNativeBufferSize bytes), quotes
// folded for the English languages; returns the count of characters the code page lacks.
std::uint32_t Convert(char *out, const unsigned short *word, std::size_t n,
                      std::uint32_t engineLanguage) {
    const bool fold = engineLanguage == MER_ENGLISH || engineLanguage == MER_BRITISH ||
                      engineLanguage == MER_CANADIAN_ENGLISH;
    std::uint16_t source[kMerMaxWordUnits + 1];
    for (std::size_t i = 0; i < n; ++i)
        source[i] = fold ? MerFoldQuote(word[i]) : word[i];
    source[n] = 0;
    return mer_u_to_cp(out, source, kMerNativeBufferSize, nullptr, engineLanguage);
}

} // namespace

std::uint32_t MerBackstore::EncodeWord(char *out, const unsigned short *word,
                                       std::uint32_t engineLanguage) {
    const std::size_t n = UnitCount(word);
    // A refused word returns 64 or more, while a converted one can lack at most 63 characters, so
    // a caller can tell the two results apart.
    if (n > kMerMaxWordUnits)
        return static_cast<std::uint32_t>(n);
    const std::uint32_t improper = Convert(out, word, n, engineLanguage);
    MerCutToWordLength(out);
    return improper;
}

bool MerBackstore::EncodeWordWhole(char *out, const unsigned short *word,
                                   std::uint32_t engineLanguage, std::uint32_t *lacking) {
    if (lacking)
        *lacking = 0;
    const std::size_t n = UnitCount(word);
    if (n > kMerMaxWordUnits)
        return false;
    const std::uint32_t improper = Convert(out, word, n, engineLanguage);
    if (lacking)
        *lacking = improper;
    // With 22 lacking characters, each a three-byte escape, the text has 66 bytes and the result
    // is false although lacking is 22; 21 of them give 63 bytes and fit.
    return std::strlen(out) <= kMerMaxWordUnits;
}

} // namespace quorlex
