#pragma once
// MerWord: an engine word record (the word as 8-bit, UTF-16 and UTF-8 text side by side) with
// the class the engine gave it and its engine language, built from UTF-16 text for the
// engine's word calls. MerUnicodeWord: a word as UTF-16 and UTF-8 at once.
//
// Concurrency: values on their caller's stack; nothing is shared.

#include "LM_UniString.h"
#include "engine/text/word.h"

#include <cstdint>

namespace quorlex {

class MerWord {
public:
    MerWord();
    MerWord(const unsigned short *word, std::uint32_t engineLanguage);
    MerWord(const LM_UniString &word, std::uint32_t engineLanguage);

    // Sets the record from an 8-bit word of the language.
    void SetNative(const char *word8, std::uint32_t engineLanguage);
    void Clear();
    // Gives the record its UTF-8 form, made from its UTF-16 form.
    void SetUtf8Form();

    // MER_WORD_COMPLETE when both the 8-bit and the UTF-16 form are valid.
    std::uint32_t wordClass() const { return class_; }
    std::uint32_t language() const { return language_; }
    bool HasNativeForm() const { return record_.has_native != 0; }
    const char *native() const { return record_.native; }
    const std::uint16_t *unicode() const { return record_.unicode; }
    const char *utf8() const { return record_.utf8; }
    mer_word *record() { return &record_; }
    const mer_word *record() const { return &record_; }

private:
    mer_word record_;
    std::uint32_t class_;
    std::uint32_t language_;
};

constexpr unsigned kMerUnicodeWordUnits = 64;  // 63 units and a zero
constexpr unsigned kMerUnicodeWordBytes = 257; // 256 bytes and a zero

class MerUnicodeWord {
public:
    // From UTF-16 (at most 63 units are taken) or UTF-8 (at most 256 bytes are taken).
    explicit MerUnicodeWord(const unsigned short *word);
    explicit MerUnicodeWord(const char *utf8);

    const unsigned short *utf16() const { return utf16_; }
    const char *utf8() const { return utf8_; }

private:
    unsigned short utf16_[kMerUnicodeWordUnits];
    char utf8_[kMerUnicodeWordBytes];
};

} // namespace quorlex
