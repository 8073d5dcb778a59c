/*
 * A scriptable in-memory provider: tests fill it through chainable setters, and the code under
 * test then reads it through the provider interface. The services it creates hold no word data of
 * their own but ask the provider on each lookup, so it must outlive them, and words set later also
 * reach services already made. Scriptable operations pass through Enter first, which counts the
 * call and throws the failure set for it, if one is active. One non-recursive mutex guards the
 * provider's state, so Enter, the registry and the other locking methods must be called before
 * that lock is taken or after it is released.
 */
#include "FakeProvider.h"

#include "LM_exception.h"
#include "core/HyphenWord.h"
#include "core/ProviderManager.h"
#include "core/SpellCheckedWord.h"
#include "core/SpellingManager.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorlex::test {

namespace {

// Copies the 16-bit units unchanged to a standard string, which serves as the key for word
// lookups. Matching is therefore exact: another case or another Unicode composition of the same
// word is a different key.
std::u16string Units(const LM_UniString &text) {
    return std::u16string(reinterpret_cast<const char16_t *>(text.c_str()), text.length());
}

std::u16string Units(const std::string &utf8) { return Units(LM_UniString(utf8)); }

LM_UniString ToUniString(const std::u16string &units) {
    return LM_UniString(reinterpret_cast<const unsigned short *>(units.data()), units.size());
}

} // namespace

// Call counts start at zero here and are not reset later, not even by ClearFailures, so a test
// that wants the calls of one step compares Calls before and after it.
FakeProvider::FakeProvider(const std::string &name_) : name(name_) {
    std::memset(&classId, 0, sizeof classId);
    for (auto &count : calls)
        count = 0;
}

// The flag lets a test see that whoever owned the provider really deleted it. It is written here,
// so it must outlive the provider.
FakeProvider::~FakeProvider() {
    if (deletedFlag)
        deletedFlag->store(true);
}

FakeProvider &FakeProvider::SetName(const std::string &name_) {
    std::lock_guard<std::mutex> guard(stateLock);
    name = name_;
    return *this;
}

FakeProvider &FakeProvider::SetClassID(const CFUUIDBytes &id) {
    std::lock_guard<std::mutex> guard(stateLock);
    classId = id;
    return *this;
}

// Adding a type twice keeps one entry. The type's range is not checked here, which is why
// GetDictionarySet tests it again before indexing the language lists.
FakeProvider &FakeProvider::AddService(unsigned short type) {
    std::lock_guard<std::mutex> guard(stateLock);
    if (std::find(serviceTypes.begin(), serviceTypes.end(), type) == serviceTypes.end())
        serviceTypes.push_back(type);
    return *this;
}

// Lists a language by number without asking the registry and without adding a locale name, so
// GetLanguageNames does not show it.
FakeProvider &FakeProvider::AddLanguageNumber(unsigned short type, unsigned short language) {
    if (type > 3)
        throw std::out_of_range("FakeProvider: service types are 0 to 3");
    std::lock_guard<std::mutex> guard(stateLock);
    auto &list = languages[type];
    if (std::find(list.begin(), list.end(), language) == list.end())
        list.push_back(language);
    return *this;
}

// Zero from the registry is taken as "not known yet", and the locale is then registered. Merely
// asking for a service by an unknown locale therefore adds that locale to the shared registry.
// Must be called without the state lock.
unsigned short FakeProvider::LanguageNumber(const std::string &locale) const {
    ProviderManager *registry = ProviderManager::GetInstance();
    unsigned short number = registry->GetLanguageIndex(locale);
    if (number == 0)
        number = registry->RegisterLanguage(locale);
    return number;
}

// Lists the locale's number for the service type and returns that number. It does not add the
// service itself: without AddService for the same type, the matching Create method returns null
// and GetDictionarySet throws.
unsigned short FakeProvider::AddLanguage(const std::string &locale, unsigned short type,
                                         unsigned short subKind) {
    if (type > 3 || subKind > 1)
        throw std::out_of_range("FakeProvider: service types are 0 to 3, sub-kinds 0 and 1");
    // Asked outside the state lock: the registry may call back into this provider.
    const unsigned short number = LanguageNumber(locale);
    std::lock_guard<std::mutex> guard(stateLock);
    auto &list = languages[type];
    // Number 1 acts as a wildcard in Offers. For type 3 it is left out of the language list and
    // shows only in the declared list below.
    if (std::find(list.begin(), list.end(), number) == list.end() && !(type == 3 && number == 1))
        list.push_back(number);
    // The sub-kind matters for type 3 only; for the other types it is range-checked and then
    // ignored.
    if (type == 3)
        declaredUserDictionaryLanguages[subKind].push_back(number);
    localeNames.push_back(locale);
    return number;
}

