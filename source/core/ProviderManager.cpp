// Provider registry: construction, the one-time provider loads, the priority order, default
// providers and display names.
#include "core/ProviderManager.h"

#include "IProvider.h"
#include "IServiceFactory.h"
#include "LM_DictUseType.h"
#include "LM_exception.h"
#include "LibraryFolders.h"
#include "core/DisplayNameTable.h"
#include "core/ErrorCodes.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/NameIs.h"

#include <algorithm>
#include <new>
#include <set>
#include <vector>

namespace quorlex {

const char *const ProviderManager::kPriorityNames[8] = {
    "Lexhaus",  "Lexhaus: Konservativ", "Lexhaus: Presse",     "Lexhaus: Tolerant", "Wordhoard",
    "Meridian", "Scriptwell",           "Scriptwell Extended",
};

const char *const ProviderManager::kUserDictionaryOnlyName = "User Dictionary Only";

namespace {

const char kNeutralName[] = "lang_neutral";
const char kUnrecognized[] = "Unrecognized";
// "zh_TW", "zh_CN", "ja_JP" and "ko_KR" in the locale table.
constexpr LanguageIndex kFirstEastAsianUiLanguage = 60;
constexpr LanguageIndex kLastEastAsianUiLanguage = 63;

const char kMessageRegistryGone[] = "The provider registry is gone";

ProcessSingleton<ProviderManager> g_registry;

// The provider steps of a load, in the order they run.
enum ProviderStep : unsigned {
    kStepBuiltInProvider,
    kStepRunTimeLanguages,
    kStepOSProvider,
    kStepHostPlugIns,
    kStepRootPlugIns,
    kProviderStepCount,
};

enum class StepOutcome { kDone, kFailed, kOutOfMemory };

// Runs a loading step that reaches a provider or a plug-in, code of other modules: whatever
// it throws is that module's failure, which leaves its provider out of the list, and is
// turned here into an outcome. Running out of memory is told apart, so that the load can
// report it instead of losing it with the provider.
template <class Step> StepOutcome RunForeignStep(Step &&step) {
    try {
        step();
        return StepOutcome::kDone;
    } catch (const std::bad_alloc &) {
        return StepOutcome::kOutOfMemory;
    } catch (const LM_exception &e) {
        return IsOutOfMemory(e) ? StepOutcome::kOutOfMemory : StepOutcome::kFailed;
    } catch (...) {
        return StepOutcome::kFailed;
    }
}

void ThrowIfOutOfMemory(StepOutcome outcome) {
    if (outcome == StepOutcome::kOutOfMemory)
        throw LM_exception(kErrorOutOfMemory);
}

} // namespace

// Holds the load turn from BeginLoad to the end of the scope, however the load ends.
class ProviderManager::LoadTurn {
public:
    explicit LoadTurn(ProviderManager &registry_) : registry(registry_) {}
    ~LoadTurn() { registry.EndLoad(); }
    LoadTurn(const LoadTurn &) = delete;
    LoadTurn &operator=(const LoadTurn &) = delete;

private:
    ProviderManager &registry;
};

ProviderManager::ProviderManager() : seams(CurrentProviderLoadSeams()) {
    rootFolder = GetDefaultRootFolder();
    languageNamesFolder = GetLanguageNamesFolder(rootFolder, true);
}

ProviderManager::~ProviderManager() {
    // The list goes first, so that no provider being deleted finds another one listed.
    {
        std::unique_lock<std::shared_mutex> guard(providerListLock);
        providers.clear();
    }
    plugInProviders.clear();
    userDictionaryPlugIn.reset();
}

ProviderManager *ProviderManager::GetInstance() { return g_registry.Get(); }

ProviderManager &ProviderManager::Instance() {
    ProviderManager *registry = g_registry.Get();
    if (!registry)
        throw LM_exception(kErrorInternal, kMessageRegistryGone);
    return *registry;
}

void ProviderManager::Terminate() { g_registry.Terminate(); }

void ProviderManager::Reset() { g_registry.Reset(); }

void ProviderManager::RunPlugInStep(std::list<IProvider *> &loaded, const FileURL &base,
                                    bool extended) {
    const std::size_t before = loaded.size();
    // Takes over what the step appended, however it ends; a provider appended twice is owned
    // once.
    struct TakeOver {
        std::list<IProvider *> &loaded;
        std::size_t before;
        std::vector<std::unique_ptr<IProvider>> &owned;
        ~TakeOver() {
            auto it = loaded.begin();
            std::advance(it, std::min(before, loaded.size()));
            for (; it != loaded.end(); ++it) {
                IProvider *provider = *it;
                const bool known = std::any_of(owned.begin(), owned.end(),
                                               [provider](const std::unique_ptr<IProvider> &kept) {
                                                   return kept.get() == provider;
                                               });
                if (provider && !known)
                    owned.emplace_back(provider);
            }
        }
    } takeOver{loaded, before, plugInProviders};
    seams.loadPlugIns(loaded, base, extended);
}

std::list<IProvider *> ProviderManager::CopyProviders() const {
    std::shared_lock<std::shared_mutex> guard(providerListLock);
    return providers;
}

bool ProviderManager::BeginLoad(const std::atomic<bool> &loaded) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> state(loadStateLock);
    for (;;) {
        if (loaded.load(std::memory_order_acquire))
            return false;
        if (!loadRunning) {
            loadRunning = true;
            loadingThread = self;
            return true;
        }
        // The loading thread itself, asking while one of its steps runs: it is answered from
        // what is loaded so far.
        if (loadingThread == self)
            return false;
        ++loadWaiters;
        loadEnded.wait(state, [this] { return !loadRunning; });
        --loadWaiters;
    }
}

