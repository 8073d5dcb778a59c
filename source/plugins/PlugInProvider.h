#pragma once
// PlugInProvider: one provider plug-in as a provider of the library. It holds what the plug-in's
// bundle declared (name, class identifier, services, languages per service, capabilities,
// update and base information), obtains the plug-in's provider object once, keeps the spelling
// options in step with it, and builds the plug-in services.
//
// Concurrency: providers are shared by every thread. The declarations are filled while the
// providers load (and, for the registry's "User Dictionary Only" provider, once more by the
// registry while it loads) and only read afterwards. The plug-in's provider object is made once,
// even when several threads need it at the same time: one thread makes it with no lock held while
// the others wait on interfaceSettled for the outcome (interfaceLock guards only the state of the
// making, never a call of the plug-in or the loading of its module). The enabled options and the
// synchronised flag are guarded by capabilityLock, which is never held while the plug-in is
// called either.

#include "FileURL.h"
#include "IServiceFactory.h"
#include "LM_UniString.h"
#include "core/ServiceTypes.h"
#include "platform/CFUUIDBytes.h"
#include "plugin-api/PlugInInterfaces.h"

#include <boost/intrusive_ptr.hpp>

#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace quorlex {

class PlugInDictionarySet;
struct PlugInFailure;

// Any name outside the service table of a bundle.
constexpr ServiceType kServiceTypeUnknown = kServiceTypeCount;

class PlugInProvider : public IServiceFactory {
public:
    // A provider over the bundle folder (empty for the compiled-in plug-in): nothing declared
    // yet, the interface identifier IID_IQVPProvider.
    explicit PlugInProvider(FileURL const &bundle);
    ~PlugInProvider() override;

    // ----- Filling, while the bundle is read and the update plug-ins are linked -----
    void SetName(LM_UniString const &name);
    void SetClassID(CFUUIDBytes classId);
    // A plug-in compiled into the library has no bundle to load: its provider object comes
    // from this entry point (the plug-in's own class-object function) instead.
    typedef HRESULT (*ClassObjectSource)(CFUUIDBytes iid, void **out);
    void SetClassObjectSource(ClassObjectSource source);
    void AddService(unsigned short type);
    void SetUpdate();
    void SetBlockBased();
    void SetBaseName(std::string const &name);
    void SetBaseVersion(std::string const &version);
    void AddUpdateService(unsigned short type);
    // Records a supported option; an id already named keeps its first name.
    void AddCapability(unsigned short id, std::string const &name);
    void SetBasePlugIn(PlugInProvider *base);
    void AddUpdatePlugIn(IProvider *update);
    bool IsUpdate() const { return update; }
    std::string const &GetBaseName() const { return baseName; }
    std::string const &GetBaseVersion() const { return baseVersion; }
    PlugInProvider *GetBasePlugIn() const { return basePlugIn; }
    FileURL const &GetBundle() const { return bundle; }

    // A language of a service: the registry's number of the locale (registered when it has
    // none), appended to the type's list unless it is there (never "lang_neutral" for the
    // user-dictionary service), for the user-dictionary service also to the declared list of
    // the sub-kind (repeats kept); the locale joins the locale names, and the number gets a
    // dictionary set. A type above 3, or a locale the registry cannot number, adds nothing.
    void AddLanguage(std::string const &locale, unsigned short type, unsigned short subKind);
    // A language an update plug-in declares for a service (repeats kept).
    void AddUpdateLanguage(std::string const &locale, unsigned short type);
    // For an update plug-in linked to its base: takes over the base's services and languages,
    // keeps its own further languages, and gives service types that only the update declares
    // the update's languages.
    void MergeUpdatePlugIn();

