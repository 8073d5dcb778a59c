/*
 * Ends each token at the nearer of two places: the boundary the inner tokenizer finds after
 * start_, or the next ZERO WIDTH SPACE. NextToken walks forward by moving start_ to the end of
 * each token, while the backward and from-offset calls go straight to the inner tokenizer. Only
 * the pointer to the text is kept here, so the caller's buffer must outlive the walk.
 */
#include "core/KhmerTokenizer.h"

#include "core/DefaultBoundaryAnalyzer.h"

namespace quorlex {

namespace {

constexpr UniChar kZeroWidthSpace = 0x200B;

} // namespace

KhmerTokenizer::KhmerTokenizer(const std::string &locale)
    : locale_(locale),
      inner_(std::make_unique<WGXTokenizer>(std::make_unique<DefaultBoundaryAnalyzer>(locale))) {}

KhmerTokenizer::~KhmerTokenizer() = default;

void KhmerTokenizer::SetText(const UniChar *text, unsigned length) {
    inner_->SetText(text, length);
    start_ = 0;
    end_ = 0;
    text_ = text;
    textLength_ = length;
    // A position kept from the old text could lie at or past the new start_ and would then pass as
    // still valid.
    zeroWidthSpaceKnown_ = false;
}

void KhmerTokenizer::Reset() {
    start_ = 0;
    end_ = 0;
    zeroWidthSpaceKnown_ = false;
    inner_->Reset();
}

uint32_t KhmerTokenizer::NextZeroWidthSpace() {
    // The walk only moves forward between resets, so the position found last stays valid
    // until the walk passes it.
    if (!zeroWidthSpaceKnown_ || zeroWidthSpace_ < start_) {
        uint32_t p = start_;
        while (p < textLength_ && text_[p] != kZeroWidthSpace)
            ++p;
        zeroWidthSpace_ = p;
        zeroWidthSpaceKnown_ = true;
    }
    return zeroWidthSpace_;
}

bool KhmerTokenizer::FindKhmerBoundary(uint32_t &out) {
    if (start_ >= textLength_)
        return false;
    uint32_t b = 0;
    const bool found = inner_->FindFollowingBoundary(b, start_);
    if (text_[start_] == kZeroWidthSpace) {
        out = start_ + 1;
        return true;
    }
    const uint32_t p = NextZeroWidthSpace();
    // With no inner boundary, or one at or past p, the token ends at p; that is textLength_ when
    // no separator is left, so the rest becomes one token.
    if (found && b < p) {
        out = b;
        return true;
    }
    if (p == start_)
        return false;
    out = p;
    return true;
}

// For five units with the separator at index 2 and the inner boundary at 5, the tokens are units 0
// to 1 and 3 to 4. When this returns false, out may hold a skipped token.
bool KhmerTokenizer::NextToken(TokenRange &out) {
    // A lone ZERO WIDTH SPACE is skipped as a blank is.
    do {
        if (!FindKhmerBoundary(end_))
            return false;
        out.start = start_;
        out.length = int64_t(end_) - int64_t(start_);
        start_ = end_;
    } while (IsSkippableTokenOf(text_, textLength_, out) ||
             (out.length == 1 && text_[out.start] == kZeroWidthSpace));
    return true;
}

std::string KhmerTokenizer::GetLocale() const { return locale_; }

LM_UniString KhmerTokenizer::GetTokenText(TokenRange const &range) const {
    return TokenTextOf(text_, textLength_, range);
}

void KhmerTokenizer::Release() { delete this; }

bool KhmerTokenizer::PreviousToken(TokenRange &out) { return inner_->PreviousToken(out); }

bool KhmerTokenizer::NextTokenFrom(TokenRange &out, unsigned offset) {
    return inner_->NextTokenFrom(out, offset);
}

bool KhmerTokenizer::PreviousTokenFrom(TokenRange &out, unsigned offset) {
    return inner_->PreviousTokenFrom(out, offset);
}

bool KhmerTokenizer::IsNonWordToken(TokenRange const &range) const {
    return IsNonWordTokenOf(text_, textLength_, range);
}

} // namespace quorlex
