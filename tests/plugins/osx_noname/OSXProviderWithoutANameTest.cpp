// The operating system's provider over a framework that lacks "GetLanguage", one of the eleven
// names the library never calls: the registry lists the provider, which never makes a
// spelling service, and the framework is loaded once.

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

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new OSXTestEnvironment(QUORLEX_OSX_FRAMEWORKS));

TEST(OSXProviderWithoutANameTest, IsListedButNeverSpellsAndLoadsTheFrameworkOnce) {
    RegisterProviderLanguages();
    const std::list<IProvider *> providers = ProviderManager::GetInstance()->GetProviders();
    auto os = std::find_if(providers.begin(), providers.end(), [](IProvider *provider) {
        return provider->GetName().compare(LM_UniString("Mac OS X")) == 0;
    });
    ASSERT_NE(os, providers.end());
    auto *provider = static_cast<OSXBuildinLinguisticServiceProvider *>(*os);
    EXPECT_EQ(provider, OSXBuildinLinguisticServiceProvider::GetInstance());

    for (unsigned short language : {kEnglishUS, kGermanDE, kEnglishUS}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(provider->CreateSpellingService(language, kDictUseMainAndUser), nullptr);
    }
    EXPECT_TRUE(provider->IsFrameworkChecked());
    EXPECT_EQ(ScriptedCounter(QUORLEX_OSX_FRAMEWORKS, "ScriptedInitializationCount"), 1);
    // The table found stays, without the missing name; nothing uses it.
    const SpellCheckFrameworkFunctions *functions = GetSpellCheckFrameworkFunctions();
    ASSERT_NE(functions, nullptr);
    EXPECT_FALSE(functions->IsComplete());
    EXPECT_EQ(functions->getLanguage, nullptr);
    EXPECT_NE(functions->guessesForWord, nullptr);
}

#else

TEST(OSXProviderWithoutANameTest, NeedsTheScriptedFramework) {
    GTEST_SKIP() << "built without the tools";
}

#endif

} // namespace
} // namespace quorlex::test
