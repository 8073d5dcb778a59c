// The built-in provider: construction, the process's instance, the process-wide language
// tables and the phonetic data per language.
#include "meridian/MeridianProvider.h"

#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LibraryFolders.h"
#include "core/FileSystem.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "meridian/MerCapabilities.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MerFileKindTable.h"
#include "meridian/MeridianDictionarySet.h"
#include "meridian/MeridianLanguageFiles.h"
#include "meridian/MeridianLanguageTables.h"
#include "meridian/MeridianPhoneticData.h"

#include <boost/make_shared.hpp>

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
// Case-sensitive checking comes first, so that new services are case-sensitive.
const unsigned short kSupportedCapabilities[] = {
    kCapabilityIgnoreSingleCharacterWords, kCapabilityIgnoreWordsAllUppercase,
    kCapabilityIgnoreWordsWithNumbers,     kCapabilityIgnoreRomanNumerals,
    kCapabilityCaseSensitiveSpellCheck,    kCapabilityIgnoreNumbers,
    kCapabilityFindRepeatedWords,          kCapabilityFindUncapitalizedStartOfSentence,
    kCapabilityIgnoreNumberSuffixes,
};
const unsigned short kInitialCapabilities[] = {
    kCapabilityCaseSensitiveSpellCheck, kCapabilityIgnoreSingleCharacterWords,
    kCapabilityIgnoreWordsAllUppercase, kCapabilityIgnoreWordsWithNumbers,
    kCapabilityIgnoreRomanNumerals,     kCapabilityIgnoreNumbers,
};

// Locales whose hyphenation uses the old-orthography service.
const char *const kOldSpellingLocales[] = {"de", "de_DE@1901", "de_CH@1901"};

} // namespace

namespace {

// The serial of the next provider made.
std::atomic<std::uint64_t> g_nextSerial{1};

} // namespace