FakeProvider &FakeProvider::AddLocaleName(const std::string &locale) {
    std::lock_guard<std::mutex> guard(stateLock);
    localeNames.push_back(locale);
    return *this;
}

// Declares what GetCapabilitySet reports. It switches nothing on: the enabled capabilities are a
// separate set, changed by EnableCapability and DisableCapability.
FakeProvider &FakeProvider::AddCapability(unsigned short id) {
    std::lock_guard<std::mutex> guard(stateLock);
    capabilities.insert(id);
    return *this;
}

// Only the pointer is kept and handed on by AppendUpdateProviders; the destructor here does not
// delete it.
FakeProvider &FakeProvider::AddUpdateProvider(IProvider *update) {
    std::lock_guard<std::mutex> guard(stateLock);
    updateProviders.push_back(update);
    return *this;
}

FakeProvider &FakeProvider::SetBlockBased(bool blockBased_) {
    std::lock_guard<std::mutex> guard(stateLock);
    blockBased = blockBased_;
    return *this;
}

// Adds to the words accepted so far; a second call does not replace the first.
FakeProvider &FakeProvider::AcceptWords(const std::vector<std::string> &words) {
    std::lock_guard<std::mutex> guard(stateLock);
    for (const std::string &word : words)
        acceptedWords.insert(Units(word));
    return *this;
}

// Replaces earlier points of the word. They are stored as given, neither sorted nor checked
// against the word's length. An empty list has the same effect as no entry.
FakeProvider &FakeProvider::SetHyphenationPoints(const std::string &word,
                                                 const std::vector<HyphenPoint> &points) {
    std::lock_guard<std::mutex> guard(stateLock);
    hyphenationPoints[Units(word)] = points;
    return *this;
}

namespace {

// A word's list of UTF-8 words, kept as UTF-16.
void SetWordList(std::map<std::u16string, std::vector<std::u16string>> &lists,
                 const std::string &word, const std::vector<std::string> &words) {
    // The new words replace the old list instead of extending it. The caller holds the state lock.
    auto &list = lists[Units(word)];
    list.clear();
    for (const std::string &w : words)
        list.push_back(Units(w));
}

} // namespace

FakeProvider &FakeProvider::SetThesaurusSuggestions(const std::string &word,
                                                    const std::vector<std::string> &suggestions) {
    std::lock_guard<std::mutex> guard(stateLock);
    SetWordList(thesaurusSuggestions, word, suggestions);
    return *this;
}

// Kept apart from the thesaurus suggestions, so the same word can have different lists for the two
// services.
FakeProvider &FakeProvider::SetSpellingSuggestions(const std::string &word,
                                                   const std::vector<std::string> &suggestions) {
    std::lock_guard<std::mutex> guard(stateLock);
    SetWordList(spellingSuggestions, word, suggestions);
    return *this;
}

// Zero times means no limit: Enter counts down only from a positive number, so the failure stays
// until ClearFailures or a new setting for the same operation.
FakeProvider &FakeProvider::FailOn(FakeOp op, FakeFailure failure, short code) {
    return FailTimes(op, 0, failure, code);
}

// Makes the next calls of the operation fail, then lets it work again. With times = 2, the first
// call lowers the rest to 1 and throws, the second lowers it to 0, clears the entry and still
// throws, and the third passes. A new setting replaces the old one, including what was left of its
// count.
FakeProvider &FakeProvider::FailTimes(FakeOp op, unsigned times, FakeFailure failure, short code) {
    std::lock_guard<std::mutex> guard(stateLock);
    Failure &f = failures[static_cast<int>(op)];
    f.active = true;
    f.remaining = times;
    f.kind = failure;
    f.code = code;
    return *this;
}

void FakeProvider::ClearFailures() {
    std::lock_guard<std::mutex> guard(stateLock);
    for (Failure &f : failures)
        f = Failure();
}

// Includes the calls that failed, since Enter counts before it throws.
unsigned FakeProvider::Calls(FakeOp op) const { return calls[static_cast<int>(op)].load(); }

FakeProvider &FakeProvider::SetDeletedFlag(std::atomic<bool> *flag) {
    std::lock_guard<std::mutex> guard(stateLock);
    deletedFlag = flag;
    return *this;
}

