/*
 * Passes requests of the plug-in services on to the dictionary manager. The three functions differ
 * in what they do without a manager: finding gives an empty pointer, attaching throws and
 * detaching does nothing.
 */
#include "plugins/PlugInUserDictionaryAccess.h"

#include "DictionaryService.h"
#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "userdict/DictionaryManager.h"

namespace quorlex {

boost::shared_ptr<DictionaryService> FindUserDictionaryService(IProvider *provider,
                                                               std::string const &locale) {
    // Without a provider the manager is not even asked for, so both cases end in the same empty
    // result.
    DictionaryManager *manager = provider ? DictionaryManager::GetInstance() : nullptr;
    if (!manager)
        return boost::shared_ptr<DictionaryService>();
    return manager->GetDictionaryServiceForLocale(provider, locale);
}

void AttachUserDictionaryCopy(UserDictionaryService *copy, IDictionary *dictionary) {
    DictionaryManager *manager = DictionaryManager::GetInstance();
    // Attaching cannot fail silently: the caller would go on with a copy that gets no words.
    if (!manager)
        throw LM_exception(kErrorInternal, "AttachUserDictionaryService");
    manager->AttachUserDictionaryService(copy, dictionary);
}

void DetachUserDictionaryCopy(UserDictionaryService *copy, IDictionary *dictionary) {
    // After the library's termination the dictionaries have forgotten their copies already.
    if (DictionaryManager *manager = DictionaryManager::GetInstance())
        manager->DetachUserDictionaryService(copy, dictionary);
}

} // namespace quorlex
