// The service managers and the usage logger after the library's termination: they are gone
// for good, and the services and managers that outlive them go on and are destroyed without
// them.

#include "IHyphenService.h"
#include "ISpellingService.h"
#include "LinguisticManager.h"
#include "core/HyphenManager.h"
#include "core/LinguisticServiceImp.h"
#include "core/ProviderManager.h"
#include "core/SpellingManager.h"
#include "core/TempFiles.h"
#include "core/ThesaurusManager.h"
#include "core/UsageLogger.h"
#include "support/FakeProvider.h"
#include "support/ServiceTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

TEST(ManagerTermination, TheUsageLoggerStaysGoneAndItsUsersGoOnWithoutIt) {
    TempDir root;
    setenv("XDG_DATA_HOME", root.file("user").c_str(), 1);
    std::filesystem::create_directories(root.file("shared"));
    FakeProvider provider("Fake");
    provider.AddService(0).AddService(1);
    provider.AddLanguage("en_US", 0, 0);
    provider.AddLanguage("en_US", 1, 0);
    provider.AcceptWords({"house"});
    auto manager =
        std::make_unique<LinguisticManager>(nullptr, LM_FileSpec(root.file("shared").c_str()));
    ASSERT_NE(UsageLogger::GetInstance(), nullptr);

    UsageLogger::Terminate();
    EXPECT_EQ(UsageLogger::GetInstance(), nullptr);
    EXPECT_FALSE(UsageLogger::AnySessionOpen());
    UsageLogger::ShutdownInstance(); // nothing left to end
    UsageLogger::Terminate();
    EXPECT_EQ(UsageLogger::GetInstance(), nullptr);

    // Set-up is refused as the other operations are once their managers are gone.
    EXPECT_EQ(ThrownBy([&] {
                  manager->SetLumivaneInfo("key", LM_FileSpec(root.path().c_str()), "Quill", "1.0",
                                           "en_US", "a", "b", 1);
              }),
              (Thrown{-1, "Usage logging is not available"}));
    // The factories, which report each service they make, serve without a logger.
    ISpellingService *spelling = ISpellingService::createInstance(&provider, "en_US");
    ASSERT_NE(spelling, nullptr);
    EXPECT_TRUE(spelling->IsWord(LM_UniString("house")));
    spelling->Release();
    IHyphenService *hyphenation = IHyphenService::createInstance(&provider, "en_US");
    ASSERT_NE(hyphenation, nullptr);
    hyphenation->Release();
    // The manager's end closes no session.
    manager.reset();
    DeleteStaleTempFolders();
}

} // namespace
} // namespace quorlex::test
