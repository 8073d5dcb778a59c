// The built-in provider's service factories and its user-dictionary file operations: export to
// a clam file and opening of one.
#include "meridian/MeridianProvider.h"

#include "DictionaryEvent.h"
#include "IDictionary.h"
#include "IWordList.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "TextConversion.h"
#include "core/ErrorCodes.h"
#include "core/LanguageFolderName.h"
#include "core/ProviderManager.h"
#include "core/TempFiles.h"
#include "core/UniCharPath.h"
#include "engine/base/languages.h"
#include "engine/wordlists/clam.h"
#include "meridian/ClamBackstore.h"
#include "meridian/MerBackstore.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MerFailureMessages.h"
#include "meridian/MerNativeText.h"
#include "meridian/MerPageCache.h"
#include "meridian/MerTempFileGuard.h"
#include "meridian/MeridianDictionaryService.h"
#include "meridian/MeridianHyphenService.h"
#include "meridian/MeridianPhoneticData.h"
#include "meridian/MeridianSpellingService.h"
#include "meridian/MeridianThesaurusService.h"
#include "platform/DurableFile.h"
#include "platform/RegularFile.h"
#include "stores/MerUnitTranslation.h"
#include "userdict/DictionaryManager.h"
#include "userdict/WordListFile.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlex {

namespace {

// Compared as exact text: only with this locale does OpenUserDictionaryFile look for the language
// in the file name.
const char kNeutralLocale[] = "lang_neutral";
const char kClamExtension[] = ".clam";
const char kAllLanguagesSuffix[] = "-all";
const char kLanguageSuffixJoint[] = "-";
const char kNotFound[] = "Meridian not found";
const char kCannotWriteClam[] = "Unable to write the clam file";
// The characters directly before ".clam" that are read as a language code: in "mywordsger.clam"
// the extension starts at 10, so characters 7 to 9, "ger", are taken.
constexpr std::size_t kCodeLength = 3;

// "Meridian not found: no dictionary service for <locale>".
std::string NoDictionaryService(unsigned short language) {
    return std::string(kNotFound) + ": no dictionary service for " + MerLanguageText(language);
}

// Null both for a null service and for one of another type; the callers here turn that into
// kErrorServiceNotOffered.
boost::shared_ptr<MeridianDictionaryService>
MeridianServiceOf(const boost::shared_ptr<DictionaryService> &service) {
    return boost::dynamic_pointer_cast<MeridianDictionaryService>(service);
}

// The words of a clam file, in the word list's units; false when the file is no clam of the
// phonetic data's language.
bool ReadClamWords(const FileURL &file, MeridianPhoneticData *phonetic, WordListEntries &out) {
    // Without phonetic data the engine cannot be asked, and the caller then opens the file as it
    // stands.
    if (!phonetic)
        return false;
    // The engine gets this cache at opening, so it has to live until mer_clamclose; as a local of
    // the whole function it does.
    MerPageCache cache;
    std::uint32_t status = 0;
    mer_clam *clam = nullptr;
    {
        const UniCharPath path(file);
        clam = mer_u_clamopen(path.get(), MER_CLAM_READONLY, cache.get(), phonetic->GetData(),
                              &status);
    }
    if (!clam)
        return false;
    MerNativeText converter(phonetic->GetLanguage());
    char text[kMerClamEntryBufferSize];
    mer_clam_rewind(clam);
    // The loop ends in the same way after the last word and on a read error, which is why the
    // error is asked for below.
    while (mer_clam_next(text, sizeof text, clam)) {
        LM_UniString read;
        converter.ToUniString(text, read);
        // Engine text becomes Unicode first, then word-list units, then UTF-8. Export runs the
        // unit translation the other way, so the two have to stay in step.
        const LM_UniString word = MerTranslateToWordListUnits(read);
        const std::string utf8 = UniCharsToUTF8String(word.c_str());
        if (!utf8.empty())
            out.insert(utf8);
    }
    // Asked before the close, while the handle is still valid. On false, out keeps the words read
    // so far, so a caller must not use them.
    const bool sound = mer_clam_error(clam) == 0;
    mer_clamclose(clam);
    return sound;
}

} // namespace

// Fails in two ways: null when a language other than neutral resolves to neutral, and an exception
// when the resolved language has no Meridian dictionary service. The caller owns what is returned.
SpellingService *MeridianProvider::CreateSpellingService(unsigned short language,
                                                         unsigned short mode) {
    // The id goes through its name and back, so the service is made for the language the provider
    // resolves it to, which may differ from the one asked for.
    const std::string name = ProviderManager::Instance().GetLanguageName(language);
    const unsigned short resolved = ResolveLanguage(name);
    if (resolved == kLanguageNeutral && language != kLanguageNeutral)
        return nullptr;
    DictionaryManager *manager = &DictionaryManager::Instance();
    const boost::shared_ptr<MeridianDictionaryService> dictionaries =
        MeridianServiceOf(manager->GetDictionaryService(this, resolved));
    if (!dictionaries)
        throw LM_exception(kErrorServiceNotOffered, NoDictionaryService(resolved));
    // Held here until the capabilities and the second listener are set, so that an exception on
    // the way destroys the service, whose destructor also takes it off the listener lists.
    std::unique_ptr<MeridianSpellingService> service =
        std::make_unique<MeridianSpellingService>(this, dictionaries, mode);
    // A new service starts with the provider's enabled capabilities; later changes to the service
    // are its own.
    for (unsigned short id : GetEnabledCapabilities())
        service->EnableCapability(id);
    // The service also hears of changes to the user dictionaries of every language.
    if (boost::shared_ptr<DictionaryService> neutral =
            manager->GetDictionaryService(this, kLanguageNeutral))
        neutral->AddListener(service.get());
    return service.release();
}

