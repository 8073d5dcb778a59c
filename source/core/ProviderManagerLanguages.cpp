// The registry's maps between language numbers and locale names.
#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/ProviderManager.h"

#include <mutex>

namespace quorlex {

namespace {

const char kNeutralName[] = "lang_neutral";
const char kLanguageNotFound[] = "Language Not Found";

} // namespace

// The locale table is asked first, before the lock, as it needs neither map. A name it lacks takes
// the next run-time number: with the counter at 0, the first such name gets 256 and the next 257.
LanguageIndex ProviderManager::RegisterLanguage(const std::string &name) {
    LanguageIndex number = LocaleToLanguageId(name.c_str());
    std::unique_lock<std::shared_mutex> lock(languageMapsLock);
    if (number == kLanguageUnknown) {
        // Run-time numbers start at 256 and never wrap round to the fixed range.
        if (nextFreeLanguage < kFirstRunTimeLanguage)
            nextFreeLanguage = kFirstRunTimeLanguage;
        // 0xFFFF itself is never handed out, so the increment below cannot wrap to 0. After 0xFFFE
        // the call returns kLanguageUnknown and stores nothing.
        if (nextFreeLanguage == 0xFFFF)
            return kLanguageUnknown;
        number = nextFreeLanguage++;
    }
    languageNames.emplace(number, name);
    languageNumbers.emplace(name, number);
    return number;
}

void ProviderManager::RegisterLanguageNames(const std::vector<std::string> &names) {
    for (const std::string &name : names) {
        bool known;
        {
            std::shared_lock<std::shared_mutex> lock(languageMapsLock);
            known = languageNumbers.count(name) != 0;
        }
        // The shared lock must be gone by here, since RegisterLanguage takes the same
        // non-recursive lock exclusively. The check keeps a known name from using up another
        // run-time number.
        if (!known)
            RegisterLanguage(name);
    }
}

LanguageIndex ProviderManager::GetLanguageIndex(const std::string &name) {
    if (name == kNeutralName)
        return kLanguageNeutral;
    // Loading comes before the lock because it fills these maps under the exclusive lock; the
    // other lookups keep the same order.
    LoadProviders();
    std::shared_lock<std::shared_mutex> lock(languageMapsLock);
    auto it = languageNumbers.find(name);
    return it == languageNumbers.end() ? kLanguageUnknown : it->second;
}

std::string ProviderManager::GetLanguageName(LanguageIndex language) {
    if (language == kLanguageNeutral)
        return kNeutralName;
    LoadProviders();
    std::string name;
    if (!LookupLanguageName(language, name))
        throw LM_exception(kErrorNotAvailable, kLanguageNotFound);
    return name;
}

LanguageIndex ProviderManager::NormalizeLanguageIndex(LanguageIndex language) {
    LoadProviders();
    if (language == kLanguageNeutral)
        return kLanguageNeutral;
    // Called before the lock is taken, since it locks the maps itself. It also makes an
    // unregistered number throw instead of coming back unchanged.
    std::string name = GetLanguageName(language);
    std::shared_lock<std::shared_mutex> lock(languageMapsLock);
    auto it = languageAliases.find(name);
    return it == languageAliases.end() ? language : it->second.number;
}

// Unlike NormalizeLanguageIndex, this does not throw for an unregistered name: without an alias
// the name comes back as given. An alias of "de_DE" with variant "x" would give "de_DE@x", which a
// second call leaves alone.
std::string ProviderManager::CanonicalLanguageName(const std::string &name) {
    LoadProviders();
    if (name == kNeutralName)
        return name;
    if (name.find('@') != std::string::npos)
        return name;
    std::shared_lock<std::shared_mutex> lock(languageMapsLock);
    auto it = languageAliases.find(name);
    if (it == languageAliases.end())
        return name;
    return it->second.variant.empty() ? name : name + "@" + it->second.variant;
}

// Replaces the maps rather than merging, so it has to run before the names of later providers are
// registered. The run-time counter is not touched.
void ProviderManager::SetLanguageTables(const std::map<unsigned short, std::string> &names,
                                        const std::map<std::string, unsigned short> &numbers,
                                        const LanguageAliasTable &aliases) {
    std::unique_lock<std::shared_mutex> lock(languageMapsLock);
    languageNames = names;
    languageNumbers = numbers;
    languageAliases = aliases;
}

void ProviderManager::StartRunTimeLanguages() {
    std::unique_lock<std::shared_mutex> lock(languageMapsLock);
    // Numbers handed out already (a name registered before the providers loaded) are never
    // handed out a second time.
    if (nextFreeLanguage < kFirstRunTimeLanguage)
        nextFreeLanguage = kFirstRunTimeLanguage;
}

// On false, name keeps its old value. Number 1 gets no special treatment here, so callers handle
// the neutral language themselves.
bool ProviderManager::LookupLanguageName(LanguageIndex language, std::string &name) const {
    std::shared_lock<std::shared_mutex> lock(languageMapsLock);
    auto it = languageNames.find(language);
    if (it == languageNames.end())
        return false;
    name = it->second;
    return true;
}

} // namespace quorlex
