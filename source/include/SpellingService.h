#pragma once
// A provider's spelling service for one language.

#include "LM_Export.h"
#include "LM_UniString.h"
#include "LinguisticService.h"

namespace quorlex {

class ISpellCheckedWord;

class LM_EXPORT SpellingService : public LinguisticService {
public:
    SpellingService(IProvider *provider, unsigned short language);
    ~SpellingService() override;

    unsigned short GetLanguage() const { return language; }

    // True when the word is accepted.
    virtual bool IsWord(LM_UniString const &word) = 0;
    // By default: *contextReset = false, then IsWord(word).
    virtual bool CheckWord(LM_UniString const &word, bool *contextReset);
    // By default: the status of the last check (SpellingStatus; 1 before any check).
    virtual unsigned GetStatus();
    // A new suggestion list, owned by the caller.
    virtual ISpellCheckedWord *GetSuggestions(LM_UniString const &word) = 0;
    virtual void SetCaseSensitive(bool caseSensitive) = 0;
    // An LM_DictUseType.
    virtual void SetDictionaryUsage(unsigned short usage) = 0;
    // 0 or 1; other values are ignored.
    virtual void SetContext(unsigned context) = 0;
    // By default the service has no options of its own: nothing changes, nothing is enabled.
    virtual void EnableCapability(unsigned short capabilityId);
    virtual void DisableCapability(unsigned short capabilityId);
    virtual bool IsCapabilityEnabled(unsigned short capabilityId);
    // Does nothing.
    virtual void Reserved();

protected:
    unsigned status;              // SpellingStatus of the last check
    unsigned short dictionaryUse; // LM_DictUseType
    unsigned short language;      // LanguageIndex
};

} // namespace quorlex
