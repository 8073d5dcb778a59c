#pragma once
// The default word tokenizer: an ICU word break iterator for the locale whose boundaries a
// BoundaryAnalyzer accepts or refuses as token ends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include "ITokenizer.h"
#include "core/BoundaryAnalyzer.h"
#include "core/DefaultBoundaryAnalyzer.h"

namespace quorlex {

class WGXTokenizer : public ITokenizer {
public:
    // Throws LM_exception(-201, "createWordInstance") for no analyzer, and when no break
    // iterator can be made.
    explicit WGXTokenizer(std::unique_ptr<BoundaryAnalyzer> analyzer);
    ~WGXTokenizer() override;

    WGXTokenizer(const WGXTokenizer &) = delete;
    WGXTokenizer &operator=(const WGXTokenizer &) = delete;

    void SetText(const UniChar *text, unsigned length) override;
    void Reset() override;
    bool NextToken(TokenRange &out) override;
    std::string GetLocale() const override;
    LM_UniString GetTokenText(TokenRange const &range) const override;
    void Release() override;
    bool PreviousToken(TokenRange &out) override;
    bool NextTokenFrom(TokenRange &out, unsigned offset) override;
    bool PreviousTokenFrom(TokenRange &out, unsigned offset) override;
    bool IsNonWordToken(TokenRange const &range) const override;

    // The boundary searches the token operations are made of. Each stores the boundary it
    // finds in out.
    //
    // The next accepted boundary after the start of the next token; true when it differs
    // from that start (at the end of the text the rest of the text counts as accepted).
    bool FindNextBoundary(uint32_t &out);
    // The same walking backward.
    bool FindPreviousBoundary(uint32_t &out);
    // The first accepted boundary after offset; true when one was found.
    bool FindFollowingBoundary(uint32_t &out, uint32_t offset);
    // The last accepted boundary before offset; true when one was found.
    bool FindPrecedingBoundary(uint32_t &out, uint32_t offset);

    // The units of the range inside the text, in place (what GetTokenText copies); false when
    // nothing of the range is inside the text.
    bool TokenUnits(TokenRange const &range, const UniChar *&units, uint32_t &length) const;

    const BoundaryAnalyzer &Analyzer() const { return *analyzer_; }

    // True when forward walks take plain ASCII words and single ASCII units without asking
    // the iterator: the analyzer is the default one and the iterator keeps the root word
    // rules. The tokens are the same either way.
    bool HasAsciiFastPath() const { return fastAnalyzer_ != nullptr; }
    // Switches that path off (and on again where it is possible), so that tests can compare.
    void UseAsciiFastPath(bool on);

private:
    struct TextCloser {
        void operator()(UText *text) const { utext_close(text); }
    };

    // Back to an empty text of the tokenizer's own.
    void ForgetText();
    // Walks the iterator with step (next or previous) from where it stands to the first
    // accepted boundary, or to the end of the text; true when out differs from start.
    // Each call of step is counted in *calls when calls is given.
    bool StepToAcceptedBoundary(uint32_t &out, int32_t (icu::BreakIterator::*step)(),
                                uint32_t *calls);
    int32_t CountedStep(int32_t (icu::BreakIterator::*step)(), uint32_t *calls);
    // Asks seek (following or preceding) for the boundary around offset until the analyzer
    // accepts it, a bounded number of times; true when one was accepted.
    bool SeekAcceptedBoundary(uint32_t &out, uint32_t offset,
                              int32_t (icu::BreakIterator::*seek)(int32_t));
    bool IsTerminalMarkAt(uint32_t index) const;
    // The fast path, when in use, runs in a fast walk: from SetText on, while the tokenizer is
    // only reset and walked forward by NextToken.
    void StartFastWalk();
    // Ends the fast walk before any other walk or search, leaving the iterator as it would
    // stand without the fast path.
    void LeaveFastWalk();
    // The next accepted boundary after start_ when the text there shows it without the
    // iterator; false when the iterator has to find it.
    bool FastNextBoundary(uint32_t &out);
    // The next accepted boundary by the iterator, for NextToken.
    bool ForwardStep(uint32_t &out);
    // Puts the iterator on start_ when the fast path has walked ahead of it.
    void CatchUpIterator();

    uint32_t end_ = 0;
    uint32_t textLength_ = 0;
    uint32_t start_ = 0;
    std::unique_ptr<BoundaryAnalyzer> analyzer_;
    const UniChar *text_ = nullptr;
    std::unique_ptr<UText, TextCloser> textHandle_;
    std::unique_ptr<icu::BreakIterator> iterator_;
    icu::Locale locale_;
    // The analyzer while the fast path is in use, and the one it may use.
    const DefaultBoundaryAnalyzer *fastAnalyzer_ = nullptr;
    const DefaultBoundaryAnalyzer *fastEligible_ = nullptr;
    // In a fast walk (see StartFastWalk); never without fastAnalyzer_.
    bool fastWalk_ = false;
    // The fast path moved start_ on without the iterator.
    bool iteratorBehind_ = false;
    // The fast path has found a boundary in this fast walk.
    bool skipped_ = false;
    // For each forward walk of the fast walk, the calls of the iterator's next() it would
    // have made without the fast path.
    std::vector<uint32_t> walks_;
};

// Shared by the tokenizers: the range's units, limited to the text, as a string.
LM_UniString TokenTextOf(const UniChar *text, uint32_t textLength, const TokenRange &range);
// Shared by the tokenizers: whether the range's units inside the text are all non-word units.
bool IsNonWordTokenOf(const UniChar *text, uint32_t textLength, const TokenRange &range);
// Shared by the tokenizers: whether the range is one blank or punctuation unit of the text, a
// token that a walk skips.
bool IsSkippableTokenOf(const UniChar *text, uint32_t textLength, const TokenRange &range);

} // namespace quorlex
