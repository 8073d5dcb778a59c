#include "IServiceFactory.h"

#include "core/ProviderManager.h"

namespace quorlex {

IServiceFactory::IServiceFactory() = default;

IServiceFactory::~IServiceFactory() = default;

LM_UniString IServiceFactory::GetLanguageDisplayName(unsigned short language,
                                                     unsigned short uiLanguage) {
    try {
        return ProviderManager::Instance().GetLanguageDisplayName(language, uiLanguage, 0);
    } catch (...) {
        // The registry itself may be missing (no shared data folder).
        return LM_UniString("Unrecognized");
    }
}

bool IServiceFactory::IsBlockBased() { return false; }

void IServiceFactory::AppendUpdateProviders(std::list<IProvider *> &) {}

} // namespace quorlex
