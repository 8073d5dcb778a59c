#pragma once
// MeridianProvider: the built-in provider "Meridian". It offers spelling, hyphenation,
// thesaurus and user-dictionary services for every language whose Meridian files lie in its
// dictionary folder (the shared data root + "Providers" + "Meridian" + "11.00"), which it
// scans once, on the first language query, and builds those services over the engine.
//
// Concurrency: one instance per process, shared by every thread. GetInstance creates it once
// (later callers wait for the creating thread). The folder scan runs once, on the first thread
// that needs it, with no lock held while it walks the folders; threads that need it meanwhile
// wait for that scan, and its results are only read afterwards. The dictionary-set cache, the
// capability and compound settings and the provider-owned phonetic data each have a lock of
// their own, held only to look up or store an entry: sets are filled and phonetic data is
// loaded outside it. No lock is held while calling out to another provider, a service or the
// host. Each thread has its own phonetic data per language for its own services.

#include "FileURL.h"
#include "IServiceFactory.h"
#include "LanguageLocaleTable.h"
#include "core/LanguageAlias.h"
#include "core/ProcessSingleton.h"
#include "core/ServiceTypes.h"

#include <boost/shared_ptr.hpp>
#include <boost/thread/tss.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorlex {

class MeridianDictionarySet;
class MeridianLanguageFiles;
class MeridianPhoneticData;

// What the scan of the dictionary folder found: made aside by the one scan, then published
// whole, and only read afterwards.
struct MeridianFolderContents {
    // The languages each service's files offer.
    std::map<unsigned short, std::set<unsigned short>> serviceLanguages;
    // The same by service type as sorted lists (the user-dictionary service lists spelling's).
    std::vector<unsigned short> languageLists[kServiceTypeCount];
    // The files of each language.
    std::map<unsigned short, std::unique_ptr<MeridianLanguageFiles>> languageFiles;
};

class MeridianProvider : public IServiceFactory {
public:
    // "Meridian" and its class identifier 28E5E67A-53BD-4DAA-A58F-5B309E681827.
    static const char *const kName;
    static const CFUUIDBytes kClassID;
    // The dictionary folder below the shared data root.
    static const char *const kFolderName;    // "Meridian"
    static const char *const kFolderVersion; // "11.00"
    // The subfolders read with name patterns 0, 1 and 2.
    static const char *const kPatternFolders[3];

    // Builds the provider on the shared data root; nothing is read from the folder yet.
    explicit MeridianProvider(const FileURL &root);
    ~MeridianProvider() override;

    // The process's instance, made on first use on the registry's root folder; null when the
    // folder offers no spelling language (which is remembered for the rest of the process),
    // and after the library's termination.
    static MeridianProvider *GetInstance();
    // Why the process has no instance, for the messages of the requests it cannot serve:
    // "Meridian: no dictionary folder <folder>" or "Meridian: the dictionary folder <folder>
    // holds no spelling dictionary"; empty while an instance exists or none was looked for.
    static std::string DescribeAbsence();
    // Deletes the instance for good (library termination, after the registry).
    static void DeleteInstance();
    // Deletes the instance; the next GetInstance makes a new one.
    static void ResetInstance();

    // The process-wide language tables, filled once per process by the first instance (number
    // to name and name to number of the spelling languages, and the installed orthography
    // variants).
    static const std::map<unsigned short, std::string> &InitLanguageTables();
    static const std::map<std::string, unsigned short> &GetLocaleToIdTable();
    static const LanguageAliasTable &GetLanguageAliasTable();

    // The display name of a known dictionary file (exact name), null when it has none.
    static const char *GetDisplayName(const std::string &fileName);

    // Tells the calling thread's dictionary service of the language, and so its spelling
    // services, that a provider dictionary was switched on or off.
    void NotifyDictionariesChanged(unsigned short language);

