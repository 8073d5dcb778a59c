/*
 * Free functions that forward to the single ProviderManager, creating it if needed. The three
 * queries trigger the one-time provider load; setting the root folder does not, so set it before
 * the first query.
 */
#include "ProviderRegistry.h"

#include "core/ProviderManager.h"

namespace quorlex {

void SetProviderRootFolder(const FileURL &root) {
    ProviderManager::GetInstance()->SetRootFolder(root);
}

std::list<IProvider *> GetProviders() { return ProviderManager::GetInstance()->GetProviders(); }

IProvider *GetDefaultProvider(const std::string &locale, unsigned short serviceType) {
    return ProviderManager::GetInstance()->GetDefaultProvider(locale, serviceType);
}

std::string GetCanonicalLocaleName(const std::string &locale) {
    return ProviderManager::GetInstance()->CanonicalLanguageName(locale);
}

} // namespace quorlex
