#pragma once
// The registry's calls into the providers it loads. Each loading step reaches its provider
// through one function of this table, so that the registry never names a concrete provider:
// the library's top layer installs the real steps (library/LibraryWiring.h). Until then every
// step finds nothing: no built-in provider, no spell-checker framework, no plug-ins.
//
// Concurrency: the current set may be read and replaced from any thread.

#include "FileURL.h"
#include "core/LanguageAlias.h"

#include <functional>
#include <list>
#include <map>
#include <string>

namespace quorlex {

class IProvider;
class IServiceFactory;

// The set of loading steps a registry uses; a registry takes the current set when it is made.
// Tests replace it to drive the registry with providers of their own.
struct ProviderLoadSeams {
    // The built-in Meridian provider (its process-wide instance), or null when its dictionary
    // folder offers no spelling language.
    std::function<IServiceFactory *()> getMeridianProvider;
    // Copies of the built-in provider's three language tables: number to name, name to number,
    // and the installed orthography variants.
    std::function<void(std::map<unsigned short, std::string> &,
                       std::map<std::string, unsigned short> &, LanguageAliasTable &)>
        getMeridianLanguageTables;
    // True when the operating system's spell-checker framework is installed.
    std::function<bool()> spellCheckFrameworkFound;
    // The operating system's spell-checker provider (its process-wide instance).
    std::function<IServiceFactory *()> getOSProvider;
    // Scans the plug-in folder below base ("ExtendedPlugins2" when extended, else "Plugins2")
    // and appends a provider per usable plug-in to providers.
    std::function<void(std::list<IProvider *> &, const FileURL &, bool)> loadPlugIns;
    // Builds the provider over the user-dictionary plug-in compiled into the library, or null:
    // a plug-in provider on an empty folder with the class identifier of that plug-in, the
    // name "VemoUDPlugin", the services 0, 1 and 3 in that order, and the language
    // "lang_neutral" for (service, sub-kind) (0, 0), (1, 0), (3, 0), (3, 0) and (3, 1).
    // Called once per process.
    std::function<IServiceFactory *()> createUserDictionaryPlugInProvider;
    // Gives a provider loaded from a plug-in one more language for a service type and
    // sub-kind; false when the provider is not a plug-in provider.
    std::function<bool(IProvider *, const std::string &, unsigned short, unsigned short)>
        addPlugInProviderLanguage;
};

// The steps installed as the defaults (none until the library's top layer installs its own).
ProviderLoadSeams DefaultProviderLoadSeams();
void InstallDefaultProviderLoadSeams(const ProviderLoadSeams &seams);
// The set the next registry takes.
ProviderLoadSeams CurrentProviderLoadSeams();
void SetProviderLoadSeams(const ProviderLoadSeams &seams);
// Back to the defaults.
void ResetProviderLoadSeams();

} // namespace quorlex
