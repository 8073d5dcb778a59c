#pragma once
// MerParser: the engine's text parser for one engine language, which isolates the core of each
// word and flags what the spelling options look for (repeated words, sentence starts, words
// the options ignore).
//
// Concurrency: belongs to one service; used by one thread at a time.

#include "engine/text/parser.h"

#include <cstdint>

namespace quorlex {

class MerParser {
public:
    explicit MerParser(std::uint32_t engineLanguage);
    virtual ~MerParser();

    MerParser(const MerParser &) = delete;
    MerParser &operator=(const MerParser &) = delete;

    void SetOption(std::uint64_t bits, const char *value);
    void ClearOption(std::uint64_t bits);
    void Parse(const char *text);
    // The checks that flagged the current token.
    std::uint64_t GetCheckFlags() const { return state.flags; }
    // The 8-bit text of the current token's core.
    const char *GetTokenText() const { return state.current.text; }
    void NewText();
    void EndText();
    void ClearSentenceStart();

private:
    mer_parser state;
};

} // namespace quorlex
