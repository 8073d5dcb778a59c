#pragma once
// MerNativeWord: a word converted for the engine, 8-bit text in the code page of its engine
// language, at most 63 bytes, with the number of UTF-16 units it came from (0 when the code
// page could not represent it).
//
// Concurrency: a value on its caller's stack, or owned by one hyphenation result; nothing is
// shared.

#include "LM_UniString.h"
#include "core/NativeHyphenation.h"

#include <cstddef>
#include <cstdint>

namespace quorlex {

// The longest engine word in UTF-16 units (and in 8-bit bytes).
constexpr std::size_t kMerMaxWordUnits = 63;
// Room for an engine word in 8-bit form: 63 units written as three-byte escapes and a NUL.
constexpr std::size_t kMerNativeBufferSize = 256;

// The four typographic quotes folded to their ASCII forms: U+2018 and U+2019 to U+0027,
// U+201C and U+201D to U+0022; every other unit is kept.
unsigned short MerFoldQuote(unsigned short unit);

// Cuts an 8-bit text to the engine's 63 bytes (byte 63 becomes 0 when the first 63 are set).
void MerCutToWordLength(char *text);

class MerNativeWord : public NativeWord {
public:
    // LM_exception(kErrorWordTooLong, "The word length exceed MAX_WORD") for more than 63 units.
    MerNativeWord(const LM_UniString &word, std::uint32_t engineLanguage, bool foldQuotes);

    const char *text() const { return text_; }
    // The source's UTF-16 units; 0 when the engine reported characters the code page lacks
    // (the text must then not be looked up as the word).
    std::uint64_t length() const { return length_; }
    std::uint32_t language() const { return language_; }

    // What a hyphenation result reads of the word.
    const char *NativeText() const override { return text_; }
    unsigned long long NativeLength() const override { return length_; }
    unsigned EngineLanguage() const override { return language_; }

private:
    char text_[kMerNativeBufferSize];
    std::uint64_t length_;
    std::uint32_t language_;
};

} // namespace quorlex
