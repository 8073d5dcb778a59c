// Spelling through the provider's factory on the English dictionaries built from Debian's
// wamerican: checks and their statuses, the options, suggestions.
#include "ServicesTestSupport.h"

#include "core/SpellingManager.h"
#include "meridian/MerCapabilities.h"
#include "meridian/MeridianSpellingService.h"

#include <gtest/gtest.h>

namespace quorlex::test {
namespace {

// The initializer runs for its side effect: the comma expression registers the environment and
// yields true. GoogleTest takes ownership of the object, so nothing here deletes it, and runs its
// set-up before the first test.
const bool kWorld = (::testing::AddGlobalTestEnvironment(new MeridianWorld), true);

// One expected answer. In these tests status 0 goes with an accepted word, 1 with a rejected one,
// 2 with a repeated one and 3 with a sentence start in lower case.
struct Check {
    const char *word;
    bool correct;
    unsigned status;
};

// Runs the checks in order on one service, so a row can depend on the word before it, as the
// repeated-word rows do. The status is read straight after its own IsWord call, before the next
// check replaces it.
void Expect(SpellingService &service, const std::vector<Check> &checks) {
    for (const Check &c : checks) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(service.IsWord(LM_UniString(c.word)), c.correct);
        EXPECT_EQ(service.GetStatus(), c.status);
    }
}

TEST(MeridianSpelling, ChecksWordsAndLeavesTheirStatus) {
    std::unique_ptr<SpellingService> service = Speller();
    ASSERT_TRUE(service);
    // A new service reports 1 before its first check, so the 0 of the first row must come from the
    // check itself.
    EXPECT_EQ(service->GetStatus(), 1u);
    EXPECT_EQ(service->GetLanguage(), 2);
    Expect(*service,
           {
               {"house", true, 0},
               {"hoose", false, 1},
               {"", true, 0},
               {"...", true, 0},
               {"--", true, 0},
               {"$", true, 0},
               {"~", true, 0},
               {"London", true, 0},
               {"don't", true, 0},
               {"1984", true, 0},
               {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false, 1},
           });
    // A curly apostrophe is the straight one for English.
    EXPECT_TRUE(service->IsWord(Units(u"don\u2019t")));
    // Only the result is asserted; what the call leaves in the flag is not tested.
    bool reset = true;
    EXPECT_TRUE(service->CheckWord(LM_UniString("table"), &reset));
}

TEST(MeridianSpelling, NewServicesAreCaseSensitiveUntilSwitchedOff) {
    std::unique_ptr<SpellingService> service = Speller();
    EXPECT_TRUE(service->IsCapabilityEnabled(kCapabilityCaseSensitiveSpellCheck));
    EXPECT_FALSE(service->IsWord(LM_UniString("lONDON")));
    service->SetCaseSensitive(false);
    EXPECT_FALSE(service->IsCapabilityEnabled(kCapabilityCaseSensitiveSpellCheck));
    EXPECT_TRUE(service->IsWord(LM_UniString("lONDON")));
    // The cast is unchecked and relies on the provider's factory making this type. The pointer is
    // borrowed; the unique_ptr stays the owner.
    auto *meridian = static_cast<MeridianSpellingService *>(service.get());
    EXPECT_EQ(meridian->GetVerifyFlags(), 127u);
    service->EnableCapability(kCapabilityCaseSensitiveSpellCheck);
    // Switching the option back on clears two bits, 0x20 and 0x02: 127 - 34 = 93.
    EXPECT_EQ(meridian->GetVerifyFlags(), 93u);
}

TEST(MeridianSpelling, FullStopsAfterWordsWhetherCaseCountsOrNot) {
    // A sentence's full stop after a word is no part of it, with case-sensitive checking on
    // (the provider's default) and off; a word of the list in another case passes only with it
    // off. The main lexicon holds "Mr" and "Dr" without their full stop, and "etc".
    struct Case {
        const char *word;
        bool sensitive;   // correct with case-sensitive checking
        bool insensitive; // correct without it
    };
    const Case cases[] = {
        {"house.", true, true},   {"red.", true, true},     {"Mr.", true, true},
        {"Dr.", true, true},      {"etc.", true, true},     {"London.", true, true},
        {"House.", true, true},   {"HOUSE.", true, true},   {"london.", false, true},
        {"hOUSE.", false, true},  {"MR.", true, true},      {"mr.", false, true},
        {"hoose.", false, false}, {"Hoose.", false, false},
    };
    std::unique_ptr<SpellingService> service = Speller();
    // Both rounds use one service, so the second also shows that the switch acts on a service
    // already in use.
    for (const bool sensitive : {true, false}) {
        service->SetCaseSensitive(sensitive);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.word) + (sensitive ? " case-sensitive" : " ignoring case"));
            const bool expected = sensitive ? c.sensitive : c.insensitive;
            EXPECT_EQ(service->IsWord(LM_UniString(c.word)), expected);
            // A wrong case gives the same status as an unknown word: "mr." leaves 1 in the first
            // round and 0 in the second, "hoose." leaves 1 in both.
            EXPECT_EQ(service->GetStatus(), expected ? 0u : 1u);
        }
    }
}

