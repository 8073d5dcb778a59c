#pragma once
// The plug-in's spell checker: it knows no language and holds no words of its own, and answers
// from the user-dictionary objects the host hands it. Used by one thread at a time.

#include "VemoUDPlugin/PlugInObject.h"
#include "VemoUDPlugin/UserDictionaryLists.h"

namespace QVUDPlugin {

class QVPlugInProvider;

class QVPlugInSpellChecker : public PlugInObject<IQVPWordBasedSpellChecker> {
public:
    explicit QVPlugInSpellChecker(QVPlugInProvider *provider);
    ~QVPlugInSpellChecker() override;

    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // Accepts any locale and keeps nothing.
    HRESULT Initialize(const char *locale) override;
    // Does nothing.
    HRESULT SetContext(unsigned context) override;
    // *result 1 when an excluded list holds the word, else 0 when an added list holds it, else
    // 1; with usage 0 always 1. The length is not used: the word ends at its 0 unit.
    HRESULT IsWord(const UniChar *word, unsigned length, unsigned *result) override;
    // The corrections of the added lists' pairs for the word, in list order.
    HRESULT GetSuggestionList(const UniChar *word, unsigned length, IEnumQVPString **out) override;
    HRESULT ReInitialiseSearchPath(IQVPUserDictionary **added, unsigned addedCount,
                                   IQVPUserDictionary **excluded, unsigned excludedCount) override;
    HRESULT SetDictionaryUsage(LM_DictUseType usage) override;

private:
    // Starts with usage 1: user dictionaries only.
    UserDictionaryLists dictionaries;
    // The provider that made the object; kept, never used, not counted.
    [[maybe_unused]] QVPlugInProvider *provider;
};

} // namespace QVUDPlugin
