#pragma once
// The text-level hyphenation service a host asks for by provider and locale. An object is
// used by one thread at a time.

#include "LM_Export.h"
#include "LM_UniString.h"
#include "TokenHyphenation.h"

#include <string>
#include <vector>

namespace quorlex {

class IHyphenWord;
class IProvider;
class ITokenizer;

class LM_EXPORT IHyphenService {
public:
    // A new hyphenation service of the provider for the locale, owned by the caller (freed
    // with Release), or null when the provider offers none. LM_exception(-5) for a null
    // provider or one that creates no services; the provider's own LM_exception passes on.
    static IHyphenService *createInstance(IProvider *provider, std::string const &locale);

    // Appends one element per token of the tokenizer's text, in text order, also for tokens
    // without points (out is not cleared); the tokenizer is reset first.
    virtual void HyphenateText(ITokenizer *tokenizer, std::vector<TokenHyphenation> &out) = 0;
    // A new result owned by the caller.
    virtual IHyphenWord *Hyphenate(LM_UniString const &word) = 0;
    // Deletes the service.
    virtual void Release() = 0;
    // HyphenateText into a new vector.
    virtual std::vector<TokenHyphenation> HyphenateTextCopy(ITokenizer *tokenizer) = 0;
    // Kept in the provider service for the host; no hyphenation service reads it.
    virtual void SetHyphenFlag(bool flag) = 0;
    virtual ~IHyphenService();
};

} // namespace quorlex
