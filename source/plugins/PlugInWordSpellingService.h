#pragma once
// PlugInWordSpellingService: the spelling service of a plug-in provider. It checks words and
// proposes corrections through the plug-in's spell checker and takes the user's dictionaries
// into account:
// - own dictionaries (the dictionary service is this provider's): the plug-in's checker gets
//   the user-dictionary objects and applies them;
// - foreign dictionaries (another provider's, the compiled-in user-dictionary plug-in's): two
//   subordinate spelling services of that provider, one knowing only the added words and one
//   only the excluded words, are asked beside the plug-in: excluded words first, then the
//   plug-in, then the added words.
// With usage 0 only the plug-in decides; with usage 1 and foreign dictionaries only the user's
// words do.
//
// Concurrency: a service, its dictionary service and its subordinate services belong to the
// thread that made them.

#include "SpellingService.h"
#include "plugin-api/PlugInInterfaces.h"
#include "plugins/PlugInDictionaryService.h"
#include "plugins/PlugInUserDictionaryBinding.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

namespace quorlex {

// The spelling status a service leaves (SpellingStatus): accepted, or not found.
constexpr unsigned kSpellingStatusCorrect = 0;
constexpr unsigned kSpellingStatusNotFound = 1;

class PlugInWordSpellingService : public SpellingService, public PlugInUserDictionaryBinding {
public:
    // checker holds the reference QueryInterface gave, which the service takes over.
    // Initialises the checker for the locale (LM_exception(-201, "InitNewSpellChecker")), then
    // binds the user dictionaries: own ones go to the checker with the usage
    // (-201 "InitNewSpellChecker Dictionary Usage" when it refuses), foreign ones to the two
    // subordinate services.
    PlugInWordSpellingService(IProvider *provider,
                              boost::intrusive_ptr<IQVPWordBasedSpellChecker> const &checker,
                              std::string const &locale,
                              boost::shared_ptr<DictionaryService> const &dictionaries,
                              unsigned short mode);
    ~PlugInWordSpellingService() override;

    // Event 0: the user dictionaries changed; reloads the dictionary service unless it sent the
    // event, and hands the new lists on.
    void OnDictionaryChanged(DictionaryService *source, unsigned const &event) override;
    // A text of non-word units only is accepted at once. The status is set from the path that
    // decided: the plug-in's own answer when it gave one, else correct or not found.
    bool IsWord(LM_UniString const &word) override;
    // The plug-in's proposals, best first, with the user's corrections in front in the foreign
    // case, never the word itself, without repeats; null when there is nothing to propose
    // because the plug-in failed.
    ISpellCheckedWord *GetSuggestions(LM_UniString const &word) override;
    void SetCaseSensitive(bool caseSensitive) override;
    void SetDictionaryUsage(unsigned short usage) override;
    void SetContext(unsigned context) override;

    // The checker's search path from now on (its result is ignored).
    void SetUserDictionaries(PlugInUserDictionaryList const &added,
                             PlugInUserDictionaryList const &excluded) override;

    SpellingService *GetAddedWordsService() const { return addedWords.get(); }
    SpellingService *GetExcludedWordsService() const { return excludedWords.get(); }

private:
    struct ServiceDelete {
        void operator()(SpellingService *service) const;
    };
    typedef std::unique_ptr<SpellingService, ServiceDelete> OwnedService;

    HRESULT SetPlugInUsage(::LM_DictUseType usage) override;
    // The added-words or the excluded-words service, made by the spelling manager.
    PlugInUserDictionaryBinding *MakeSubordinate(IServiceFactory &factory,
                                                 std::string const &locale,
                                                 PlugInWordList list) override;
    bool UsesUserDictionaries() const;

    boost::intrusive_ptr<IQVPWordBasedSpellChecker> checker;
    // Destroyed before the binding, which stops listening after them.
    OwnedService addedWords;
    OwnedService excludedWords;
};

} // namespace quorlex