// Gate for the scriptable operations, called before they take the state lock, because it takes
// that lock itself and the mutex cannot be locked twice by one thread.
void FakeProvider::Enter(FakeOp op) const {
    ++calls[static_cast<int>(op)];
    Failure f;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        Failure &current = failures[static_cast<int>(op)];
        // Copied before the countdown, so the last of the limited failures is still thrown
        // although its entry is cleared just below.
        f = current;
        if (current.active && current.remaining > 0 && --current.remaining == 0)
            current = Failure();
    }
    if (!f.active)
        return;
    switch (f.kind) {
    case FakeFailure::LMException:
        throw LM_exception(f.code, "FakeProvider");
    case FakeFailure::StdException:
        throw std::runtime_error("FakeProvider");
    case FakeFailure::Unknown:
        // An int is derived from no exception class, so only a catch-all handler, or one for int,
        // stops it.
        throw 42;
    }
}

std::vector<unsigned short> FakeProvider::GetDeclaredLanguageList(unsigned short subKind) const {
    std::lock_guard<std::mutex> guard(stateLock);
    // A sub-kind above 1 gives an empty list instead of an index past the two lists.
    return subKind < 2 ? declaredUserDictionaryLanguages[subKind] : std::vector<unsigned short>();
}

std::set<unsigned short> FakeProvider::GetEnabledCapabilities() const {
    std::lock_guard<std::mutex> guard(stateLock);
    return enabledCapabilities;
}

std::set<unsigned short> FakeProvider::GetCompoundLanguages() const {
    std::lock_guard<std::mutex> guard(stateLock);
    return compoundLanguages;
}

// True when the language itself or the number 1 is listed, so a provider listing only 1 offers its
// service for every language number. GetDictionarySet does not use this rule.
bool FakeProvider::Offers(unsigned short type, unsigned short language) const {
    if (type > 3)
        return false;
    std::lock_guard<std::mutex> guard(stateLock);
    const auto &list = languages[type];
    return std::find(list.begin(), list.end(), language) != list.end() ||
           std::find(list.begin(), list.end(), 1) != list.end();
}

bool FakeProvider::HasService(unsigned short type) const {
    std::lock_guard<std::mutex> guard(stateLock);
    return std::find(serviceTypes.begin(), serviceTypes.end(), type) != serviceTypes.end();
}

bool FakeProvider::Accepts(const LM_UniString &word) const {
    std::lock_guard<std::mutex> guard(stateLock);
    return acceptedWords.count(Units(word)) != 0;
}

// A word without an entry gives an empty list, which the hyphenation service treats as "no
// points".
std::vector<HyphenPoint> FakeProvider::PointsFor(const LM_UniString &word) const {
    std::lock_guard<std::mutex> guard(stateLock);
    auto found = hyphenationPoints.find(Units(word));
    return found == hyphenationPoints.end() ? std::vector<HyphenPoint>() : found->second;
}

namespace {

// Looks up without inserting, so asking about an unknown word leaves the map unchanged and gives
// an empty list. The caller holds the state lock for as long as the map is read.
std::vector<LM_UniString>
ListFor(const std::map<std::u16string, std::vector<std::u16string>> &lists,
        const LM_UniString &word) {
    std::vector<LM_UniString> out;
    auto found = lists.find(Units(word));
    if (found != lists.end())
        for (const std::u16string &units : found->second)
            out.push_back(ToUniString(units));
    return out;
}

} // namespace

std::vector<LM_UniString> FakeProvider::SuggestionsFor(const LM_UniString &word) const {
    std::lock_guard<std::mutex> guard(stateLock);
    return ListFor(thesaurusSuggestions, word);
}

std::vector<LM_UniString> FakeProvider::SpellingSuggestionsFor(const LM_UniString &word) const {
    std::lock_guard<std::mutex> guard(stateLock);
    return ListFor(spellingSuggestions, word);
}

std::vector<FakeProvider::CapabilitySwitch> FakeProvider::GetCapabilitySwitches() const {
    std::lock_guard<std::mutex> guard(stateLock);
    return capabilitySwitches;
}

// Called by the spelling services, which record a switch here instead of acting on it. The entries
// keep call order, and the service pointer only identifies the service: it may be deleted before
// the list is read.
void FakeProvider::NoteCapabilitySwitch(const SpellingService *service, unsigned short capability,
                                        bool enabled) {
    std::lock_guard<std::mutex> guard(stateLock);
    capabilitySwitches.push_back(CapabilitySwitch{service, capability, enabled});
}

