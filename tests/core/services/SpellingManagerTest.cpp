// The service managers: the per-thread registry of spelling services and the capability
// switches that reach a thread's services only, never a destroyed one, whichever thread
// destroyed it.

#include "core/SpellingManager.h"
#include "core/HyphenManager.h"
#include "core/LinguisticServiceImp.h"
#include "core/ProviderManager.h"
#include "core/ThesaurusManager.h"
#include "support/FakeProvider.h"
#include "support/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>

namespace quorlex::test {
namespace {

using Switches = std::vector<FakeProvider::CapabilitySwitch>;

// Checks who receives a capability switch: services are entered in a per-thread registry, a switch
// walks the calling thread's list, and the FakeProvider records each call with the service that
// got it. Tests that need a second registry do that work on a Worker thread and compare the
// records on the main one. The registry holds plain pointers, so a service has to be taken out
// before it is deleted, and the lists are left empty for the next test.
const char kLocale[] = "en_US";

// All three services are offered because the tests also build LinguisticServiceImp objects and use
// the other managers; no words are scripted, since registration is what counts.
std::unique_ptr<FakeProvider> SpellingProvider() {
    auto provider = std::make_unique<FakeProvider>("Fake");
    provider->AddService(0).AddService(1).AddService(2);
    for (unsigned short type : {0, 1, 2})
        provider->AddLanguage(kLocale, type, 0);
    return provider;
}

unsigned short English() { return ProviderManager::GetInstance()->RegisterLanguage(kLocale); }

SpellingManager &Manager() { return *SpellingManager::GetInstance(); }

TEST(SpellingManager, RegistersServicesOfALanguageOnTheCallingThread) {
    auto provider = SpellingProvider();
    // Language 0 marks the service that the registry must ignore, both when it is registered and
    // when it is taken out.
    FakeSpellingService english(provider.get(), English(), 2), unknown(provider.get(), 0, 2);
    Manager().Register(nullptr);
    Manager().Register(&unknown);
    EXPECT_TRUE(Manager().GetThreadServices().empty());

    Manager().Register(&english);
    Manager().Register(&english); // no duplicate check: it is called twice
    EXPECT_EQ(Manager().GetThreadServices(), (std::vector<SpellingService *>{&english, &english}));
    Manager().EnableCapability(4);
    Manager().DisableCapability(4);
    EXPECT_EQ(
        provider->GetCapabilitySwitches(),
        (Switches{
            {&english, 4, true}, {&english, 4, true}, {&english, 4, false}, {&english, 4, false}}));

    Manager().Unregister(nullptr);
    Manager().Unregister(&unknown);
    // One call removes both entries of the service registered twice; a leftover would point at a
    // local that is about to be destroyed.
    Manager().Unregister(&english);
    EXPECT_TRUE(Manager().GetThreadServices().empty());
}

TEST(SpellingManager, CreatesAndRegistersByLocale) {
    auto provider = SpellingProvider();
    EXPECT_EQ(Manager().CreateSpellingService(nullptr, kLocale, 2), nullptr);
    std::unique_ptr<SpellingService> made(
        Manager().CreateSpellingService(provider.get(), kLocale, 1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetLanguage(), English());
    EXPECT_EQ(static_cast<FakeSpellingService &>(*made).GetDictionaryUsage(), 1);
    EXPECT_EQ(Manager().GetThreadServices(), std::vector<SpellingService *>{made.get()});
    // The caller owns the service, so it leaves the registry before the pointer deletes it, and
    // the emptiness check below then speaks for the failed creation alone.
    Manager().Unregister(made.get());

    // The provider's exceptions pass through, and nothing is registered.
    provider->FailOn(FakeOp::CreateSpellingService, FakeFailure::LMException, -201);
    EXPECT_EQ(ThrownBy([&] { Manager().CreateSpellingService(provider.get(), kLocale, 2); }),
              (Thrown{-201, "FakeProvider"}));
    EXPECT_TRUE(Manager().GetThreadServices().empty());
}

TEST(ServiceManagers, NullProvidersGiveNoServices) {
    auto provider = SpellingProvider();
    EXPECT_EQ(HyphenManager::GetInstance()->CreateHyphenationService(nullptr, kLocale, 2), nullptr);
    EXPECT_EQ(ThesaurusManager::GetInstance()->CreateThesaurusService(nullptr, English(), 2),
              nullptr);
    std::unique_ptr<HyphenService> hyphenation(
        HyphenManager::GetInstance()->CreateHyphenationService(provider.get(), kLocale, 1));
    ASSERT_NE(hyphenation, nullptr);
    EXPECT_EQ(static_cast<FakeHyphenService &>(*hyphenation).GetDictionaryUsage(), 1);
    std::unique_ptr<ThesaurusService> thesaurus(
        ThesaurusManager::GetInstance()->CreateThesaurusService(provider.get(), English(), 0));
    EXPECT_NE(thesaurus, nullptr);
    EXPECT_EQ(provider->Calls(FakeOp::CreateThesaurusService), 1u);
}

std::unique_ptr<LinguisticServiceImp> MakeService(IProvider *provider) {
    return std::make_unique<LinguisticServiceImp>(provider, English(), kLocale, 2);
}

// Null stands for an empty list as well as for more than one entry, so a non-null result also
// proves the count.
const SpellingService *OnlyService() {
    const std::vector<SpellingService *> services = Manager().GetThreadServices();
    return services.size() == 1 ? services[0] : nullptr;
}

TEST(SpellingManager, SwitchesReachTheCallingThreadsServicesOnly) {
    auto provider = SpellingProvider();
    auto here = MakeService(provider.get());
    const SpellingService *hereSpelling = OnlyService();
    ASSERT_NE(hereSpelling, nullptr);

    Worker worker;
    std::unique_ptr<LinguisticServiceImp> there;
    const SpellingService *thereSpelling = nullptr;
    // Both objects share one provider, so only the calling thread can decide which service gets a
    // switch: 1 is sent from the worker, 2 from the main thread.
    worker.Run([&] {
        there = MakeService(provider.get());
        thereSpelling = OnlyService();
        provider->EnableCapability(1);
    });
    ASSERT_NE(thereSpelling, nullptr);
    provider->EnableCapability(2);
    EXPECT_EQ(provider->GetCapabilitySwitches(),
              (Switches{{thereSpelling, 1, true}, {hereSpelling, 2, true}}));
    worker.Run([&] { there.reset(); });
}

TEST(SpellingManager, AServiceDestroyedOnAnotherThreadLeavesItsThreadsRegistry) {
    auto provider = SpellingProvider();
    Worker worker;
    std::unique_ptr<LinguisticServiceImp> made;
    worker.Run([&] { made = MakeService(provider.get()); });
    made.reset(); // here, not on the thread that made it
    // The registry belongs to the worker, so the check has to run there; on this thread the list
    // would be empty in any case.
    worker.Run([&] {
        EXPECT_TRUE(Manager().GetThreadServices().empty());
        // Calling the freed service would be reported by the address sanitizer.
        provider->EnableCapability(5);
    });
    EXPECT_TRUE(provider->GetCapabilitySwitches().empty());
}

TEST(SpellingManager, OnceUnregisteredAServiceIsNeverCalledByASwitchUnderWay) {
    auto provider = SpellingProvider();
    // Many services on the worker's registry, so that a switch is often part-way through its
    // list when the last one is taken out and deleted here.
    std::vector<std::unique_ptr<FakeSpellingService>> services;
    for (int i = 0; i < 200; ++i)
        services.push_back(std::make_unique<FakeSpellingService>(provider.get(), English(), 2));
    Worker worker;
    worker.Run([&] {
        for (auto &service : services)
            Manager().Register(service.get());
    });
    std::atomic<bool> stop{false};
    std::promise<void> switching;
    worker.Start([&] {
        bool first = true;
        while (!stop) {
            Manager().EnableCapability(6);
            // The promise can be set just once; a second set_value would throw. Signalling after
            // the first full pass means the main thread starts removing while switches are really
            // running.
            if (first)
                switching.set_value();
            first = false;
        }
    });
    switching.get_future().wait();
    const SpellingService *last = services.back().get();
    // Called from a thread other than the registry's own, this may return only when no call to the
    // service is running or can still start, because the next line deletes it.
    Manager().Unregister(services.back().get());
    services.back().reset(); // a call after this would be reported by the address sanitizer
    // The snapshot's length marks where the record stood after the removal. With 1000 records in
    // it, the count below starts at index 1000, so earlier calls to the last service are allowed
    // and later ones are not.
    const Switches seen = provider->GetCapabilitySwitches();
    stop = true;
    worker.Wait();
    // Nothing reached it after Unregister returned.
    const Switches all = provider->GetCapabilitySwitches();
    EXPECT_EQ(
        std::count_if(all.begin() + seen.size(), all.end(),
                      [&](const FakeProvider::CapabilitySwitch &s) { return s.service == last; }),
        0);
    // The last slot now holds null, which Unregister accepts; the others must leave the worker's
    // registry before the vector deletes them.
    worker.Run([&] {
        for (auto &service : services)
            Manager().Unregister(service.get());
    });
}

} // namespace
} // namespace quorlex::test
