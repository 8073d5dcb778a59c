// The demo's English and German dictionaries, as its build steps (scripts/demo-data.d) make
// them from Debian's data, through the provider's factory: the English main lexicon accepts the
// ordinary words of technical English that Hunspell's en_US accepts, and the German core
// lexicon, ranked by commonness, puts the common word first among the suggestions.
#include "../services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quorlex::test {
namespace {

bool RunStep(const std::string &step, const std::string &data) {
    const std::string command = Quoted(SourceFile("scripts/demo-data.d/" + step)) + " " +
                                Quoted(QUORLEX_BINARY_DIR) + " " + Quoted(data) + " > /dev/null";
    return std::system(command.c_str()) == 0;
}

// The shared data root holds what the lexicon and german steps build.
class DemoDataWorld : public MeridianWorld {
public:
    bool BuildDictionaries() override {
        return RunStep("lexicon", shared) && RunStep("german", shared);
    }
};
const bool kWorld = (::testing::AddGlobalTestEnvironment(new DemoDataWorld), true);

constexpr unsigned short kGerman = 44; // "de_DE@2006"

TEST(DemoData, EnglishAcceptsOrdinaryTechnicalWords) {
    std::unique_ptr<SpellingService> service = Speller();
    ASSERT_TRUE(service);
    // Words of Debian's licences and READMEs that its American word list (wamerican, the
    // medium size of scowl) lacks and Hunspell's en_US (the large size) holds; and misspellings
    // of them, which stay refused.
    struct Case {
        const char *word;
        bool correct;
    };
    const Case cases[] = {
        {"archival", true},      {"boolean", true},    {"callback", true},
        {"cryptographic", true}, {"filename", true},   {"installer", true},
        {"metadata", true},      {"runtime", true},    {"internationalization", true},
        {"house", true},         {"archivall", false}, {"calback", false},
        {"metadta", false},      {"runtmie", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(service->IsWord(LM_UniString(c.word)), c.correct);
    }
}

TEST(DemoData, GermanSuggestsTheCommonWordFirst) {
    if (!std::filesystem::exists("/usr/share/man/de") &&
        !std::filesystem::exists("/usr/share/games/fortunes/de"))
        GTEST_SKIP() << "neither manpages-de nor fortunes-de is installed";
    std::unique_ptr<SpellingService> service = Speller(kGerman);
    ASSERT_TRUE(service);
    struct Case {
        const char16_t *typo;
        const char16_t *wanted;
    };
    const Case cases[] = {
        {u"Fahrad", u"Fahrrad"},      // not the split "Fahr ad"
        {u"Strasse", u"Stra\u00dfe"}, // not "Stresse"
        {u"Deutsh", u"Deutsch"},      {u"Schuel", u"Schule"}, {u"Fenstr", u"Fenster"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(Units(c.typo)));
        EXPECT_FALSE(service->IsWord(Units(c.typo)));
        const std::vector<std::string> list = Suggestions(*service, Utf8(Units(c.typo)));
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front(), Utf8(Units(c.wanted)));
    }
}

} // namespace
} // namespace quorlex::test