LM_UniString FakeProvider::GetName() {
    Enter(FakeOp::GetName);
    std::lock_guard<std::mutex> guard(stateLock);
    return LM_UniString(name);
}

CFUUIDBytes FakeProvider::GetClassID() {
    std::lock_guard<std::mutex> guard(stateLock);
    return classId;
}

void FakeProvider::GetServiceTypes(std::vector<unsigned short> &out) {
    Enter(FakeOp::GetServiceTypes);
    out = GetServiceTypeList();
}

// Counts under two operations, since GetLanguageList runs Enter too. A failure set for
// GetLanguageList therefore also comes out of this method, and out is then left as it was.
void FakeProvider::GetLanguages(std::vector<unsigned short> &out, unsigned short serviceType) {
    Enter(FakeOp::GetLanguages);
    out = GetLanguageList(serviceType);
}

// Throws -202 for a service that was not added and -201 for a language not listed. The language
// must be listed itself: the number 1 does not stand in for others here.
IDictionarySet *FakeProvider::GetDictionarySet(unsigned short serviceType,
                                               unsigned short language) {
    Enter(FakeOp::GetDictionarySet);
    std::lock_guard<std::mutex> guard(stateLock);
    if (std::find(serviceTypes.begin(), serviceTypes.end(), serviceType) == serviceTypes.end())
        throw LM_exception(-202, "FakeProvider");
    if (serviceType > 3)
        throw LM_exception(-202, "FakeProvider");
    const auto &list = languages[serviceType];
    if (std::find(list.begin(), list.end(), language) == list.end())
        throw LM_exception(-201, "FakeProvider");
    // One set per pair of service and language, made on first request and owned by the provider.
    // Later calls return the same pointer, so dictionaries inserted through it are still there.
    auto &set = dictionarySets[std::make_pair(serviceType, language)];
    if (!set)
        set.reset(new FakeDictionarySet(language));
    return set.get();
}

// Records the capability for the test to read and passes it on to the spelling manager, if there
// is one.
void FakeProvider::EnableCapability(unsigned short capabilityId) {
    {
        // The lock covers the set only and is released before the manager is called; should the
        // manager ask this provider anything, a lock still held would block the thread on itself.
        std::lock_guard<std::mutex> guard(stateLock);
        enabledCapabilities.insert(capabilityId);
    }
    if (SpellingManager *manager = SpellingManager::GetInstance())
        manager->EnableCapability(capabilityId);
}

void FakeProvider::DisableCapability(unsigned short capabilityId) {
    {
        std::lock_guard<std::mutex> guard(stateLock);
        enabledCapabilities.erase(capabilityId);
    }
    if (SpellingManager *manager = SpellingManager::GetInstance())
        manager->DisableCapability(capabilityId);
}

bool FakeProvider::IsCapabilityEnabled(unsigned short capabilityId) {
    std::lock_guard<std::mutex> guard(stateLock);
    return enabledCapabilities.count(capabilityId) != 0;
}

void FakeProvider::EnableCompoundWords(unsigned short language) {
    std::lock_guard<std::mutex> guard(stateLock);
    compoundLanguages.insert(language);
}

void FakeProvider::DisableCompoundWords(unsigned short language) {
    std::lock_guard<std::mutex> guard(stateLock);
    compoundLanguages.erase(language);
}

// Goes by the registry's choice for en_US and service type 0 alone, so the answer can change as
// the registry does, without a change to this provider.
bool FakeProvider::IsDefaultProvider() {
    return ProviderManager::GetInstance()->GetDefaultProvider("en_US", 0) == this;
}

std::vector<unsigned short> const &FakeProvider::GetServiceTypeList() {
    std::lock_guard<std::mutex> guard(stateLock);
    return serviceTypes;
}

std::vector<unsigned short> const &FakeProvider::GetLanguageList(unsigned short serviceType) {
    Enter(FakeOp::GetLanguageList);
    std::lock_guard<std::mutex> guard(stateLock);
    // Returns a reference, so a type above 3 needs a member to refer to; a temporary empty vector
    // would be gone on return.
    return serviceType < 4 ? languages[serviceType] : noLanguages;
}

std::set<unsigned short> const &FakeProvider::GetCapabilitySet() {
    std::lock_guard<std::mutex> guard(stateLock);
    return capabilities;
}

