#include "core/DefaultBoundaryAnalyzer.h"

#include <unicode/uchar.h>

namespace quorlex {

namespace {

// The word break iterator's rule status for a segment that is a number, a letter word, kana
// or ideographs starts here.
constexpr int32_t kFirstWordLikeStatus = 100;

} // namespace

bool DefaultBoundaryAnalyzer::AcceptBoundary(icu::BreakIterator *iterator, UText *text) {
    const int32_t status = iterator->getRuleStatus();
    // U_SENTINEL (negative) at the end of the text: no character follows the boundary.
    const UChar32 c = utext_next32From(text, iterator->current());

    if (pendingJoin_) {
        pendingJoin_ = false;
        return c >= 0 && (u_isWhitespace(c) || u_ispunct(c));
    }
    if (status >= kFirstWordLikeStatus && c >= 0 &&
        (u_hasBinaryProperty(c, UCHAR_HYPHEN) || IsTerminalMark(c))) {
        pendingJoin_ = true;
        return false;
    }
    return true;
}

} // namespace quorlex