    bool HasServiceType(unsigned short type) const;
    // The plug-in's provider object, made on first need (the compiled-in plug-in by a direct
    // call, a bundle through its type library) and kept while the provider lives; the provider
    // holds its one reference. Exactly one thread makes it; threads that ask meanwhile wait for
    // that thread's outcome, and when it fails one of them (or a later call) tries again.
    // LM_exception(-501, "type not found: <why>") when the bundle cannot be opened,
    // (-501, "IID does not match: <why>") when no provider object comes of it; the first
    // failure also writes one line to the system log.
    IQVPProvider *GetPlugInInterface();
    // Whether provider (this one or another plug-in provider) serves the type for the locale:
    // the locale's number is in its list (for the user-dictionary service: its declared list
    // of the sub-kind), or the every-language list of the type holds "lang_neutral".
    bool IsServiceSupported(PlugInProvider *provider, unsigned short type,
                            std::string const &locale, unsigned short subKind);
    // This provider when it serves user dictionaries of the sub-kind for the locale; otherwise
    // the registry's user-dictionary provider of the compiled-in plug-in (null when there is
    // none).
    IServiceFactory *FindDictionaryServiceProvider(std::string const &locale,
                                                   unsigned short subKind);
    // The options read from the plug-in once it was asked (tests and diagnostics).
    bool AreCapabilitiesSynchronised();

    // ----- IProvider -----
    LM_UniString GetName() override;
    CFUUIDBytes GetClassID() override;
    // LM_exception(-202, "PlugInProvider") for a service not offered, (-201, "PlugInProvider")
    // for a language without a set.
    IDictionarySet *GetDictionarySet(unsigned short serviceType, unsigned short language) override;
    // Switches an option in the plug-in; -208 for an option neither supported nor enabled,
    // -501 "setting capability" when the plug-in refuses.
    void EnableCapability(unsigned short capabilityId) override;
    void DisableCapability(unsigned short capabilityId) override;
    // -208 for an option that is not supported; does not ask the plug-in.
    bool IsCapabilityEnabled(unsigned short capabilityId) override;
    void EnableCompoundWords(unsigned short language) override;
    void DisableCompoundWords(unsigned short language) override;
    bool IsDefaultProvider() override;
    std::vector<unsigned short> const &GetServiceTypeList() override;
    // Types 0 to 3; an empty list for any other.
    std::vector<unsigned short> const &GetLanguageList(unsigned short serviceType) override;
    // The supported options; the first call that finds a spelling, hyphenation or thesaurus
    // service reads the enabled ones from the plug-in (-501 "getting capabilities").
    std::set<unsigned short> const &GetCapabilitySet() override;
    std::vector<IDictionarySet *>
    GetDictionarySetList(unsigned short serviceType,
                         std::vector<unsigned short> const &languages) override;
    bool IsBlockBased() override;
    void AppendUpdateProviders(std::list<IProvider *> &out) override;

    // ----- IServiceFactory -----
    SpellingService *CreateSpellingService(unsigned short language, unsigned short mode) override;
    // LM_exception(-201, "Spelling service not supported by plug-in provider") for a locale the
    // plug-in does not spell; (-501, "Creating spelling service") when it makes no checker.
    SpellingService *CreateSpellingService(std::string const &locale, unsigned short mode) override;
    HyphenService *CreateHyphenationService(unsigned short language, unsigned short mode) override;
    // LM_exception(-201, "PlugInProvider") for a locale the plug-in does not hyphenate;
    // (-501, "Creating hyphenation service") when it makes no hyphenator.
    HyphenService *CreateHyphenationService(std::string const &locale,
                                            unsigned short mode) override;
    // LM_exception(-202, "CreateThesaurusService") for a language without thesaurus;
    // (-501, "Creating thesaurus service") when the plug-in makes none.
    ThesaurusService *CreateThesaurusService(unsigned short language, unsigned short mode) override;
    // The plug-in dictionary service of the set's language when the plug-in serves user
    // dictionaries for it; otherwise empty.
    boost::shared_ptr<DictionaryService>
    CreateDictionaryService(IDictionarySet *userDictionaries,
                            IDictionarySet *neutralUserDictionaries) override;
    // Plug-ins keep no user dictionaries in a format of their own: nothing is written, nothing
    // opened.
    void ExportUserDictionary(IDictionary *dictionary, LM_FileSpec &path) override;
    IDictionary *OpenUserDictionary(LM_FileSpec const &path, LM_UniString const &name,
                                    std::string const &locale) override;
    // Every locale given to AddLanguage, in order, repeats kept.
    void GetLanguageNames(std::vector<std::string> &out) override;

