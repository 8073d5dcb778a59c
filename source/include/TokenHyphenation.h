#pragma once
// The hyphenation points of one token of a text.

#include "HyphenPoint.h"
#include "TokenRange.h"

#include <vector>

namespace quorlex {

struct TokenHyphenation {
    TokenRange range;
    std::vector<HyphenPoint> points;
};

} // namespace quorlex
