#include "library/LinguisticManagerPrivate.h"

#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"

namespace quorlex {

namespace {

// Keeps current as the newest snapshot unless the newest already holds it.
template <class View> View &KeepView(std::list<View> &views, const View &current) {
    if (views.empty() || views.back() != current)
        views.push_back(current);
    return views.back();
}

} // namespace

LinguisticManagerPrivate::LinguisticManagerPrivate(const FileURL &rootFolder_,
                                                   const FileURL &plugInFolder_)
    : rootFolder(rootFolder_), plugInFolder(plugInFolder_) {}

void LinguisticManagerPrivate::EnsureInitialized() {
    std::call_once(initializedOnce, [this] {
        ProviderManager &registry = ProviderManager::Instance();
        registry.SetRootFolder(rootFolder);
        registry.SetPlugInFolder(plugInFolder);
    });
}

std::list<IProvider *> &LinguisticManagerPrivate::Keep(const std::list<IProvider *> &current) {
    std::lock_guard<std::mutex> guard(viewsLock);
    return KeepView(providerViews, current);
}

std::list<IProvider *> &LinguisticManagerPrivate::LoadProviders() {
    EnsureInitialized();
    return Keep(ProviderManager::Instance().GetProviders());
}

std::list<IProvider *> &LinguisticManagerPrivate::LoadExtendedPlugins() {
    EnsureInitialized();
    return Keep(ProviderManager::Instance().GetProvidersWithExtendedPlugIns());
}

const std::map<unsigned short, std::string> &
LinguisticManagerPrivate::LanguageList(unsigned short serviceType) {
    EnsureInitialized();
    // The registry loads its providers for the query, so a host that asks for languages first
    // gets those of every provider.
    const LanguageMap current = ProviderManager::Instance().GetLanguageIndexList(serviceType);
    const unsigned short slot = serviceType < kServiceTypeCount ? serviceType : kServiceTypeCount;
    std::lock_guard<std::mutex> guard(viewsLock);
    return KeepView(languageViews[slot], current);
}

} // namespace quorlex