    // The calling thread's phonetic data of a language ("lang_neutral" uses that of "en_US"),
    // loaded on first need; null when the language has none. Not owned by the caller.
    MeridianPhoneticData *GetPhoneticData(unsigned short language);
    // The same, sharing its ownership.
    boost::shared_ptr<MeridianPhoneticData> GetPhoneticDataShared(unsigned short language);
    // The calling thread's phonetic data if it is loaded already; never loads.
    MeridianPhoneticData *FindPhoneticData(unsigned short language);
    // The provider's own phonetic data of a language, for the lexicons that every thread
    // shares: one per language, alive as long as a lexicon or the provider holds it.
    boost::shared_ptr<MeridianPhoneticData> GetSharedPhoneticData(unsigned short language);

    // ===== IProvider ==================================================================
    LM_UniString GetName() override;
    CFUUIDBytes GetClassID() override;
    IDictionarySet *GetDictionarySet(unsigned short serviceType, unsigned short language) override;
    void EnableCapability(unsigned short capabilityId) override;
    void DisableCapability(unsigned short capabilityId) override;
    bool IsCapabilityEnabled(unsigned short capabilityId) override;
    void EnableCompoundWords(unsigned short language) override;
    void DisableCompoundWords(unsigned short language) override;
    bool IsDefaultProvider() override;
    std::vector<unsigned short> const &GetServiceTypeList() override;
    std::vector<unsigned short> const &GetLanguageList(unsigned short serviceType) override;
    std::set<unsigned short> const &GetCapabilitySet() override;
    std::vector<IDictionarySet *>
    GetDictionarySetList(unsigned short serviceType,
                         std::vector<unsigned short> const &languages) override;

    // ===== IServiceFactory ============================================================
    SpellingService *CreateSpellingService(unsigned short language, unsigned short mode) override;
    SpellingService *CreateSpellingService(std::string const &locale, unsigned short mode) override;
    HyphenService *CreateHyphenationService(unsigned short language, unsigned short mode) override;
    HyphenService *CreateHyphenationService(std::string const &locale,
                                            unsigned short mode) override;
    ThesaurusService *CreateThesaurusService(unsigned short language, unsigned short mode) override;
    boost::shared_ptr<DictionaryService>
    CreateDictionaryService(IDictionarySet *userDictionaries,
                            IDictionarySet *neutralUserDictionaries) override;
    void ExportUserDictionary(IDictionary *dictionary, LM_FileSpec &path) override;
    IDictionary *OpenUserDictionary(LM_FileSpec const &path, LM_UniString const &name,
                                    std::string const &locale) override;
    void GetLanguageNames(std::vector<std::string> &out) override;

    // ===== The provider's own ==========================================================
    // The locale's number among the spelling languages, else its installed variant's, else 1
    // for "lang_neutral", else 0.
    unsigned short ResolveLanguage(const std::string &locale);
    // True when the engine language's spelling verifies without compound-word analysis.
    bool IsCompoundWordsDisabled(unsigned engineLanguage);
    // The user dictionary over a file of the provider's format (a clam of words).
    IDictionary *OpenUserDictionaryFile(const LM_FileSpec &path, const LM_UniString &name,
                                        const std::string &locale, bool readOnly);
    // ExportUserDictionary, returning the number of words left out because the engine cannot
    // hold them.
    unsigned long ExportUserDictionaryFile(IDictionary *dictionary, LM_FileSpec &path);
    // A copy of the capabilities switched on, which new spelling services receive.
    std::set<unsigned short> GetEnabledCapabilities();
    // The engine language of a three-letter code (cached), 0 when unknown.
    static int EngineLanguageFromCode(std::map<std::string, int> &cache, const std::string &code);

    const FileURL &GetFolder() const { return folder; }
    // The scanned dictionary files of a language, null when it has none.
    const MeridianLanguageFiles *GetLanguageFiles(unsigned short language);

private:
    MeridianProvider(const MeridianProvider &) = delete;
    MeridianProvider &operator=(const MeridianProvider &) = delete;

