/*
 * Keeps what one plug-in's bundle declared and turns it into spelling, hyphenation, thesaurus and
 * user-dictionary services. Filling comes first: the Set and Add calls record the declarations,
 * and for an update plug-in MergeUpdatePlugIn then folds in those of its base. After that, a
 * service request checks the language lists, looks up the user dictionaries where the service
 * needs them, obtains the shared provider object and asks it for the service's interface. The
 * filling methods take no lock, so they must be finished before other threads use the provider.
 * Provider object and option state are set later, each under its own lock.
 */
#include "plugins/PlugInProvider.h"

#include "DictionaryService.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "TextConversion.h"
#include "core/ErrorCodes.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "platform/SystemLog.h"
#include "plugins/PlugInDictionaryService.h"
#include "plugins/PlugInDictionarySet.h"
#include "plugins/PlugInFailures.h"
#include "plugins/PlugInHyphenationService2.h"
#include "plugins/PlugInThesaurusService.h"
#include "plugins/PlugInUserDictionaryAccess.h"
#include "plugins/PlugInWordSpellingService.h"
#include "plugins/TypeInfo.h"
#include "plugins/TypeLib.h"

#include <algorithm>

namespace quorlex {

namespace {

const char kProviderFailure[] = "PlugInProvider";
const char kSpellingNotSupported[] = "Spelling service not supported by plug-in provider";
const char kThesaurusNotSupported[] = "CreateThesaurusService";
// What a failed load tells of a thrown exception that is no standard one.
const char kNoStandardException[] = "(no standard exception)";

// Returned by reference for service types and sub-kinds outside the tables, so it has to outlive
// each call; a local empty vector would dangle.
const std::vector<unsigned short> kNoLanguages;

bool Contains(const std::vector<unsigned short> &list, unsigned short value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Holds the plug-in's provider object with a counted reference for the length of a call.
typedef boost::intrusive_ptr<IQVPProvider> HeldProvider;

// The plug-in object of a service (QueryInterface on the provider object), holding the
// reference QueryInterface gave; the failure's LM_exception when there is no provider object or
// it serves no such object.
template <class Service>
boost::intrusive_ptr<Service> ServiceObject(IQVPProvider *plugin, CFUUIDBytes iid,
                                            const PlugInFailure &failure) {
    // A null provider object ends the test before the call, so it is reported with the same code
    // and text as a refusal by the plug-in. Success without an object counts as failure too.
    void *service = nullptr;
    if (!plugin || CallPlugIn(failure, [&] { return plugin->QueryInterface(iid, &service); }) < 0 ||
        !service)
        throw LM_exception(failure.code, failure.text);
    // The cast from void is unchecked: iid has to be the identifier of Service. With false the
    // holder takes over the reference already given; adding another would keep the object alive
    // for ever.
    return boost::intrusive_ptr<Service>(static_cast<Service *>(service), false);
}

} // namespace

// The class identifier is zeroed until SetClassID is called; nothing is loaded or opened here.
PlugInProvider::PlugInProvider(FileURL const &bundle_)
    : bundle(bundle_), classId(), interfaceId(IID_IQVPProvider) {}

// Defined here because the header only declares PlugInDictionarySet, and destroying the unique_ptr
// maps needs the complete type.
PlugInProvider::~PlugInProvider() = default;

// ----- Filling --------------------------------------------------------------------------

void PlugInProvider::SetName(LM_UniString const &name_) { name = name_; }

void PlugInProvider::SetClassID(CFUUIDBytes classId_) { classId = classId_; }

// Once a source is set, ObtainPlugInInterface uses it alone and never opens the bundle.
void PlugInProvider::SetClassObjectSource(ClassObjectSource source) { classObjectSource = source; }

// Repeats are not filtered; MergeUpdatePlugIn and HasServiceType only test for presence.
void PlugInProvider::AddService(unsigned short type) { serviceTypes.push_back(type); }

void PlugInProvider::SetUpdate() { update = true; }

void PlugInProvider::SetBlockBased() { blockBased = true; }

void PlugInProvider::SetBaseName(std::string const &name_) { baseName = name_; }

void PlugInProvider::SetBaseVersion(std::string const &version) { baseVersion = version; }

void PlugInProvider::AddUpdateService(unsigned short type) { updateServiceTypes.push_back(type); }

// The two containers are filled together, so an id added here always has a name to ask the plug-in
// with. No lock is taken, as GetCapabilitySet later hands out supportedCapabilities by reference.
void PlugInProvider::AddCapability(unsigned short id, std::string const &name_) {
    supportedCapabilities.insert(id);
    capabilityNames.emplace(id, name_);
}

// Has to be called before MergeUpdatePlugIn, which does nothing without a base. The pointer is not
// owned and is used again when a hyphenation service is created, so the base must live as long as
// this provider is used.
void PlugInProvider::SetBasePlugIn(PlugInProvider *base) { basePlugIn = base; }

void PlugInProvider::AddUpdatePlugIn(IProvider *updatePlugIn) {
    updatePlugIns.push_back(updatePlugIn);
}

// Looks the locale up before registering it, so a known locale keeps its number. Callers must test
// the result for kLanguageUnknown.
unsigned short PlugInProvider::LanguageNumber(std::string const &locale) {
    ProviderManager &registry = ProviderManager::Instance();
    unsigned short number = registry.GetLanguageIndex(locale);
    if (number == kLanguageUnknown)
        number = registry.RegisterLanguage(locale);
    return number;
}

// Sets are kept per language, not per service: a language offered for both spelling and
// hyphenation has one set. An existing set is left alone, since GetDictionarySet hands out raw
// pointers to it.
void PlugInProvider::AddDictionarySet(unsigned short language) {
    if (dictionarySets.count(language) == 0)
        dictionarySets.emplace(language, std::make_unique<PlugInDictionarySet>(language));
}

void PlugInProvider::AddLanguage(std::string const &locale, unsigned short type,
                                 unsigned short subKind) {
    // The type indexes a fixed array, so it is checked before anything is registered or recorded.
    if (type >= kServiceTypeCount)
        return;
    const unsigned short number = LanguageNumber(locale);
    // The registry ran out of numbers: the locale cannot be offered.
    if (number == kLanguageUnknown)
        return;
    std::vector<unsigned short> &list = languages[type];
    // The neutral language stays out of the user-dictionary service's general list, but still
    // reaches the declared list below, which is where IsServiceSupported looks for it.
    if (!Contains(list, number) &&
        !(type == kServiceTypeUserDictionary && number == kLanguageNeutral))
        list.push_back(number);
    // For example, a locale declared for user dictionaries with sub-kind 0 and again with sub-kind
    // 1 gets one entry in languages, one in each declared list, two in localeNames and one
    // dictionary set.
    if (type == kServiceTypeUserDictionary && subKind <= kUserDictionaryForHyphenation)
        declaredUserDictionaryLanguages[subKind].push_back(number);
    localeNames.push_back(locale);
    AddDictionarySet(number);
}

// Update languages are held apart from languages, so IsServiceSupported does not see them until
// MergeUpdatePlugIn has run.
void PlugInProvider::AddUpdateLanguage(std::string const &locale, unsigned short type) {
    if (type >= kServiceTypeCount)
        return;
    const unsigned short number = LanguageNumber(locale);
    if (number == kLanguageUnknown)
        return;
    updateLanguages[type].push_back(number);
    // The locale text is kept besides the number because CreateHyphenationService later uses it to
    // decide whether the update or its base hyphenates.
    updateLocales[type].insert(locale);
    if (updateDictionarySets.count(number) == 0)
        updateDictionarySets.emplace(number, std::make_unique<PlugInDictionarySet>(number));
}

// Runs once per update plug-in, after SetBasePlugIn and after both bundles have been read: the
// base's types and languages are appended without a test for repeats, and anything the base gains
// later is not taken over.
void PlugInProvider::MergeUpdatePlugIn() {
    if (!update || !basePlugIn)
        return;
    std::vector<unsigned short> baseTypes;
    basePlugIn->GetServiceTypes(baseTypes);
    for (unsigned short type : baseTypes) {
        if (type >= kServiceTypeCount)
            continue;
        std::vector<unsigned short> baseLanguages;
        basePlugIn->GetLanguages(baseLanguages, type);
        std::vector<unsigned short> &list = languages[type];
        list.insert(list.end(), baseLanguages.begin(), baseLanguages.end());
        // With base languages 5 and 7 and update languages 7 and 9 for a type, an empty list
        // becomes 5, 7, 9: the base's come first, then those only the update has.
        for (unsigned short language : updateLanguages[type]) {
            if (!Contains(baseLanguages, language) && !Contains(list, language))
                list.push_back(language);
        }
        for (unsigned short language : baseLanguages)
            AddDictionarySet(language);
    }
    serviceTypes.insert(serviceTypes.end(), baseTypes.begin(), baseTypes.end());
    // Types shared with the base were handled above. If the base offers spelling and the update
    // declares spelling and thesaurus, only thesaurus is added here, and it gets the update's
    // languages alone.
    for (unsigned short type : updateServiceTypes) {
        if (Contains(baseTypes, type) || Contains(serviceTypes, type))
            continue;
        serviceTypes.push_back(type);
        // A service that only the update offers is offered for the update's languages.
        if (type < kServiceTypeCount) {
            std::vector<unsigned short> &list = languages[type];
            for (unsigned short language : updateLanguages[type]) {
                if (!Contains(list, language))
                    list.push_back(language);
            }
        }
    }
    // Without these sets GetDictionarySet would throw for a language that only the update brings.
    for (const auto &entry : updateDictionarySets)
        AddDictionarySet(entry.first);
}

// ----- The plug-in ----------------------------------------------------------------------

bool PlugInProvider::HasServiceType(unsigned short type) const {
    return Contains(serviceTypes, type);
}

// The returned pointer carries no reference of its own; it stays valid because the provider keeps
// its reference until it is destroyed. A caller that wants to hold the object itself must add one.
IQVPProvider *PlugInProvider::GetPlugInInterface() {
    std::unique_lock<std::mutex> interfaceLocker(interfaceLock);
    // Another thread is making the object: its outcome is waited for. When it failed, this
    // thread tries in its turn.
    interfaceSettled.wait(interfaceLocker, [this] { return !makingInterface; });
    if (pluginInterface)
        return pluginInterface.get();
    // Set before the lock is released, so that a thread arriving now waits instead of starting a
    // second making.
    makingInterface = true;
    interfaceLocker.unlock();

    // The making ends in any case: a failure leaves nothing made, so the next caller (a waiting
    // thread or a later call) tries again.
    struct MakingEnds {
        PlugInProvider &provider;
        boost::intrusive_ptr<IQVPProvider> made;
        // Runs on return and on an exception alike. Without it a throw from MakePlugInInterface
        // would leave makingInterface set and the waiting threads blocked for ever. After a
        // failure made is still null, so pluginInterface stays empty.
        ~MakingEnds() {
            {
                std::lock_guard<std::mutex> settledLocker(provider.interfaceLock);
                provider.pluginInterface = std::move(made);
                provider.makingInterface = false;
            }
            // All waiters are woken: after a success each returns the object, after a failure one
            // becomes the next maker and the others wait again.
            provider.interfaceSettled.notify_all();
        }
    } making{*this, nullptr};
    // The module is loaded and the plug-in called with no lock held.
    making.made = MakePlugInInterface();
    // The raw pointer is read before the destructor of making moves the reference into
    // pluginInterface, so it is still the right one for the caller.
    return making.made.get();
}

boost::intrusive_ptr<IQVPProvider> PlugInProvider::MakePlugInInterface() {
    // The failure assumed unless ObtainPlugInInterface finds that the bundle cannot be opened.
    const PlugInFailure *failure = &kPlugInIIDMismatch;
    std::string reason;
    void *made = nullptr;
    // Making the object runs the plug-in's code (its factory function, class factory and
    // provider object); whatever that throws is a failed load like any other.
    DropFailure(
        [&] {
            made = CallAcross(kErrorPlugInCall, kNoStandardException,
                              [&] { return ObtainPlugInInterface(failure, reason); });
        },
        [&](const LM_exception &e) {
            made = nullptr;
            // Replaces whatever the interrupted call had left in failure and reason, so that a
            // throw is always reported as a mismatch with the exception's text.
            failure = &kPlugInIIDMismatch;
            reason = std::string("the plug-in threw an exception: ") + e.what();
        });
    // LoadFailed does not return, so made is not null below.
    if (!made)
        LoadFailed(*failure, reason);
    // The reference the plug-in gave passes to the holder.
    return boost::intrusive_ptr<IQVPProvider>(static_cast<IQVPProvider *>(made), false);
}

// Follows one of two routes: the class-object function of a compiled-in plug-in, or type library,
// first type and instance for a bundle. It reports failure by a null result and leaves throwing
// and logging to MakePlugInInterface.
void *PlugInProvider::ObtainPlugInInterface(const PlugInFailure *&failure, std::string &reason) {
    void *made = nullptr;
    if (classObjectSource) {
        const HRESULT result = classObjectSource(interfaceId, &made);
        if (result < 0 || !made) {
            reason = "the plug-in's class object made no provider object";
            return nullptr;
        }
        return made;
    }
    // The bundle's path goes to the loader as the bytes the folder scan found.
    TypeLib *typeLib = nullptr;
    if (LoadTypeLibFromFolder(bundle.GetPath(), &typeLib, &reason) < 0 || !typeLib) {
        // The one place that changes the failure; the later steps keep the caller's, as the bundle
        // did open.
        failure = &kPlugInTypeNotFound;
        return nullptr;
    }
    // The holders give back the references LoadTypeLibFromFolder and GetTypeInfo gave.
    const boost::intrusive_ptr<TypeLib> library(typeLib, false);
    ITypeInfo *typeInfo = nullptr;
    if (library->GetTypeInfo(0, &typeInfo) < 0 || !typeInfo) {
        reason = "CFPlugInTypes declares no type with a factory";
        return nullptr;
    }
    const boost::intrusive_ptr<TypeInfo> info(static_cast<TypeInfo *>(typeInfo), false);
    if (info->CreateInstance(nullptr, interfaceId, &made, &reason) < 0)
        return nullptr;
    // May still be null when CreateInstance reports success without an object; the caller tests
    // for that, and LoadFailed copes with an empty reason.
    return made;
}

// The reason is joined to the failure's text with a colon, as in "IID does not match: the
// plug-in's class object made no provider object"; an empty reason leaves the text alone.
void PlugInProvider::LoadFailed(const PlugInFailure &failure, const std::string &reason) {
    const std::string text =
        reason.empty() ? std::string(failure.text) : std::string(failure.text) + ": " + reason;
    // One line in the system log per provider, however often a host asks again.
    if (!loadFailureLogged) {
        loadFailureLogged = true;
        // A compiled-in plug-in has no bundle path, so its name identifies it in the log.
        const std::string where =
            bundle.IsEmpty() ? UniCharsToUTF8String(name.c_str()) : bundle.GetPath();
        platform::LogError("plug-in " + where + " not loaded: " + text);
    }
    throw LM_exception(failure.code, text);
}

bool PlugInProvider::IsServiceSupported(PlugInProvider *provider, unsigned short type,
                                        std::string const &locale, unsigned short subKind) {
    if (!provider)
        return false;
    const unsigned short number = ProviderManager::Instance().GetLanguageIndex(locale);
    // User dictionaries are judged by the declared list of the sub-kind, as the general list
    // neither tells spelling from hyphenation nor holds the neutral language.
    const std::vector<unsigned short> &list = type == kServiceTypeUserDictionary
                                                  ? provider->GetDeclaredLanguageList(subKind)
                                                  : provider->GetLanguageList(type);
    if (number != kLanguageUnknown && Contains(list, number))
        return true;
    // "lang_neutral" in the every-language list of the service serves every language.
    const std::vector<unsigned short> *everyLanguage = &list;
    // Spelling and hyphenation take the neutral entry from the user-dictionary declarations, not
    // from their own lists. A plug-in that declares "lang_neutral" user dictionaries for spelling
    // is therefore taken to spell every locale, even one the registry has no number for. Other
    // types use the list chosen above.
    if (type == kServiceTypeSpelling)
        everyLanguage = &provider->GetDeclaredLanguageList(kUserDictionaryForSpelling);
    else if (type == kServiceTypeHyphenation)
        everyLanguage = &provider->GetDeclaredLanguageList(kUserDictionaryForHyphenation);
    return Contains(*everyLanguage, kLanguageNeutral);
}

IServiceFactory *PlugInProvider::FindDictionaryServiceProvider(std::string const &locale,
                                                               unsigned short subKind) {
    if (IsServiceSupported(this, kServiceTypeUserDictionary, locale, subKind))
        return this;
    return ProviderManager::Instance().GetUserDictionaryPlugInProvider();
}

boost::shared_ptr<DictionaryService> PlugInProvider::UserDictionariesFor(std::string const &locale,
                                                                         unsigned short subKind) {
    return FindUserDictionaryService(FindDictionaryServiceProvider(locale, subKind), locale);
}

// ----- Options --------------------------------------------------------------------------

bool PlugInProvider::AreCapabilitiesSynchronised() {
    std::lock_guard<std::mutex> capabilityLocker(capabilityLock);
    return capabilitiesSynchronised;
}

// Tests the flag, reads from the plug-in without the lock, then tests the flag again before
// recording, because another thread may have finished in between.
void PlugInProvider::SynchroniseCapabilities() {
    {
        std::lock_guard<std::mutex> capabilityLocker(capabilityLock);
        if (capabilitiesSynchronised)
            return;
    }
    // Only a plug-in with a spelling, hyphenation or thesaurus service has options to read;
    // the test is made again on the next call.
    if (!HasServiceType(kServiceTypeSpelling) && !HasServiceType(kServiceTypeHyphenation) &&
        !HasServiceType(kServiceTypeThesaurus))
        return;
    // Holds a counted reference for the length of the reads. GetPlugInInterface throws when the
    // plug-in cannot be loaded, and the flag then stays false.
    const HeldProvider plugin(GetPlugInInterface());
    // Read without the lock; what was read is recorded under it, also when a later read fails.
    std::set<unsigned short> enabled;
    bool failed = false;
    for (const auto &entry : capabilityNames) {
        unsigned value = 0;
        if (CallPlugIn(kPlugInGettingCapabilities, [&] {
                return plugin->GetPropertyValue(entry.second.c_str(), &value);
            }) < 0) {
            failed = true;
            break;
        }
        if (value != 0)
            enabled.insert(entry.first);
    }
    std::lock_guard<std::mutex> capabilityLocker(capabilityLock);
    if (capabilitiesSynchronised)
        return; // another thread was first; its answer stands
    // Suppose options 3, 5 and 8 are named, 3 reads as on and 5 fails: 3 is recorded as enabled, 8
    // is not asked, the exception is thrown, and the next call starts again at 3 because the flag
    // is still false.
    enabledCapabilities.insert(enabled.begin(), enabled.end());
    if (failed)
        throw LM_exception(kPlugInGettingCapabilities.code, kPlugInGettingCapabilities.text);
    capabilitiesSynchronised = true;
}

std::set<unsigned short> const &PlugInProvider::GetCapabilitySet() {
    return LetOnlyLMExceptions([&]() -> std::set<unsigned short> const & {
        SynchroniseCapabilities();
        return supportedCapabilities;
    });
}

// Answers from the recorded state alone, so before SynchroniseCapabilities has succeeded a
// supported option can read as off although the plug-in has it on.
bool PlugInProvider::IsCapabilityEnabled(unsigned short capabilityId) {
    std::lock_guard<std::mutex> capabilityLocker(capabilityLock);
    if (enabledCapabilities.count(capabilityId) != 0)
        return true;
    if (supportedCapabilities.count(capabilityId) != 0)
        return false;
    throw LM_exception(kErrorUnknownCapability);
}

void PlugInProvider::SwitchCapability(unsigned short capabilityId, bool on) {
    // The recorded state must be known first, since the next test skips the call to the plug-in
    // when the option already stands as wanted. That test also throws for an unknown id.
    SynchroniseCapabilities();
    if (IsCapabilityEnabled(capabilityId) == on)
        return;
    // Options are only switched in a plug-in that spells; for others the request is dropped
    // without an error.
    if (!HasServiceType(kServiceTypeSpelling))
        return;
    const auto named = capabilityNames.find(capabilityId);
    if (named == capabilityNames.end())
        return;
    {
        const HeldProvider plugin(GetPlugInInterface());
        CallPlugInChecked(kPlugInSettingCapability, [&] {
            return plugin->SetPropertyValue(named->second.c_str(), on ? 1 : 0);
        });
    }
    // Reached only when the plug-in accepted the change: a refusal throws above and leaves the
    // record as it was.
    std::lock_guard<std::mutex> capabilityLocker(capabilityLock);
    if (on)
        enabledCapabilities.insert(capabilityId);
    else
        enabledCapabilities.erase(capabilityId);
}

void PlugInProvider::EnableCapability(unsigned short capabilityId) {
    LetOnlyLMExceptions([&] { SwitchCapability(capabilityId, true); });
}

void PlugInProvider::DisableCapability(unsigned short capabilityId) {
    LetOnlyLMExceptions([&] { SwitchCapability(capabilityId, false); });
}

// ----- IProvider ------------------------------------------------------------------------

LM_UniString PlugInProvider::GetName() { return LM_UniString(name); }

CFUUIDBytes PlugInProvider::GetClassID() { return classId; }

// The service type and the language are checked independently, so a language declared for one
// service also yields its set for another service the plug-in offers. The set remains owned by
// this provider.
IDictionarySet *PlugInProvider::GetDictionarySet(unsigned short serviceType,
                                                 unsigned short language) {
    if (!HasServiceType(serviceType))
        throw LM_exception(kErrorServiceNotOffered, kProviderFailure);
    const auto found = dictionarySets.find(language);
    if (found == dictionarySets.end())
        throw LM_exception(kErrorNotAvailable, kProviderFailure);
    return found->second.get();
}

void PlugInProvider::EnableCompoundWords(unsigned short) {}

void PlugInProvider::DisableCompoundWords(unsigned short) {}

// Judged by one case only: being the registry's default for spelling in "en_US".
bool PlugInProvider::IsDefaultProvider() {
    return ProviderManager::Instance().GetDefaultProvider("en_US", kServiceTypeSpelling) == this;
}

std::vector<unsigned short> const &PlugInProvider::GetServiceTypeList() { return serviceTypes; }

std::vector<unsigned short> const &PlugInProvider::GetLanguageList(unsigned short serviceType) {
    return serviceType < kServiceTypeCount ? languages[serviceType] : kNoLanguages;
}

// One language without a set makes the whole call throw; no partial list is returned. The sets
// come in the order of languageList.
std::vector<IDictionarySet *>
PlugInProvider::GetDictionarySetList(unsigned short serviceType,
                                     std::vector<unsigned short> const &languageList) {
    if (!HasServiceType(serviceType))
        throw LM_exception(kErrorServiceNotOffered, kProviderFailure);
    std::vector<IDictionarySet *> sets;
    for (unsigned short language : languageList)
        sets.push_back(GetDictionarySet(serviceType, language));
    return sets;
}

bool PlugInProvider::IsBlockBased() { return blockBased; }

// Appends to out and keeps what it already holds.
void PlugInProvider::AppendUpdateProviders(std::list<IProvider *> &out) {
    out.insert(out.end(), updatePlugIns.begin(), updatePlugIns.end());
}

// ----- Services -------------------------------------------------------------------------

SpellingService *PlugInProvider::CreateSpellingService(unsigned short language,
                                                       unsigned short mode) {
    return CreateSpellingService(ProviderManager::Instance().GetLanguageName(language), mode);
}

SpellingService *PlugInProvider::CreateSpellingService(std::string const &locale,
                                                       unsigned short mode) {
    if (!IsServiceSupported(this, kServiceTypeSpelling, locale, kUserDictionaryForSpelling))
        throw LM_exception(kErrorNotAvailable, kSpellingNotSupported);
    // Both the language test and this lookup come before GetPlugInInterface, so an unsupported
    // locale is refused without loading the plug-in's module.
    const boost::shared_ptr<DictionaryService> dictionaries =
        UserDictionariesFor(locale, kUserDictionaryForSpelling);
    const boost::intrusive_ptr<IQVPWordBasedSpellChecker> checker =
        ServiceObject<IQVPWordBasedSpellChecker>(
            GetPlugInInterface(), IID_IQVPWordBasedSpellChecker, kPlugInCreatingSpellingService);
    return new PlugInWordSpellingService(this, checker, locale, dictionaries, mode);
}

HyphenService *PlugInProvider::CreateHyphenationService(unsigned short language,
                                                        unsigned short mode) {
    return CreateHyphenationService(ProviderManager::Instance().GetLanguageName(language), mode);
}

HyphenService *PlugInProvider::CreateHyphenationService(std::string const &locale,
                                                        unsigned short mode) {
    if (!IsServiceSupported(this, kServiceTypeHyphenation, locale, kUserDictionaryForHyphenation))
        throw LM_exception(kErrorNotAvailable, kProviderFailure);
    const boost::shared_ptr<DictionaryService> dictionaries =
        UserDictionariesFor(locale, kUserDictionaryForHyphenation);
    // An update plug-in hyphenates the languages it declared itself; the others its base does.
    PlugInProvider *hyphenating = this;
    // The language lists of a merged update include the base's, so the support test above passes
    // for both; the update's own locales decide which plug-in does the work. An update without a
    // base gives null here, which ServiceObject turns into the creation failure. The service still
    // gets this provider, not the base.
    if (update)
        hyphenating = updateLocales[kServiceTypeHyphenation].count(locale) != 0 ? this : basePlugIn;
    const boost::intrusive_ptr<IQVPHyphenation> hyphenator =
        ServiceObject<IQVPHyphenation>(hyphenating ? hyphenating->GetPlugInInterface() : nullptr,
                                       IID_IQVPHyphenation, kPlugInCreatingHyphenationService);
    return new PlugInHyphenationService2(this, hyphenator, locale, dictionaries, mode);
}

ThesaurusService *PlugInProvider::CreateThesaurusService(unsigned short language, unsigned short) {
    const std::string locale = ProviderManager::Instance().GetLanguageName(language);
    // The sub-kind has no effect for this type: the thesaurus language list is used for both the
    // locale and the neutral entry.
    if (!IsServiceSupported(this, kServiceTypeThesaurus, locale, kUserDictionaryForSpelling))
        throw LM_exception(kErrorServiceNotOffered, kThesaurusNotSupported);
    const boost::intrusive_ptr<IQVPThesaurus> thesaurus = ServiceObject<IQVPThesaurus>(
        GetPlugInInterface(), IID_IQVPThesaurus, kPlugInCreatingThesaurusService);
    return new PlugInThesaurusService(this, thesaurus, locale);
}

boost::shared_ptr<DictionaryService>
PlugInProvider::CreateDictionaryService(IDictionarySet *userDictionaries,
                                        IDictionarySet *neutralUserDictionaries) {
    if (!userDictionaries)
        return boost::shared_ptr<DictionaryService>();
    const std::string locale =
        ProviderManager::Instance().GetLanguageName(userDictionaries->GetLanguage());
    // Only the spelling sub-kind counts here; a plug-in that declares user dictionaries for
    // hyphenation alone gets an empty result. Past this test, a plug-in that cannot be loaded
    // throws instead.
    if (!IsServiceSupported(this, kServiceTypeUserDictionary, locale, kUserDictionaryForSpelling))
        return boost::shared_ptr<DictionaryService>();
    return boost::shared_ptr<DictionaryService>(new PlugInDictionaryService(
        this, GetPlugInInterface(), userDictionaries, neutralUserDictionaries, locale));
}

void PlugInProvider::ExportUserDictionary(IDictionary *, LM_FileSpec &) {}

IDictionary *PlugInProvider::OpenUserDictionary(LM_FileSpec const &, LM_UniString const &,
                                                std::string const &) {
    return nullptr;
}

// Replaces the contents of out, unlike AppendUpdateProviders.
void PlugInProvider::GetLanguageNames(std::vector<std::string> &out) { out = localeNames; }

void PlugInProvider::SetUserDictionaryOnly(unsigned short) {}

std::vector<unsigned short> const &PlugInProvider::GetDeclaredLanguageList(unsigned short subKind) {
    // The bound keeps the index inside the two-element array.
    return subKind <= kUserDictionaryForHyphenation ? declaredUserDictionaryLanguages[subKind]
                                                    : kNoLanguages;
}

} // namespace quorlex
