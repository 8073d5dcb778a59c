// The operating system's provider over a framework whose "Initialization" answers 2 (lowest
// bit clear: not ready): the provider is listed and never spells, and the failure is final for
// the process, also for a provider made again after the registry's termination.

#include "IProvider.h"
#include "core/ProviderManager.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"
#include "plugins/osx/OSXTestSupport.h"
#include "plugins/osx/SpellCheckFramework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace quorlex::test {
namespace {

#ifdef QUORLEX_OSX_FRAMEWORKS

bool Listed(const std::list<IProvider *> &providers, IProvider *provider) {
    return std::find(providers.begin(), providers.end(), provider) != providers.end();
}

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new OSXTestEnvironment(QUORLEX_OSX_FRAMEWORKS));

TEST(OSXProviderNotReadyTest, IsListedButNeverSpellsAndTheFailureIsFinal) {
    for (int registry = 0; registry < 2; ++registry) {
        SCOPED_TRACE(registry);
        RegisterProviderLanguages();
        const std::list<IProvider *> providers = ProviderManager::GetInstance()->GetProviders();
        OSXBuildinLinguisticServiceProvider *provider =
            OSXBuildinLinguisticServiceProvider::GetInstance();
        ASSERT_TRUE(Listed(providers, provider));
        EXPECT_FALSE(provider->IsFrameworkChecked());
        EXPECT_EQ(provider->CreateSpellingService(kEnglishUS, kDictUseMainAndUser), nullptr);
        EXPECT_EQ(provider->CreateSpellingService(kEnglishGB, kDictUseMainAndUser), nullptr);
        EXPECT_TRUE(provider->IsFrameworkChecked());
        // A new registry and a new provider.
        ProviderManager::Reset();
        OSXBuildinLinguisticServiceProvider::ResetInstance();
    }
    EXPECT_EQ(ScriptedCounter(QUORLEX_OSX_FRAMEWORKS, "ScriptedInitializationCount"), 1);
    // A framework that is not ready publishes no table.
    EXPECT_EQ(GetSpellCheckFrameworkFunctions(), nullptr);
}

#else

TEST(OSXProviderNotReadyTest, NeedsTheScriptedFramework) {
    GTEST_SKIP() << "built without the tools";
}

#endif

} // namespace
} // namespace quorlex::test
