// The exported LinguisticManager: its constructors and destructor, and every operation, each
// handing over to the provider registry, the service layer, the user-dictionary manager, the
// legacy import or the usage logger.
#include "LinguisticManager.h"

#include "IDictionary.h"
#include "IDictionarySet.h"
#include "IProvider.h"
#include "IWordList.h"
#include "LM_DictUseType.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LibraryFolders.h"
#include "core/ErrorCodes.h"
#include "core/FileSystem.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/LinguisticServiceImp.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "core/TempFiles.h"
#include "core/UsageLogger.h"
#include "library/LibraryTermination.h"
#include "library/LibraryWiring.h"
#include "library/LinguisticManagerPrivate.h"
#include "userdict/DictionaryManager.h"
#include "userdict/LegacyMigration.h"
#include "userdict/UnicodeBackstore.h"
#include "userdict/UserDictionary.h"
#include "userdict/UserDictionaryErrors.h"

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

namespace quorlex {

namespace {

constexpr int kVersionInfo = 6;
const char kVersionInfoFull[] = "12.0";
const char kUserDictionaryExtension[] = "txt";

// After the library's termination there is no user-dictionary manager to hand over to.
const char kMessageGetDefaultProvider[] = "GetDefaultProvider";
const char kMessageCreateLinguisticService[] = "CreateLinguisticService";
const char kMessageFindUserDictionarySet[] = "FindUserDictionarySetForLanguage";
const char kMessageCreateUserDictionary[] = "CreateUserDictionary";
const char kMessageExportUserDictionary[] = "ExportUserDictionary";
const char kMessageNoDictionaryManager[] = "User dictionaries are not available";
const char kMessageNoUsageLogger[] = "Usage logging is not available";

// The service types tried, in order, for a default provider.
const ServiceType kDefaultProviderServiceTypes[] = {kServiceTypeSpelling, kServiceTypeHyphenation,
                                                    kServiceTypeThesaurus};

// The preferred hyphens.
constexpr unsigned short kHebrewMaqaf = 0x05BE;
constexpr unsigned short kArmenianHyphen = 0x058A;
constexpr unsigned short kHyphen = 0x2010;
const char kHebrew[] = "he_IL";
const char kArmenian[] = "hy_AM";
// Their scripts show no hyphen at a break.
const char *const kIndicLanguages[] = {"bn_IN", "gu_IN", "hi_IN", "kn_IN", "ml_IN",
                                       "mr_IN", "or_IN", "pa_IN", "ta_IN", "te_IN"};

ProviderManager &Registry() { return ProviderManager::Instance(); }

// The user-dictionary manager; after the library's termination there is none.
DictionaryManager &Dictionaries() {
    DictionaryManager *manager = DictionaryManager::GetInstance();
    if (!manager)
        throw LM_exception(kErrorInternal, kMessageNoDictionaryManager);
    return *manager;
}

// "operation: what is missing", the text of a -201 the manager throws.
std::string Failure(const char *operation, const std::string &missing) {
    return std::string(operation) + ": " + missing;
}

// The dictionary as a user dictionary: a null pointer, or a dictionary of a provider, is
// refused before anything is asked of it.
UserDictionary &AsUserDictionary(IDictionary *dictionary, const char *operation) {
    UserDictionary *user = dynamic_cast<UserDictionary *>(dictionary);
    if (!user)
        throw LM_exception(kErrorNotAvailable,
                           Failure(operation, dictionary ? "the dictionary is no user dictionary"
                                                         : "no dictionary given"));
    return *user;
}

// The language number a host gave, normalised; 0 gives LM_exception(-201, message).
unsigned short NormalizedLanguage(unsigned short language, const char *message) {
    if (language == kLanguageUnknown)
        throw LM_exception(kErrorNotAvailable, Failure(message, "language 0 is no language"));
    return Registry().NormalizeLanguageIndex(language);
}

// A folder that the host names. A relative path is taken from the working folder at the time
// the manager is made, as any file path is (a leading "./" falls away); an empty path stays the
// file system's root. When the working folder cannot be found, the path is taken as it stands.
FileURL HostFolder(const LM_FileSpec &folder) {
    std::string path = folder.GetPath();
    if (path.empty() || path[0] == '/')
        return FileURL(path);
    std::error_code failed;
    const std::string working = std::filesystem::current_path(failed).string();
    if (failed || working.empty() || working[0] != '/')
        return FileURL(path);
    while (path.compare(0, 2, "./") == 0)
        path.erase(0, path.find_first_not_of('/', 1));
    if (path.empty() || path == ".")
        return FileURL(working);
    return FileURL(working == "/" ? "/" + path : working + "/" + path);
}

// What is wrong with the shared data root, when it does not exist or holds no providers' data
// (the host named a folder without dictionaries); empty when nothing is.
std::string RootProblem(const FileURL &root) {
    if (!FileExists(root))
        return "The shared data root \"" + root.GetPath() + "\" does not exist";
    const FileURL providers = GetProvidersFolder(root, nullptr);
    if (!FileExists(providers))
        return "The shared data root \"" + root.GetPath() + "\" holds no \"" +
               providers.GetLastPathComponent() + "\" folder";
    return std::string();
}

const char *ServiceTypeText(unsigned short serviceType) {
    static const char *const kTexts[kServiceTypeCount] = {"spelling", "hyphenation", "thesaurus",
                                                          "user dictionaries"};
    return serviceType < kServiceTypeCount ? kTexts[serviceType] : "a service of that number";
}

// "operation: what no provider serves", and why: the shared data root when it does not exist or
// holds no providers' data, else why a built-in provider is missing from the process when one is
// (its dictionary folder, say).
std::string Unserved(const char *operation, const std::string &what) {
    std::string text = Failure(operation, what);
    std::string why = RootProblem(Registry().GetRootFolder());
    if (why.empty())
        why = DescribeMissingBuiltInProviders();
    if (!why.empty())
        text += " (" + why + ")";
    return text;
}

// "operation: no provider offers <language>[ for <service>] (why a built-in one is missing)".
std::string NoProviderOffers(const char *operation, const std::string &language,
                             const char *service) {
    return Unserved(operation, "no provider offers " + language +
                                   (service ? std::string(" for ") + service : std::string()));
}

// A language name or number that no provider registered.
std::string UnknownLanguage(const char *operation, const std::string &locale) {
    return Unserved(operation, "no provider knows the language \"" + locale + "\"");
}
std::string UnknownLanguage(const char *operation, unsigned short language) {
    return Unserved(operation, "no provider knows the language number " + std::to_string(language));
}

// The registered name of a language number; one that no provider registered gives
// LM_exception(-201) naming the number.
std::string RegisteredLanguageName(unsigned short language, const char *operation) {
    try {
        return Registry().GetLanguageName(language);
    } catch (const LM_exception &e) {
        if (e.ErrorCode() != kErrorNotAvailable)
            throw;
        throw LM_exception(kErrorNotAvailable, UnknownLanguage(operation, language));
    }
}

} // namespace

// ----- Construction ------------------------------------------------------------------------

LinguisticManager::LinguisticManager()
    : d(std::make_unique<LinguisticManagerPrivate>(GetDefaultRootFolder(), FileURL())) {
    Start();
}

LinguisticManager::LinguisticManager(void *, const LM_FileSpec &root)
    : d(std::make_unique<LinguisticManagerPrivate>(HostFolder(root), FileURL())) {
    Start();
}

LinguisticManager::LinguisticManager(void *, const LM_FileSpec &root,
                                     const LM_FileSpec &plugInFolder)
    : d(std::make_unique<LinguisticManagerPrivate>(HostFolder(root), HostFolder(plugInFolder))) {
    Start();
}

void LinguisticManager::Start() {
    WireLibrary();
    ArmLibraryTermination();
    CreateTempFolder();
    // The import reports its failures in its status, which a manager being made does not look
    // at: whatever the legacy tree holds, the manager is made and works without it.
    // Only the default root's failure leaves a constructor, so running out of memory in the
    // import (its status -2) does not either; the import's reads are bounded.
    short status = kMigrationDone;
    try {
        LetOnlyLMExceptions([&] { MigrateUD(true, status); });
    } catch (const LM_exception &) {
    }
}

LinguisticManager::~LinguisticManager() {
    // The session ends and the logger goes; the next set-up makes a new one. Nothing may leave
    // a destructor: a failing lock of the logger is let go.
    try {
        UsageLogger::ShutdownInstance();
    } catch (...) {
    }
}

// ----- Legacy import -----------------------------------------------------------------------

bool LinguisticManager::MigrateUD(bool createFolder, short &status) {
    status = kMigrationDone;
    try {
        d->EnsureInitialized();
        const FileURL folder = GetUserLinguisticsFolder(true);
        // An existing folder is no failure: every manager after the first finds it.
        if (createFolder && !CreateFolder(folder)) {
            status = kMigrationFolderNotMade;
            return false;
        }
        short running = kMigrationDone;
        return MigrateUserDictionaries(running, status);
    } catch (const LM_exception &e) {
        status = e.ErrorCode();
        return false;
    }
}

bool LinguisticManager::MigrateCustomUD(const LM_FileSpec &source, const LM_FileSpec &destination,
                                        const std::string &locale, short &status) {
    status = kMigrationDone;
    try {
        if (!FileExists(FileURL(source.GetPath()))) {
            status = kMigrationNothingFound;
            return false;
        }
        const FileURL target(destination.GetPath());
        if (FileExists(target)) {
            status = kMigrationDestinationExists;
            return false;
        }
        d->EnsureInitialized();
        const unsigned short language = Registry().GetLanguageIndex(locale);
        const std::string folderName = LanguageFolderName(language);
        std::vector<LM_UniString> words;
        short running = kMigrationDone;
        if (!MigrateCustomUserDictionary(running, source, words, folderName, status))
            return false;
        // The words pass the word checks; a refused one is left out and the rest are written
        // at once.
        const CheckedLegacyWords checked = CheckLegacyWords(words, true);
        UnicodeBackstore store(target, language, false);
        store.CreateIfMissing();
        if (!FileExists(target)) {
            status = kMigrationDestinationNotMade;
            return false;
        }
        store.AddWords(std::set<LM_UniString>(checked.passed.begin(), checked.passed.end()));
        return true;
    } catch (const LM_exception &e) {
        status = e.ErrorCode();
        return false;
    }
}

// ----- Usage logging and temporary files ---------------------------------------------------

void LinguisticManager::SetLumivaneInfo(const char *usageKey, const LM_FileSpec &libraryFolder,
                                        LM_UniString productName, LM_UniString productVersion,
                                        LM_UniString productLocale, const char *productA,
                                        const char *productB,
                                        LM_SerializationState serializationState) {
    // The first form is the second with the notice-shown state the host did not give.
    SetLumivaneInfo(usageKey, libraryFolder, kNoticeStateUnknown, productName, productVersion,
                    productLocale, productA, productB, serializationState);
}

void LinguisticManager::SetLumivaneInfo(const char *usageKey, const LM_FileSpec &libraryFolder,
                                        LM_NoticeShownState noticeShownState,
                                        LM_UniString productName, LM_UniString productVersion,
                                        LM_UniString productLocale, const char *productA,
                                        const char *productB,
                                        LM_SerializationState serializationState) {
    LetOnlyLMExceptions([&] {
        std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
        if (!logger)
            throw LM_exception(kErrorInternal, kMessageNoUsageLogger);
        logger->Initialize(usageKey, libraryFolder.GetPath(), noticeShownState, productA, productB,
                           serializationState);
        if (logger->IsEnabled())
            logger->LogProductInfo(productName, productVersion, productLocale);
    });
}

void LinguisticManager::DeleteTempFiles() { DeleteStaleTempFolders(); }

int LinguisticManager::GetVersionInfo() const { return kVersionInfo; }

LM_UniString LinguisticManager::GetVersionInfoFull() const {
    return LM_UniString(kVersionInfoFull);
}

// ----- Providers and languages -------------------------------------------------------------

void LinguisticManager::GetProviderList(std::list<IProvider *> &out) {
    out.clear();
    out = d->LoadProviders();
}

std::list<IProvider *> &LinguisticManager::GetProviderList() { return d->LoadProviders(); }

void LinguisticManager::LoadExtendedPlugins() {
    d->LoadProviders();
    d->LoadExtendedPlugins();
}

void LinguisticManager::GetLanguageIndexList(std::map<unsigned short, std::string> &out,
                                             unsigned short serviceType) {
    out.clear();
    out = d->LanguageList(serviceType);
}

const std::map<unsigned short, std::string> &
LinguisticManager::GetLanguageIndexList(unsigned short serviceType) {
    return d->LanguageList(serviceType);
}

void LinguisticManager::SetKexProc(void *callback) { Registry().SetKexProc(callback); }

void LinguisticManager::SetFlagQMX4_ExpatInited(bool inited) {
    Registry().SetFlagQMX4_ExpatInited(inited);
}

LM_UniString LinguisticManager::GetLanguageName(const std::string &language,
                                                const std::string &uiLocale) {
    // The display names come from the folder of this manager's root.
    d->EnsureInitialized();
    return Registry().LookupDisplayName(language, uiLocale, kDisplayNameOfLanguage);
}

IProvider *LinguisticManager::GetDefaultProvider(const std::string &language,
                                                 unsigned short serviceType) {
    return LetOnlyLMExceptions([&] {
        d->EnsureInitialized();
        IProvider *provider = Registry().GetDefaultProvider(language, serviceType);
        if (!provider)
            throw LM_exception(kErrorNotAvailable,
                               NoProviderOffers(kMessageGetDefaultProvider, language,
                                                ServiceTypeText(serviceType)));
        return provider;
    });
}

LM_UniString LinguisticManager::GetPreferredHyphenString(unsigned short language) {
    // The languages are those of the built-in table, named by their locale names.
    const auto is = [language](const char *locale) {
        return language == LocaleToLanguageId(locale);
    };
    for (const char *indic : kIndicLanguages)
        if (is(indic))
            return LM_UniString();
    const unsigned short hyphen[] = {is(kHebrew)     ? kHebrewMaqaf
                                     : is(kArmenian) ? kArmenianHyphen
                                                     : kHyphen,
                                     0};
    return LM_UniString(hyphen);
}

// ----- Services ----------------------------------------------------------------------------

namespace {

// The first provider that is the default for the language in spelling, hyphenation or
// thesaurus; null when none is. A failing look-up counts as none, unless memory ran out.
IProvider *AnyDefaultProvider(LinguisticManager &manager, const std::string &language) {
    for (ServiceType type : kDefaultProviderServiceTypes) {
        IProvider *none = nullptr;
        if (IProvider *provider =
                OrIfFailed([&] { return manager.GetDefaultProvider(language, type); }, none))
            return provider;
    }
    return nullptr;
}

} // namespace

LM_LinguisticService *LinguisticManager::CreateLinguisticService(IProvider *provider,
                                                                 unsigned short language) {
    return LetOnlyLMExceptions([&]() -> LM_LinguisticService * {
        const unsigned short usage = ProviderManager::DictionaryUseOf(provider);
        d->EnsureInitialized();
        // Loads the providers; an unregistered number fails here.
        const std::string asked = RegisteredLanguageName(language, kMessageCreateLinguisticService);
        if (!provider)
            provider = AnyDefaultProvider(*this, asked);
        if (!provider)
            throw LM_exception(kErrorNotAvailable,
                               NoProviderOffers(kMessageCreateLinguisticService, asked, nullptr));
        const unsigned short number = Registry().NormalizeLanguageIndex(language);
        if (number == kLanguageUnknown)
            throw LM_exception(kErrorNotAvailable,
                               UnknownLanguage(kMessageCreateLinguisticService, language));
        const std::string name = Registry().GetLanguageName(number);
        return new LinguisticServiceImp(provider, number, name, usage);
    });
}

LM_LinguisticService *LinguisticManager::CreateLinguisticService(IProvider *provider,
                                                                 const std::string &locale) {
    return LetOnlyLMExceptions([&]() -> LM_LinguisticService * {
        const unsigned short usage = ProviderManager::DictionaryUseOf(provider);
        d->EnsureInitialized();
        const std::string name = Registry().CanonicalLanguageName(locale);
        const unsigned short number = Registry().GetLanguageIndex(name);
        if (number == kLanguageUnknown)
            throw LM_exception(kErrorNotAvailable,
                               UnknownLanguage(kMessageCreateLinguisticService, locale));
        if (!provider)
            provider = AnyDefaultProvider(*this, locale);
        if (!provider)
            throw LM_exception(kErrorNotAvailable,
                               NoProviderOffers(kMessageCreateLinguisticService, locale, nullptr));
        return new LinguisticServiceImp(provider, number, name, usage);
    });
}

void LinguisticManager::ReleaseLinguisticService(LM_LinguisticService *service) { delete service; }

// ----- User dictionaries -------------------------------------------------------------------

IDictionarySet *LinguisticManager::FindUserDictionarySetForLanguage(unsigned short language) {
    return LetOnlyLMExceptions([&]() -> IDictionarySet * {
        d->EnsureInitialized();
        const unsigned short number = NormalizedLanguage(language, kMessageFindUserDictionarySet);
        IDictionarySet *set = Dictionaries().GetUserDictionarySet(number);
        if (!set)
            throw LM_exception(kErrorNotAvailable, Failure(kMessageFindUserDictionarySet,
                                                           "no user dictionaries for " +
                                                               Registry().GetLanguageName(number)));
        return set;
    });
}

IDictionary *LinguisticManager::CreateUserDictionary(const LM_UniString &name,
                                                     unsigned short language, bool named) {
    return LetOnlyLMExceptions([&]() -> IDictionary * {
        if (named && name.length() == 0)
            return nullptr;
        d->EnsureInitialized();
        const unsigned short number = NormalizedLanguage(language, kMessageCreateUserDictionary);
        return named ? Dictionaries().CreateUserDictionary(name.c_str(), number)
                     : Dictionaries().CreateUserDictionary(number);
    });
}

IDictionary *LinguisticManager::CreateUserDictionary(const LM_FileSpec &folder,
                                                     const LM_UniString &name,
                                                     unsigned short language) {
    return LetOnlyLMExceptions([&]() -> IDictionary * {
        if (name.length() == 0 || folder.GetPath().empty())
            return nullptr;
        d->EnsureInitialized();
        const unsigned short number = NormalizedLanguage(language, kMessageCreateUserDictionary);
        IDictionary *made = Dictionaries().CreateUserDictionary(folder, name, number);
        if (!made)
            throw LM_exception(kErrorNotCreated, kMessageCreateUserDictionary);
        return made;
    });
}

void LinguisticManager::DeleteUserDictionary(IDictionary *dictionary) {
    LetOnlyLMExceptions([&] {
        if (dictionary)
            Dictionaries().DeleteUserDictionary(dictionary);
    });
}

IDictionary *LinguisticManager::OpenUserDictionary(const LM_FileSpec &file,
                                                   const LM_UniString &name, IProvider *,
                                                   const std::string &locale, bool readOnly) {
    return LetOnlyLMExceptions([&]() -> IDictionary * {
        d->EnsureInitialized();
        // An unknown locale is 0, whose normalisation fails with "Language Not Found".
        const unsigned short number =
            Registry().NormalizeLanguageIndex(Registry().GetLanguageIndex(locale));
        DictionaryManager &dictionaries = Dictionaries();
        std::unique_ptr<IDictionary> opened(
            dictionaries.OpenUserDictionary(file, name, number, readOnly));
        if (opened)
            dictionaries.RegisterOpenedUserDictionary(opened.get());
        return opened.release();
    });
}

void LinguisticManager::CloseUserDictionary(IDictionary *dictionary) {
    LetOnlyLMExceptions([&] { Dictionaries().CloseUserDictionary(dictionary); });
}

void LinguisticManager::ExportUserDictionary(IDictionary *dictionary, LM_FileSpec &file,
                                             IProvider *) {
    LetOnlyLMExceptions([&] {
        UserDictionary &user = AsUserDictionary(dictionary, kMessageExportUserDictionary);
        IWordList *added = user.GetAddedWords();
        if (!added)
            throw LM_exception(kErrorNotAvailable,
                               Failure(kMessageExportUserDictionary,
                                       "the user dictionary has no list of added words"));
        const std::set<LM_UniString> words(added->Begin(), added->End());
        // The file keeps the words it holds; the dictionary's are added with one write.
        UnicodeBackstore store(FileURL(file.GetPath()), user.GetLanguage(), false);
        store.CreateIfMissing();
        store.AddWords(words);
    });
}

IDictionary *LinguisticManager::ImportUserDictionary(const LM_FileSpec &file,
                                                     const LM_UniString &name,
                                                     const std::string &locale) {
    return LetOnlyLMExceptions([&]() -> IDictionary * {
        d->EnsureInitialized();
        const std::string canonical = Registry().CanonicalLanguageName(locale);
        return Dictionaries().ImportUserDictionary(file, name, canonical);
    });
}

void LinguisticManager::EnableAllLanguageUserDictionary(bool enable) {
    d->EnsureInitialized();
    DictionaryManager *dictionaries = DictionaryManager::GetInstance();
    if (!dictionaries)
        return;
    IDictionarySet *set = dictionaries->GetUserDictionarySet(kLanguageNeutral);
    if (!set)
        return;
    for (auto it = set->Begin(); it != set->End(); ++it) {
        if (enable)
            (*it)->Activate();
        else
            (*it)->Deactivate();
    }
}

void LinguisticManager::AddWordPair(IDictionary *dictionary, const LM_UniString &word,
                                    const LM_UniString &replacement) {
    // Refuses a null dictionary and one that is no user dictionary with -201.
    UserDictionary::AddWordPair(dictionary, word, replacement);
}

std::string LinguisticManager::UserDictionaryExtension() { return kUserDictionaryExtension; }

} // namespace quorlex