    void InitCapabilities();
    // The first phonetic-data file of a language, empty when it has none.
    FileURL PhoneticFileOf(unsigned short language);
    HyphenService *MakeHyphenationService(unsigned short language, unsigned short mode,
                                          bool oldOrthography);
    // Switches the option in the calling thread's live spelling services.
    void SwitchThreadServices(unsigned short capabilityId, bool enable);
    void InitDisplayNames();
    // Fills the process-wide tables (MeridianLanguageTables) from this provider's spelling
    // languages unless they are filled; the provider scans first, outside the tables' lock.
    static void FillLanguageTables(MeridianProvider *provider);
    static MeridianProvider *MakeInstance();
    static ProcessSingleton<MeridianProvider> instance;

    // ===== The folder scan (MeridianProviderScan.cpp) ================================
    // Returns once the folder is scanned. The first caller scans into tables of its own with
    // no lock held, adds the aliases it found to the process's tables, then publishes
    // contents under scanLock; callers meanwhile wait on scanDone. A scan that throws leaves
    // nothing published, and the next caller scans again.
    void EnsureScanned();

    // ===== The dictionary sets (MeridianProviderDictionarySets.cpp) ===================
    void FillDictionarySet(MeridianDictionarySet *set, unsigned short type,
                           unsigned short language);
    void FillDictionarySetFor(MeridianDictionarySet *set, unsigned short type,
                              unsigned short language);
    void FillSpellingSet(MeridianDictionarySet *set, unsigned short language);
    void FillHyphenationSet(MeridianDictionarySet *set, unsigned short language);
    void FillThesaurusSet(MeridianDictionarySet *set, unsigned short language);

    typedef std::map<unsigned short, boost::shared_ptr<MeridianPhoneticData>> PhoneticMap;

    // Published once by the scan (see EnsureScanned), read-only afterwards.
    MeridianFolderContents contents;

    // Guards dictionarySets. The provider owns every set it hands out, by service type and
    // language, until it goes.
    std::mutex dictionarySetsLock;
    std::map<std::pair<ServiceType, unsigned short>, std::unique_ptr<MeridianDictionarySet>>
        dictionarySets;

    // A thread's phonetic data by language. The thread's slot owns it: it goes when the thread
    // ends, or with the provider for the thread that deletes it. Slots are found by the
    // provider's address, which a later provider may be given again: the serial tells data
    // that a living thread kept of an earlier provider, which is dropped instead of used.
    struct ThreadPhonetic {
        std::uint64_t provider;
        PhoneticMap data;
    };
    // The calling thread's phonetic data of this provider, made empty on first use.
    PhoneticMap &ThreadPhoneticData();
    // This provider's serial, unique in the process.
    const std::uint64_t serial;
    boost::thread_specific_ptr<ThreadPhonetic> phoneticData;
    // Guards sharedPhonetic.
    std::mutex sharedPhoneticLock;
    PhoneticMap sharedPhonetic;

    std::set<std::string> oldSpellingLocales;
    FileURL folder;
    std::vector<unsigned short> serviceTypes;
    std::set<unsigned short> supportedCapabilities;

    // Guards enabledCapabilities and noCompoundLanguages, which hosts switch from any thread.
    std::mutex settingsLock;
    std::set<unsigned short> enabledCapabilities;
    std::vector<unsigned> noCompoundLanguages;

    enum class ScanState { kUnscanned, kScanning, kScanned };
    // Guards scanState, never held across the folder walk; scanDone wakes the callers that
    // wait for a scan running on another thread.
    std::mutex scanLock;
    std::condition_variable scanDone;
    ScanState scanState = ScanState::kUnscanned;
    // Set once contents is published, so that later calls need no lock.
    std::atomic<bool> scanned;
};

} // namespace quorlex
