#include "IServiceFactory.h"

#include "core/LetOnlyLMExceptions.h"
#include "core/ProviderManager.h"

namespace quorlex {

namespace {

const char kUnrecognized[] = "Unrecognized";

} // namespace

IServiceFactory::IServiceFactory() = default;

IServiceFactory::~IServiceFactory() = default;

LM_UniString IServiceFactory::GetLanguageDisplayName(unsigned short language,
                                                     unsigned short uiLanguage) {
    // The registry cannot be made without a shared data folder, and is gone after the
    // library's termination.
    return OrIfFailed(
        [&] {
            ProviderManager *registry = ProviderManager::GetInstance();
            return registry ? registry->GetLanguageDisplayName(language, uiLanguage,
                                                               kDisplayNameOfLanguage)
                            : LM_UniString(kUnrecognized);
        },
        LM_UniString(kUnrecognized));
}

bool IServiceFactory::IsBlockBased() { return false; }

void IServiceFactory::AppendUpdateProviders(std::list<IProvider *> &) {}

} // namespace quorlex