// The locale is resolved here and the id again in the other overload. A locale that resolves to
// neutral is not answered with null there, as that return is kept for ids other than neutral.
SpellingService *MeridianProvider::CreateSpellingService(std::string const &locale,
                                                         unsigned short mode) {
    return CreateSpellingService(ResolveLanguage(locale), mode);
}

HyphenService *MeridianProvider::CreateHyphenationService(unsigned short language,
                                                          unsigned short mode) {
    return MakeHyphenationService(language, mode, false);
}

HyphenService *MeridianProvider::CreateHyphenationService(std::string const &locale,
                                                          unsigned short mode) {
    // The old spelling is recognised by the locale text, before it is resolved: the overload that
    // takes an id passes false and so cannot ask for it.
    if (oldSpellingLocales.count(locale))
        return MakeHyphenationService(ResolveLanguage(locale), mode, true);
    return CreateHyphenationService(ResolveLanguage(locale), mode);
}

// The mode reaches only MeridianHyphenService; the service for the old orthography is built
// without it.
HyphenService *MeridianProvider::MakeHyphenationService(unsigned short language,
                                                        unsigned short mode, bool oldOrthography) {
    DictionaryManager *manager = &DictionaryManager::Instance();
    IDictionarySet *userDictionaries = manager->GetUserDictionarySet(language);
    const boost::shared_ptr<MeridianDictionaryService> dictionaries =
        MeridianServiceOf(manager->GetDictionaryService(this, language));
    // Checked before either service is built, as both are constructed over the dictionary service.
    if (!dictionaries)
        throw LM_exception(kErrorServiceNotOffered, NoDictionaryService(language));
    // The caller owns the service.
    if (oldOrthography)
        return new MeridianHyphenKKService(dictionaries, userDictionaries);
    return new MeridianHyphenService(dictionaries, userDictionaries, mode);
}

ThesaurusService *MeridianProvider::CreateThesaurusService(unsigned short language,
                                                           unsigned short) {
    // The caller owns the service.
    return new MeridianThesaurusService(this, language);
}

boost::shared_ptr<DictionaryService>
MeridianProvider::CreateDictionaryService(IDictionarySet *userDictionaries,
                                          IDictionarySet *neutralUserDictionaries) {
    return boost::make_shared<MeridianDictionaryService>(this, userDictionaries,
                                                         neutralUserDictionaries);
}

// Reload has to come before NotifyListeners: a spelling service that hears from its own dictionary
// service does not reload it again, but rebuilds its search path at once from the list it finds
// there.
void MeridianProvider::NotifyDictionariesChanged(unsigned short language) {
    DictionaryManager *manager = DictionaryManager::GetInstance();
    if (!manager)
        return;
    // Only a service that exists on this thread has listeners to tell.
    if (boost::shared_ptr<DictionaryService> service =
            manager->FindCachedDictionaryService(this, language)) {
        service->Reload();
        service->NotifyListeners(kUserDictionariesChanged);
    }
}

// The number of words left out is dropped here; ExportUserDictionaryFile returns it.
void MeridianProvider::ExportUserDictionary(IDictionary *dictionary, LM_FileSpec &path) {
    ExportUserDictionaryFile(dictionary, path);
}

