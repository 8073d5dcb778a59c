#include "core/ProviderLoadSeams.h"

#include "meridian/MeridianProvider.h"

#include <mutex>

namespace quorlex {

// The operating system's provider and the plug-in host are added by later work; until then
// their steps find nothing.

IServiceFactory *GetMeridianProviderInstance() { return MeridianProvider::GetInstance(); }

void GetMeridianLanguageTables(std::map<unsigned short, std::string> &names,
                               std::map<std::string, unsigned short> &numbers,
                               LanguageAliasTable &aliases) {
    names = MeridianProvider::InitLanguageTables();
    numbers = MeridianProvider::GetLocaleToIdTable();
    aliases = MeridianProvider::GetLanguageAliasTable();
}

bool SpellCheckFrameworkFound() { return false; }

IServiceFactory *GetOSProviderInstance() { return nullptr; }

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
