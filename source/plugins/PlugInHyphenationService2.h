#pragma once
// PlugInHyphenationService2: the hyphenation service of a plug-in provider. It asks the
// plug-in's hyphenator for a word's break points and lets hyphenation entries of the user's
// dictionaries take precedence: with own dictionaries the plug-in gets the user-dictionary
// objects; with foreign ones (the compiled-in user-dictionary plug-in's) a subordinate
// hyphenation service of that provider answers from the added words first.
//
// Concurrency: a service, its dictionary service and its subordinate service belong to the
// thread that made them; its results may outlive it (PlugInHyphenWord2).

#include "HyphenService.h"
#include "plugin-api/PlugInInterfaces.h"
#include "plugins/PlugInDictionaryService.h"
#include "plugins/PlugInUserDictionaryBinding.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

namespace quorlex {

class PlugInHyphenationService2 : public HyphenService, public PlugInUserDictionaryBinding {
public:
    // hyphenator holds the reference QueryInterface gave, which the service takes over.
    // LM_exception(-501, "PlugInHyphen") when the plug-in cannot hyphenate the locale;
    // (-201, "InitNewSpellChecker Dictionary Usage") when it refuses the usage.
    PlugInHyphenationService2(IProvider *provider,
                              boost::intrusive_ptr<IQVPHyphenation> const &hyphenator,
                              std::string const &locale,
                              boost::shared_ptr<DictionaryService> const &dictionaries,
                              unsigned short mode);
    ~PlugInHyphenationService2() override;

    void OnDictionaryChanged(DictionaryService *source, unsigned const &event) override;
    // A new result; a word of non-word units only gets no points and the plug-in is not asked.
    IHyphenWord *Hyphenate(LM_UniString const &word) override;
    // The user's points when the added words hyphenate the word (foreign dictionaries),
    // otherwise the plug-in's.
    void GetHyphenationPoints(LM_UniString const &word, std::vector<HyphenPoint> &out) override;
    void SetDictionaryUsage(unsigned short usage) override;
    // The hyphenator's search path from now on (its result is ignored).
    void SetUserDictionaries(PlugInUserDictionaryList const &added,
                             PlugInUserDictionaryList const &excluded) override;

    unsigned short GetLanguage() const { return language; }
    HyphenService *GetAddedWordsService() const { return addedWords.get(); }

private:
    HRESULT SetPlugInUsage(::LM_DictUseType usage) override;
    // The added-words service, made by the hyphenation manager.
    PlugInUserDictionaryBinding *MakeSubordinate(IServiceFactory &factory,
                                                 std::string const &locale,
                                                 PlugInWordList list) override;

    boost::intrusive_ptr<IQVPHyphenation> hyphenator;
    unsigned short language;
    // Destroyed before the binding, which stops listening after it.
    std::unique_ptr<HyphenService> addedWords;
};

} // namespace quorlex
