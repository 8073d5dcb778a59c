#pragma once
// ProviderManager: the process-wide provider registry. It loads every provider once, keeps
// them in priority order, and owns the maps between language numbers and locale names.

#include "LanguageLocaleTable.h"
#include "core/LanguageAlias.h"

#include <map>
#include <shared_mutex>
#include <string>
#include <vector>

namespace quorlex {

class ProviderManager {
public:
    // The registry, made on first use.
    static ProviderManager *GetInstance();
    // Deletes the registry and forgets the instance (library termination).
    static void Terminate();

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
    // Run-time numbers start at 256 from here on.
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

private:
    ProviderManager();
    ProviderManager(const ProviderManager &) = delete;
    ProviderManager &operator=(const ProviderManager &) = delete;
};

} // namespace quorlex