void ProviderManager::EndLoad() noexcept {
    {
        std::lock_guard<std::mutex> state(loadStateLock);
        loadRunning = false;
        loadingThread = std::thread::id();
    }
    loadEnded.notify_all();
}

std::size_t ProviderManager::ThreadsWaitingForLoad() const {
    std::lock_guard<std::mutex> state(loadStateLock);
    return loadWaiters;
}

void ProviderManager::RunProviderSteps() {
    if (providerStepsRun == 0) {
        stepProviders = CopyProviders();
    } else {
        // Going on after a step ran out of memory: providers listed since (the extended
        // plug-ins) come first, as when they are there before the steps start.
        std::list<IProvider *> listed;
        for (IProvider *provider : CopyProviders()) {
            if (std::find(stepProviders.begin(), stepProviders.end(), provider) ==
                stepProviders.end())
                listed.push_back(provider);
        }
        stepProviders.splice(stepProviders.begin(), listed);
    }
    while (providerStepsRun < kProviderStepCount) {
        // A step counts as run from its start: however it ends, it never runs again.
        const unsigned step = providerStepsRun++;
        StepOutcome outcome = StepOutcome::kDone;
        switch (step) {
        case kStepBuiltInProvider:
            outcome = RunForeignStep([this] {
                if (IServiceFactory *meridian = seams.getMeridianProvider()) {
                    stepProviders.push_back(meridian);
                    std::map<unsigned short, std::string> names;
                    std::map<std::string, unsigned short> numbers;
                    LanguageAliasTable aliases;
                    seams.getMeridianLanguageTables(names, numbers, aliases);
                    SetLanguageTables(names, numbers, aliases);
                }
            });
            break;
        case kStepRunTimeLanguages:
            // Names the built-in table lacks get numbers from 256 on.
            StartRunTimeLanguages();
            break;
        case kStepOSProvider:
            // A failure to read its languages leaves it listed.
            outcome = RunForeignStep([this] {
                if (!seams.spellCheckFrameworkFound())
                    return;
                IServiceFactory *os = seams.getOSProvider();
                if (!os)
                    return;
                stepProviders.push_back(os);
                ThrowIfOutOfMemory(RunForeignStep([this, os] {
                    std::vector<std::string> names;
                    os->GetLanguageNames(names);
                    RegisterLanguageNames(names);
                }));
            });
            break;
        case kStepHostPlugIns:
            // Plug-ins below the host's folder first, then below the shared data root; a
            // failure in the first skips the second.
            outcome =
                RunForeignStep([this] { RunPlugInStep(stepProviders, GetPlugInFolder(), false); });
            if (outcome != StepOutcome::kDone)
                providerStepsRun = kProviderStepCount;
            break;
        case kStepRootPlugIns:
            outcome =
                RunForeignStep([this] { RunPlugInStep(stepProviders, GetRootFolder(), false); });
            break;
        }
        ThrowIfOutOfMemory(outcome);
    }
}

