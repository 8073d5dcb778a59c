#pragma once
// Word tokenizers: split a UTF-16 text into words for a locale.

#include <string>

#include "LM_Export.h"
#include "LM_UniString.h"
#include "TokenRange.h"

// One UTF-16 code unit, as the platform's text interfaces name it.
typedef unsigned short UniChar;

namespace quorlex {

class LM_EXPORT ITokenizer {
public:
    // A new tokenizer for the locale, owned by the caller and freed with Release: "km_KH"
    // gives the Khmer tokenizer, "th_TH" the Thai one, every other locale the default one.
    // Throws LM_exception(-201, "createWordInstance") when no word break iterator can be made.
    static ITokenizer *createInstance(std::string const &locale);

    // Takes the text (not copied: it must stay unchanged while the tokenizer uses it) and
    // positions at its first boundary. Throws LM_exception(-201) when the text is refused.
    virtual void SetText(const UniChar *text, unsigned length) = 0;
    // Back to the start of the text.
    virtual void Reset() = 0;
    // The next token forward; false when there is none.
    virtual bool NextToken(TokenRange &out) = 0;
    // The locale given to createInstance.
    virtual std::string GetLocale() const = 0;
    // The units of the range; the part of the range outside the text is left out.
    virtual LM_UniString GetTokenText(TokenRange const &range) const = 0;
    // Deletes the tokenizer.
    virtual void Release() = 0;
    // The next token backward; false when there is none.
    virtual bool PreviousToken(TokenRange &out) = 0;
    // The token that starts at the first accepted boundary after offset.
    virtual bool NextTokenFrom(TokenRange &out, unsigned offset) = 0;
    // The token before the one that holds offset.
    virtual bool PreviousTokenFrom(TokenRange &out, unsigned offset) = 0;
    // True when every unit of the range's text is a non-word unit (also for an empty range).
    virtual bool IsNonWordToken(TokenRange const &range) const = 0;

    virtual ~ITokenizer();
};

} // namespace quorlex