MeridianProvider::MeridianProvider(const FileURL &root)
    : serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed)), scanned(false) {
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

namespace {

// Why the last instance looked for was not made; empty when it was.
struct Absence {
    std::mutex lock;
    std::string text;
};
Absence &InstanceAbsence() {
    static Absence absence;
    return absence;
}

void SetAbsence(std::string text) {
    Absence &absence = InstanceAbsence();
    const std::lock_guard<std::mutex> guard(absence.lock);
    absence.text = std::move(text);
}

} // namespace

MeridianProvider *MeridianProvider::MakeInstance() {
    const FileURL root = ProviderManager::Instance().GetRootFolder();
    std::unique_ptr<MeridianProvider> created = std::make_unique<MeridianProvider>(root);
    // The tables are filled from the provider being made, not through GetInstance, which
    // would wait for itself.
    FillLanguageTables(created.get());
    if (MeridianLanguageTables::Get().Names().empty()) {
        const std::string folder = created->GetFolder().GetPath();
        SetAbsence(FileExists(created->GetFolder())
                       ? std::string(kName) + ": the dictionary folder " + folder +
                             " holds no spelling dictionary"
                       : std::string(kName) + ": no dictionary folder " + folder);
        return nullptr;
    }
    SetAbsence(std::string());
    return created.release();
}

std::string MeridianProvider::DescribeAbsence() {
    Absence &absence = InstanceAbsence();
    const std::lock_guard<std::mutex> guard(absence.lock);
    return absence.text;
}

MeridianProvider *MeridianProvider::GetInstance() { return instance.Get(); }

void MeridianProvider::DeleteInstance() { instance.Terminate(); }

void MeridianProvider::ResetInstance() { instance.Reset(); }

void MeridianProvider::FillLanguageTables(MeridianProvider *provider) {
    MeridianLanguageTables &tables = MeridianLanguageTables::Get();
    if (tables.IsFilled())
        return;
    std::vector<unsigned short> languages;
    provider->GetLanguages(languages, kServiceTypeSpelling);
    tables.Fill(languages);
}

const std::map<unsigned short, std::string> &MeridianProvider::InitLanguageTables() {
    MeridianLanguageTables &tables = MeridianLanguageTables::Get();
    if (!tables.IsFilled())
        GetInstance();
    return tables.Names();
}

const std::map<std::string, unsigned short> &MeridianProvider::GetLocaleToIdTable() {
    InitLanguageTables();
    return MeridianLanguageTables::Get().Numbers();
}

const LanguageAliasTable &MeridianProvider::GetLanguageAliasTable() {
    InitLanguageTables();
    return MeridianLanguageTables::Get().Aliases();
}

// ===== Phonetic data =====================================================================

namespace {

// "lang_neutral" uses the phonetic data of "en_US".
unsigned short PhoneticKey(unsigned short language) {
    return language == kLanguageNeutral ? kMerLanguageEnglishUS : language;
}

} // namespace

FileURL MeridianProvider::PhoneticFileOf(unsigned short language) {
    EnsureScanned();
    const auto files = contents.languageFiles.find(language);
    if (files == contents.languageFiles.end())
        return FileURL();
    const std::vector<MeridianFile> env = files->second->GetFiles(kMerFilePhonetic);
    return env.empty() ? FileURL() : env.front().GetPath();
}

MeridianProvider::PhoneticMap &MeridianProvider::ThreadPhoneticData() {
    ThreadPhonetic *mine = phoneticData.get();
    if (!mine || mine->provider != serial) {
        phoneticData.reset(new ThreadPhonetic{serial, PhoneticMap()});
        mine = phoneticData.get();
    }
    return mine->data;
}

boost::shared_ptr<MeridianPhoneticData>
MeridianProvider::GetPhoneticDataShared(unsigned short language) {
    PhoneticMap &map = ThreadPhoneticData();
    const unsigned short key = PhoneticKey(language);
    if (map.find(key) == map.end()) {
        // Loaded before it is stored: a load that fails leaves no entry, so the next call
        // tries again.
        const FileURL file = PhoneticFileOf(key);
        if (!file.IsEmpty())
            map[key] = boost::make_shared<MeridianPhoneticData>(file);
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

// The thread's map keeps the data alive after the temporary shared pointer is gone.
MeridianPhoneticData *MeridianProvider::GetPhoneticData(unsigned short language) {
    return GetPhoneticDataShared(language).get();
}

MeridianPhoneticData *MeridianProvider::FindPhoneticData(unsigned short language) {
    const ThreadPhonetic *mine = phoneticData.get();
    if (!mine || mine->provider != serial)
        return nullptr;
    const auto found = mine->data.find(language);
    return found == mine->data.end() ? nullptr : found->second.get();
}

boost::shared_ptr<MeridianPhoneticData>
MeridianProvider::GetSharedPhoneticData(unsigned short language) {
    const unsigned short key = PhoneticKey(language);
    {
        std::lock_guard<std::mutex> guard(sharedPhoneticLock);
        const auto found = sharedPhonetic.find(key);
        if (found != sharedPhonetic.end())
            return found->second;
    }
    const FileURL file = PhoneticFileOf(key);
    if (file.IsEmpty())
        return boost::shared_ptr<MeridianPhoneticData>();
    // Loaded outside the lock. Should another thread have stored the language's data
    // meanwhile, that data stays the one every lexicon shares and this load goes again.
    const boost::shared_ptr<MeridianPhoneticData> loaded =
        boost::make_shared<MeridianPhoneticData>(file);
    std::lock_guard<std::mutex> guard(sharedPhoneticLock);
    boost::shared_ptr<MeridianPhoneticData> &stored = sharedPhonetic[key];
    if (!stored)
        stored = loaded;
    return stored;
}

const MeridianLanguageFiles *MeridianProvider::GetLanguageFiles(unsigned short language) {
    EnsureScanned();
    const auto found = contents.languageFiles.find(language);
    return found == contents.languageFiles.end() ? nullptr : found->second.get();
}

} // namespace quorlex