void ProviderManager::LoadProviders() {
    if (providersLoaded.load(std::memory_order_acquire))
        return;
    if (!BeginLoad(providersLoaded))
        return;
    const LoadTurn turn(*this);

    // The steps put their list in place once they have all run; what follows them runs again
    // on the next request when it fails.
    if (!providerStepsPlaced) {
        RunProviderSteps();
        std::unique_lock<std::shared_mutex> guard(providerListLock);
        providers.swap(stepProviders);
        stepProviders.clear();
        providerStepsPlaced = true;
    }
    RebuildLanguageTables();
    GiveUserDictionaryOnlyLanguages();
    {
        std::list<IProvider *> sorted = CopyProviders();
        SortProviderList(sorted);
        std::unique_lock<std::shared_mutex> guard(providerListLock);
        providers.swap(sorted);
    }
    providersLoaded.store(true, std::memory_order_release);
}

void ProviderManager::LoadExtendedPlugIns() {
    if (extendedLoaded.load(std::memory_order_acquire))
        return;
    if (!BeginLoad(extendedLoaded))
        return;
    const LoadTurn turn(*this);

    // The plug-in step runs once; a failure of the table rebuild after it reaches the caller,
    // and a later request only rebuilds the tables. The new list is built aside and put in
    // place whole: readers on other threads see the old list or the new one, never a list
    // being changed. What the step appended before it failed stays listed.
    if (!extendedStepDone) {
        extendedStepDone = true;
        std::list<IProvider *> loaded = CopyProviders();
        const StepOutcome outcome = RunForeignStep([this, &loaded] {
            RunPlugInStep(loaded, GetRootFolder(), true);
            SortProviderList(loaded);
        });
        {
            std::unique_lock<std::shared_mutex> guard(providerListLock);
            providers.swap(loaded);
        }
        ThrowIfOutOfMemory(outcome);
    }
    RebuildLanguageTables();
    extendedLoaded.store(true, std::memory_order_release);
}

void ProviderManager::RebuildLanguageTables() {
    // Every provider followed by the update providers linked to each.
    const std::list<IProvider *> listed = CopyProviders();
    std::vector<IProvider *> inspected(listed.begin(), listed.end());
    for (IProvider *provider : listed) {
        if (!provider)
            continue;
        std::list<IProvider *> updates;
        provider->AppendUpdateProviders(updates);
        inspected.insert(inspected.end(), updates.begin(), updates.end());
    }

    std::set<unsigned short> offered[kServiceTypeCount];
    for (IProvider *provider : inspected) {
        if (!provider)
            continue;
        std::vector<unsigned short> types;
        provider->GetServiceTypes(types);
        for (unsigned short type : types) {
            if (type >= kServiceTypeCount)
                continue; // the registry keeps tables for the four service types only
            std::vector<unsigned short> languages;
            provider->GetLanguages(languages, type);
            offered[type].insert(languages.begin(), languages.end());
        }
    }

    // A number the registry has no name for is left out rather than named wrongly.
    std::vector<std::pair<unsigned short, std::string>> named[kServiceTypeCount];
    for (unsigned type = 0; type < kServiceTypeCount; ++type) {
        for (unsigned short number : offered[type]) {
            std::string name;
            if (number == kLanguageNeutral)
                name = kNeutralName;
            else if (!LookupLanguageName(number, name))
                continue;
            named[type].emplace_back(number, name);
        }
    }
    std::unique_lock<std::shared_mutex> guard(providerListLock);
    for (unsigned type = 0; type < kServiceTypeCount; ++type) {
        for (auto &entry : named[type])
            serviceLanguageNames[type].emplace(entry.first, entry.second);
    }
}

