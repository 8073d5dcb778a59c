// The service managers after the library's termination: they are gone for good, and the
// services that outlive them are destroyed without them.

#include "IHyphenService.h"
#include "ISpellingService.h"
#include "core/HyphenManager.h"
#include "core/LinguisticServiceImp.h"
#include "core/ProviderManager.h"
#include "core/SpellingManager.h"
#include "core/ThesaurusManager.h"
#include "support/FakeProvider.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorlex::test {
namespace {

TEST(ManagerTermination, ManagersStayGoneAndOutlivingServicesStillGo) {
    FakeProvider provider("Fake");
    for (unsigned short type : {0, 1, 2}) {
        provider.AddService(type);
        provider.AddLanguage("en_US", type, 0);
    }
    provider.AcceptWords({"house"});
    const unsigned short english = ProviderManager::GetInstance()->RegisterLanguage("en_US");

    // Never asked for before: terminated all the same.
    ThesaurusManager::Terminate();
    EXPECT_EQ(ThesaurusManager::GetInstance(), nullptr);

    auto service = std::make_unique<LinguisticServiceImp>(&provider, english, "en_US", 2);
    ISpellingService *spelling = ISpellingService::createInstance(&provider, "en_US");
    ASSERT_NE(spelling, nullptr);
    ASSERT_NE(SpellingManager::GetInstance(), nullptr);

    // In the order of the library's termination.
    SpellingManager::Terminate();
    HyphenManager::Terminate();
    ThesaurusManager::Terminate();
    EXPECT_EQ(SpellingManager::GetInstance(), nullptr);
    EXPECT_EQ(HyphenManager::GetInstance(), nullptr);
    EXPECT_EQ(ThesaurusManager::GetInstance(), nullptr);

    // The services work on and go without their managers.
    EXPECT_TRUE(service->IsWord(LM_UniString("house")));
    EXPECT_TRUE(spelling->IsWord(LM_UniString("house")));
    service.reset();
    spelling->Release();

    // Factories still serve, without a registry to register in.
    IHyphenService *hyphenation = IHyphenService::createInstance(&provider, "en_US");
    ASSERT_NE(hyphenation, nullptr);
    hyphenation->Release();
    spelling = ISpellingService::createInstance(&provider, "en_US");
    ASSERT_NE(spelling, nullptr);
    spelling->Release();
    provider.EnableCapability(1); // no registry: reaches no service
    EXPECT_TRUE(provider.GetCapabilitySwitches().empty());
}

} // namespace
} // namespace quorlex::test
