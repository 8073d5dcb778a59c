#pragma once
// The tokenizer for Khmer: the default tokenizer's word ends, and a ZERO WIDTH SPACE, which
// Khmer text uses between words, ends a token as well.

#include <cstdint>
#include <memory>
#include <string>

#include "ITokenizer.h"
#include "core/WGXTokenizer.h"

namespace quorlex {

class KhmerTokenizer : public ITokenizer {
public:
    // Throws LM_exception(-201, "createWordInstance") when no break iterator can be made.
    explicit KhmerTokenizer(const std::string &locale);
    ~KhmerTokenizer() override;

    KhmerTokenizer(const KhmerTokenizer &) = delete;
    KhmerTokenizer &operator=(const KhmerTokenizer &) = delete;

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

private:
    bool FindKhmerBoundary(uint32_t &out);
    // The first ZERO WIDTH SPACE at or after start (the text length when there is none).
    uint32_t NextZeroWidthSpace();

    uint32_t end_ = 0;
    uint32_t textLength_ = 0;
    uint32_t start_ = 0;
    const UniChar *text_ = nullptr;
    std::string locale_;
    std::unique_ptr<WGXTokenizer> inner_;
    // The position NextZeroWidthSpace found last, kept so that a walk scans the text once.
    uint32_t zeroWidthSpace_ = 0;
    bool zeroWidthSpaceKnown_ = false;
};

} // namespace quorlex