void ProviderManager::GiveUserDictionaryOnlyLanguages() {
    IProvider *userDictionaryOnly = nullptr;
    for (IProvider *provider : CopyProviders()) {
        if (provider && NameIs(provider->GetName(), kUserDictionaryOnlyName)) {
            userDictionaryOnly = provider;
            break;
        }
    }
    if (!userDictionaryOnly)
        return;
    for (ServiceType type :
         {kServiceTypeSpelling, kServiceTypeHyphenation, kServiceTypeUserDictionary}) {
        std::map<unsigned short, std::string> offered;
        {
            std::shared_lock<std::shared_mutex> guard(providerListLock);
            offered = serviceLanguageNames[type];
        }
        const std::vector<unsigned short> own = userDictionaryOnly->GetLanguageList(type);
        for (const auto &entry : offered) {
            if (std::find(own.begin(), own.end(), entry.first) == own.end())
                seams.addPlugInProviderLanguage(
                    userDictionaryOnly, entry.second, type,
                    type == kServiceTypeUserDictionary ? kUserDictionaryForSpelling : kNoSubKind);
        }
    }
}

unsigned short ProviderManager::DictionaryUseOf(IProvider *provider) {
    return provider && NameIs(provider->GetName(), kUserDictionaryOnlyName) ? kDictUseUserOnly
                                                                            : kDictUseMainAndUser;
}

