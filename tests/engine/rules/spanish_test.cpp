// The Spanish enclitic lookup over a small lexicon made by mkphon and mklex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/base/utf8.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/text/codepage.h"
#include "support/TestSupport.h"

namespace quorlex {
namespace {

using test::TempDir;
using test::ToolPath;

// Waits for the tool to end and reports only whether its exit status was 0. The real result is the
// file it writes, which the next step of SetUp reads.
bool run(const std::string &tool, const std::string &args) {
    const std::string cmd = "'" + ToolPath(tool) + "' " + args + " > /dev/null";
    return std::system(cmd.c_str()) == 0;
}

// Takes a word from UTF-8 through 16-bit units to the code page bytes that the lexicon calls are
// given here. Test words must fit the 128-element buffers, and the result is copied up to its
// first zero byte.
std::string to_spanish(const std::string &utf8) {
    std::uint16_t u[128];
    // The token is needed only for the first conversion, and each acquire is matched by a release.
    auto token = mer_cfconv_acquire();
    mer_utf8_to_u(u, 128, utf8.c_str(), utf8.size(), token);
    mer_cfconv_release(token);
    char out[128];
    int cut = 0;
    mer_u_to_cp(out, u, sizeof out, &cut, 4);
    return out;
}

// GoogleTest creates a new fixture object for each test, so every TEST_F below builds and opens
// its own lexicon and shares no state with the others.
class SpanishLookup : public ::testing::Test {
protected:
    // The steps depend on each other: mklex needs the phonetic file, and opening the lexicon needs
    // the loaded table and the cache. A failed assertion here skips the test body, but TearDown
    // still runs.
    void SetUp() override {
        ASSERT_TRUE(run("mkphon", std::string(QUORLEX_SOURCE_DIR) +
                                      "/tests/engine/rules/spanish.rules " + dir_.file("es.phon")));
        // Word, attribute (lower case), word class: class 1 verbs take every ending but those
        // of "te" (81 is class 1 with the stress five letters before the ending); class 8
        // takes none; class 7 is a verb that ends in "se".
        std::ofstream words(dir_.file("es.txt"));
        // These words go to mklex as UTF-8, unlike the lookup words, which pass through to_spanish
        // first. "pon" has class 2, for which the cases below accept "ponlo" but not "ponme".
        for (const char *line :
             {"compra\t1\t81", "da\t1\t1", "dar\t1\t1", "comer\t1\t1", "diciendo\t1\t1",
              "reír\t1\t1", "diga\t1\t1", "casa\t1\t8", "ven\t1\t1", "pon\t1\t2", "irse\t1\t7"})
            words << line << "\n";
        // Without this, lines still in the stream buffer could be missing when mklex reads the
        // file.
        words.close();
        ASSERT_TRUE(run("mklex", "--phon " + dir_.file("es.phon") + " --language 4 " +
                                     dir_.file("es.txt") + " " + dir_.file("es.lex")));
        std::uint32_t status = 0;
        phon_ = mer_phon_alloc(dir_.file("es.phon").c_str(), 0, &status);
        ASSERT_NE(phon_, nullptr) << status;
        cache_ = mer_cache_create(5, 10);
        lex_ = mer_lexopen(dir_.file("es.lex").c_str(), 0, cache_, phon_, &status);
        ASSERT_NE(lex_, nullptr) << status;
    }
    // Runs before the members are destroyed, so the lexicon is closed while dir_ still exists.
    void TearDown() override {
        mer_lexclose(lex_);
        mer_cache_free(cache_);
        mer_phon_free(phon_);
    }

    TempDir dir_;
    // The three pointers start as null so that TearDown never reads an unset value when SetUp
    // stops early.
    mer_phon *phon_ = nullptr;
    mer_cache *cache_ = nullptr;
    mer_lex *lex_ = nullptr;
};

// The written accent must suit the joined form, not the bare verb. "da" with two pronouns needs
// one in "dámelo", while "dame" and "darlo" go without and "dárlo" is refused. Capitals may omit
// it, so "DIGAME" passes and "digame" does not. "véndelo" fails because its verb is not in the
// lexicon, and "cásala" because of its class.
TEST_F(SpanishLookup, FindsVerbsWithEncliticPronouns) {
    struct Case {
        const char *word; // UTF-8
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"compra", true},     {"cómpralo", true},   {"compralo", false},   {"dámelo", true},
        {"dame", true},       {"darlo", true},      {"dárlo", false},      {"comérselo", true},
        {"comerselo", false}, {"diciéndolo", true}, {"diciendolo", false}, {"reírselo", true},
        {"DIGAME", true},     {"digame", false},    {"dígame", true},      {"Dígame", true},
        {"cásala", false},    {"cómprate", false},  {"véndelo", false},    {"ponlo", true},
        {"ponme", false},     {"lo", false},        {"compranos", false},  {"cómpranos", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const std::string word = to_spanish(c.word);
        std::uint32_t attribute = 0, variant = 0;
        EXPECT_EQ(mer_lex_find(reinterpret_cast<const std::uint8_t *>(word.c_str()), lex_,
                               &attribute, &variant),
                  c.accepted ? 1 : 0);
    }
}

// Visitor callback whose context is the vector of candidates. It copies the text, so the strings
// do not depend on the visitor's buffer, and it leaves the last argument untouched.
void collect(const std::uint8_t *text, std::uint32_t, std::uint32_t, void *context,
             std::uint32_t *) {
    static_cast<std::vector<std::string> *>(context)->push_back(
        reinterpret_cast<const char *>(text));
}

// Checks only that the expected candidate is among those offered, so further candidates and their
// order do not matter. "conpralo" needs two changes at once, the letter "m" and the accent.
TEST_F(SpanishLookup, VisitorOffersVerbsJoinedWithTheirPronouns) {
    struct Case {
        const char *word;     // UTF-8
        const char *expected; // a candidate that must be offered, UTF-8
    };
    const std::vector<Case> cases = {
        {"compralo", "cómpralo"}, // the accent that the pronoun needs is placed
        {"conpralo", "cómpralo"},
        {"compra", "compra"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<std::string> offered;
        const std::string word = to_spanish(c.word);
        mer_lex_visit(reinterpret_cast<const std::uint8_t *>(word.c_str()), 0, lex_, collect,
                      &offered);
        // The expected word is converted too, because the candidates are collected as code page
        // bytes and would not match UTF-8 where there is an accent.
        EXPECT_NE(std::find(offered.begin(), offered.end(), to_spanish(c.expected)), offered.end());
    }
}

} // namespace
} // namespace quorlex
