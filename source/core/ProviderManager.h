#pragma once
// ProviderManager: the process-wide provider registry. It loads every provider once, keeps
// them in priority order, and owns the maps between language numbers and locale names.

#include "FileURL.h"
#include "LM_UniString.h"
#include "LanguageLocaleTable.h"
#include "core/DisplayNameTable.h"
#include "core/LanguageAlias.h"
#include "core/ProcessSingleton.h"
#include "core/ProviderLoadSeams.h"
#include "core/ServiceTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorlex {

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
    //
    // The one-time loads (LoadProviders, LoadExtendedPlugIns):
    // - One load runs at a time, of either kind, and it runs with no lock of the registry held:
    //   its steps call providers and plug-ins, which may call back into the registry.
    // - A thread that asks while a load runs on another thread waits until that load has
    //   ended. It then finds the load done, or, when the load failed, runs what is left of it
    //   itself.
    // - The loading thread coming back (a step asking the registry for a language, the
    //   providers or a default provider, as plug-ins do while they load) is answered from what
    //   is loaded so far: it starts no second load, waits for nothing, and finds the list that
    //   was in place when the load began (the providers of a load are put in place when its
    //   steps are done).
    // - Each loading step runs once. A step that fails (whatever a provider or plug-in
    //   throws) leaves its provider out and the load goes on. A step that runs out of memory
    //   counts as run as well, but ends the load with LM_exception(-2); the next request goes
    //   on with the step after it. A failure after the steps (a provider failing while the
    //   language tables are built) reaches the caller, and the next request builds the tables
    //   again.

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
    // (number to name); a type from kServiceTypeCount on has none.
    std::map<unsigned short, std::string> GetLanguageIndexList(unsigned short serviceType);
    // How many threads wait for a load that runs on another thread (for tests).
    std::size_t ThreadsWaitingForLoad() const;

    FileURL GetRootFolder() const;
    // Also takes the display-name folder of the new root.
    void SetRootFolder(const FileURL &root);
    FileURL GetPlugInFolder() const;
    void SetPlugInFolder(const FileURL &folder);

    // The display name of a language or provider code (a DisplayNameKind) in a user-interface
    // language (cut at its first "@"). Errors of the display-name files pass through as
    // std::runtime_error.
    LM_UniString LookupDisplayName(const std::string &key, const std::string &uiLanguage,
                                   unsigned kind);
    LM_UniString LookupProviderDisplayName(const std::string &key, const std::string &uiLanguage);
    // "Unrecognized" for anything that cannot be named; fails only when memory runs out
    // (LM_exception(-2)).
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
    class LoadTurn;

    // Takes the one load turn for the calling thread: true when it must run the load, false
    // when the load is done (loaded is set) or the calling thread runs a load already. Waits
    // while another thread runs a load.
    bool BeginLoad(const std::atomic<bool> &loaded);
    // Gives the turn back and wakes the threads that wait for it.
    void EndLoad() noexcept;
    // Runs the provider steps that have not run yet; LM_exception(-2) when one ran out of
    // memory.
    void RunProviderSteps();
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
    std::once_flag userDictionaryPlugInOnce;
    std::unique_ptr<IServiceFactory> userDictionaryPlugIn;
    std::map<unsigned short, std::string> serviceLanguageNames[kServiceTypeCount];

    // Guards loadRunning, loadingThread and loadWaiters.
    mutable std::mutex loadStateLock;
    std::condition_variable loadEnded;
    bool loadRunning = false;
    std::thread::id loadingThread;
    std::size_t loadWaiters = 0;
    std::atomic<bool> providersLoaded{false};
    std::atomic<bool> extendedLoaded{false};
    // Used only by the thread that holds the load turn: how many provider steps ran, the list
    // they build and whether it is in place, whether the extended plug-in step ran, and the
    // providers the plug-in steps appended (which the registry owns).
    unsigned providerStepsRun = 0;
    std::list<IProvider *> stepProviders;
    bool providerStepsPlaced = false;
    bool extendedStepDone = false;
    std::vector<std::unique_ptr<IProvider>> plugInProviders;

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