// Takes no lock itself because GetDictionarySet does. Each language counts as one call there, and
// the first one that throws ends the whole request without a partial list.
std::vector<IDictionarySet *>
FakeProvider::GetDictionarySetList(unsigned short serviceType,
                                   std::vector<unsigned short> const &languages_) {
    std::vector<IDictionarySet *> out;
    for (unsigned short language : languages_)
        out.push_back(GetDictionarySet(serviceType, language));
    return out;
}

bool FakeProvider::IsBlockBased() {
    std::lock_guard<std::mutex> guard(stateLock);
    return blockBased;
}

// Appends in the order added and keeps what the caller's list already holds, unlike the getters
// that overwrite their out parameter.
void FakeProvider::AppendUpdateProviders(std::list<IProvider *> &out) {
    Enter(FakeOp::AppendUpdateProviders);
    std::lock_guard<std::mutex> guard(stateLock);
    out.insert(out.end(), updateProviders.begin(), updateProviders.end());
}

// A missing service gives null, but a language that is not offered throws -201, so callers can be
// tested against both ways of refusing. The call is counted in either case. The provider keeps no
// pointer to the new service.
SpellingService *FakeProvider::CreateSpellingService(unsigned short language, unsigned short mode) {
    Enter(FakeOp::CreateSpellingService);
    if (!HasService(0))
        return nullptr;
    if (!Offers(0, language))
        throw LM_exception(-201, "FakeProvider");
    return new FakeSpellingService(this, language, mode);
}

// Only turns the locale into a number; counting and failures happen once, in the overload by
// number. An unknown locale is registered first and then refused, unless the list holds 1.
SpellingService *FakeProvider::CreateSpellingService(std::string const &locale,
                                                     unsigned short mode) {
    return CreateSpellingService(LanguageNumber(locale), mode);
}

HyphenService *FakeProvider::CreateHyphenationService(unsigned short language,
                                                      unsigned short mode) {
    Enter(FakeOp::CreateHyphenationService);
    if (!HasService(1))
        return nullptr;
    if (!Offers(1, language))
        throw LM_exception(-201, "FakeProvider");
    return new FakeHyphenService(this, mode);
}

HyphenService *FakeProvider::CreateHyphenationService(std::string const &locale,
                                                      unsigned short mode) {
    return CreateHyphenationService(LanguageNumber(locale), mode);
}

// The mode is ignored: the thesaurus service gets no dictionary usage.
ThesaurusService *FakeProvider::CreateThesaurusService(unsigned short language, unsigned short) {
    Enter(FakeOp::CreateThesaurusService);
    if (!HasService(2))
        return nullptr;
    if (!Offers(2, language))
        throw LM_exception(-201, "FakeProvider");
    return new FakeThesaurusService(this);
}

// Unlike the other Create methods it checks neither the service type nor the language, so it works
// without AddService.
boost::shared_ptr<DictionaryService>
FakeProvider::CreateDictionaryService(IDictionarySet *userDictionaries,
                                      IDictionarySet *neutralUserDictionaries) {
    Enter(FakeOp::CreateDictionaryService);
    DictionaryServiceMaker maker;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        // Copied under the lock but called after it is released, so the maker may use this
        // provider freely, and replacing it meanwhile does not disturb the running call.
        maker = dictionaryServiceMaker;
    }
    if (maker)
        return maker(userDictionaries, neutralUserDictionaries);
    // Without a user dictionary set, the service gets language 1. A maker, in contrast, receives
    // the null pointer as it is.
    const unsigned short language = userDictionaries ? userDictionaries->GetLanguage() : 1;
    return boost::shared_ptr<DictionaryService>(new FakeDictionaryService(this, language));
}

// An empty maker brings back the built-in FakeDictionaryService.
FakeProvider &FakeProvider::SetDictionaryServiceMaker(DictionaryServiceMaker maker) {
    std::lock_guard<std::mutex> guard(stateLock);
    dictionaryServiceMaker = std::move(maker);
    return *this;
}

// Exporting has no effect, and opening below gives null; neither is counted or can be made to
// fail.
void FakeProvider::ExportUserDictionary(IDictionary *, LM_FileSpec &) {}

IDictionary *FakeProvider::OpenUserDictionary(LM_FileSpec const &, LM_UniString const &,
                                              std::string const &) {
    return nullptr;
}

void FakeProvider::GetLanguageNames(std::vector<std::string> &out) {
    Enter(FakeOp::GetLanguageNames);
    std::lock_guard<std::mutex> guard(stateLock);
    out = localeNames;
}

FakeDictionarySet::FakeDictionarySet(unsigned short language_) : language(language_) {}

IDictionarySet::iterator FakeDictionarySet::Begin() { return dictionaries.begin(); }

