/*
 * Adapts the concrete provider classes to the function slots of two structs, ProviderLoadSeams and
 * DictionaryServiceSeams. The functions in the unnamed namespace are the adapters; Install stores
 * them in the structs and hands each struct over as the default. WireLibrary runs Install through
 * a once flag, and a static object calls it while the library's statics are initialised. Install
 * names the adapters without calling them, so a provider is looked up or made only when a slot is
 * used.
 */
#include "library/LibraryWiring.h"

#include "DictionaryService.h"
#include "IServiceFactory.h"
#include "VemoUDPlugin/VemoUDPluginEntryPoints.h"
#include "core/DictionaryServiceSeams.h"
#include "core/ProviderLoadSeams.h"
#include "core/ServiceTypes.h"
#include "meridian/MeridianProvider.h"
#include "plugin-api/PlugInIdentifiers.h"
#include "plugins/PlugInDictionaryService.h"
#include "plugins/PlugInManager.h"
#include "plugins/PlugInProvider.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"
#include "plugins/osx/SpellCheckFramework.h"

#include <memory>
#include <mutex>

namespace quorlex {

namespace {

IServiceFactory *GetMeridianProviderInstance() { return MeridianProvider::GetInstance(); }

// Each result is assigned whole, so what the caller's maps held before is replaced, not merged.
void GetMeridianLanguageTables(std::map<unsigned short, std::string> &names,
                               std::map<std::string, unsigned short> &numbers,
                               LanguageAliasTable &aliases) {
    names = MeridianProvider::InitLanguageTables();
    numbers = MeridianProvider::GetLocaleToIdTable();
    aliases = MeridianProvider::GetLanguageAliasTable();
}

bool SpellCheckFrameworkFound() { return CreateSpellCheckFrameworkBundle() != nullptr; }

IServiceFactory *GetOSProviderInstance() {
    return OSXBuildinLinguisticServiceProvider::GetInstance();
}

void LoadPlugIns(std::list<IProvider *> &providers, const FileURL &base, bool extended) {
    // After the library's termination there is no plug-in manager, and so no plug-in.
    if (PlugInManager *manager = PlugInManager::GetInstance())
        manager->LoadPlugIns(providers, base, extended);
}

IServiceFactory *CreateUserDictionaryPlugInProvider() {
    const char kName[] = "VemoUDPlugin";
    const char kEveryLanguage[] = "lang_neutral";
    // The unique_ptr deletes the half-built provider if a later set-up call throws; release at the
    // end passes ownership to the caller.
    auto provider = std::make_unique<PlugInProvider>(FileURL());
    provider->SetClassID(CLSID_VemoUDPlugin);
    // The class object comes from a function linked into the library, which goes with the empty
    // FileURL above.
    provider->SetClassObjectSource(&VemoUDPluginGetClassObject);
    provider->SetName(LM_UniString(kName));
    for (unsigned short type :
         {kServiceTypeSpelling, kServiceTypeHyphenation, kServiceTypeUserDictionary})
        provider->AddService(type);
    const struct {
        unsigned short type;
        unsigned short subKind;
    } languages[] = {
        {kServiceTypeSpelling, kNoSubKind},
        {kServiceTypeHyphenation, kNoSubKind},
        {kServiceTypeUserDictionary, kUserDictionaryForSpelling},
        {kServiceTypeUserDictionary, kUserDictionaryForSpelling},
        {kServiceTypeUserDictionary, kUserDictionaryForHyphenation},
    };
    for (const auto &language : languages)
        provider->AddLanguage(kEveryLanguage, language.type, language.subKind);
    return provider.release();
}

bool AddPlugInProviderLanguage(IProvider *provider, const std::string &locale,
                               unsigned short serviceType, unsigned short subKind) {
    // The cast gives null for a null provider as well as for another provider class, so false
    // means that no language was added.
    auto *plugIn = dynamic_cast<PlugInProvider *>(provider);
    if (!plugIn)
        return false;
    plugIn->AddLanguage(locale, serviceType, subKind);
    return true;
}

bool IsMeridianProvider(IProvider *provider) {
    // The null test comes first because GetInstance may itself give null, and two nulls would
    // compare equal.
    return provider && provider == MeridianProvider::GetInstance();
}

boost::shared_ptr<DictionaryService> CreatePlugInDictionaryService(IProvider *provider,
                                                                   const std::string &locale) {
    return boost::shared_ptr<DictionaryService>(new PlugInDictionaryService(provider, locale));
}

void Install() {
    ProviderLoadSeams loading;
    loading.getMeridianProvider = GetMeridianProviderInstance;
    loading.getMeridianLanguageTables = GetMeridianLanguageTables;
    loading.spellCheckFrameworkFound = SpellCheckFrameworkFound;
    loading.getOSProvider = GetOSProviderInstance;
    loading.loadPlugIns = LoadPlugIns;
    loading.createUserDictionaryPlugInProvider = CreateUserDictionaryPlugInProvider;
    loading.addPlugInProviderLanguage = AddPlugInProviderLanguage;
    InstallDefaultProviderLoadSeams(loading);

    DictionaryServiceSeams services;
    services.isMeridianProvider = IsMeridianProvider;
    services.createPlugInDictionaryService = CreatePlugInDictionaryService;
    InstallDefaultDictionaryServiceSeams(services);
}

// Its constructor is constexpr, so the flag is ready even if another file's static initialiser
// calls WireLibrary before this file's statics are made.
std::once_flag g_wired;

// Wires the library when it is loaded, before any host can call it.
struct WireAtLoad {
    WireAtLoad() { WireLibrary(); }
} g_wireAtLoad;

} // namespace

// Concurrent callers wait until the running Install ends. If it throws, the flag stays unset and
// the next call tries again. Install must not call back into WireLibrary, which would deadlock.
void WireLibrary() { std::call_once(g_wired, Install); }

// Only Meridian supplies a reason; Unserved in LinguisticManager.cpp adds it in parentheses when
// it finds no problem with the data root.
std::string DescribeMissingBuiltInProviders() { return MeridianProvider::DescribeAbsence(); }

} // namespace quorlex
