#pragma once
// The default word tokenizer: an ICU word break iterator for the locale whose boundaries a
// BoundaryAnalyzer accepts or refuses as token ends.

#include <cstdint>
#include <memory>
#include <string>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include "ITokenizer.h"
#include "core/BoundaryAnalyzer.h"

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

private:
    struct TextCloser {
        void operator()(UText *text) const { utext_close(text); }
    };

    // Back to an empty text of the tokenizer's own.
    void ForgetText();
    // Walks the iterator with step (next or previous) from where it stands to the first
    // accepted boundary, or to the end of the text; true when out differs from start.
    bool StepToAcceptedBoundary(uint32_t &out, int32_t (icu::BreakIterator::*step)());
    // Asks seek (following or preceding) for the boundary around offset until the analyzer
    // accepts it, a bounded number of times; true when one was accepted.
    bool SeekAcceptedBoundary(uint32_t &out, uint32_t offset,
                              int32_t (icu::BreakIterator::*seek)(int32_t));
    bool IsTerminalMarkAt(uint32_t index) const;

    uint32_t end_ = 0;
    uint32_t textLength_ = 0;
    uint32_t start_ = 0;
    std::unique_ptr<BoundaryAnalyzer> analyzer_;
    const UniChar *text_ = nullptr;
    std::unique_ptr<UText, TextCloser> textHandle_;
    std::unique_ptr<icu::BreakIterator> iterator_;
    icu::Locale locale_;
};

// Shared by the tokenizers: the range's units, limited to the text, as a string.
LM_UniString TokenTextOf(const UniChar *text, uint32_t textLength, const TokenRange &range);
// Shared by the tokenizers: whether the range's units inside the text are all non-word units.
bool IsNonWordTokenOf(const UniChar *text, uint32_t textLength, const TokenRange &range);
// Shared by the tokenizers: whether the range is one blank or punctuation unit of the text, a
// token that a walk skips.
bool IsSkippableTokenOf(const UniChar *text, uint32_t textLength, const TokenRange &range);

} // namespace quorlex
