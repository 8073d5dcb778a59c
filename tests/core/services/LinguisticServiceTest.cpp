// The per-language service object: construction, the getters that retry, forwarding with
// its errors, the dictionary usage, and what destruction lets go.

#include "IHyphenWord.h"
#include "ISpellCheckedWord.h"
#include "LM_DictUseType.h"
#include "core/HyphenWord.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/LinguisticServiceImp.h"
#include "core/ProviderManager.h"
#include "core/SpellingManager.h"
#include "support/FakeProvider.h"
#include "support/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace quorlex::test {
namespace {

const char kLocale[] = "en_US";

// Registers the locale on each call, so the tests that compare numbers rely on a known locale
// getting the same number again.
unsigned short English() { return ProviderManager::GetInstance()->RegisterLanguage(kLocale); }

// A provider named "Fake" that offers English for the chosen services (0 spelling,
// 1 hyphenation, 2 thesaurus), accepts "house", suggests "house" for "hoose", breaks
// "example" after its second and fourth units, and finds "big" in the thesaurus.
std::unique_ptr<FakeProvider> MakeProvider(std::vector<unsigned short> services) {
    auto provider = std::make_unique<FakeProvider>("Fake");
    // Only the listed services are offered, but the word data below is set in any case. An empty
    // list therefore gives a provider that has words and still refuses all three services.
    for (unsigned short type : services) {
        provider->AddService(type);
        provider->AddLanguage(kLocale, type, 0);
    }
    provider->AcceptWords({"house"});
    provider->SetSpellingSuggestions("hoose", {"house"});
    // A point's position is the index of the last unit before the break, counted from 0: 1 gives
    // "ex" and "ample", 3 gives "exam" and "ple".
    provider->SetHyphenationPoints("example", {HyphenPoint(1, 0, 1), HyphenPoint(3, 0, 1)});
    provider->SetThesaurusSuggestions("bg", {"big"});
    return provider;
}

std::unique_ptr<LinguisticServiceImp> MakeService(IProvider *provider,
                                                  unsigned short mode = kDictUseMainAndUser) {
    // The service object works on a borrowed provider. The tests declare the provider first, so
    // that it is destroyed after the service.
    return std::make_unique<LinguisticServiceImp>(provider, English(), kLocale, mode);
}

// The calling thread's registered spelling services, as the fake's.
std::vector<FakeSpellingService *> ThreadSpelling() {
    std::vector<FakeSpellingService *> out;
    // Sees the calling thread's services only. The pointers are borrowed and end with their
    // service object, and an entry is null if a service is not the fake's.
    for (SpellingService *service : SpellingManager::GetInstance()->GetThreadServices())
        out.push_back(dynamic_cast<FakeSpellingService *>(service));
    return out;
}

// The fake hyphenation service behind a service object, through the owner of a result.
FakeHyphenService *HyphenationOf(LM_LinguisticService &service) {
    // Hyphenating also makes the hyphenation service if there is none yet, which the dictionary
    // usage test below depends on. The owner is read before the word is released, because the word
    // may not be touched afterwards.
    IHyphenWord *word = service.Hyphenate(LM_UniString("example"));
    auto *owner = dynamic_cast<FakeHyphenService *>(static_cast<HyphenWord *>(word)->GetOwner());
    service.ReleaseHyphenWord(word);
    return owner;
}

TEST(LinguisticService, RefusesLanguageZeroAndProvidersThatGiveNoService) {
    // This provider offers everything, so in the first case only the language number 0 can be the
    // reason for the refusal.
    auto full = MakeProvider({0, 1, 2});
    auto none = MakeProvider({});
    PlainProvider plain;
    // Each refusal names the language, the provider and what each service's creation said.
    const struct {
        const char *name;
        IProvider *provider;
        unsigned short language;
        const char *message;
    } cases[] = {
        {"language 0", full.get(), 0, "No language given for the services of Fake"},
        {"a provider without the language", none.get(), English(),
         "No spelling, hyphenation or thesaurus service for en_US from Fake (spelling: none "
         "offered; hyphenation: none offered; thesaurus: none offered)"},
        {"a provider that is no service factory", &plain, English(),
         "No services for en_US: Plain is no provider that makes services"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThrownBy([&] { LinguisticServiceImp(c.provider, c.language, kLocale, 2); }),
                  (Thrown{-201, c.message}));
    }
    // A provider's own refusal is kept with its code.
    full->FailOn(FakeOp::CreateSpellingService, FakeFailure::LMException, -301);
    // The three codes differ so that a mix-up between the services would show in the message. The
    // exception itself still carries -201, the object's own refusal, and the provider's codes
    // appear only in its text.
    full->FailOn(FakeOp::CreateHyphenationService, FakeFailure::LMException, -300);
    full->FailOn(FakeOp::CreateThesaurusService, FakeFailure::LMException, -202);
    EXPECT_EQ(ThrownBy([&] { LinguisticServiceImp(full.get(), English(), kLocale, 2); }),
              (Thrown{-201, "No spelling, hyphenation or thesaurus service for en_US from Fake "
                            "(spelling: error -301 (FakeProvider); hyphenation: error -300 "
                            "(FakeProvider); thesaurus: error -202 (FakeProvider))"}));
    full->ClearFailures();
    // None of the refused constructions may leave a spelling service registered for this thread.
    EXPECT_TRUE(SpellingManager::GetInstance()->GetThreadServices().empty());
}

TEST(LinguisticService, WithHyphenationOnlyTheOtherCallsFailAndRetry) {
    // One service is enough for construction to succeed; the missing ones are reported only when a
    // call needs them.
    auto provider = MakeProvider({1});
    auto service = MakeService(provider.get());
    EXPECT_EQ(service->GetLanguage(), English());
    EXPECT_EQ(service->GetName(), kLocale);

    const LM_UniString word("house");
    std::vector<LM_UniString> related;
    const Thrown noSpelling{-202,
                            "Spelling service not supported: Fake offers no spelling service for "
                            "en_US"};
    const struct {
        const char *name;
        std::function<void()> call;
        Thrown thrown;
    } cases[] = {
        {"IsWord", [&] { service->IsWord(word); }, noSpelling},
        {"GetSpellingStatus", [&] { service->GetSpellingStatus(); }, noSpelling},
        {"GetSuggestions", [&] { service->GetSuggestions(word); }, noSpelling},
        {"SetContext", [&] { service->SetContext(1); }, noSpelling},
        {"QueryThesaurusWord",
         [&] { service->QueryThesaurusWord(word); },
         {-202, "QueryThesaurusWord: Fake offers no thesaurus service for en_US"}},
        {"GetThesaurusSuggestions",
         [&] { service->GetThesaurusSuggestions(word, related); },
         {-202, "GetThesaurusSuggestions: Fake offers no thesaurus service for en_US"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThrownBy(c.call), c.thrown);
    }
    // Every spelling call asked the provider again: construction, then four calls.
    EXPECT_EQ(provider->Calls(FakeOp::CreateSpellingService), 5u);

    // The failed calls above must not have disturbed the one service that exists. Both points set
    // up by MakeProvider arrive.
    IHyphenWord *hyphenated = service->Hyphenate(LM_UniString("example"));
    ASSERT_NE(hyphenated, nullptr);
    EXPECT_EQ(hyphenated->GetPointCount(), 2u);
    service->ReleaseHyphenWord(hyphenated);
    service->ReleaseHyphenWord(nullptr);
}

TEST(LinguisticService, ForwardsToTheProviderServices) {
    auto provider = MakeProvider({0, 1, 2});
    auto service = MakeService(provider.get());
    EXPECT_TRUE(service->IsWord(LM_UniString("house")));
    // The status belongs to the latest IsWord call, so the order matters here: 0 after the
    // accepted "house", 1 after the rejected "hoose".
    EXPECT_EQ(service->GetSpellingStatus(), 0u);
    EXPECT_FALSE(service->IsWord(LM_UniString("hoose")));
    EXPECT_EQ(service->GetSpellingStatus(), 1u);

    ISpellCheckedWord *suggestions = service->GetSuggestions(LM_UniString("hoose"));
    ASSERT_NE(suggestions, nullptr);
    EXPECT_EQ(ToUtf8(std::vector<LM_UniString>(suggestions->begin(), suggestions->end())),
              std::vector<std::string>{"house"});
    service->ReleaseSpellCheckedWord(suggestions);

    service->SetContext(1);
    // Stops the test if nothing is registered, since the next line indexes the list. The fake's
    // own context shows that the value got through to the provider's service.
    ASSERT_EQ(ThreadSpelling().size(), 1u);
    EXPECT_EQ(ThreadSpelling()[0]->GetContext(), 1u);

    std::vector<LM_UniString> related;
    service->GetThesaurusSuggestions(LM_UniString("bg"), related);
    EXPECT_EQ(ToUtf8(related), std::vector<std::string>{"big"});
    EXPECT_EQ(service->QueryThesaurusWord(LM_UniString("bg")), nullptr); // the fake's answer
    service->ReleaseThesaurusWord(nullptr);
    // Each service was made once.
    EXPECT_EQ(provider->Calls(FakeOp::CreateSpellingService), 1u);
    EXPECT_EQ(provider->Calls(FakeOp::CreateHyphenationService), 1u);
    EXPECT_EQ(provider->Calls(FakeOp::CreateThesaurusService), 1u);
}

TEST(LinguisticService, RegistersASpellingServiceMadeByALaterRetry) {
    auto provider = MakeProvider({0, 1});
    // The two failures are used up by construction and by the first IsWord; the third attempt
    // succeeds. Construction survives its failure because the hyphenation service was made.
    provider->FailTimes(FakeOp::CreateSpellingService, 2, FakeFailure::LMException, -77);
    auto service = MakeService(provider.get());
    EXPECT_TRUE(ThreadSpelling().empty());

    // The retry's failure reaches the caller unchanged; the next retry succeeds.
    EXPECT_EQ(ThrownBy([&] { service->IsWord(LM_UniString("house")); }),
              (Thrown{-77, "FakeProvider"}));
    EXPECT_TRUE(service->IsWord(LM_UniString("house")));

    ASSERT_EQ(ThreadSpelling().size(), 1u);
    const SpellingService *made = ThreadSpelling()[0];
    // A service made late has to be registered like one made at construction: the switch must
    // arrive at exactly the service that the retry produced.
    provider->EnableCapability(9);
    EXPECT_EQ(provider->GetCapabilitySwitches(),
              (std::vector<FakeProvider::CapabilitySwitch>{{made, 9, true}}));
}

// Construction asks for spelling, then hyphenation, then the thesaurus. Failing the second step
// leaves one service to clean up and one never requested. An exception other than LM_exception is
// not collected as a refusal but ends the construction, and as no object exists then, its
// destructor cannot do the cleaning up.
TEST(LinguisticService, ReleasesItsServicesWhenAGetterThrowsAnotherException) {
    for (FakeFailure failure : {FakeFailure::StdException, FakeFailure::Unknown}) {
        SCOPED_TRACE(failure == FakeFailure::StdException ? "standard" : "unknown");
        DictionaryReleaseCounter releases;
        auto provider = MakeProvider({0, 1, 2});
        provider->FailOn(FakeOp::CreateHyphenationService, failure);
        bool thrown = false;
        try {
            MakeService(provider.get());
        } catch (const LM_exception &) {
            // This handler has to stand before the general one, which would also accept an
            // LM_exception and let a converted exception pass the test.
            ADD_FAILURE() << "the provider's own exception must pass";
        } catch (...) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
        // The spelling service made before is unregistered (and deleted: the leak checker
        // would report it otherwise); the thesaurus was never asked for.
        EXPECT_TRUE(ThreadSpelling().empty());
        EXPECT_EQ(provider->Calls(FakeOp::CreateSpellingService), 1u);
        EXPECT_EQ(provider->Calls(FakeOp::CreateThesaurusService), 0u);
    }
}

TEST(LinguisticService, CreatesItsServicesWithItsMode) {
    for (unsigned short mode : {kDictUseUserOnly, kDictUseMainAndUser}) {
        SCOPED_TRACE(mode);
        // Provider and service are new in each round and gone at its end, so exactly one spelling
        // service is registered each time.
        auto provider = MakeProvider({0, 1});
        auto service = MakeService(provider.get(), mode);
        ASSERT_EQ(ThreadSpelling().size(), 1u);
        EXPECT_EQ(ThreadSpelling()[0]->GetDictionaryUsage(), mode);
        EXPECT_EQ(HyphenationOf(*service)->GetDictionaryUsage(), mode);
    }
}

TEST(LinguisticService, DictionaryUsageReachesOnlyTheServicesThatExist) {
    auto provider = MakeProvider({0, 1});
    // Construction uses up this single failure, which leaves an object with spelling only and a
    // provider that will make the hyphenation service on the next request.
    provider->FailTimes(FakeOp::CreateHyphenationService, 1);
    auto service = MakeService(provider.get());
    service->SetDictionaryUsage(kDictUseMainOnly);
    ASSERT_EQ(ThreadSpelling().size(), 1u);
    EXPECT_EQ(ThreadSpelling()[0]->GetDictionaryUsage(), kDictUseMainOnly);
    // Has to be checked before HyphenationOf, which asks the provider a second time.
    EXPECT_EQ(provider->Calls(FakeOp::CreateHyphenationService), 1u); // none made by it
    // Made later, the hyphenation service gets the object's mode, which did not change.
    EXPECT_EQ(HyphenationOf(*service)->GetDictionaryUsage(), kDictUseMainAndUser);
}

TEST(LinguisticService, DestructionUnregistersAndLetsTheDictionaryServiceGo) {
    // Declared before the service so that it is already counting when the service is destroyed.
    // One release is expected for the whole object, although it held three services.
    DictionaryReleaseCounter releases;
    auto provider = MakeProvider({0, 1, 2});
    auto service = MakeService(provider.get());
    EXPECT_EQ(ThreadSpelling().size(), 1u);
    service.reset();
    EXPECT_TRUE(ThreadSpelling().empty());
    EXPECT_EQ(releases.Count(), 1u);
    // With the service unregistered there is nobody left to receive the switch, so the fake
    // records none.
    provider->EnableCapability(3);
    EXPECT_TRUE(provider->GetCapabilitySwitches().empty());
}

TEST(LetOnlyLMExceptions, TurnsEveryOtherExceptionIntoOne) {
    // std::bad_alloc is a standard exception too, so its row shows that it is told apart: -2
    // without text, where std::runtime_error gives -1 with its text. A thrown int has no text to
    // keep and becomes -1 alone. The last row holds what ThrownBy reports when nothing was thrown.
    const struct {
        const char *name;
        std::function<void()> operation;
        Thrown thrown;
    } cases[] = {
        {"LM_exception", [] { throw LM_exception(-203, "long"); }, {-203, "long"}},
        {"out of memory", [] { throw std::bad_alloc(); }, {-2, ""}},
        {"standard", [] { throw std::runtime_error("broken"); }, {-1, "broken"}},
        {"unknown", [] { throw 42; }, {-1, ""}},
        {"none", [] {}, {0, "no exception"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThrownBy([&] { LetOnlyLMExceptions(c.operation); }), c.thrown);
    }
    // The operation's result is passed back to the caller when nothing is thrown.
    EXPECT_EQ(LetOnlyLMExceptions([] { return 7; }), 7);
}

} // namespace
} // namespace quorlex::test
