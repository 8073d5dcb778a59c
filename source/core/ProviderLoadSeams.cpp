#include "core/ProviderLoadSeams.h"

#include "meridian/MeridianProvider.h"
#include "plugin-api/PlugInIdentifiers.h"
#include "plugins/PlugInManager.h"
#include "plugins/PlugInProvider.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"
#include "plugins/osx/SpellCheckFramework.h"

#include <memory>
#include <mutex>

namespace quorlex {

IServiceFactory *GetMeridianProviderInstance() { return MeridianProvider::GetInstance(); }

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
    PlugInManager::GetInstance()->LoadPlugIns(providers, base, extended);
}

IServiceFactory *CreateUserDictionaryPlugInProvider() {
    const char kName[] = "VemoUDPlugin";
    const char kEveryLanguage[] = "lang_neutral";
    std::unique_ptr<PlugInProvider> provider(new PlugInProvider(FileURL()));
    provider->SetClassID(CLSID_VemoUDPlugin);
    provider->SetName(LM_UniString(kName));
    for (unsigned short type :
         {kServiceTypeSpelling, kServiceTypeHyphenation, kServiceTypeUserDictionary})
        provider->AddService(type);
    const struct {
        unsigned short type;
        unsigned short subKind;
    } languages[] = {
        {kServiceTypeSpelling, 0},
        {kServiceTypeHyphenation, 0},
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
    auto *plugIn = dynamic_cast<PlugInProvider *>(provider);
    if (!plugIn)
        return false;
    plugIn->AddLanguage(locale, serviceType, subKind);
    return true;
}

namespace {

std::mutex g_seamsLock; // guards CurrentSeams()

// Made on first use, so a registry built during another file's start-up still finds it.
// Never destroyed, so a registry made while the library terminates finds it too.
ProviderLoadSeams &CurrentSeams() {
    static ProviderLoadSeams *seams = new ProviderLoadSeams(DefaultProviderLoadSeams());
    return *seams;
}

} // namespace

ProviderLoadSeams DefaultProviderLoadSeams() {
    ProviderLoadSeams seams;
    seams.getMeridianProvider = GetMeridianProviderInstance;
    seams.getMeridianLanguageTables = GetMeridianLanguageTables;
    seams.spellCheckFrameworkFound = SpellCheckFrameworkFound;
    seams.getOSProvider = GetOSProviderInstance;
    seams.loadPlugIns = LoadPlugIns;
    seams.createUserDictionaryPlugInProvider = CreateUserDictionaryPlugInProvider;
    seams.addPlugInProviderLanguage = AddPlugInProviderLanguage;
    return seams;
}

ProviderLoadSeams CurrentProviderLoadSeams() {
    std::lock_guard<std::mutex> guard(g_seamsLock);
    return CurrentSeams();
}

void SetProviderLoadSeams(const ProviderLoadSeams &seams) {
    std::lock_guard<std::mutex> guard(g_seamsLock);
    CurrentSeams() = seams;
}

void ResetProviderLoadSeams() { SetProviderLoadSeams(DefaultProviderLoadSeams()); }

} // namespace quorlex
