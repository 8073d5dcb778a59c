#pragma once
// The library's text-level spelling service over one provider spelling service. Used by the
// thread that made it.

#include "ISpellingService.h"
#include "LM_Export.h"

namespace quorlex {

class SpellingService;

class LM_EXPORT LM_SpellingService : public ISpellingService {
public:
    // Takes ownership of the provider service (registered for the calling thread already).
    explicit LM_SpellingService(SpellingService *inner);
    // Unregisters and deletes the provider service, then lets the thread's unused
    // dictionary service go.
    ~LM_SpellingService() override;

    void CheckText(ITokenizer *tokenizer, std::vector<TokenRange> &out) override;
    ISpellCheckedWord *GetTokenSuggestions(ITokenizer *tokenizer, TokenRange const &range) override;
    bool IsWord(LM_UniString const &word) override;
    unsigned GetStatus() override;
    ISpellCheckedWord *GetSuggestions(LM_UniString const &word) override;
    void SetContext(unsigned context) override;
    void Release() override;
    bool CheckWord(LM_UniString const &word, bool *contextReset) override;

    // An LM_DictUseType.
    virtual void SetDictionaryUsage(unsigned short usage);
    // When set, CheckText stops after the first token that is not accepted.
    virtual void SetStopAtFirstError(bool stop);

private:
    LM_SpellingService(const LM_SpellingService &) = delete;
    LM_SpellingService &operator=(const LM_SpellingService &) = delete;

    SpellingService *inner; // owned
    bool stopAtFirstError;
};

} // namespace quorlex
