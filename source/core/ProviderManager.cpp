// Provider registry: construction and loading. The registry's loading steps are still to come;
// for now it loads no provider, so the language maps hold only what is registered at run time.
#include "core/ProviderManager.h"

#include <mutex>

namespace quorlex {

namespace {
ProviderManager *g_instance = nullptr;
std::once_flag g_instanceOnce;
std::once_flag g_loadOnce;
} // namespace

ProviderManager::ProviderManager() {}

ProviderManager::~ProviderManager() {}

ProviderManager *ProviderManager::GetInstance() {
    std::call_once(g_instanceOnce, [] { g_instance = new ProviderManager(); });
    return g_instance;
}

void ProviderManager::Terminate() {
    delete g_instance;
    g_instance = nullptr;
}

void ProviderManager::LoadProviders() {
    std::call_once(g_loadOnce, [this] { StartRunTimeLanguages(); });
}

} // namespace quorlex
