#include "core/ProviderLoadSeams.h"

#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"
#include "plugins/osx/SpellCheckFramework.h"

#include <mutex>

namespace quorlex {

// The built-in provider, the operating system's provider and the plug-in host are added by
// later work; until then each step finds nothing.

IServiceFactory *GetMeridianProviderInstance() { return nullptr; }

void GetMeridianLanguageTables(std::map<unsigned short, std::string> &names,
                               std::map<std::string, unsigned short> &numbers,
                               LanguageAliasTable &aliases) {
    names.clear();
    numbers.clear();
    aliases.clear();
}

bool SpellCheckFrameworkFound() { return CreateSpellCheckFrameworkBundle() != nullptr; }

IServiceFactory *GetOSProviderInstance() {
    return OSXBuildinLinguisticServiceProvider::GetInstance();
}

void LoadPlugIns(std::list<IProvider *> &, const FileURL &, bool) {}

IServiceFactory *CreateUserDictionaryPlugInProvider() { return nullptr; }

bool AddPlugInProviderLanguage(IProvider *, const std::string &, unsigned short, unsigned short) {
    return false;
}

namespace {

std::mutex g_seamsLock; // guards CurrentSeams()

// Made on first use, so a registry built during another file's start-up still finds it.
ProviderLoadSeams &CurrentSeams() {
    static ProviderLoadSeams seams = DefaultProviderLoadSeams();
    return seams;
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
