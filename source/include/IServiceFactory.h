#pragma once
// A provider that creates linguistic services; every provider is one.

#include "IProvider.h"
#include "LM_Export.h"
#include "LM_FileSpecifier.h"
#include "LM_UniString.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>
#include <vector>

namespace quorlex {

class DictionaryService;
class HyphenService;
class IDictionary;
class IDictionarySet;
class SpellingService;
class ThesaurusService;

class LM_EXPORT IServiceFactory : public IProvider {
public:
    IServiceFactory();
    ~IServiceFactory() override;

    // Asks the registry for the display name; "Unrecognized" on any failure but running out
    // of memory (LM_exception(-2)).
    LM_UniString GetLanguageDisplayName(unsigned short language,
                                        unsigned short uiLanguage) override;
    // False.
    bool IsBlockBased() override;
    // Nothing to append.
    void AppendUpdateProviders(std::list<IProvider *> &out) override;

    // A new spelling service for a language and a dictionary usage (LM_DictUseType), owned by
    // the caller; null or LM_exception when the provider cannot serve the language.
    virtual SpellingService *CreateSpellingService(unsigned short language,
                                                   unsigned short mode) = 0;
    virtual SpellingService *CreateSpellingService(std::string const &locale,
                                                   unsigned short mode) = 0;
    virtual HyphenService *CreateHyphenationService(unsigned short language,
                                                    unsigned short mode) = 0;
    virtual HyphenService *CreateHyphenationService(std::string const &locale,
                                                    unsigned short mode) = 0;
    virtual ThesaurusService *CreateThesaurusService(unsigned short language,
                                                     unsigned short mode) = 0;
    // The dictionary service of the language of the first set; the second set holds the user
    // dictionaries for every language, or is null. Empty when the provider has none.
    virtual boost::shared_ptr<DictionaryService>
    CreateDictionaryService(IDictionarySet *userDictionaries,
                            IDictionarySet *neutralUserDictionaries) = 0;
    // Writes the dictionary in the provider's own format; may change path.
    virtual void ExportUserDictionary(IDictionary *dictionary, LM_FileSpec &path) = 0;
    // Opens a dictionary in the provider's own format; null when it has none.
    virtual IDictionary *OpenUserDictionary(LM_FileSpec const &path, LM_UniString const &name,
                                            std::string const &locale) = 0;
    // The locale names the provider knows.
    virtual void GetLanguageNames(std::vector<std::string> &out) = 0;
};

} // namespace quorlex
