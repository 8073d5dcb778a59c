// The operating system's provider over the real framework: words accepted and refused as
// Debian's Hunspell dictionaries decide, suggestions in Hunspell's order without duplicates,
// and the provider's place in the registry's priority order.

#include "ISpellCheckedWord.h"
#include "LanguageLocaleTable.h"
#include "SpellingService.h"
#include "TextConversion.h"
#include "core/ProviderLoadSeams.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"
#include "support/FakeProvider.h"

#include <gtest/gtest.h>

#ifdef QUORLEX_ORTHOVANE_FRAMEWORKS
#include "OrthovaneSupport.h"
#include "plugins/osx/OSXTestSupport.h"
#endif

#include <algorithm>
#include <memory>
#include <set>

namespace quorlex::test {
namespace {

#ifdef QUORLEX_ORTHOVANE_FRAMEWORKS

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new OSXTestEnvironment(QUORLEX_ORTHOVANE_FRAMEWORKS));

// Adds nothing of its own: TEST_F takes the suite's name from the fixture class.
class OrthovaneProviderTest : public OSXServiceTest {};

TEST_F(OrthovaneProviderTest, AcceptsAndRefusesWordsAsDebiansDictionariesDo) {
    struct Case {
        unsigned short language;
        const char *dictionary;
        std::u16string word;
        int expected; // 1 accepted, 0 refused, -1 as Hunspell says
    };
    const std::vector<Case> cases = {
        {kEnglishUS, "en_US", u"color", 1},
        {kEnglishUS, "en_US", u"colour", -1},
        {kEnglishGB, "en_GB", u"colour", 1},
        {kEnglishGB, "en_GB", u"color", -1},
        {kGermanDE, "de_DE", u"Haus", 1},
        {kGermanDE, "de_DE", u"Stra\u00DFe", 1},
        {kGermanDE, "de_DE", u"Strasse", -1},
        {kGermanDE, "de_DE", u"Hasu", 0},
        {kEnglishUS, "en_US", u"recieve", 0},
        {kEnglishUS, "en_US", u"don't", -1},
        {kFrenchFR, "fr_FR", u"maison", 1},
        {kSpanishES, "es_ES", u"ma\u00F1ana", 1},
        {kItalianIT, "it_IT", u"perch\u00E9", -1},
        {kSwedishSE, "sv_SE", u"hus", -1},
        {kDutchNL, "nl_NL", u"huis", 1},
        {kPortuguesePT, "pt_PT", u"cora\u00E7\u00E3o", 1},
        {kPortugueseBR, "pt_BR", u"cora\u00E7\u00E3o", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.word) + " in " + c.dictionary);
        std::unique_ptr<SpellingService> service = Service(c.language);
        ASSERT_NE(service, nullptr);
        // Hunspell called directly on the same dictionary files gives the reference answer, and
        // the service must agree with it whether it is yes or no.
        const bool debian = Debian(c.dictionary).spell(Utf8(c.word));
        // For words with a fixed answer the dictionary itself is checked first, so that a changed
        // dictionary shows up as such and not as a fault of the service. With -1 only the
        // agreement between the two is tested.
        if (c.expected >= 0) {
            ASSERT_EQ(debian, c.expected == 1) << "Debian's dictionary changed its mind";
        }
        EXPECT_EQ(service->IsWord(Word(c.word)), debian);
        // The status is the same after a refused word as after an accepted one: a misspelling is
        // no error.
        EXPECT_EQ(service->GetStatus(), 1u);
    }
}

TEST_F(OrthovaneProviderTest, SuggestsInHunspellsOrderWithoutDuplicates) {
    struct Case {
        unsigned short language;
        const char *dictionary;
        std::u16string word;
    };
    const std::vector<Case> cases = {
        {kEnglishUS, "en_US", u"recieve"}, {kEnglishUS, "en_US", u"seperate"},
        {kEnglishGB, "en_GB", u"colur"},   {kGermanDE, "de_DE", u"Strase"},
        {kGermanDE, "de_DE", u"Hauss"},    {kFrenchFR, "fr_FR", u"maisonn"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.word) + " in " + c.dictionary);
        std::unique_ptr<SpellingService> service = Service(c.language);
        ASSERT_NE(service, nullptr);
        // The list belongs to the caller, so it is held in a unique_ptr and deleted at the end of
        // each round.
        std::unique_ptr<ISpellCheckedWord> list(service->GetSuggestions(Word(c.word)));
        ASSERT_NE(list, nullptr);
        std::vector<std::u16string> got;
        for (auto it = list->begin(); it != list->end(); ++it)
            got.push_back(Text(*it));
        // A set drops repeats, so equal sizes mean that no suggestion came twice. The comparison
        // after it also fixes the order.
        EXPECT_EQ(std::set<std::u16string>(got.begin(), got.end()).size(), got.size());
        EXPECT_EQ(got, DebianSuggestions(c.dictionary, c.word));
    }
    std::unique_ptr<SpellingService> english = Service(kEnglishUS);
    // Too long to be a word of any dictionary: no guesses.
    EXPECT_EQ(english->GetSuggestions(Word(std::u16string(300, u'q'))), nullptr);
}

