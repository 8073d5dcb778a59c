/*
 * Passes thesaurus requests on to the caller's provider through one manager per process, which a
 * ProcessSingleton holder creates and deletes.
 */
#include "core/ThesaurusManager.h"

#include "IServiceFactory.h"

namespace quorlex {

namespace {

ProcessSingleton<ThesaurusManager> g_thesaurusManager;

} // namespace

// The pointer is not owning: Terminate and Reset delete its target, so don't keep it across
// either.
ThesaurusManager *ThesaurusManager::GetInstance() { return g_thesaurusManager.Get(); }

void ThesaurusManager::Terminate() { g_thesaurusManager.Terminate(); }

void ThesaurusManager::Reset() { g_thesaurusManager.Reset(); }

ThesaurusManager::ThesaurusManager() = default;

ThesaurusManager::~ThesaurusManager() = default;

ThesaurusService *ThesaurusManager::CreateThesaurusService(IServiceFactory *provider,
                                                           unsigned short language,
                                                           unsigned short) {
    // Touches no manager state, so concurrent calls share only the provider.
    return provider ? provider->CreateThesaurusService(language, kDictUseMainAndUser) : nullptr;
}

} // namespace quorlex