IDictionarySet::iterator FakeDictionarySet::End() { return dictionaries.end(); }

unsigned short FakeDictionarySet::GetLanguage() { return language; }

std::size_t FakeDictionarySet::Size() { return dictionaries.size(); }

// Inserts before the given position, so End() appends. The set is not locked: the provider's lock
// covers finding it, not using it.
IDictionarySet::iterator FakeDictionarySet::Insert(iterator position, IDictionary *dictionary) {
    return dictionaries.insert(position, dictionary);
}

// Takes out every entry with this pointer and does nothing when there is none. The dictionary
// itself is not deleted.
void FakeDictionarySet::Remove(IDictionary *const &dictionary) { dictionaries.remove(dictionary); }

// The provider pointer is kept a second time in its own type, because the lookups need methods
// that the general provider interface lacks.
FakeSpellingService::FakeSpellingService(FakeProvider *provider_, unsigned short language_,
                                         unsigned short mode)
    : SpellingService(provider_, language_), fake(provider_) {
    dictionaryUse = mode;
}

// Status follows the latest word checked: 0 when accepted, 1 when not. GetSuggestions leaves it
// alone.
bool FakeSpellingService::IsWord(LM_UniString const &word) {
    const bool accepted = fake->Accepts(word);
    status = accepted ? 0 : 1;
    return accepted;
}

// Gives a new list each time, empty instead of null when the word has no suggestions, even if the
// word is accepted.
ISpellCheckedWord *FakeSpellingService::GetSuggestions(LM_UniString const &word) {
    auto *list = new SpellCheckedWord(language);
    for (const LM_UniString &suggestion : fake->SpellingSuggestionsFor(word))
        list->AddSuggestion(suggestion);
    return list;
}

// Only noted in the provider, with this service as the sender: the provider's enabled set and the
// results of IsWord stay the same.
void FakeSpellingService::EnableCapability(unsigned short capabilityId) {
    fake->NoteCapabilitySwitch(this, capabilityId, true);
}

void FakeSpellingService::DisableCapability(unsigned short capabilityId) {
    fake->NoteCapabilitySwitch(this, capabilityId, false);
}

void FakeSpellingService::SetCaseSensitive(bool caseSensitive_) { caseSensitive = caseSensitive_; }

void FakeSpellingService::SetDictionaryUsage(unsigned short usage) { dictionaryUse = usage; }

// Accepts 0 and 1 and ignores anything else, so SetContext(1) followed by SetContext(2) leaves 1
// in place.
void FakeSpellingService::SetContext(unsigned context_) {
    if (context_ <= 1)
        context = context_;
}

FakeHyphenService::FakeHyphenService(FakeProvider *provider_, unsigned short mode)
    : HyphenService(provider_, nullptr), fake(provider_) {
    dictionaryUse = mode;
}

// The result is never null: a word without points gives a HyphenWord made from the service alone,
// one with points also carries the points and the word.
IHyphenWord *FakeHyphenService::Hyphenate(LM_UniString const &word) {
    const std::vector<HyphenPoint> points = fake->PointsFor(word);
    if (points.empty())
        return new HyphenWord(this);
    return new HyphenWord(this, nullptr, nullptr, nullptr, points, word, true, 0);
}

// Overwrites out, so points left from an earlier word do not remain when this one has none.
void FakeHyphenService::GetHyphenationPoints(LM_UniString const &word,
                                             std::vector<HyphenPoint> &out) {
    out = fake->PointsFor(word);
}

void FakeHyphenService::SetDictionaryUsage(unsigned short usage) { dictionaryUse = usage; }

FakeThesaurusService::FakeThesaurusService(FakeProvider *provider_)
    : ThesaurusService(provider_), fake(provider_) {}

// Finds no entry for any word; the scripted thesaurus data is reached through GetSuggestions only.
IThesaurusWord *FakeThesaurusService::LookUp(LM_UniString const &) { return nullptr; }

void FakeThesaurusService::GetSuggestions(LM_UniString const &word,
                                          std::vector<LM_UniString> &out) {
    out = fake->SuggestionsFor(word);
}

FakeDictionaryService::FakeDictionaryService(FakeProvider *provider_, unsigned short language_)
    : DictionaryService(provider_), language(language_) {}

unsigned short FakeDictionaryService::GetLanguage() { return language; }

// Loads nothing and only counts, so a test can tell how often a reload was asked for.
void FakeDictionaryService::Reload() { ++reloads; }

} // namespace quorlex::test
