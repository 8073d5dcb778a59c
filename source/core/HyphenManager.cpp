/*
 * Keeps one process-wide manager in a ProcessSingleton, to which the static calls forward;
 * creating a service uses only the factory passed in and touches no shared state.
 */
#include "core/HyphenManager.h"

#include "IServiceFactory.h"

namespace quorlex {

namespace {

ProcessSingleton<HyphenManager> g_hyphenManager;

} // namespace

HyphenManager *HyphenManager::GetInstance() { return g_hyphenManager.Get(); }

void HyphenManager::Terminate() { g_hyphenManager.Terminate(); }

void HyphenManager::Reset() { g_hyphenManager.Reset(); }

// Private, so outside code cannot construct a manager; ProcessSingleton can, as a friend.
HyphenManager::HyphenManager() = default;

HyphenManager::~HyphenManager() = default;

HyphenService *HyphenManager::CreateHyphenationService(IServiceFactory *provider,
                                                       std::string const &locale,
                                                       unsigned short mode) {
    return provider ? provider->CreateHyphenationService(locale, mode) : nullptr;
}

} // namespace quorlex
