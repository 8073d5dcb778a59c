// The built-in provider's provider operations: what it offers, the dictionary-set cache, the
// spelling options and the languages without compound words.
#include "meridian/MeridianProvider.h"

#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "core/ErrorCodes.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "core/SpellingManager.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MeridianDictionarySet.h"

#include <algorithm>
#include <memory>

namespace quorlex {

namespace {
const char kNeutralLocale[] = "lang_neutral";
// The locale whose spelling provider decides IsDefaultProvider.
const char kDefaultLocale[] = "en_US";
} // namespace

LM_UniString MeridianProvider::GetName() { return LM_UniString(kName); }

CFUUIDBytes MeridianProvider::GetClassID() { return kClassID; }

std::vector<unsigned short> const &MeridianProvider::GetServiceTypeList() { return serviceTypes; }

// The range check keeps a service type from outside from indexing past the array. Both results
// outlive the call: the lists do not change after the scan, and the empty one is static.
std::vector<unsigned short> const &MeridianProvider::GetLanguageList(unsigned short serviceType) {
    EnsureScanned();
    static const std::vector<unsigned short> none;
    return serviceType < kServiceTypeCount ? contents.languageLists[serviceType] : none;
}

std::set<unsigned short> const &MeridianProvider::GetCapabilitySet() {
    return supportedCapabilities;
}

// Looks in the cache, builds on a miss, then stores, taking the lock twice and never while
// filling. The provider keeps ownership, so callers must not delete the set; the same service and
// language give the same pointer for the provider's lifetime.
IDictionarySet *MeridianProvider::GetDictionarySet(unsigned short serviceType,
                                                   unsigned short language) {
    EnsureScanned();
    const auto offered = contents.serviceLanguages.find(serviceType);
    if (offered == contents.serviceLanguages.end() || offered->second.count(language) == 0)
        return nullptr;
    const std::pair<ServiceType, unsigned short> key(serviceType, language);
    {
        std::lock_guard<std::mutex> guard(dictionarySetsLock);
        const auto found = dictionarySets.find(key);
        if (found != dictionarySets.end())
            return found->second.get();
    }
    // Filled outside the lock (filling loads the provider's phonetic data). A set opens
    // nothing until a service uses it, so a set that another thread stored meanwhile is kept
    // and this one only goes again.
    std::unique_ptr<MeridianDictionarySet> made = std::make_unique<MeridianDictionarySet>(language);
    // The fill methods look the language up with at(), which would throw for one without files.
    // Such a language gets an empty set, cached like the others.
    if (contents.languageFiles.count(language))
        FillDictionarySet(made.get(), serviceType, language);
    std::lock_guard<std::mutex> guard(dictionarySetsLock);
    // The index operator makes a null entry when there is none, so null means that no thread has
    // stored a set yet. If threads A and B both miss and A stores first, B finds A's set here and
    // returns it. B's own set is destroyed after the lock is released, because made is declared
    // before guard.
    std::unique_ptr<MeridianDictionarySet> &stored = dictionarySets[key];
    if (!stored)
        stored = std::move(made);
    return stored.get();
}

// The result runs parallel to the languages: entry i belongs to languages[i] and is null where the
// service is not offered, so callers must check each one.
std::vector<IDictionarySet *>
MeridianProvider::GetDictionarySetList(unsigned short serviceType,
                                       std::vector<unsigned short> const &languages) {
    std::vector<IDictionarySet *> sets;
    for (unsigned short language : languages)
        sets.push_back(GetDictionarySet(serviceType, language));
    return sets;
}

// An option that is already on returns early, without touching the services. The option is
// recorded last, so if switching the services throws, it still counts as off and a later call
// tries again.
void MeridianProvider::EnableCapability(unsigned short capabilityId) {
    if (IsCapabilityEnabled(capabilityId))
        return;
    // The calling thread's live spelling services are switched first, outside the lock.
    SwitchThreadServices(capabilityId, true);
    std::lock_guard<std::mutex> guard(settingsLock);
    enabledCapabilities.insert(capabilityId);
}

void MeridianProvider::DisableCapability(unsigned short capabilityId) {
    if (!IsCapabilityEnabled(capabilityId))
        return;
    SwitchThreadServices(capabilityId, false);
    std::lock_guard<std::mutex> guard(settingsLock);
    // Recorded after the services are switched, as in EnableCapability: a throw before this leaves
    // the option counted as on.
    enabledCapabilities.erase(capabilityId);
}

bool MeridianProvider::IsCapabilityEnabled(unsigned short capabilityId) {
    std::lock_guard<std::mutex> guard(settingsLock);
    return enabledCapabilities.count(capabilityId) != 0;
}

// Returns a copy made under the lock, so the caller can walk it while other threads switch
// options.
std::set<unsigned short> MeridianProvider::GetEnabledCapabilities() {
    std::lock_guard<std::mutex> guard(settingsLock);
    return enabledCapabilities;
}

// The setting is kept by engine language, so languages that map to the same engine number share
// it. Enabling one that was never disabled changes nothing.
void MeridianProvider::EnableCompoundWords(unsigned short language) {
    const unsigned engine = MerLanguageToEngine(language);
    std::lock_guard<std::mutex> guard(settingsLock);
    noCompoundLanguages.erase(
        std::remove(noCompoundLanguages.begin(), noCompoundLanguages.end(), engine),
        noCompoundLanguages.end());
}

void MeridianProvider::DisableCompoundWords(unsigned short language) {
    const unsigned engine = MerLanguageToEngine(language);
    std::lock_guard<std::mutex> guard(settingsLock);
    // Keeps at most one entry per engine language, so disabling twice needs just one enabling to
    // undo.
    if (std::find(noCompoundLanguages.begin(), noCompoundLanguages.end(), engine) ==
        noCompoundLanguages.end())
        noCompoundLanguages.push_back(engine);
}

// Takes the engine's number, not the provider's language number that the two methods above
// convert.
bool MeridianProvider::IsCompoundWordsDisabled(unsigned engineLanguage) {
    std::lock_guard<std::mutex> guard(settingsLock);
    return std::find(noCompoundLanguages.begin(), noCompoundLanguages.end(), engineLanguage) !=
           noCompoundLanguages.end();
}

bool MeridianProvider::IsDefaultProvider() {
    try {
        // Compares addresses, so just the very instance that the registry holds for "en_US"
        // spelling counts as the default.
        return ProviderManager::Instance().GetDefaultProvider(kDefaultLocale,
                                                              kServiceTypeSpelling) == this;
    } catch (const LM_exception &e) {
        // No provider registered "en_US", or the registry has ended; running out of memory
        // is no answer.
        if (e.ErrorCode() == kErrorOutOfMemory)
            throw;
        return false;
    }
}

void MeridianProvider::SwitchThreadServices(unsigned short capabilityId, bool enable) {
    SpellingManager *manager = SpellingManager::GetInstance();
    if (!manager)
        return; // the library is ending
    if (enable)
        manager->EnableCapability(capabilityId);
    else
        manager->DisableCapability(capabilityId);
}

// Replaces what out held with the whole locale table, whether or not the folder has files for a
// language. The order is the table's, so out[i] is the name of language index i.
void MeridianProvider::GetLanguageNames(std::vector<std::string> &out) {
    out.clear();
    for (LanguageIndex i = 0; i < kLanguageTableSize; ++i)
        out.push_back(LanguageLocaleTable[i]);
}

unsigned short MeridianProvider::ResolveLanguage(const std::string &locale) {
    // The tables are the process's; a provider that was not made through GetInstance fills
    // them from its own scan when they are still empty.
    FillLanguageTables(this);
    // With the tables filled above, this reads them without asking GetInstance to make the
    // process's instance.
    const std::map<std::string, unsigned short> &numbers = GetLocaleToIdTable();
    const auto number = numbers.find(locale);
    if (number != numbers.end())
        return number->second;
    const LanguageAliasTable &aliases = GetLanguageAliasTable();
    const auto alias = aliases.find(locale);
    if (alias != aliases.end())
        return alias->second.number;
    // Reached when neither table knows the locale, so an entry for "lang_neutral" in either would
    // win over this fallback. Any other name ends as kLanguageUnknown, which callers must test
    // for.
    return locale == kNeutralLocale ? kLanguageNeutral : kLanguageUnknown;
}

} // namespace quorlex
