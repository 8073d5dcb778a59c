#pragma once
// A provider for tests: a full service factory whose name, services, languages per service,
// capabilities, locale names and update providers are set by the test, that counts the calls
// made to it and fails on demand (for good, or for a number of calls). Its services are small
// but real: a spelling service that accepts a given word list, gives given suggestions and
// records the capability switches that reach it, a hyphenation service with given points, a
// thesaurus with given suggestions and a dictionary service that tells its listeners. Like
// the built-in provider, it hands its capability switches on to the calling thread's
// spelling services.

#include "DictionaryService.h"
#include "HyphenService.h"
#include "IDictionarySet.h"
#include "IServiceFactory.h"
#include "SpellingService.h"
#include "ThesaurusService.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace quorlex::test {

// The operations a fake provider can be told to fail, and whose calls it counts.
enum class FakeOp {
    GetName,
    GetServiceTypes,
    GetLanguages,
    GetLanguageList,
    GetLanguageNames,
    AppendUpdateProviders,
    GetDictionarySet,
    CreateSpellingService,
    CreateHyphenationService,
    CreateThesaurusService,
    CreateDictionaryService,
    Count
};

// What a failing operation throws.
enum class FakeFailure {
    LMException,  // LM_exception with the configured code
    StdException, // std::runtime_error
    Unknown,      // an int, which no standard handler names
};

class FakeProvider : public IServiceFactory {
public:
    explicit FakeProvider(const std::string &name);
    ~FakeProvider() override;

    // Configuration; every setter returns the provider, so a test can chain them.
    FakeProvider &SetName(const std::string &name);
    FakeProvider &SetClassID(const CFUUIDBytes &id);
    FakeProvider &AddService(unsigned short type);
    // Offers a language number for a service type (once per type).
    FakeProvider &AddLanguageNumber(unsigned short type, unsigned short language);
    // Offers a language as a plug-in provider does: the registry's number for the name,
    // registered first when the registry lacks it; added once to the type's list (never 1 to
    // type 3); for type 3 also to the declared list of the sub-kind, repeats kept. Returns the
    // number.
    unsigned short AddLanguage(const std::string &locale, unsigned short type,
                               unsigned short subKind);
    // A locale name reported by GetLanguageNames.
    FakeProvider &AddLocaleName(const std::string &locale);
    FakeProvider &AddCapability(unsigned short id);
    // An update provider linked to this one (not owned).
    FakeProvider &AddUpdateProvider(IProvider *update);
    FakeProvider &SetBlockBased(bool blockBased);
    // Words the spelling services accept (UTF-8).
    FakeProvider &AcceptWords(const std::vector<std::string> &words);
    // The hyphenation points the hyphenation services give a word (UTF-8).
    FakeProvider &SetHyphenationPoints(const std::string &word,
                                       const std::vector<HyphenPoint> &points);
    // The thesaurus suggestions for a word (UTF-8).
    FakeProvider &SetThesaurusSuggestions(const std::string &word,
                                          const std::vector<std::string> &suggestions);
    // The spelling suggestions for a word (UTF-8).
    FakeProvider &SetSpellingSuggestions(const std::string &word,
                                         const std::vector<std::string> &suggestions);

    // What CreateDictionaryService answers from now on (by default a FakeDictionaryService of
    // the first set's language); the maker sees the two sets it was given.
    typedef std::function<boost::shared_ptr<DictionaryService>(IDictionarySet *, IDictionarySet *)>
        DictionaryServiceMaker;
    FakeProvider &SetDictionaryServiceMaker(DictionaryServiceMaker maker);

    // Makes an operation throw from now on, until ClearFailures.
    FakeProvider &FailOn(FakeOp op, FakeFailure failure = FakeFailure::LMException,
                         short code = -1);
    // Makes the next `times` calls of an operation throw; later calls succeed again.
    FakeProvider &FailTimes(FakeOp op, unsigned times,
                            FakeFailure failure = FakeFailure::LMException, short code = -1);
    void ClearFailures();
    // How often an operation was called (failing calls included).
    unsigned Calls(FakeOp op) const;
    // Set to true when the provider is destroyed (the flag must outlive it).
    FakeProvider &SetDeletedFlag(std::atomic<bool> *flag);

    // The declared user-dictionary languages of a sub-kind (0 spelling, 1 hyphenation).
    std::vector<unsigned short> GetDeclaredLanguageList(unsigned short subKind) const;
    std::set<unsigned short> GetEnabledCapabilities() const;
    // The languages given to EnableCompoundWords and not taken back.
    std::set<unsigned short> GetCompoundLanguages() const;

    // IProvider
    LM_UniString GetName() override;
    CFUUIDBytes GetClassID() override;
    void GetServiceTypes(std::vector<unsigned short> &out) override;
    void GetLanguages(std::vector<unsigned short> &out, unsigned short serviceType) override;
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
    bool IsBlockBased() override;
    void AppendUpdateProviders(std::list<IProvider *> &out) override;

    // IServiceFactory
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

    // Whether the provider has a service type at all: the factories give null for a type it
    // lacks, and LM_exception(-201) for a language it does not offer for a type it has.
    bool HasService(unsigned short type) const;
    // Whether the provider offers a language for a type (1 in its list matches every one).
    bool Offers(unsigned short type, unsigned short language) const;
    bool Accepts(const LM_UniString &word) const;
    std::vector<HyphenPoint> PointsFor(const LM_UniString &word) const;
    std::vector<LM_UniString> SuggestionsFor(const LM_UniString &word) const;
    std::vector<LM_UniString> SpellingSuggestionsFor(const LM_UniString &word) const;

