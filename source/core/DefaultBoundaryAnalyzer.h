#pragma once
// The analyzer of most languages: keeps a hyphenated word, and a word with its closing '.',
// '?' or '!', together when the break iterator walks forward.

#include "core/BoundaryAnalyzer.h"

namespace quorlex {

class DefaultBoundaryAnalyzer : public BoundaryAnalyzer {
public:
    explicit DefaultBoundaryAnalyzer(const std::string &locale) : BoundaryAnalyzer(locale) {}

    bool AcceptBoundary(icu::BreakIterator *iterator, UText *text) override;
    // True while a refused word boundary waits for the next one to decide.
    bool JoinPending() const { return pendingJoin_; }

private:
    // Set when a word boundary was refused because a hyphen or a terminal mark follows; the
    // next boundary then decides whether the mark joins the word.
    bool pendingJoin_ = false;
};

} // namespace quorlex
