#pragma once
// Decides, for a word tokenizer, whether a boundary of the word break iterator ends a token.

#include <string>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace quorlex {

// '.', '?' and '!': the marks that end a sentence, which a word walked forward keeps.
inline bool IsTerminalMark(UChar32 c) { return c == '.' || c == '?' || c == '!'; }

class BoundaryAnalyzer {
public:
    explicit BoundaryAnalyzer(const std::string &locale) : locale_(locale) {}
    virtual ~BoundaryAnalyzer();

    BoundaryAnalyzer(const BoundaryAnalyzer &) = delete;
    BoundaryAnalyzer &operator=(const BoundaryAnalyzer &) = delete;

    // True when the iterator's current boundary in text ends a token.
    virtual bool AcceptBoundary(icu::BreakIterator *iterator, UText *text) = 0;

    std::string GetLocale() const { return locale_; }

private:
    std::string locale_;
};

} // namespace quorlex
