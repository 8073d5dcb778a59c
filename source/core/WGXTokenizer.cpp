#include "core/WGXTokenizer.h"
#include "core/ErrorCodes.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <typeinfo>

#include <unicode/rbbi.h>
#include <unicode/uchar.h>

#include "LM_exception.h"
#include "core/NonWordCharacterTable.h"

namespace quorlex {

namespace {

// How often following() and preceding() are asked for the boundary at one offset. They give
// the same boundary every time, so a refusal can only be taken back by the analyzer's own
// state: the default analyzer refuses a word's end once when a hyphen or a terminal mark
// follows and decides with its second answer. An analyzer that keeps refusing cannot make
// the search loop for ever.
constexpr int kBoundaryTries = 2;

// The forward walks (one per Reset) of a text that the fast path may take before the
// tokenizer goes on without it: each is made again by the iterator when another walk or a
// search follows.
constexpr std::size_t kMaxFastWalks = 64;

// The range's part inside the text, or false when nothing of it is inside.
bool ClampRange(uint32_t textLength, const TokenRange &range, uint32_t &start, uint32_t &length) {
    if (range.start < 0 || range.length <= 0 || range.start >= int64_t(textLength))
        return false;
    start = uint32_t(range.start);
    length = uint32_t(std::min<int64_t>(range.length, int64_t(textLength) - range.start));
    return true;
}

bool IsAsciiLetter(UniChar c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

bool IsAsciiDigit(UniChar c) { return c >= '0' && c <= '9'; }

// After a run of ASCII letters: the units the word rules may join to the run (any non-ASCII
// unit, digits, '_', '@' which ICU counts a letter, and the marks inside words ':', '.',
// '\'') and those after which the default analyzer holds the boundary back (a hyphen, '?',
// '!').
bool MayJoinLetters(UniChar c) {
    return c >= 0x80 || IsAsciiDigit(c) || c == '_' || c == ':' || c == '.' || c == '\'' ||
           c == '@' || c == '-' || c == '?' || c == '!';
}

// Whether the iterator walks by the root locale's word rules, which the fast path follows.
bool HasRootWordRules(const icu::BreakIterator &iterator) {
    struct RootRules {
        bool known = false;
        icu::UnicodeString rules;
    };
    static const RootRules root = [] {
        RootRules r;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (const auto *rules = dynamic_cast<const icu::RuleBasedBreakIterator *>(made.get())) {
            r.known = U_SUCCESS(status);
            r.rules = rules->getRules();
        }
        return r;
    }();
    const auto *rules = dynamic_cast<const icu::RuleBasedBreakIterator *>(&iterator);
    return root.known && rules && rules->getRules() == root.rules;
}

} // namespace

LM_UniString TokenTextOf(const UniChar *text, uint32_t textLength, const TokenRange &range) {
    uint32_t start = 0;
    uint32_t length = 0;
    // A length of 0 would make the string count up to a zero unit, past the range and
    // possibly past the caller's text: an empty or outside range gives an empty string.
    if (text == nullptr || !ClampRange(textLength, range, start, length))
        return LM_UniString();
    return LM_UniString(text + start, length);
}

bool IsNonWordTokenOf(const UniChar *text, uint32_t textLength, const TokenRange &range) {
    uint32_t start = 0;
    uint32_t length = 0;
    if (text == nullptr || !ClampRange(textLength, range, start, length))
        return true;
    return IsNonWordText(text + start, length);
}

WGXTokenizer::WGXTokenizer(std::unique_ptr<BoundaryAnalyzer> analyzer)
    : analyzer_(std::move(analyzer)) {
    if (!analyzer_)
        throw LM_exception(kErrorNotAvailable, "createWordInstance");
    locale_ = icu::Locale(analyzer_->GetLocale().c_str());
    UErrorCode status = U_ZERO_ERROR;
    iterator_.reset(icu::BreakIterator::createWordInstance(locale_, status));
    if (U_FAILURE(status) || !iterator_)
        throw LM_exception(kErrorNotAvailable, "createWordInstance");
    const BoundaryAnalyzer &held = *analyzer_;
    if (typeid(held) == typeid(DefaultBoundaryAnalyzer) && HasRootWordRules(*iterator_))
        fastEligible_ = static_cast<const DefaultBoundaryAnalyzer *>(analyzer_.get());
    fastAnalyzer_ = fastEligible_;
    // Room for every walk a fast walk records, so that Reset never allocates.
    walks_.reserve(kMaxFastWalks);
    // An empty text until SetText, so that the analyzer always has a text handle.
    ForgetText();
}

void WGXTokenizer::UseAsciiFastPath(bool on) {
    LeaveFastWalk();
    fastAnalyzer_ = on ? fastEligible_ : nullptr;
}

WGXTokenizer::~WGXTokenizer() {
    // The iterator goes first: it may still refer to the text handle.
    iterator_.reset();
    textHandle_.reset();
    analyzer_.reset();
}

void WGXTokenizer::SetText(const UniChar *text, unsigned length) {
    // The break iterator counts in 32-bit signed positions.
    if (length > unsigned(std::numeric_limits<int32_t>::max()))
        throw LM_exception(kErrorNotAvailable, "utext_openChars");
    // The new handle is opened before the old one is closed: a text that is refused leaves
    // the tokenizer on its previous text instead of on a closed handle.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, TextCloser> handle(
        utext_openUChars(nullptr, reinterpret_cast<const UChar *>(text), int64_t(length), &status));
    if (U_FAILURE(status) || !handle)
        throw LM_exception(kErrorNotAvailable, "utext_openChars");
    iterator_->setText(handle.get(), status);
    if (U_FAILURE(status)) {
        // The iterator may have let go of the previous text: start again on an empty one.
        ForgetText();
        throw LM_exception(kErrorNotAvailable, "setText");
    }
    textHandle_ = std::move(handle);
    start_ = uint32_t(iterator_->first());
    StartFastWalk();
    text_ = text;
    textLength_ = length;
}

void WGXTokenizer::ForgetText() {
    text_ = nullptr;
    textLength_ = 0;
    start_ = 0;
    end_ = 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, TextCloser> empty(utext_openUChars(nullptr, nullptr, 0, &status));
    if (U_SUCCESS(status) && empty) {
        iterator_->setText(empty.get(), status);
        textHandle_ = std::move(empty);
    }
    StartFastWalk();
}

void WGXTokenizer::Reset() {
    if (fastWalk_) {
        // Too many walks to repeat: the tokenizer goes on without the fast path.
        if (walks_.size() >= kMaxFastWalks)
            LeaveFastWalk();
        else
            walks_.push_back(0);
    }
    start_ = uint32_t(iterator_->first());
    end_ = 0;
    iteratorBehind_ = false;
}

void WGXTokenizer::StartFastWalk() {
    // Without the fast path there is nothing to replay: no walk is recorded.
    fastWalk_ = fastAnalyzer_ != nullptr;
    iteratorBehind_ = false;
    skipped_ = false;
    walks_.assign(1, 0);
}

void WGXTokenizer::LeaveFastWalk() {
    if (fastWalk_ && skipped_) {
        // The iterator's answers may depend on the calls made before (after a failed step
        // backward, ICU's next() answers from its cache of boundaries): it makes again, on
        // the same text, every call that the forward walks made without the fast path.
        UErrorCode status = U_ZERO_ERROR;
        iterator_->setText(textHandle_.get(), status);
        if (U_FAILURE(status)) {
            ForgetText();
            throw LM_exception(kErrorNotAvailable, "setText");
        }
        for (std::size_t walk = 0; walk < walks_.size(); ++walk) {
            iterator_->first();
            for (uint32_t n = walks_[walk]; n > 0; --n)
                iterator_->next();
        }
    }
    fastWalk_ = false;
    iteratorBehind_ = false;
    skipped_ = false;
    walks_.clear();
}

void WGXTokenizer::CatchUpIterator() {
    if (!iteratorBehind_)
        return;
    // start_ is a boundary, so the iterator stops on it.
    iterator_->isBoundary(int32_t(start_));
    iteratorBehind_ = false;
}

bool WGXTokenizer::ForwardStep(uint32_t &out) {
    CatchUpIterator();
    return StepToAcceptedBoundary(out, &icu::BreakIterator::next,
                                  fastWalk_ ? &walks_.back() : nullptr);
}

bool WGXTokenizer::FastNextBoundary(uint32_t &out) {
    if (!fastWalk_ || start_ >= textLength_ || fastAnalyzer_->JoinPending())
        return false;
    // start_ is a boundary: what stands before it cannot join the units after it. A run of
    // ASCII letters ends where a unit follows that no word rule joins and the analyzer takes
    // as it comes; any other ASCII unit stands alone unless it is a digit, '_', '@', a
    // carriage return (joined to a line feed) or a space before a space, or a non-ASCII unit
    // (which may be a mark that joins it) follows.
    const UniChar first = text_[start_];
    uint32_t end = start_ + 1;
    if (IsAsciiLetter(first)) {
        while (end < textLength_ && IsAsciiLetter(text_[end]))
            ++end;
        if (end < textLength_ && MayJoinLetters(text_[end]))
            return false;
    } else {
        if (first >= 0x80 || IsAsciiDigit(first) || first == '_' || first == '@' || first == '\r')
            return false;
        if (end < textLength_ && (text_[end] >= 0x80 || (first == ' ' && text_[end] == ' ')))
            return false;
    }
    // The analyzer accepts such a boundary and stays without a pending join.
    out = end;
    ++walks_.back(); // the iterator's next() would have found it
    iteratorBehind_ = true;
    skipped_ = true;
    return true;
}

bool WGXTokenizer::StepToAcceptedBoundary(uint32_t &out, int32_t (icu::BreakIterator::*step)(),
                                          uint32_t *calls) {
    out = start_;
    for (int32_t b = CountedStep(step, calls); b != icu::BreakIterator::DONE;
         b = CountedStep(step, calls)) {
        out = uint32_t(b);
        if (analyzer_->AcceptBoundary(iterator_.get(), textHandle_.get()))
            break;
    }
    return out != start_;
}

bool WGXTokenizer::SeekAcceptedBoundary(uint32_t &out, uint32_t offset,
                                        int32_t (icu::BreakIterator::*seek)(int32_t)) {
    for (int tries = 0; tries < kBoundaryTries; ++tries) {
        const int32_t b = (*iterator_.*seek)(int32_t(offset));
        if (b == icu::BreakIterator::DONE)
            return false;
        out = uint32_t(b);
        if (analyzer_->AcceptBoundary(iterator_.get(), textHandle_.get()))
            return true;
    }
    return false;
}

int32_t WGXTokenizer::CountedStep(int32_t (icu::BreakIterator::*step)(), uint32_t *calls) {
    if (calls)
        ++*calls;
    return (*iterator_.*step)();
}

bool WGXTokenizer::FindNextBoundary(uint32_t &out) {
    LeaveFastWalk();
    return StepToAcceptedBoundary(out, &icu::BreakIterator::next, nullptr);
}

bool WGXTokenizer::FindPreviousBoundary(uint32_t &out) {
    LeaveFastWalk();
    return StepToAcceptedBoundary(out, &icu::BreakIterator::previous, nullptr);
}

bool WGXTokenizer::FindFollowingBoundary(uint32_t &out, uint32_t offset) {
    LeaveFastWalk();
    // Nothing follows the end of the text (and a larger offset would not fit ICU's positions).
    if (offset >= textLength_)
        return false;
    return SeekAcceptedBoundary(out, offset, &icu::BreakIterator::following);
}

bool WGXTokenizer::FindPrecedingBoundary(uint32_t &out, uint32_t offset) {
    LeaveFastWalk();
    // ICU answers an offset past the end with the end itself; there is no such position.
    if (offset > textLength_)
        return false;
    return SeekAcceptedBoundary(out, offset, &icu::BreakIterator::preceding);
}

bool IsSkippableTokenOf(const UniChar *text, uint32_t textLength, const TokenRange &range) {
    if (text == nullptr || range.length != 1 || range.start < 0 ||
        range.start >= int64_t(textLength))
        return false;
    const UChar32 unit = text[range.start];
    return u_isblank(unit) || u_ispunct(unit);
}

bool WGXTokenizer::IsTerminalMarkAt(uint32_t index) const {
    return index < textLength_ && IsTerminalMark(text_[index]);
}

bool WGXTokenizer::NextToken(TokenRange &out) {
    do {
        if (!FastNextBoundary(end_) && !ForwardStep(end_))
            return false;
        out.start = start_;
        out.length = int64_t(end_) - int64_t(start_);
        start_ = end_;
    } while (IsSkippableTokenOf(text_, textLength_, out));
    return true;
}

bool WGXTokenizer::PreviousToken(TokenRange &out) {
    do {
        if (!FindPreviousBoundary(end_))
            return false;
        uint32_t p = end_;
        // A token found walking backward drops the blank that separates it from the one
        // before it.
        if (p < textLength_ && u_isWhitespace(text_[p]))
            ++p;
        out.start = p;
        out.length = int64_t(start_) - int64_t(p);
        start_ = end_;
    } while (IsSkippableTokenOf(text_, textLength_, out) || out.length < 2);
    return true;
}

bool WGXTokenizer::NextTokenFrom(TokenRange &out, unsigned offset) {
    uint32_t b1 = 0;
    if (!FindFollowingBoundary(b1, offset))
        return false;
    do {
        uint32_t b2 = 0;
        if (!FindFollowingBoundary(b2, b1))
            return false;
        const uint32_t e = IsTerminalMarkAt(b2) ? b2 + 1 : b2;
        out.start = b1;
        out.length = int64_t(e) - int64_t(b1);
        b1 = b2;
    } while (IsSkippableTokenOf(text_, textLength_, out));
    return true;
}

bool WGXTokenizer::PreviousTokenFrom(TokenRange &out, unsigned offset) {
    // An offset past the end holds no token and names no unit to look at.
    if (offset > textLength_)
        return false;
    uint32_t b = 0;
    if (offset == textLength_ || u_isblank(text_[offset]) || u_ispunct(text_[offset])) {
        b = offset;
    } else if (!FindPrecedingBoundary(b, offset)) {
        return false;
    }
    do {
        uint32_t a = 0;
        if (!FindPrecedingBoundary(a, b))
            return false;
        const uint32_t e = IsTerminalMarkAt(b) ? b + 1 : b;
        out.start = a;
        out.length = int64_t(e) - int64_t(a);
        b = a;
    } while (IsSkippableTokenOf(text_, textLength_, out));
    return true;
}

std::string WGXTokenizer::GetLocale() const { return analyzer_->GetLocale(); }

LM_UniString WGXTokenizer::GetTokenText(TokenRange const &range) const {
    return TokenTextOf(text_, textLength_, range);
}

bool WGXTokenizer::TokenUnits(TokenRange const &range, const UniChar *&units,
                              uint32_t &length) const {
    uint32_t start = 0;
    if (text_ == nullptr || !ClampRange(textLength_, range, start, length))
        return false;
    units = text_ + start;
    return true;
}

bool WGXTokenizer::IsNonWordToken(TokenRange const &range) const {
    return IsNonWordTokenOf(text_, textLength_, range);
}

void WGXTokenizer::Release() { delete this; }

} // namespace quorlex
