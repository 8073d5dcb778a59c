/*
 * Presents the operating system's spell checker to the library as a single provider that serves
 * spelling requests. Creating the provider only needs the framework's bundle; the framework's code
 * is loaded later, when a spelling service is first asked for. Language numbers are checked
 * against the language table before a dictionary set or a service is made for them. Requests for
 * hyphenation or a thesaurus throw, while the capability and user-dictionary calls do nothing or
 * give empty answers. Two separate mutexes guard the dictionary sets and the remembered load
 * answer, and no method here holds both at once.
 */
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"

#include "LM_DictUseType.h"
#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "platform/Bundle.h"
#include "plugins/osx/OSXBuildinDictionary.h"
#include "plugins/osx/OSXBuildinDictionaryService.h"
#include "plugins/osx/OSXBuildinDictionarySet.h"
#include "plugins/osx/OSXBuildinSpellingService.h"
#include "plugins/osx/OSXLinguisticServiceLangaugeTable.h"
#include "plugins/osx/SpellCheckFramework.h"
#include "userdict/DictionaryManager.h"

namespace quorlex {

const char *const OSXBuildinLinguisticServiceProvider::kName = "Mac OS X";

const CFUUIDBytes OSXBuildinLinguisticServiceProvider::kClassID = {
    0x0F, 0x82, 0x35, 0xD3, 0xDB, 0x3F, 0x45, 0x86, 0x97, 0x8A, 0xAA, 0x85, 0x10, 0xAF, 0x26, 0xFF};

namespace {

// The usage a service asked for by locale is made with: main and user dictionaries.
constexpr unsigned short kLocaleServiceMode = kDictUseMainAndUser;

// GetLanguageList returns a reference, so a service type out of range needs an empty list that
// outlives the call; a local one would dangle.
const std::vector<unsigned short> kNoLanguages;

} // namespace

ProcessSingleton<OSXBuildinLinguisticServiceProvider> OSXBuildinLinguisticServiceProvider::instance(
    &OSXBuildinLinguisticServiceProvider::MakeInstance);

// The bundle is looked for before the provider is constructed, so the constructor can count on one
// that is not null. When the search finds nothing the exception leaves with no provider made.
OSXBuildinLinguisticServiceProvider *OSXBuildinLinguisticServiceProvider::MakeInstance() {
    std::shared_ptr<platform::Bundle> bundle = CreateSpellCheckFrameworkBundle();
    if (!bundle)
        throw LM_exception(kErrorFrameworkNotOpened, "The spell-checker framework is missing");
    return new OSXBuildinLinguisticServiceProvider(std::move(bundle));
}

OSXBuildinLinguisticServiceProvider *OSXBuildinLinguisticServiceProvider::GetInstance() {
    return instance.Get();
}

void OSXBuildinLinguisticServiceProvider::DeleteInstance() { instance.Terminate(); }

void OSXBuildinLinguisticServiceProvider::ResetInstance() { instance.Reset(); }

// Each service type's list gets the same languages, although serviceTypes holds spelling alone. A
// filled language list therefore does not mean that the service is offered: GetDictionarySet still
// throws for a type other than spelling. The members capabilities and declaredLanguages are left
// empty, and their getters return them as they are.
OSXBuildinLinguisticServiceProvider::OSXBuildinLinguisticServiceProvider(
    std::shared_ptr<platform::Bundle> bundle_)
    : bundle(std::move(bundle_)), serviceTypes{kServiceTypeSpelling} {
    // The lists are made once here, so that readers on other threads never see one change.
    for (std::vector<unsigned short> &list : languageLists)
        OSXLinguisticServiceLangaugeTable::GetInstance()->AppendLanguages(list);
}

// Defined here and not in the header because the map holds unique_ptrs to OSXBuildinDictionarySet,
// which the header only declares; deleting the sets needs the complete type.
OSXBuildinLinguisticServiceProvider::~OSXBuildinLinguisticServiceProvider() = default;

LM_UniString OSXBuildinLinguisticServiceProvider::GetName() { return LM_UniString(kName); }

CFUUIDBytes OSXBuildinLinguisticServiceProvider::GetClassID() { return kClassID; }

// Makes the set of a language on the first request and hands out the same pointer afterwards. The
// pointer is borrowed: the map keeps ownership, so callers must not delete it or use it once the
// provider has been deleted.
IDictionarySet *OSXBuildinLinguisticServiceProvider::GetDictionarySet(unsigned short serviceType,
                                                                      unsigned short language) {
    if (serviceType != kServiceTypeSpelling)
        throw LM_exception(kErrorServiceNotOffered);
    // Tested before the map is touched, because the operator[] below adds an entry for a number it
    // does not know.
    if (!OSXLinguisticServiceLangaugeTable::GetInstance()->HasLanguage(language))
        throw LM_exception(kErrorNotAvailable);
    std::lock_guard<std::mutex> setsLocker(dictionarySetsLock);
    // For a new language this inserts an empty pointer. If making the set then throws, the empty
    // entry stays, and the next request finds it empty and tries again.
    std::unique_ptr<OSXBuildinDictionarySet> &set = dictionarySets[language];
    if (!set) {
        // The set is built in a local and moved into the map only when its dictionary is inside,
        // so a failure halfway never leaves a set without its dictionary for later callers.
        auto made = std::make_unique<OSXBuildinDictionarySet>(language);
        auto dictionary = std::make_unique<OSXBuildinDictionary>(kServiceTypeSpelling, language);
        // The set owns the dictionary from here on.
        made->Insert(made->Begin(), dictionary.get());
        // Released only after Insert has returned: if Insert throws, the unique_ptr still owns the
        // dictionary and deletes it.
        dictionary.release();
        set = std::move(made);
    }
    return set.get();
}

void OSXBuildinLinguisticServiceProvider::EnableCapability(unsigned short) {}

void OSXBuildinLinguisticServiceProvider::DisableCapability(unsigned short) {}

bool OSXBuildinLinguisticServiceProvider::IsCapabilityEnabled(unsigned short) { return false; }

void OSXBuildinLinguisticServiceProvider::EnableCompoundWords(unsigned short) {}

void OSXBuildinLinguisticServiceProvider::DisableCompoundWords(unsigned short) {}

bool OSXBuildinLinguisticServiceProvider::IsDefaultProvider() { return false; }

std::vector<unsigned short> const &OSXBuildinLinguisticServiceProvider::GetServiceTypeList() {
    return serviceTypes;
}

std::vector<unsigned short> const &
OSXBuildinLinguisticServiceProvider::GetLanguageList(unsigned short serviceType) {
    // With the four service types 0 to 3, type 3 gives languageLists[3] and type 4 gives
    // kNoLanguages. Both branches are existing objects, so no list is copied and the reference
    // stays valid after the return.
    return serviceType < kServiceTypeCount ? languageLists[serviceType] : kNoLanguages;
}

std::set<unsigned short> const &OSXBuildinLinguisticServiceProvider::GetCapabilitySet() {
    return capabilities;
}

// The result follows the order of the languages given, and a language named twice gives the same
// pointer twice. One language outside the table makes the whole call throw, but the sets made
// before it stay in the provider. With no languages the result is empty and the service type is
// not checked.
std::vector<IDictionarySet *> OSXBuildinLinguisticServiceProvider::GetDictionarySetList(
    unsigned short serviceType, std::vector<unsigned short> const &languages) {
    std::vector<IDictionarySet *> sets;
    sets.reserve(languages.size());
    for (unsigned short language : languages)
        sets.push_back(GetDictionarySet(serviceType, language));
    return sets;
}

bool OSXBuildinLinguisticServiceProvider::IsBlockBased() { return false; }

void OSXBuildinLinguisticServiceProvider::AppendUpdateProviders(std::list<IProvider *> &) {}

bool OSXBuildinLinguisticServiceProvider::FrameworkAvailable() {
    {
        // The inner block ends this lock before the load; the function locks the same mutex again
        // below, which would deadlock if it were still held. Two threads may both find checked
        // false and go on, and both then store the same answer. If the load throws, checked stays
        // false and a later request asks again.
        std::lock_guard<std::mutex> stateLocker(frameworkStateLock);
        if (checked)
            return available;
    }
    // The load itself is once per process (a provider made again after the registry's
    // termination gets the first answer; threads that ask while it runs wait for it there), and
    // it runs with no lock of the provider held; this provider remembers its answer.
    const bool loaded = LoadSpellCheckFrameworkOnce(bundle);
    std::lock_guard<std::mutex> stateLocker(frameworkStateLock);
    available = loaded;
    checked = true;
    return available;
}

// True after a failed load too, since it tells that an answer is stored and not what it was. The
// flag belongs to this provider, so one made after ResetInstance starts with false.
bool OSXBuildinLinguisticServiceProvider::IsFrameworkChecked() {
    std::lock_guard<std::mutex> stateLocker(frameworkStateLock);
    return checked;
}

// The language and the dictionary service are settled before the framework is asked for, so a
// failure there throws without starting a load. A null result thus means just one thing, that the
// framework is not available. The caller owns the service returned.
SpellingService *OSXBuildinLinguisticServiceProvider::CreateSpellingService(unsigned short language,
                                                                            unsigned short) {
    if (!OSXLinguisticServiceLangaugeTable::GetInstance()->HasLanguage(language))
        throw LM_exception(kErrorNotAvailable);
    // The calling thread's dictionary service of the language, made on first use.
    DictionaryManager *manager = DictionaryManager::GetInstance();
    if (!manager)
        throw LM_exception(kErrorInternal, "The dictionary manager has been terminated");
    const boost::shared_ptr<DictionaryService> dictionaries =
        manager->GetDictionaryService(this, language);
    if (!FrameworkAvailable())
        return nullptr;
    return new OSXBuildinSpellingService(this, dictionaries);
}

SpellingService *
OSXBuildinLinguisticServiceProvider::CreateSpellingService(std::string const &locale,
                                                           unsigned short) {
    // The registry loaded this provider, so its maps are in place: the look-up loads nothing.
    const LanguageIndex language = ProviderManager::Instance().GetLanguageIndex(locale);
    // A locale that is registered but absent from the checker's table passes this test and is
    // refused by the overload called below, with the same error code.
    if (language == kLanguageUnknown)
        throw LM_exception(kErrorNotAvailable);
    return CreateSpellingService(language, kLocaleServiceMode);
}

HyphenService *OSXBuildinLinguisticServiceProvider::CreateHyphenationService(unsigned short,
                                                                             unsigned short) {
    throw LM_exception(kErrorServiceNotOffered);
}

HyphenService *OSXBuildinLinguisticServiceProvider::CreateHyphenationService(std::string const &,
                                                                             unsigned short) {
    throw LM_exception(kErrorServiceNotOffered);
}

ThesaurusService *OSXBuildinLinguisticServiceProvider::CreateThesaurusService(unsigned short,
                                                                              unsigned short) {
    throw LM_exception(kErrorServiceNotOffered);
}

boost::shared_ptr<DictionaryService>
OSXBuildinLinguisticServiceProvider::CreateDictionaryService(IDictionarySet *userSet,
                                                             IDictionarySet *neutralSet) {
    // The provider's set is looked up by the user set's language, so both sets must be given; if
    // either is null, the dictionary service gets null in its place. A user set in a language
    // outside the table makes GetDictionarySet throw, and no service is made.
    IDictionarySet *providerSet = nullptr;
    if (neutralSet && userSet)
        providerSet = GetDictionarySet(kServiceTypeSpelling, userSet->GetLanguage());
    return boost::shared_ptr<DictionaryService>(
        new OSXBuildinDictionaryService(this, userSet, providerSet, neutralSet));
}

void OSXBuildinLinguisticServiceProvider::ExportUserDictionary(IDictionary *, LM_FileSpec &) {}

IDictionary *OSXBuildinLinguisticServiceProvider::OpenUserDictionary(LM_FileSpec const &,
                                                                     LM_UniString const &,
                                                                     std::string const &) {
    return nullptr;
}

void OSXBuildinLinguisticServiceProvider::GetLanguageNames(std::vector<std::string> &) {}

void OSXBuildinLinguisticServiceProvider::SetUserDictionaryOnly(unsigned short) {}

std::vector<unsigned short> const &
OSXBuildinLinguisticServiceProvider::GetDeclaredLanguageList(unsigned short) {
    return declaredLanguages;
}

} // namespace quorlex
