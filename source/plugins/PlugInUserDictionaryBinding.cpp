/*
 * Connects a service to its user dictionaries and keeps the plug-in's object lists current.
 * BindUserDictionaries runs once and starts the listening; later UserDictionariesChanged reloads
 * where needed and RefreshUserDictionaries hands the lists on. Whether the dictionaries are
 * foreign decides the receiver: the service's own plug-in object, or its subordinate services.
 */
#include "plugins/PlugInUserDictionaryBinding.h"

#include "IServiceFactory.h"
#include "LM_DictUseType.h"
#include "LinguisticService.h"
#include "plugins/PlugInFailures.h"
#include "plugins/PlugInUserDictionaryAccess.h"

namespace quorlex {

namespace {

const char kNeutralLocale[] = "lang_neutral";
// The only event dictionary services send: the user dictionaries of the language changed.
constexpr unsigned kUserDictionariesChanged = 0;

// The reference points into the dictionary service's own list, nothing is copied.
const PlugInUserDictionaryList &ListOf(const PlugInDictionaryService &lists, PlugInWordList list) {
    return list == PlugInWordList::kAdded ? lists.GetAddedDictionaries()
                                          : lists.GetExcludedDictionaries();
}

} // namespace

// Only stores its arguments. Binding calls pure virtual methods, which need the derived service,
// so it cannot happen here.
PlugInUserDictionaryBinding::PlugInUserDictionaryBinding(
    LinguisticService *service_, boost::shared_ptr<DictionaryService> dictionaries_)
    : service(service_), dictionaries(std::move(dictionaries_)) {}

PlugInUserDictionaryBinding::~PlugInUserDictionaryBinding() {
    if (dictionaries)
        dictionaries->RemoveListener(service);
    if (everyLanguage)
        everyLanguage->RemoveListener(service);
}

// False without dictionaries, so PassUsage still reaches the plug-in object then.
bool PlugInUserDictionaryBinding::IsForeign() const {
    return dictionaries && dictionaries->GetProvider() != service->GetProvider();
}

PlugInDictionaryService *PlugInUserDictionaryBinding::Lists() const {
    return dynamic_cast<PlugInDictionaryService *>(dictionaries.get());
}

void PlugInUserDictionaryBinding::BindUserDictionaries(
    unsigned short mode, std::string const &locale,
    std::initializer_list<PlugInWordList> subordinateLists) {
    if (!dictionaries)
        return;
    // Reloaded first, so that the lists handed on below are current.
    dictionaries->Reload();
    dictionaries->AddListener(service);
    PlugInDictionaryService *lists = Lists();
    if (IsForeign()) {
        auto *factory = dynamic_cast<IServiceFactory *>(dictionaries->GetProvider());
        if (lists && factory) {
            for (PlugInWordList list : subordinateLists) {
                PlugInUserDictionaryBinding *made = MakeSubordinate(*factory, locale, list);
                if (!made)
                    continue;
                made->SetDictionaryUsage(kDictUseUserOnly);
                // The one list always goes in as the first argument, even when it holds the
                // excluded words; the second stays empty.
                made->SetUserDictionaries(ListOf(*lists, list), PlugInUserDictionaryList());
                // From now on the subordinate's own RefreshUserDictionaries leaves its lists
                // alone, so a change it hears of itself cannot replace the list given here.
                made->subordinate = true;
                subordinates.push_back(Subordinate{made, list});
            }
        }
    } else {
        // A refusal throws here, before any list is handed over and before the neutral service is
        // listened to.
        CallPlugInChecked(kPlugInInitDictionaryUsage, [&] { return SetPlugInUsage(mode); });
        if (lists)
            SetUserDictionaries(lists->GetAddedDictionaries(), lists->GetExcludedDictionaries());
    }
    everyLanguage = FindUserDictionaryService(dictionaries->GetProvider(), kNeutralLocale);
    if (everyLanguage)
        everyLanguage->AddListener(service);
}

void PlugInUserDictionaryBinding::RefreshUserDictionaries() {
    PlugInDictionaryService *lists = Lists();
    if (!lists)
        return;
    if (IsForeign()) {
        // The list stored with each subordinate picks the same words as at binding.
        for (const Subordinate &made : subordinates)
            made.service->SetUserDictionaries(ListOf(*lists, made.list),
                                              PlugInUserDictionaryList());
    } else if (!subordinate) {
        SetUserDictionaries(lists->GetAddedDictionaries(), lists->GetExcludedDictionaries());
    }
}

void PlugInUserDictionaryBinding::UserDictionariesChanged(DictionaryService *source,
                                                          unsigned event) {
    if (event != kUserDictionariesChanged || !dictionaries)
        return;
    // A change that comes from the neutral service has not passed through dictionaries, which
    // therefore reloads before its lists are read.
    if (source != dictionaries.get())
        dictionaries->Reload();
    RefreshUserDictionaries();
}

// A refusal is ignored here, unlike the first usage in BindUserDictionaries, where it throws.
void PlugInUserDictionaryBinding::PassUsage(unsigned short usage) {
    if (!IsForeign())
        CallPlugInIgnoringFailure(kPlugInSetDictionaryUsage, [&] { return SetPlugInUsage(usage); });
}

// The pointers carry no references, so list must outlive their use. Their order is that of list.
std::vector<IQVPUserDictionary *> PointersOf(const PlugInUserDictionaryList &list) {
    std::vector<IQVPUserDictionary *> pointers;
    pointers.reserve(list.size());
    for (const auto &object : list)
        pointers.push_back(object.get());
    return pointers;
}

} // namespace quorlex
