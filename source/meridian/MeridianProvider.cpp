// The built-in provider: construction, the process's instance, the process-wide language
// tables and the phonetic data per language.
#include "meridian/MeridianProvider.h"

#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LibraryFolders.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MeridianDictionarySet.h"
#include "meridian/MeridianLanguageFiles.h"
#include "meridian/MeridianPhoneticData.h"

namespace quorlex {

const char *const MeridianProvider::kName = "Meridian";
const CFUUIDBytes MeridianProvider::kClassID = {0x28, 0xE5, 0xE6, 0x7A, 0x53, 0xBD, 0x4D, 0xAA,
                                                0xA5, 0x8F, 0x5B, 0x30, 0x9E, 0x68, 0x18, 0x27};
const char *const MeridianProvider::kFolderName = "Meridian";
const char *const MeridianProvider::kFolderVersion = "11.00";
const char *const MeridianProvider::kPatternFolders[3] = {"NC-L3PNTX", "NC-L3S4PNTX",
                                                          "NC-L3S4R8PNTX"};

namespace {

// Capabilities (spelling options) the provider supports, and those it switches on at start.
// 5, case-sensitive checking, comes first, so that new services are case-sensitive.
const unsigned short kSupportedCapabilities[] = {1, 2, 3, 4, 5, 6, 7, 10, 23};
const unsigned short kInitialCapabilities[] = {5, 1, 2, 3, 4, 6};

// Locales whose hyphenation uses the old-orthography service.
const char *const kOldSpellingLocales[] = {"de", "de_DE@1901", "de_CH@1901"};

// The process-wide language tables, filled once under g_tablesLock.
std::mutex g_tablesLock;
std::atomic<bool> g_tablesFilled{false};
std::map<unsigned short, std::string> &LanguageNames() {
    static std::map<unsigned short, std::string> names;
    return names;
}
std::map<std::string, unsigned short> &LanguageNumbers() {
    static std::map<std::string, unsigned short> numbers;
    return numbers;
}

} // namespace

LanguageAliasTable &MeridianProvider::AliasTable() {
    static LanguageAliasTable aliases;
    return aliases;
}

MeridianProvider::MeridianProvider(const FileURL &root) : scanned(false) {
    // The root's "Providers" folder + "Meridian" + "11.00".
    FileURL name(kFolderName);
    name.AppendPathComponent(kFolderVersion);
    folder = GetProvidersFolder(root, name.c_str());
    InitCapabilities();
    InitDisplayNames();
    for (unsigned short type = 0; type < kServiceTypeCount; ++type)
        serviceTypes.push_back(type);
}

// The members go by themselves: the dictionary sets with their dictionaries and lexicons, the
// scanned files, the calling thread's phonetic data (other threads' goes when they end). None
// of it asks the registry or a manager, which the library's termination has ended before.
MeridianProvider::~MeridianProvider() = default;

void MeridianProvider::InitCapabilities() {
    supportedCapabilities.insert(std::begin(kSupportedCapabilities),
                                 std::end(kSupportedCapabilities));
    for (unsigned short id : kInitialCapabilities)
        EnableCapability(id);
}

void MeridianProvider::InitDisplayNames() {
    oldSpellingLocales.insert(std::begin(kOldSpellingLocales), std::end(kOldSpellingLocales));
}

// When the first instance finds no spelling language, the provider never exists in this
// process.
ProcessSingleton<MeridianProvider> MeridianProvider::instance(&MeridianProvider::MakeInstance);

MeridianProvider *MeridianProvider::MakeInstance() {
    const FileURL root = ProviderManager::Instance().GetRootFolder();
    std::unique_ptr<MeridianProvider> created(new MeridianProvider(root));
    // The tables are filled from the provider being made, not through GetInstance, which
    // would wait for itself.
    FillLanguageTables(created.get());
    if (LanguageNames().empty())
        return nullptr;
    return created.release();
}

MeridianProvider *MeridianProvider::GetInstance() { return instance.Get(); }

void MeridianProvider::DeleteInstance() { instance.Terminate(); }

void MeridianProvider::ResetInstance() { instance.Reset(); }

void MeridianProvider::FillLanguageTables(MeridianProvider *provider) {
    if (g_tablesFilled.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> guard(g_tablesLock);
    if (g_tablesFilled.load(std::memory_order_relaxed))
        return;
    std::vector<unsigned short> languages;
    provider->GetLanguages(languages, kServiceTypeSpelling);
    std::map<unsigned short, std::string> &names = LanguageNames();
    std::map<std::string, unsigned short> &numbers = LanguageNumbers();
    for (unsigned short number : languages) {
        const std::string name = LanguageIdToLocale(number);
        names.emplace(number, name);
        numbers.emplace(name, number);
    }
    g_tablesFilled.store(true, std::memory_order_release);
}

const std::map<unsigned short, std::string> &MeridianProvider::InitLanguageTables() {
    if (!g_tablesFilled.load(std::memory_order_acquire))
        GetInstance();
    return LanguageNames();
}

const std::map<std::string, unsigned short> &MeridianProvider::GetLocaleToIdTable() {
    InitLanguageTables();
    return LanguageNumbers();
}

const LanguageAliasTable &MeridianProvider::GetLanguageAliasTable() {
    InitLanguageTables();
    return AliasTable();
}

// ===== Phonetic data =====================================================================

namespace {

// "lang_neutral" uses the phonetic data of "en_US".
unsigned short PhoneticKey(unsigned short language) {
    return language == kLanguageNeutral ? kMerLanguageEnglishUS : language;
}

} // namespace

boost::shared_ptr<MeridianPhoneticData>
MeridianProvider::GetPhoneticDataShared(unsigned short language) {
    if (!phoneticData.get())
        phoneticData.reset(new PhoneticMap);
    PhoneticMap &map = *phoneticData;
    const unsigned short key = PhoneticKey(language);
    if (map.find(key) == map.end()) {
        EnsureScanned();
        const auto files = languageFiles.find(key);
        if (files != languageFiles.end()) {
            const std::vector<MeridianFile> env = files->second->GetFiles(kMerFilePhonetic);
            // Loaded before it is stored: a load that fails leaves no entry, so the next call
            // tries again.
            if (!env.empty()) {
                boost::shared_ptr<MeridianPhoneticData> loaded(
                    new MeridianPhoneticData(env.front().GetPath()));
                map[key] = loaded;
            }
        }
    }
    const auto found = map.find(language);
    if (found != map.end())
        return found->second;
    if (language == kLanguageNeutral) {
        const auto english = map.find(kMerLanguageEnglishUS);
        if (english != map.end()) {
            map[kLanguageNeutral] = english->second;
            return english->second;
        }
    }
    return boost::shared_ptr<MeridianPhoneticData>();
}

MeridianPhoneticData *MeridianProvider::GetPhoneticData(unsigned short language) {
    return GetPhoneticDataShared(language).get();
}

MeridianPhoneticData *MeridianProvider::FindPhoneticData(unsigned short language) {
    if (!phoneticData.get())
        return nullptr;
    const auto found = phoneticData->find(language);
    return found == phoneticData->end() ? nullptr : found->second.get();
}

boost::shared_ptr<MeridianPhoneticData>
MeridianProvider::GetSharedPhoneticData(unsigned short language) {
    const unsigned short key = PhoneticKey(language);
    EnsureScanned();
    std::lock_guard<std::mutex> guard(sharedPhoneticLock);
    const auto found = sharedPhonetic.find(key);
    if (found != sharedPhonetic.end())
        return found->second;
    const auto files = languageFiles.find(key);
    if (files == languageFiles.end())
        return boost::shared_ptr<MeridianPhoneticData>();
    const std::vector<MeridianFile> env = files->second->GetFiles(kMerFilePhonetic);
    if (env.empty())
        return boost::shared_ptr<MeridianPhoneticData>();
    boost::shared_ptr<MeridianPhoneticData> data(new MeridianPhoneticData(env.front().GetPath()));
    sharedPhonetic[key] = data;
    return data;
}

const MeridianLanguageFiles *MeridianProvider::GetLanguageFiles(unsigned short language) {
    EnsureScanned();
    const auto found = languageFiles.find(language);
    return found == languageFiles.end() ? nullptr : found->second.get();
}

} // namespace quorlex
