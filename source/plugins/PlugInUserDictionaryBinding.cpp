/*
 * Ties a linguistic service to the dictionary service that supplies its user dictionaries. Listen
 * and ListenToEveryLanguage register the service as a listener, Changed brings the lists up to
 * date when an event arrives, and the destructor takes the registrations back. With no
 * dictionaries the methods do nothing or answer false or null.
 */
#include "plugins/PlugInUserDictionaryBinding.h"

#include "IServiceFactory.h"
#include "LinguisticService.h"
#include "plugins/PlugInUserDictionaryAccess.h"

namespace quorlex {

namespace {

const char kNeutralLocale[] = "lang_neutral";
// The only event dictionary services send: the user dictionaries of the language changed.
constexpr unsigned kUserDictionariesChanged = 0;

} // namespace

PlugInUserDictionaryBinding::PlugInUserDictionaryBinding(
    LinguisticService *service_, boost::shared_ptr<DictionaryService> dictionaries_)
    : service(service_), dictionaries(std::move(dictionaries_)) {}

PlugInUserDictionaryBinding::~PlugInUserDictionaryBinding() {
    // Also runs when Listen was never reached, for example when the owning service's constructor
    // throws before it.
    if (dictionaries)
        dictionaries->RemoveListener(service);
    if (everyLanguage)
        everyLanguage->RemoveListener(service);
}

// False without dictionaries, so a service that has none takes the same path as one with its own.
bool PlugInUserDictionaryBinding::IsForeign() const {
    return dictionaries && dictionaries->GetProvider() != service->GetProvider();
}

IServiceFactory *PlugInUserDictionaryBinding::DictionariesProvider() const {
    return dictionaries ? dynamic_cast<IServiceFactory *>(dictionaries->GetProvider()) : nullptr;
}

PlugInDictionaryService *PlugInUserDictionaryBinding::Lists() const {
    return dynamic_cast<PlugInDictionaryService *>(dictionaries.get());
}

void PlugInUserDictionaryBinding::Listen() {
    if (!dictionaries)
        return;
    // Reloading first makes the lists current for the caller, before the service can be called
    // back through the registration.
    dictionaries->Reload();
    dictionaries->AddListener(service);
}

void PlugInUserDictionaryBinding::ListenToEveryLanguage() {
    if (!dictionaries)
        return;
    everyLanguage = FindUserDictionaryService(dictionaries->GetProvider(), kNeutralLocale);
    if (everyLanguage)
        everyLanguage->AddListener(service);
}

bool PlugInUserDictionaryBinding::Changed(DictionaryService *source, unsigned event) {
    if (event != kUserDictionariesChanged || !dictionaries)
        return false;
    // An event from another source, such as the neutral-language service, does not mean these
    // lists were refreshed. The reload comes before the return, so the caller can read them at
    // once.
    if (source != dictionaries.get())
        dictionaries->Reload();
    return true;
}

// The raw pointers take no references, so the list must keep its objects alive while they are
// used.
std::vector<IQVPUserDictionary *> PointersOf(const PlugInUserDictionaryList &list) {
    std::vector<IQVPUserDictionary *> pointers;
    pointers.reserve(list.size());
    for (const auto &object : list)
        pointers.push_back(object.get());
    return pointers;
}

} // namespace quorlex
