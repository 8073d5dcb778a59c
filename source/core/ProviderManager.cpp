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
#include "core/NameIs.h"

#include <algorithm>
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

// Clears a flag when a load step leaves, however it leaves.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
};

} // namespace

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

void ProviderManager::RunProviderSteps(std::list<IProvider *> &loaded) {
    // 1. The built-in provider.
    try {
        if (IServiceFactory *meridian = seams.getMeridianProvider()) {
            loaded.push_back(meridian);
            std::map<unsigned short, std::string> names;
            std::map<std::string, unsigned short> numbers;
            LanguageAliasTable aliases;
            seams.getMeridianLanguageTables(names, numbers, aliases);
            SetLanguageTables(names, numbers, aliases);
        }
    } catch (...) {
    }
    // 2. Names the built-in table lacks get numbers from 256 on.
    StartRunTimeLanguages();
    // 3. The operating system's spell checker; a failure to read its languages leaves it
    // listed.
    try {
        if (seams.spellCheckFrameworkFound()) {
            if (IServiceFactory *os = seams.getOSProvider()) {
                loaded.push_back(os);
                try {
                    std::vector<std::string> names;
                    os->GetLanguageNames(names);
                    RegisterLanguageNames(names);
                } catch (...) {
                }
            }
        }
    } catch (...) {
    }
    // 4. Plug-ins below the host's folder first, then below the shared data root; a failure
    // in the first skips the second.
    try {
        const FileURL plugIns = GetPlugInFolder();
        const FileURL root = GetRootFolder();
        RunPlugInStep(loaded, plugIns, false);
        RunPlugInStep(loaded, root, false);
    } catch (...) {
    }
}

void ProviderManager::LoadProviders() {
    if (providersLoaded.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::recursive_mutex> load(loadLock);
    // Coming back on the loading thread (a provider asking for a language while it loads):
    // answer from what is there instead of loading again.
    if (providersLoaded.load(std::memory_order_relaxed) || loadingProviders || loadingExtended)
        return;
    FlagScope loading(loadingProviders);

    // Steps 1 to 4 run once: a failure in the steps after them reaches the caller, and a
    // later request resumes after the provider steps instead of listing everything again.
    if (!providerStepsDone) {
        std::list<IProvider *> loaded = CopyProviders();
        RunProviderSteps(loaded);
        {
            std::unique_lock<std::shared_mutex> guard(providerListLock);
            providers.swap(loaded);
        }
        providerStepsDone = true;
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
    std::lock_guard<std::recursive_mutex> load(loadLock);
    if (extendedLoaded.load(std::memory_order_relaxed) || loadingExtended || loadingProviders)
        return;
    FlagScope loading(loadingExtended);

    // The plug-in step runs once; a failure of the table rebuild after it reaches the caller,
    // and a later request only rebuilds the tables. The new list is built aside and put in
    // place whole: readers on other threads see the old list or the new one, never a list
    // being changed.
    if (!extendedStepDone) {
        std::list<IProvider *> loaded = CopyProviders();
        try {
            RunPlugInStep(loaded, GetRootFolder(), true);
            SortProviderList(loaded);
        } catch (...) {
        }
        {
            std::unique_lock<std::shared_mutex> guard(providerListLock);
            providers.swap(loaded);
        }
        extendedStepDone = true;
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
                seams.addPlugInProviderLanguage(userDictionaryOnly, entry.second, type, 0);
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
            displayNameTable.reset(new DisplayNameTable(folder, "en_US", ""));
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
    return LookupDisplayName(key, uiLanguage, 1);
}

LM_UniString ProviderManager::GetLanguageDisplayName(LanguageIndex language,
                                                     LanguageIndex uiLanguage, unsigned kind) {
    try {
        // The four East Asian interface languages are named by the table even when no
        // provider registered them.
        const std::string uiName =
            uiLanguage >= kFirstEastAsianUiLanguage && uiLanguage <= kLastEastAsianUiLanguage
                ? std::string(LanguageIdToLocale(uiLanguage))
                : GetLanguageName(uiLanguage);
        const std::string key = GetLanguageName(language);
        return LookupDisplayName(key, uiName, kind);
    } catch (...) {
        return LM_UniString(kUnrecognized);
    }
}

void ProviderManager::SetKexProc(void *callback) { hostCallback.store(callback); }

void *ProviderManager::GetKexProc() const { return hostCallback.load(); }

void ProviderManager::SetFlagQMX4_ExpatInited(bool inited) { expatInited.store(inited); }

bool ProviderManager::GetFlagQMX4_ExpatInited() const { return expatInited.load(); }

} // namespace quorlex
