#pragma once
// The library's text-level hyphenation service over one provider hyphenation service. Used
// by one thread at a time.

#include "IHyphenService.h"
#include "LM_Export.h"

namespace quorlex {

class HyphenService;

class LM_EXPORT LMHyphenService : public IHyphenService {
public:
    // Takes ownership of the provider service.
    explicit LMHyphenService(HyphenService *inner);
    // Deletes the provider service, then lets the thread's unused dictionary service go.
    ~LMHyphenService() override;

    void HyphenateText(ITokenizer *tokenizer, std::vector<TokenHyphenation> &out) override;
    IHyphenWord *Hyphenate(LM_UniString const &word) override;
    void Release() override;
    std::vector<TokenHyphenation> HyphenateTextCopy(ITokenizer *tokenizer) override;
    void SetHyphenFlag(bool flag) override;

    // An LM_DictUseType.
    virtual void SetDictionaryUsage(unsigned short usage);

private:
    LMHyphenService(const LMHyphenService &) = delete;
    LMHyphenService &operator=(const LMHyphenService &) = delete;

    HyphenService *inner; // owned
};

} // namespace quorlex
