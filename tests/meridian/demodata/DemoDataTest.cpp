// The demo's English dictionaries, as its build step (scripts/demo-data.d) makes them from
// Debian's data, through the provider's factory: the English main lexicon accepts the ordinary
// words of technical English that Hunspell's en_US accepts.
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

// The shared data root holds what the lexicon step builds.
class DemoDataWorld : public MeridianWorld {
public:
    bool BuildDictionaries() override { return RunStep("lexicon", shared); }
};
const bool kWorld = (::testing::AddGlobalTestEnvironment(new DemoDataWorld), true);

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

} // namespace
} // namespace quorlex::test
