#pragma once
// The text-level spelling service a host asks for by provider and locale. An object is used
// by one thread: the thread that made it, whose option switches reach it.

#include "LM_Export.h"
#include "LM_UniString.h"
#include "TokenRange.h"

#include <string>
#include <vector>

namespace quorlex {

class IProvider;
class ISpellCheckedWord;
class ITokenizer;

class LM_EXPORT ISpellingService {
public:
    // A new spelling service of the provider for the locale, owned by the caller (freed with
    // Release), or null when the provider offers none. LM_exception(-5) for a null provider or
    // one that creates no services; the provider's own LM_exception passes on.
    static ISpellingService *createInstance(IProvider *provider, std::string const &locale);

    // Appends the range of every token of the tokenizer's text that is not accepted (out is
    // not cleared); the tokenizer is reset first.
    virtual void CheckText(ITokenizer *tokenizer, std::vector<TokenRange> &out) = 0;
    // The suggestions for the text of a token, owned by the caller.
    virtual ISpellCheckedWord *GetTokenSuggestions(ITokenizer *tokenizer,
                                                   TokenRange const &range) = 0;
    virtual bool IsWord(LM_UniString const &word) = 0;
    // The SpellingStatus of the last check.
    virtual unsigned GetStatus() = 0;
    virtual ISpellCheckedWord *GetSuggestions(LM_UniString const &word) = 0;
    virtual void SetContext(unsigned context) = 0;
    // Deletes the service.
    virtual void Release() = 0;
    virtual bool CheckWord(LM_UniString const &word, bool *contextReset) = 0;
    virtual ~ISpellingService();
};

} // namespace quorlex