    // One capability switch that reached one of the provider's spelling services.
    struct CapabilitySwitch {
        const SpellingService *service;
        unsigned short capability;
        bool enabled;
        bool operator==(const CapabilitySwitch &o) const {
            return service == o.service && capability == o.capability && enabled == o.enabled;
        }
    };
    // The switches that reached the provider's spelling services, in order.
    std::vector<CapabilitySwitch> GetCapabilitySwitches() const;
    void NoteCapabilitySwitch(const SpellingService *service, unsigned short capability,
                              bool enabled);

private:
    struct Failure {
        bool active = false;
        unsigned remaining = 0; // calls left to fail; 0 fails for good
        FakeFailure kind = FakeFailure::LMException;
        short code = -1;
    };
    // Counts the call and throws when the operation is set to fail.
    void Enter(FakeOp op) const;
    unsigned short LanguageNumber(const std::string &locale) const;

    // Guards the configuration, which tests may change while other threads read it.
    mutable std::mutex stateLock;
    std::string name;
    CFUUIDBytes classId;
    std::vector<unsigned short> serviceTypes;
    std::vector<unsigned short> languages[4];
    std::vector<unsigned short> declaredUserDictionaryLanguages[2];
    std::vector<std::string> localeNames;
    std::set<unsigned short> capabilities;
    std::set<unsigned short> enabledCapabilities;
    std::set<unsigned short> compoundLanguages;
    std::list<IProvider *> updateProviders;
    bool blockBased = false;
    std::set<std::u16string> acceptedWords;
    std::map<std::u16string, std::vector<HyphenPoint>> hyphenationPoints;
    std::map<std::u16string, std::vector<std::u16string>> thesaurusSuggestions;
    std::map<std::u16string, std::vector<std::u16string>> spellingSuggestions;
    std::vector<CapabilitySwitch> capabilitySwitches;
    std::map<std::pair<unsigned short, unsigned short>, std::unique_ptr<IDictionarySet>>
        dictionarySets;
    DictionaryServiceMaker dictionaryServiceMaker;
    mutable Failure failures[static_cast<int>(FakeOp::Count)]; // counted down by Enter
    mutable std::atomic<unsigned> calls[static_cast<int>(FakeOp::Count)];
    std::atomic<bool> *deletedFlag = nullptr;
    const std::vector<unsigned short> noLanguages;
};

// An empty dictionary set of one language; dictionaries inserted stay owned by the caller.
class FakeDictionarySet : public IDictionarySet {
public:
    explicit FakeDictionarySet(unsigned short language);
    iterator Begin() override;
    iterator End() override;
    unsigned short GetLanguage() override;
    std::size_t Size() override;
    iterator Insert(iterator position, IDictionary *dictionary) override;
    void Remove(IDictionary *const &dictionary) override;

private:
    unsigned short language;
    std::list<IDictionary *> dictionaries;
};

// The fake services. Each refers to its provider for its word lists.
class FakeSpellingService : public SpellingService {
public:
    FakeSpellingService(FakeProvider *provider, unsigned short language, unsigned short mode);
    bool IsWord(LM_UniString const &word) override;
    // A SpellCheckedWord with the provider's suggestions for the word.
    ISpellCheckedWord *GetSuggestions(LM_UniString const &word) override;
    void SetCaseSensitive(bool caseSensitive) override;
    void SetDictionaryUsage(unsigned short usage) override;
    void SetContext(unsigned context) override;
    // Recorded with the provider; the service keeps no options (IsCapabilityEnabled stays
    // the base's).
    void EnableCapability(unsigned short capabilityId) override;
    void DisableCapability(unsigned short capabilityId) override;
    unsigned short GetDictionaryUsage() const { return dictionaryUse; }
    bool IsCaseSensitive() const { return caseSensitive; }
    unsigned GetContext() const { return context; }

private:
    FakeProvider *fake;
    bool caseSensitive = false;
    unsigned context = 0;
};

class FakeHyphenService : public HyphenService {
public:
    FakeHyphenService(FakeProvider *provider, unsigned short mode);
    // A HyphenWord with the word's points that cuts the UTF-16 text.
    IHyphenWord *Hyphenate(LM_UniString const &word) override;
    void GetHyphenationPoints(LM_UniString const &word, std::vector<HyphenPoint> &out) override;
    void SetDictionaryUsage(unsigned short usage) override;
    unsigned short GetDictionaryUsage() const { return dictionaryUse; }

private:
    FakeProvider *fake;
};

class FakeThesaurusService : public ThesaurusService {
public:
    explicit FakeThesaurusService(FakeProvider *provider);
    IThesaurusWord *LookUp(LM_UniString const &word) override;
    void GetSuggestions(LM_UniString const &word, std::vector<LM_UniString> &out) override;

private:
    FakeProvider *fake;
};

class FakeDictionaryService : public DictionaryService {
public:
    FakeDictionaryService(FakeProvider *provider, unsigned short language);
    unsigned short GetLanguage() override;
    void Reload() override;
    unsigned Reloads() const { return reloads; }
    std::size_t ListenerCount() const { return listeners.size(); }

private:
    unsigned short language;
    unsigned reloads = 0;
};

} // namespace quorlex::test