    // ----- Plug-in provider -----
    // Does nothing.
    virtual void SetUserDictionaryOnly(unsigned short value);
    // The declared user-dictionary languages of sub-kind 0 or 1; empty for any other.
    virtual std::vector<unsigned short> const &GetDeclaredLanguageList(unsigned short subKind);

private:
    // The registry's number of a locale, registered when it has none; 0 when none can be had.
    static unsigned short LanguageNumber(std::string const &locale);
    void AddDictionarySet(unsigned short language);
    // Makes the plug-in's provider object (no lock held); a failure is reported as LoadFailed
    // reports it.
    boost::intrusive_ptr<IQVPProvider> MakePlugInInterface();
    // The provider object with the reference the plug-in gave, or null with the failure (the
    // bundle cannot be opened: kPlugInTypeNotFound; else the one it came with) and why.
    void *ObtainPlugInInterface(const PlugInFailure *&failure, std::string &reason);
    // Throws LM_exception(failure's code, failure's text + ": " + reason) after one line to the
    // system log (the first time only).
    [[noreturn]] void LoadFailed(const PlugInFailure &failure, const std::string &reason);
    // The calling thread's user dictionaries for a service of the sub-kind in the locale: this
    // provider's, or the compiled-in plug-in's (FindDictionaryServiceProvider).
    boost::shared_ptr<DictionaryService> UserDictionariesFor(std::string const &locale,
                                                             unsigned short subKind);
    // Reads the enabled options from the plug-in once (GetCapabilitySet).
    void SynchroniseCapabilities();
    void SwitchCapability(unsigned short capabilityId, bool on);

    FileURL bundle;
    CFUUIDBytes classId;
    CFUUIDBytes interfaceId;
    ClassObjectSource classObjectSource = nullptr;
    bool capabilitiesSynchronised = false; // under capabilityLock
    std::set<unsigned short> supportedCapabilities;
    std::set<unsigned short> enabledCapabilities; // under capabilityLock
    std::vector<unsigned short> serviceTypes;
    std::vector<unsigned short> languages[kServiceTypeCount];
    std::vector<unsigned short> declaredUserDictionaryLanguages[2];
    std::vector<std::string> localeNames;
    LM_UniString name;
    std::map<unsigned short, std::unique_ptr<PlugInDictionarySet>> dictionarySets;
    std::map<unsigned short, std::string> capabilityNames;
    PlugInProvider *basePlugIn = nullptr; // not owned
    std::string baseName;
    std::string baseVersion;
    bool update = false;
    bool blockBased = false;
    std::vector<unsigned short> updateServiceTypes;
    std::vector<unsigned short> updateLanguages[kServiceTypeCount];
    std::set<std::string> updateLocales[kServiceTypeCount];
    std::map<unsigned short, std::unique_ptr<PlugInDictionarySet>> updateDictionarySets;
    std::list<IProvider *> updatePlugIns; // not owned
    // Made on first need; its reference is given back when the provider goes (the plug-in's
    // module stays loaded for the rest of the process). Set once, under interfaceLock.
    boost::intrusive_ptr<IQVPProvider> pluginInterface;
    // A thread is making pluginInterface; under interfaceLock.
    bool makingInterface = false;
    // A failed making was written to the system log; only the making thread reads and writes
    // it (the makings follow one another under interfaceLock).
    bool loadFailureLogged = false;

    std::mutex interfaceLock; // guards pluginInterface and makingInterface
    // Signalled when a making ends, made or failed.
    std::condition_variable interfaceSettled;
    std::mutex capabilityLock; // guards capabilitiesSynchronised and enabledCapabilities
};

} // namespace quorlex
