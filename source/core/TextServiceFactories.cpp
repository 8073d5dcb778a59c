// The exported factories of the text-level spelling and hyphenation services.
#include "HyphenService.h"
#include "IHyphenService.h"
#include "IServiceFactory.h"
#include "ISpellingService.h"
#include "LMHyphenService.h"
#include "LM_DictUseType.h"
#include "LM_SpellingService.h"
#include "LM_exception.h"
#include "SpellingService.h"
#include "core/ErrorCodes.h"
#include "core/HyphenManager.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/ProviderManager.h"
#include "core/SpellingManager.h"
#include "core/UsageLogger.h"

#include <memory>

namespace quorlex {

namespace {

// The provider's usage, its service factory and the canonical name of the locale. A null
// provider, or one that is not a service factory, gives LM_exception(-5).
struct FactoryRequest {
    IProvider *provider;
    IServiceFactory *factory;
    unsigned short mode;
    std::string name;

    FactoryRequest(IProvider *provider_, std::string const &locale)
        : provider(provider_), factory(nullptr), mode(ProviderManager::DictionaryUseOf(provider_)) {
        if (!provider)
            throw LM_exception(kErrorNoProvider);
        factory = dynamic_cast<IServiceFactory *>(provider);
        if (!factory)
            throw LM_exception(kErrorNoProvider, "The provider creates no services");
        name = ProviderManager::Instance().CanonicalLanguageName(locale);
    }

    void ReportUse(const char *serviceType) const {
        // No logger after the library's termination.
        std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
        if (logger && logger->IsEnabled())
            logger->LogLinguisticUsage(provider->GetName(), name, serviceType);
    }
};

// The text-level service around a provider service, or null when the provider gave none;
// one usage record for it. The provider service is discarded when no wrapper could be made.
template <class Wrapper, class Inner>
Wrapper *Wrap(const FactoryRequest &request, Inner *service, void (*discard)(Inner *),
              const char *serviceType) {
    if (!service)
        return nullptr;
    std::unique_ptr<Inner, void (*)(Inner *)> held(service, discard);
    std::unique_ptr<Wrapper> result(new Wrapper(held.get()));
    held.release(); // the wrapper's from here on
    request.ReportUse(serviceType);
    return result.release();
}

void DeleteHyphenService(HyphenService *service) { delete service; }

} // namespace

ISpellingService *ISpellingService::createInstance(IProvider *provider, std::string const &locale) {
    return LetOnlyLMExceptions([&]() -> ISpellingService * {
        const FactoryRequest request(provider, locale);
        // Registered for the calling thread by the manager; without one (after the library's
        // termination) there is nothing to register with.
        SpellingManager *manager = SpellingManager::GetInstance();
        SpellingService *service =
            manager ? manager->CreateSpellingService(request.factory, request.name, request.mode)
                    : request.factory->CreateSpellingService(request.name, request.mode);
        return Wrap<LM_SpellingService>(request, service, &SpellingManager::DeleteService,
                                        UsageLogger::kSpellingUsage);
    });
}

IHyphenService *IHyphenService::createInstance(IProvider *provider, std::string const &locale) {
    return LetOnlyLMExceptions([&]() -> IHyphenService * {
        const FactoryRequest request(provider, locale);
        HyphenManager *manager = HyphenManager::GetInstance();
        HyphenService *service =
            manager ? manager->CreateHyphenationService(request.factory, request.name, request.mode)
                    : request.factory->CreateHyphenationService(request.name, request.mode);
        return Wrap<LMHyphenService>(request, service, &DeleteHyphenService,
                                     UsageLogger::kHyphenUsage);
    });
}

} // namespace quorlex