// Writes the added words of a dictionary to a clam and returns how many could not be stored. The
// path is in and out: a name without a dot gets a suffix, and the caller sees the name really
// used.
unsigned long MeridianProvider::ExportUserDictionaryFile(IDictionary *dictionary,
                                                         LM_FileSpec &path) {
    IWordList *words = dictionary ? dictionary->GetAddedWords() : nullptr;
    if (!words)
        throw LM_exception(kErrorNotAvailable,
                           dictionary ? "Not a user dictionary: the dictionary has no added words"
                                      : "Not a user dictionary: no dictionary given");
    unsigned short language = dictionary->GetLanguage();
    const std::string last = FileURL(path.GetPath()).GetLastPathComponent();
    std::string suffix;
    // A dot anywhere in the last component keeps the name as it is. Otherwise "words" becomes
    // "words-all.clam" for a neutral dictionary, or "words-", the language's folder name and
    // ".clam" for another.
    if (last.find('.') == std::string::npos) {
        if (language == kLanguageNeutral) {
            suffix = kAllLanguagesSuffix;
            // The suffix is chosen before the language is replaced, so the name still says neutral
            // while the phonetic data used for writing is that of US English.
            language = kMerLanguageEnglishUS;
        } else {
            suffix = kLanguageSuffixJoint + LanguageFolderName(language);
        }
        suffix += kClamExtension;
    } else if (language == kLanguageNeutral) {
        language = kMerLanguageEnglishUS;
    }
    // Only the existence of the service matters here; nothing is read from it.
    const boost::shared_ptr<DictionaryService> dictionaries =
        DictionaryManager::Instance().GetDictionaryService(this, language);
    if (!dictionaries)
        throw LM_exception(kErrorServiceNotOffered, NoDictionaryService(language));
    MeridianPhoneticData *phonetic = FindPhoneticData(language);
    if (!phonetic)
        throw LM_exception(kErrorNotAvailable,
                           MerNoDictionaryMessage("phonetic data to write a clam", language, this));
    // The path changes only after the language checks have passed. A failure before this leaves it
    // untouched, one after it leaves it with the suffix.
    if (!suffix.empty())
        path += LM_FileSpec(suffix.c_str());
    const FileURL file(path.GetPath());

    // Written to a side file beside the file and renamed over it only when it is complete and
    // on disk, so that a failure leaves the old file as it was; a link is written through.
    // What is no regular file (nor a link to one) is not replaced.
    platform::FileReplacement replacement;
    // Begin returns 0 on success. A target that is no regular file is reported as an I/O error,
    // other failures as a dictionary that cannot be opened.
    if (const int error = replacement.Begin(file.GetPath()))
        throw error == platform::kErrorNotRegularFile
            ? LM_exception(kErrorIO, kCannotWriteClam)
            : LM_exception(kErrorCannotOpenDictionary, "Creating Clam");
    unsigned long skipped = 0;
    {
        // The inner block ends the store's life before Commit, so nothing holds the side file open
        // when it takes the place of the target.
        ClamBackstore store{FileURL(replacement.GetSidePath()), phonetic};
        for (auto it = words->Begin(); it != words->End(); ++it) {
            // Pairs and hyphen marks in the engine's units; a word the engine cannot hold
            // whole is left out and counted rather than cut into another word.
            if (store.AddWord(MerTranslateToEngineUnits(*it)) != kBackstoreWordStored)
                ++skipped;
        }
        // Closed by hand and not left to the destructor, because only the result tells whether the
        // clam was written whole; throwing here skips Commit.
        if (!store.Close())
            throw LM_exception(kErrorIO, kCannotWriteClam);
    }
    if (replacement.Commit() != 0)
        throw LM_exception(kErrorIO, kCannotWriteClam);
    return skipped;
}

// Opens read-only, so a clam given here is converted to a word list first.
IDictionary *MeridianProvider::OpenUserDictionary(LM_FileSpec const &path, LM_UniString const &name,
                                                  std::string const &locale) {
    return OpenUserDictionaryFile(path, name, locale, true);
}

IDictionary *MeridianProvider::OpenUserDictionaryFile(const LM_FileSpec &path,
                                                      const LM_UniString &name,
                                                      const std::string &locale, bool readOnly) {
    const FileURL file(path.GetPath());
    const std::string last = file.GetLastPathComponent();
    const std::string::size_type pos = last.find(kClamExtension);
    unsigned short language = 0;
    // The given locale decides unless it is neutral and the name contains ".clam"; only then is
    // the name searched for a code.
    if (pos == std::string::npos || locale != kNeutralLocale) {
        language = ResolveLanguage(locale);
    } else {
        std::map<std::string, int> codes;
        // With fewer than three characters before the extension there is no code to cut out, and
        // the lookup is skipped. For "words-all.clam" the engine is asked about "all".
        const int engine =
            pos >= kCodeLength
                ? EngineLanguageFromCode(codes, last.substr(pos - kCodeLength, kCodeLength))
                : 0;
        // A code the engine does not know falls back to the neutral locale, so an odd file name
        // does not stop the opening.
        language = engine <= static_cast<int>(MER_LANG_NONE) ? ResolveLanguage(locale)
                                                             : EngineLanguageToId(engine);
    }
    DictionaryManager *manager = &DictionaryManager::Instance();
    // A clam's words are read through the engine into a word list of the process's temporary
    // folder, which the dictionary is opened over: the dictionary's store reads word lists.
    WordListEntries entries;
    // The conversion is for read-only opening: changes to a writable dictionary would land in the
    // temporary list and not in the user's file. The phonetic data is fetched only in this case
    // too, as the test stops at a false readOnly.
    if (readOnly && ReadClamWords(file, GetPhoneticData(language), entries)) {
        // The list goes again when it cannot be written or the dictionary cannot be opened
        // over it.
        MerTempFileGuard list(MakeTempFileURL(kTempFileTemplate));
        WriteWordListFile(list.GetFile(), entries);
        IDictionary *opened =
            manager->OpenUserDictionary(LM_FileSpec(list.GetFile().c_str()), name, language, true);
        if (opened)
            list.Keep();
        return opened;
    }
    // Reached for writable opening and for files that could not be read as a clam; any words
    // gathered by a failed read are dropped, and the path goes on as given.
    return manager->OpenUserDictionary(path, name, language, readOnly);
}

} // namespace quorlex
