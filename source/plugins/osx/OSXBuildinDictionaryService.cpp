/*
 * Stores the language and three dictionary sets for one provider; Reload leaves them as they are.
 */
#include "plugins/osx/OSXBuildinDictionaryService.h"

#include "IDictionarySet.h"
#include "LanguageLocaleTable.h"

namespace quorlex {

// The language is read once, here, and a null user set gives kLanguageUnknown. The sets are kept
// as plain pointers, so they must outlive any use through the getters.
OSXBuildinDictionaryService::OSXBuildinDictionaryService(IProvider *provider_,
                                                         IDictionarySet *userSet_,
                                                         IDictionarySet *providerSet_,
                                                         IDictionarySet *neutralSet_)
    : DictionaryService(provider_), language(userSet_ ? userSet_->GetLanguage() : kLanguageUnknown),
      userSet(userSet_), providerSet(providerSet_), neutralSet(neutralSet_) {}

OSXBuildinDictionaryService::~OSXBuildinDictionaryService() = default;

unsigned short OSXBuildinDictionaryService::GetLanguage() { return language; }

void OSXBuildinDictionaryService::Reload() {}

} // namespace quorlex