// The registry loads the built-in provider (a fake offering en_US), the operating system's
// provider over the real framework, and plug-ins from the host's folder.
TEST_F(OrthovaneProviderTest, StandsInTheRegistryAfterTheNamedProviders) {
    // Any registry made earlier is dropped first, so that the next GetInstance loads its providers
    // through the seams set below.
    ProviderManager::Reset();
    ProviderLoadSeams seams = DefaultProviderLoadSeams();
    // Lives on the stack and is handed out by address, so the registry must be reset before this
    // function ends.
    FakeProvider meridian("Meridian"); // the built-in provider stays its own
    meridian.AddService(kServiceTypeSpelling).AddLanguageNumber(kServiceTypeSpelling, kEnglishUS);
    seams.getMeridianProvider = [&meridian]() -> IServiceFactory * { return &meridian; };
    // Fills both directions of the language table. Danish is in it although no provider here
    // offers it, so the null expected for "da_DK" below means a known language without a provider.
    seams.getMeridianLanguageTables = [](std::map<unsigned short, std::string> &names,
                                         std::map<std::string, unsigned short> &numbers,
                                         LanguageAliasTable &aliases) {
        aliases.clear();
        for (unsigned short n : {kEnglishUS, kGermanDE, kEnglishGB, kSwedishSE, kDanishDK}) {
            names[n] = LanguageIdToLocale(n);
            numbers[LanguageIdToLocale(n)] = n;
        }
    };
    // Captured by reference, so that only the first call of the loader adds plug-ins; later calls
    // find the flag cleared and add nothing.
    bool hostFolder = true;
    seams.loadPlugIns = [&](std::list<IProvider *> &providers, const FileURL &, bool) {
        if (!hostFolder)
            return;
        hostFolder = false;
        // Added in an order that differs from the one expected below: "Wordhoard" comes last here
        // and must be listed first, and "User Dictionary Only" must move behind "Other".
        for (const char *name : {"Other", "User Dictionary Only", "Wordhoard"})
            providers.push_back(&(new FakeProvider(name))->AddService(kServiceTypeSpelling));
    };
    // Must come before GetInstance.
    SetProviderLoadSeams(seams);

    ProviderManager *registry = ProviderManager::GetInstance();
    std::vector<std::string> names;
    for (IProvider *provider : registry->GetProviders())
        names.push_back(UniCharsToUTF8String(provider->GetName().c_str()));
    EXPECT_EQ(names, (std::vector<std::string>{"Wordhoard", "Meridian", "Mac OS X", "Other",
                                               "User Dictionary Only"}));
    IProvider *os = OSXBuildinLinguisticServiceProvider::GetInstance();
    struct Case {
        const char *locale;
        IProvider *expected;
    };
    // The fake Meridian offers only en_US, so British English and German fall to the operating
    // system's provider.
    for (const Case &c : std::vector<Case>{{"en_GB", os}, {"de_DE", os}, {"da_DK", nullptr}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(registry->GetDefaultProvider(c.locale, kServiceTypeSpelling), c.expected);
    }
    // Both Meridian and the operating system's provider can spell en_US; Meridian stands earlier
    // in the list and wins.
    EXPECT_EQ(UniCharsToUTF8String(
                  registry->GetDefaultProvider("en_US", kServiceTypeSpelling)->GetName().c_str()),
              "Meridian");
    // This overload takes a locale, yet the service reports the language's number. Even with
    // kDictUseUserOnly the answer for "hus" must be that of the main dictionary.
    std::unique_ptr<SpellingService> swedish(
        OSXBuildinLinguisticServiceProvider::GetInstance()->CreateSpellingService(
            "sv_SE", kDictUseUserOnly));
    ASSERT_NE(swedish, nullptr);
    EXPECT_EQ(swedish->GetLanguage(), kSwedishSE);
    EXPECT_TRUE(swedish->IsWord(Word(u"hus")) == Debian("sv_SE").spell(std::string("hus")));
    // The service goes before the provider and the registry it came from.
    swedish.reset();

    // The registry is reset while the fake and the flag captured by the seams still exist; only
    // then do the default seams come back for whoever loads the registry next.
    ProviderManager::Reset();
    ResetProviderLoadSeams();
}

#else

// Keeps the suite visible in the results, with the reason for the skip, when the framework was not
// built.
TEST(OrthovaneProviderTest, NeedsTheFramework) { GTEST_SKIP() << "built without libhunspell-dev"; }

#endif

} // namespace
} // namespace quorlex::test