void ProviderManager::SortProviderList(std::list<IProvider *> &list) {
    std::vector<std::pair<IProvider *, LM_UniString>> rest;
    for (IProvider *provider : list)
        rest.emplace_back(provider, provider ? provider->GetName() : LM_UniString());
    std::vector<bool> taken(rest.size(), false);

    std::list<IProvider *> sorted;
    for (const char *name : kPriorityNames) {
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (!taken[i] && NameIs(rest[i].second, name)) {
                sorted.push_back(rest[i].first);
                taken[i] = true;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (!taken[i] && !NameIs(rest[i].second, kUserDictionaryOnlyName)) {
            sorted.push_back(rest[i].first);
            taken[i] = true;
        }
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (!taken[i])
            sorted.push_back(rest[i].first);
    }
    list.swap(sorted);
}

std::list<IProvider *> ProviderManager::GetProviders() {
    LoadProviders();
    return CopyProviders();
}

std::list<IProvider *> ProviderManager::GetProvidersWithExtendedPlugIns() {
    LoadExtendedPlugIns();
    return CopyProviders();
}

std::map<unsigned short, std::string>
ProviderManager::GetLanguageIndexList(unsigned short serviceType) {
    LoadProviders();
    if (serviceType >= kServiceTypeCount)
        return std::map<unsigned short, std::string>();
    std::shared_lock<std::shared_mutex> guard(providerListLock);
    return serviceLanguageNames[serviceType];
}

IProvider *ProviderManager::GetDefaultProvider(const std::string &language,
                                               unsigned short serviceType) {
    LoadProviders();
    const std::list<IProvider *> listed = CopyProviders();
    if (listed.empty())
        return nullptr;
    if (language == kNeutralName)
        return listed.front();
    // An unregistered name is 0, whose name lookup fails with "Language Not Found".
    const LanguageIndex number = NormalizeLanguageIndex(GetLanguageIndex(language));
    for (IProvider *provider : listed) {
        if (!provider)
            continue;
        const std::vector<unsigned short> &offered = provider->GetLanguageList(serviceType);
        if (std::find(offered.begin(), offered.end(), number) != offered.end())
            return provider;
    }
    return nullptr;
}

IServiceFactory *ProviderManager::GetUserDictionaryPlugInProvider() {
    std::call_once(userDictionaryPlugInOnce, [this] {
        userDictionaryPlugIn.reset(seams.createUserDictionaryPlugInProvider());
    });
    return userDictionaryPlugIn.get();
}

FileURL ProviderManager::GetRootFolder() const {
    std::lock_guard<std::mutex> guard(foldersLock);
    return rootFolder;
}

void ProviderManager::SetRootFolder(const FileURL &root) {
    const FileURL names = GetLanguageNamesFolder(root, true);
    std::lock_guard<std::mutex> guard(foldersLock);
    rootFolder = root;
    languageNamesFolder = names;
}

FileURL ProviderManager::GetPlugInFolder() const {
    std::lock_guard<std::mutex> guard(foldersLock);
    return plugInFolder;
}

void ProviderManager::SetPlugInFolder(const FileURL &folder) {
    std::lock_guard<std::mutex> guard(foldersLock);
    plugInFolder = folder;
}

LM_UniString ProviderManager::LookupDisplayName(const std::string &key,
                                                const std::string &uiLanguage, unsigned kind) {
    DisplayNameTable *table = nullptr;
    {
        std::lock_guard<std::mutex> guard(displayTableLock);
        if (!displayNameTable) {
            FileURL folder;
            {
                std::lock_guard<std::mutex> folders(foldersLock);
                if (languageNamesFolder.IsEmpty())
                    languageNamesFolder = GetLanguageNamesFolder(rootFolder, true);
                folder = languageNamesFolder;
            }
            // "en_US" split at '@': the locale and an empty variant name.
            displayNameTable = std::make_unique<DisplayNameTable>(folder, "en_US", "");
        }
        table = displayNameTable.get();
    }
    const std::string base = uiLanguage.substr(0, uiLanguage.find('@'));
    const DisplayNameTable::Name name = table->Lookup(key.c_str(), base.c_str(), kind);
    if (name.empty())
        return LM_UniString();
    return LM_UniString(name.data(), name.size());
}

LM_UniString ProviderManager::LookupProviderDisplayName(const std::string &key,
                                                        const std::string &uiLanguage) {
    return LookupDisplayName(key, uiLanguage, kDisplayNameOfProvider);
}

LM_UniString ProviderManager::GetLanguageDisplayName(LanguageIndex language,
                                                     LanguageIndex uiLanguage, unsigned kind) {
    // A number without a name, a broken display-name file, or a provider failing while the
    // providers load: all leave the language unnamed.
    return OrIfFailed(
        [&] {
            // The four East Asian interface languages are named by the table even when no
            // provider registered them.
            const std::string uiName =
                uiLanguage >= kFirstEastAsianUiLanguage && uiLanguage <= kLastEastAsianUiLanguage
                    ? std::string(LanguageIdToLocale(uiLanguage))
                    : GetLanguageName(uiLanguage);
            const std::string key = GetLanguageName(language);
            return LookupDisplayName(key, uiName, kind);
        },
        LM_UniString(kUnrecognized));
}

void ProviderManager::SetKexProc(void *callback) { hostCallback.store(callback); }

void *ProviderManager::GetKexProc() const { return hostCallback.load(); }

void ProviderManager::SetFlagQMX4_ExpatInited(bool inited) { expatInited.store(inited); }

bool ProviderManager::GetFlagQMX4_ExpatInited() const { return expatInited.load(); }

} // namespace quorlex
