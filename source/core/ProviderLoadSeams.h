#pragma once
// The registry's calls into the providers it loads. Each loading step reaches its provider
// through one small function here, so that the registry never names a concrete provider
// class. Providers whose code is not part of the library yet answer "none": no spell-checker
// framework, no plug-ins.

#include "FileURL.h"
#include "core/LanguageAlias.h"

#include <functional>
#include <list>
#include <map>
#include <string>

namespace quorlex {

class IProvider;
class IServiceFactory;

// The built-in Meridian provider (its process-wide instance), or null when its dictionary
// folder offers no spelling language.
IServiceFactory *GetMeridianProviderInstance();
// Copies of the built-in provider's three language tables: number to name, name to number,
// and the installed orthography variants.
void GetMeridianLanguageTables(std::map<unsigned short, std::string> &names,
                               std::map<std::string, unsigned short> &numbers,
                               LanguageAliasTable &aliases);
// True when the operating system's spell-checker framework is installed.
bool SpellCheckFrameworkFound();
// The operating system's spell-checker provider (its process-wide instance).
IServiceFactory *GetOSProviderInstance();
// Scans the plug-in folder below base ("ExtendedPlugins2" when extended, else "Plugins2")
// and appends a provider per usable plug-in to providers (PlugInManager::LoadPlugIns).
void LoadPlugIns(std::list<IProvider *> &providers, const FileURL &base, bool extended);
// Builds the provider over the user-dictionary plug-in compiled into the library, or null: a
// plug-in provider on an empty folder with the class identifier of that plug-in, the name
// "VemoUDPlugin", the services 0, 1 and 3 in that order, and the language "lang_neutral" for
// (service, sub-kind) (0, 0), (1, 0), (3, 0), (3, 0) and (3, 1). Called once per process.
IServiceFactory *CreateUserDictionaryPlugInProvider();
// Gives a provider loaded from a plug-in one more language for a service type and sub-kind;
// false when the provider is not a plug-in provider.
bool AddPlugInProviderLanguage(IProvider *provider, const std::string &locale,
                               unsigned short serviceType, unsigned short subKind);

// The set of loading steps a registry uses; a registry takes the current set when it is made.
// Tests replace it to drive the registry with providers of their own.
struct ProviderLoadSeams {
    std::function<IServiceFactory *()> getMeridianProvider;
    std::function<void(std::map<unsigned short, std::string> &,
                       std::map<std::string, unsigned short> &, LanguageAliasTable &)>
        getMeridianLanguageTables;
    std::function<bool()> spellCheckFrameworkFound;
    std::function<IServiceFactory *()> getOSProvider;
    std::function<void(std::list<IProvider *> &, const FileURL &, bool)> loadPlugIns;
    std::function<IServiceFactory *()> createUserDictionaryPlugInProvider;
    std::function<bool(IProvider *, const std::string &, unsigned short, unsigned short)>
        addPlugInProviderLanguage;
};

// The functions above.
ProviderLoadSeams DefaultProviderLoadSeams();
// The set the next registry takes.
ProviderLoadSeams CurrentProviderLoadSeams();
void SetProviderLoadSeams(const ProviderLoadSeams &seams);
// Back to DefaultProviderLoadSeams().
void ResetProviderLoadSeams();

} // namespace quorlex
