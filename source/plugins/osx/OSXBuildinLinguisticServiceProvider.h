#pragma once
// OSXBuildinLinguisticServiceProvider: the operating system's spell checker as a provider,
// named "Mac OS X". It offers spelling only, for the ten languages of
// OSXLinguisticServiceLangaugeTable, through the spell-checker framework that lies in the
// library's private frameworks folder; it has no dictionaries a host can edit, no user
// dictionaries, no hyphenation and no thesaurus.
//
// Concurrency: one provider per process, shared by all threads. Its lists never change after
// construction; the dictionary sets are made under dictionarySetsLock, and the framework is
// loaded once per process (concurrent first requests wait for the load, with no lock of the
// provider held).

#include "IServiceFactory.h"
#include "core/ProcessSingleton.h"
#include "core/ServiceTypes.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace quorlex {

namespace platform {
class Bundle;
}

class OSXBuildinDictionarySet;

class OSXBuildinLinguisticServiceProvider : public IServiceFactory {
    static OSXBuildinLinguisticServiceProvider *MakeInstance();
    static ProcessSingleton<OSXBuildinLinguisticServiceProvider> instance;

public:
    static const char *const kName; // "Mac OS X"
    // 0F8235D3-DB3F-4586-978A-AA8510AF26FF.
    static const CFUUIDBytes kClassID;

    // The provider, made on first use; null after the library's termination.
    // LM_exception(-102) when the framework bundle cannot be found (a later call looks again).
    static OSXBuildinLinguisticServiceProvider *GetInstance();
    // Deletes the provider for good (library termination, after the registry).
    static void DeleteInstance();
    // Deletes the provider; the next GetInstance makes a new one.
    static void ResetInstance();

    // The dictionary sets go with it, and the provider lets the bundle go.
    ~OSXBuildinLinguisticServiceProvider() override;

    // IProvider
    LM_UniString GetName() override;
    CFUUIDBytes GetClassID() override;
    // Sets of spelling only: LM_exception(-202) for another service type, (-201) for a
    // language outside the table. One set per language, holding the system dictionary.
    IDictionarySet *GetDictionarySet(unsigned short serviceType, unsigned short language) override;
    // No capabilities: these do nothing, and nothing is enabled.
    void EnableCapability(unsigned short capabilityId) override;
    void DisableCapability(unsigned short capabilityId) override;
    bool IsCapabilityEnabled(unsigned short capabilityId) override;
    void EnableCompoundWords(unsigned short language) override;
    void DisableCompoundWords(unsigned short language) override;
    // False.
    bool IsDefaultProvider() override;
    // {0}.
    std::vector<unsigned short> const &GetServiceTypeList() override;
    // The table's languages in ascending order, for every service type 0 to 3 (the registry
    // takes the services from GetServiceTypes); an empty list for a type above 3.
    std::vector<unsigned short> const &GetLanguageList(unsigned short serviceType) override;
    // Empty.
    std::set<unsigned short> const &GetCapabilitySet() override;
    std::vector<IDictionarySet *>
    GetDictionarySetList(unsigned short serviceType,
                         std::vector<unsigned short> const &languages) override;
    bool IsBlockBased() override;
    void AppendUpdateProviders(std::list<IProvider *> &out) override;

    // IServiceFactory
    // A new spelling service, or null when the framework could not be loaded (now and for the
    // rest of the process). LM_exception(-201) for a language outside the table. The mode is
    // not used.
    SpellingService *CreateSpellingService(unsigned short language, unsigned short mode) override;
    // The same for the registered number of the locale, with mode 2; LM_exception(-201) for a
    // locale that is not registered.
    SpellingService *CreateSpellingService(std::string const &locale, unsigned short mode) override;
    // LM_exception(-202).
    HyphenService *CreateHyphenationService(unsigned short language, unsigned short mode) override;
    HyphenService *CreateHyphenationService(std::string const &locale,
                                            unsigned short mode) override;
    ThesaurusService *CreateThesaurusService(unsigned short language, unsigned short mode) override;
    // An OSXBuildinDictionaryService over the sets and, when a neutral set is given, the
    // provider's own set of the language.
    boost::shared_ptr<DictionaryService>
    CreateDictionaryService(IDictionarySet *userDictionaries,
                            IDictionarySet *neutralUserDictionaries) override;
    // Does nothing: the provider has no format of its own.
    void ExportUserDictionary(IDictionary *dictionary, LM_FileSpec &path) override;
    // Null.
    IDictionary *OpenUserDictionary(LM_FileSpec const &path, LM_UniString const &name,
                                    std::string const &locale) override;
    // Leaves out unchanged: the registry registers no names for this provider.
    void GetLanguageNames(std::vector<std::string> &out) override;

    // The two operations the provider shares with plug-in providers: it has no
    // user-dictionary-only mode (nothing happens) and declares no user-dictionary languages.
    virtual void SetUserDictionaryOnly(unsigned short mode);
    virtual std::vector<unsigned short> const &GetDeclaredLanguageList(unsigned short subKind);

    // True once the first spelling request of the process has tried to load the framework.
    bool IsFrameworkChecked();

private:
    explicit OSXBuildinLinguisticServiceProvider(std::shared_ptr<platform::Bundle> bundle);
    bool FrameworkAvailable();

    std::shared_ptr<platform::Bundle> bundle;

    std::mutex dictionarySetsLock; // guards dictionarySets
    std::map<unsigned short, std::unique_ptr<OSXBuildinDictionarySet>> dictionarySets;

    std::mutex frameworkStateLock; // guards checked and available
    bool checked = false;
    bool available = false;

    std::vector<unsigned short> serviceTypes;
    std::vector<unsigned short> languageLists[kServiceTypeCount];
    std::set<unsigned short> capabilities;
    std::vector<unsigned short> declaredLanguages;
};

} // namespace quorlex