TEST(MeridianSpelling, OptionsFlagRepeatedWordsAndSentenceStarts) {
    std::unique_ptr<SpellingService> service = Speller();
    // Each sequence starts from a reset context. The next one expects its first "the" to pass
    // although this one ends with "the".
    service->SetContext(0);
    Expect(*service, {{"the", true, 0}, {"the", true, 0}});
    service->EnableCapability(kCapabilityFindRepeatedWords);
    service->SetContext(0);
    // A repeated word is reported as incorrect although the lexicon holds it, and the different
    // word after it passes again.
    Expect(*service, {{"the", true, 0}, {"the", false, 2}, {"house", true, 0}});
    service->DisableCapability(kCapabilityFindRepeatedWords);

    service->EnableCapability(kCapabilityFindUncapitalizedStartOfSentence);
    service->SetContext(0);
    Expect(*service, {{"house", false, 3}});
    service->SetContext(0);
    // Only the first word after the reset has to be capitalized; "stands" follows "House" and
    // passes in lower case.
    Expect(*service, {{"House", true, 0}, {"stands", true, 0}});
    EXPECT_TRUE(service->IsCapabilityEnabled(kCapabilityFindUncapitalizedStartOfSentence));
    EXPECT_FALSE(service->IsCapabilityEnabled(kCapabilityFindRepeatedWords));
}

TEST(MeridianSpelling, SingleLettersAreAcceptedWhenTheOptionSaysSo) {
    std::unique_ptr<SpellingService> service = Speller();
    // The provider switches option 1 on for every new service.
    EXPECT_TRUE(service->IsCapabilityEnabled(kCapabilityIgnoreSingleCharacterWords));
    Expect(*service, {{"q", true, 0}});
    // With the option off, "q" is no longer let through for its length alone and is rejected.
    service->DisableCapability(kCapabilityIgnoreSingleCharacterWords);
    EXPECT_FALSE(service->IsWord(LM_UniString("q")));
}

TEST(MeridianSpelling, SuggestionsNeverHoldTheWordOrOneStringTwice) {
    std::unique_ptr<SpellingService> service = Speller();
    for (const char *typo : {"recieve", "houze", "teh", "beautifull"}) {
        SCOPED_TRACE(typo);
        const std::vector<std::string> list = Suggestions(*service, typo);
        EXPECT_FALSE(list.empty());
        EXPECT_FALSE(Contains(list, typo));
        // A set drops duplicates, so the sizes match only if no string occurs twice: three
        // suggestions with one repeated would give 2 against 3.
        EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
    }
    EXPECT_TRUE(Contains(Suggestions(*service, "recieve"), "receive"));
    EXPECT_TRUE(Suggestions(*service, "...").empty());
    // An empty list does not mean the word is correct: this one gets no suggestions, and neither
    // does the accepted "..." above.
    EXPECT_TRUE(Suggestions(*service, std::string(64, 'a')).empty());
}

TEST(MeridianSpelling, ProviderOptionsReachTheThreadsRegisteredServices) {
    MeridianProvider *provider = MeridianWorld::Get().Provider();
    // Held as a raw pointer because it is registered with the manager and ends through
    // DeleteService below; a unique_ptr would delete it a second time.
    SpellingService *service = Factory()->CreateSpellingService(2, 2);
    SpellingManager::GetInstance()->Register(service);
    EXPECT_FALSE(service->IsCapabilityEnabled(kCapabilityFindRepeatedWords));
    // The option is set on the provider, yet the change must show on the registered service
    // without any call to it.
    provider->EnableCapability(kCapabilityFindRepeatedWords);
    EXPECT_TRUE(service->IsCapabilityEnabled(kCapabilityFindRepeatedWords));
    provider->DisableCapability(kCapabilityIgnoreSingleCharacterWords);
    EXPECT_FALSE(service->IsCapabilityEnabled(kCapabilityIgnoreSingleCharacterWords));
    // A service made now takes the provider's current options.
    std::unique_ptr<SpellingService> later = Speller();
    EXPECT_TRUE(later->IsCapabilityEnabled(kCapabilityFindRepeatedWords));
    EXPECT_FALSE(later->IsCapabilityEnabled(kCapabilityIgnoreSingleCharacterWords));
    SpellingManager::DeleteService(service);
    // The provider is shared with the other tests, so both options go back to their starting
    // values. Left switched off, the single-character option would fail the test that expects it
    // on in every new service.
    provider->DisableCapability(kCapabilityFindRepeatedWords);
    provider->EnableCapability(kCapabilityIgnoreSingleCharacterWords);
}

TEST(MeridianSpelling, UnknownLanguagesAndUsages) {
    // An unknown language is reported by an exception, not by a null pointer.
    EXPECT_THROW(Factory()->CreateSpellingService(999, 2), LM_exception);
    // Only the user dictionaries: the lexicons' words are unknown.
    std::unique_ptr<SpellingService> userOnly = Speller(2, 1);
    EXPECT_FALSE(userOnly->IsWord(LM_UniString("house")));
    // The usage can change on a live service: the same word is accepted at the next check, with no
    // new service made.
    userOnly->SetDictionaryUsage(2);
    EXPECT_TRUE(userOnly->IsWord(LM_UniString("house")));
    // The overload taking a locale name must arrive at the same language number, 2, that Speller
    // uses by default.
    std::unique_ptr<SpellingService> byLocale(Factory()->CreateSpellingService("en_US", 2));
    EXPECT_EQ(byLocale->GetLanguage(), 2);
}

} // namespace
} // namespace quorlex::test
