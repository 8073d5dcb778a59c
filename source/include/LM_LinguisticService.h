#pragma once
// The per-language service object a host receives from the linguistic manager: spelling,
// hyphenation and thesaurus of one provider for one language. Every operation lets only
// LM_exception out. An object is used by one thread at a time.

#include "LM_Export.h"
#include "LM_UniString.h"

#include <string>
#include <vector>

namespace quorlex {

class IHyphenWord;
class ISpellCheckedWord;
class IThesaurusWord;

class LM_EXPORT LM_LinguisticService {
public:
    // Deletes the provider services the object holds.
    virtual ~LM_LinguisticService();

    virtual unsigned short GetLanguage() = 0;
    // The locale name of the language (for example "en_US").
    virtual std::string GetName() = 0;
    virtual bool IsWord(LM_UniString const &word) = 0;
    // The SpellingStatus of the last check.
    virtual unsigned GetSpellingStatus() = 0;
    // A new suggestion list owned by the caller.
    virtual ISpellCheckedWord *GetSuggestions(LM_UniString const &word) = 0;
    // Deletes the list; null does nothing.
    virtual void ReleaseSpellCheckedWord(ISpellCheckedWord *word) = 0;
    virtual void SetContext(unsigned context) = 0;
    // A new result owned by the caller.
    virtual IHyphenWord *Hyphenate(LM_UniString const &word) = 0;
    virtual void ReleaseHyphenWord(IHyphenWord *word) = 0;
    // A new result owned by the caller; null when the word has no meanings.
    virtual IThesaurusWord *QueryThesaurusWord(LM_UniString const &word) = 0;
    virtual void ReleaseThesaurusWord(IThesaurusWord *word) = 0;
    virtual void GetThesaurusSuggestions(LM_UniString const &word,
                                         std::vector<LM_UniString> &out) = 0;
};

} // namespace quorlex
