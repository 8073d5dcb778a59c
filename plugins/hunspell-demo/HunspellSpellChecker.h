#pragma once
// A spell checker of the demonstration plug-in: one Hunspell object over Debian's dictionary of
// its locale, used by one host spelling service on one thread. The plug-in has no user
// dictionaries of its own: the host puts its users' words in front.

#include "plugin-api/PlugInObject.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class Hunspell;

namespace hunspell_demo {

class DemoProvider;

class HunspellSpellChecker : public PlugInObject<IQVPWordBasedSpellChecker> {
public:
    explicit HunspellSpellChecker(DemoProvider *provider);
    ~HunspellSpellChecker() override;

    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // Loads the locale's dictionary; E_FAIL when Debian has none for it.
    HRESULT Initialize(const char *locale) override;
    HRESULT SetContext(unsigned context) override;
    HRESULT IsWord(const UniChar *word, unsigned length, unsigned *result) override;
    HRESULT GetSuggestionList(const UniChar *word, unsigned length, IEnumQVPString **out) override;
    // The host's user dictionaries are not consulted here (the plug-in declares none).
    HRESULT ReInitialiseSearchPath(IQVPUserDictionary **added, unsigned addedCount,
                                   IQVPUserDictionary **excluded, unsigned excludedCount) override;
    HRESULT SetDictionaryUsage(LM_DictUseType usage) override;

private:
    bool AcceptedByOption(const std::string &word, unsigned length) const;

    boost::intrusive_ptr<DemoProvider> provider;
    std::unique_ptr<Hunspell> hunspell;
    LM_DictUseType usage = kDictUseMainAndUser;
};

} // namespace hunspell_demo
