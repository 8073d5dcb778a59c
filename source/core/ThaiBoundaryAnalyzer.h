#pragma once
// The analyzer for Thai: every boundary of the break iterator ends a token.

#include "core/BoundaryAnalyzer.h"

namespace quorlex {

class ThaiBoundaryAnalyzer : public BoundaryAnalyzer {
public:
    explicit ThaiBoundaryAnalyzer(const std::string &locale) : BoundaryAnalyzer(locale) {}

    bool AcceptBoundary(icu::BreakIterator *iterator, UText *text) override;
};

} // namespace quorlex
