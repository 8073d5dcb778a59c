#pragma once
// ProviderManager: the process-wide provider registry. It loads every provider once, keeps
// them in priority order, and owns the maps between language numbers and locale names.

#include "FileURL.h"
#include "LM_UniString.h"
#include "LanguageLocaleTable.h"
#include "core/LanguageAlias.h"
#include "core/ProcessSingleton.h"
#include "core/ProviderLoadSeams.h"
#include "core/ServiceTypes.h"

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace quorlex {

class DisplayNameTable;
class IProvider;
class IServiceFactory;

// Ownership: the built-in providers (Meridian, the operating system's) belong to their own
// process-wide instances; the registry owns every provider that a plug-in step appended to its
// list, and the provider over the compiled-in user-dictionary plug-in.
class ProviderManager {
public:
    // The registry, made on first use; null after the library's termination.
    static ProviderManager *GetInstance();
    // The registry; LM_exception(-1) after the library's termination.
    static ProviderManager &Instance();
    // Deletes the registry for good (library termination).
    static void Terminate();
    // Deletes the registry; the next GetInstance makes a new one.
    static void Reset();

    ~ProviderManager();

    // Loads the providers once; the language maps below are filled while they load.
    void LoadProviders();

    // ===== Language numbers and names (ProviderManagerLanguages.cpp) ======================
    // Lookups first make the registry load its providers. The maps are guarded by
    // languageMapsLock, taken only inside these members and never held while calling out.

    // The name's number: its table number, or the next run-time number (256 and above) for a
    // name the table lacks. An entry already in the maps is kept. Does not load providers.
    LanguageIndex RegisterLanguage(const std::string &name);
    // Registers, in list order, each name that is not registered yet.
    void RegisterLanguageNames(const std::vector<std::string> &names);
    // 1 for "lang_neutral" (without loading providers); else the registered number or 0.
    LanguageIndex GetLanguageIndex(const std::string &name);
    // "lang_neutral" for 1; else the registered name.
    // LM_exception(-201, "Language Not Found") for a number that is not registered.
    std::string GetLanguageName(LanguageIndex language);
    // 1 stays 1; else the number of the installed variant when the number's name has an
    // alias, else the number itself. -201 as GetLanguageName.
    LanguageIndex NormalizeLanguageIndex(LanguageIndex language);
    // The name of the installed variant: a name without "@" that has an alias gains it.
    std::string CanonicalLanguageName(const std::string &name);

    // Seeding while providers load: the maps become copies of the given tables (the built-in
    // provider's languages and aliases).
    void SetLanguageTables(const std::map<unsigned short, std::string> &names,
                           const std::map<std::string, unsigned short> &numbers,
                           const LanguageAliasTable &aliases);
    // Run-time numbers start at 256 from here on (or go on from a higher number handed out
    // already).
    void StartRunTimeLanguages();
    // The registered name of a number, without loading providers and without throwing.
    bool LookupLanguageName(LanguageIndex language, std::string &name) const;

private:
    std::map<unsigned short, std::string> languageNames;
    std::map<std::string, unsigned short> languageNumbers;
    LanguageAliasTable languageAliases;
    unsigned short nextFreeLanguage = 0;
    mutable std::shared_mutex languageMapsLock;
    // ===== End of language numbers and names ==============================================

public:
    // ===== Provider registry (ProviderManager.cpp) ========================================
    // The provider list and the per-service language tables are guarded by providerListLock;
    // readers receive copies, so LoadExtendedPlugIns may run while other threads read them.
    // The one-time loads are serialised by loadLock; a loading step that asks the registry
    // for something on the loading thread gets an answer from what is loaded so far instead
    // of a second load.

    // LoadProviders, then a copy of the providers in priority order.
    std::list<IProvider *> GetProviders();
    // LoadExtendedPlugIns, then a copy of the providers.
    std::list<IProvider *> GetProvidersWithExtendedPlugIns();
    // Adds the plug-ins of "ExtendedPlugins2" once (it does not load the other providers).
    void LoadExtendedPlugIns();
    // The first provider in priority order that offers the language for the service type;
    // "lang_neutral" gives the first provider; null when there is none.
    // LM_exception(-201, "Language Not Found") for a name that no provider registered.
    IProvider *GetDefaultProvider(const std::string &language, unsigned short serviceType);
    // The provider over the user-dictionary plug-in compiled into the library, built once
    // per process on the first call; it is never in the provider list. Null when the library
    // has no such plug-in.
    IServiceFactory *GetUserDictionaryPlugInProvider();
    // LoadProviders, then a copy of the languages some provider offers for a service type
    // (number to name); a type above 3 has none.
    std::map<unsigned short, std::string> GetLanguageIndexList(unsigned short serviceType);

    FileURL GetRootFolder() const;
    // Also takes the display-name folder of the new root.
    void SetRootFolder(const FileURL &root);
    FileURL GetPlugInFolder() const;
    void SetPlugInFolder(const FileURL &folder);

    // The display name of a language (kind 0) or provider (kind 1) code in a user-interface
    // language (cut at its first "@"). Errors of the display-name files pass through as
    // std::runtime_error.
    LM_UniString LookupDisplayName(const std::string &key, const std::string &uiLanguage,
                                   unsigned kind);
    LM_UniString LookupProviderDisplayName(const std::string &key, const std::string &uiLanguage);
    // Never fails: "Unrecognized" for anything that cannot be named.
    LM_UniString GetLanguageDisplayName(LanguageIndex language, LanguageIndex uiLanguage,
                                        unsigned kind);

    // Values the host hands over and reads back; nothing in the library depends on them.
    void SetKexProc(void *callback);
    void *GetKexProc() const;
    void SetFlagQMX4_ExpatInited(bool inited);
    bool GetFlagQMX4_ExpatInited() const;

    // The fixed priority order of provider names.
    static const char *const kPriorityNames[8];
    // "User Dictionary Only": the provider that is given every language and sorts last.
    static const char *const kUserDictionaryOnlyName;
    // The dictionaries the services of a provider consult: the user dictionaries only for
    // "User Dictionary Only", both for every other provider (and for none): an LM_DictUseType.
    static unsigned short DictionaryUseOf(IProvider *provider);
    // Puts providers in priority order: the priority names in their order (the first
    // provider of each name), then the others in their order, then "User Dictionary Only".
    static void SortProviderList(std::list<IProvider *> &list);

private:
    void RunProviderSteps(std::list<IProvider *> &loaded);
    void RebuildLanguageTables();
    void GiveUserDictionaryOnlyLanguages();
    std::list<IProvider *> CopyProviders() const;
    // Runs a plug-in step on loaded and takes over the providers it appends, also when it
    // throws.
    void RunPlugInStep(std::list<IProvider *> &loaded, const FileURL &base, bool extended);

    ProviderLoadSeams seams;
    // Guards providers and serviceLanguageNames.
    mutable std::shared_mutex providerListLock;
    std::list<IProvider *> providers;
    // The providers the plug-in steps appended (guarded by loadLock).
    std::vector<std::unique_ptr<IProvider>> plugInProviders;
    std::once_flag userDictionaryPlugInOnce;
    std::unique_ptr<IServiceFactory> userDictionaryPlugIn;
    std::map<unsigned short, std::string> serviceLanguageNames[kServiceTypeCount];

    // Serialises the one-time loads; recursive so that the loading thread may come back.
    std::recursive_mutex loadLock;
    std::atomic<bool> providersLoaded{false};
    std::atomic<bool> extendedLoaded{false};
    // Under loadLock: which one-time steps ran, and which load is running.
    bool providerStepsDone = false;
    bool extendedStepDone = false;
    bool loadingProviders = false;
    bool loadingExtended = false;

    // Guards the three folders.
    mutable std::mutex foldersLock;
    FileURL rootFolder;
    FileURL plugInFolder;
    FileURL languageNamesFolder;

    // Guards the creation of the display-name table; the table locks its own maps.
    std::mutex displayTableLock;
    std::unique_ptr<DisplayNameTable> displayNameTable;

    std::atomic<void *> hostCallback{nullptr};
    std::atomic<bool> expatInited{false};
    // ===== End of provider registry =======================================================

private:
    friend class ProcessSingleton<ProviderManager>;
    ProviderManager();
    ProviderManager(const ProviderManager &) = delete;
    ProviderManager &operator=(const ProviderManager &) = delete;
};

} // namespace quorlex
