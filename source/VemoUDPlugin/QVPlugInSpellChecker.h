#pragma once
// The plug-in's spell checker: it knows no language and holds no words of its own, and answers
// from the user-dictionary objects the host hands it. Used by one thread at a time.

#include "VemoUDPlugin/UserDictionaryLists.h"

namespace QVUDPlugin {

class QVPlugInProvider;

class QVPlugInSpellChecker : public UserDictionaryClient<IQVPWordBasedSpellChecker> {
public:
    // Starts with usage 1: user dictionaries only.
    explicit QVPlugInSpellChecker(QVPlugInProvider *provider);

    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // Accepts any locale and keeps nothing.
    HRESULT Initialize(const char *locale) override;
    // Does nothing.
    HRESULT SetContext(unsigned context) override;
    // *result 1 when an excluded list holds the word, else 0 when an added list holds it, else
    // 1; with usage 0 always 1. The length is not used: the word ends at its 0 unit.
    HRESULT IsWord(const UniChar *word, unsigned length, unsigned *result) override;
    // The corrections of the added lists' pairs for the word, in list order. Like every
    // operation of the plug-in's, it lets no exception out: E_OUTOFMEMORY when memory runs out.
    HRESULT GetSuggestionList(const UniChar *word, unsigned length, IEnumQVPString **out) override;

private:
    HRESULT Suggest(const UniChar *word, unsigned length, IEnumQVPString **out);

    // The provider that made the object; kept, never used, not counted.
    [[maybe_unused]] QVPlugInProvider *provider;
};

} // namespace QVUDPlugin
