// The word-list filter that prepares Debian's American English list for the English lexicons:
// its junk filter, letters-only and length filters, and what the junk filter changes for
// correction on a lexicon of the whole list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/correct/correct.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/verify/verify.h"
#include "support/TestSupport.h"

namespace quorlex {
namespace {

using test::RunTool;
using test::TempDir;
using test::WriteLines;

const char *kAmerican = "/usr/share/dict/american-english";

std::vector<std::string> ReadLines(const std::string &path) {
    std::vector<std::string> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// A run of wordfilter with some options and the words it must write.
struct FilterCase {
    std::string options;
    std::vector<std::string> expected;
};

// Runs every case over the word list `input` in `dir`.
void ExpectFiltered(const TempDir &dir, const std::string &input,
                    const std::vector<FilterCase> &cases) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_TRUE(
            RunTool("wordfilter", c.options + " '" + input + "' '" + dir.file("out.txt") + "'"));
        EXPECT_EQ(ReadLines(dir.file("out.txt")), c.expected);
    }
}

TEST(WordFilter, KeepsWhatEachFilterAllows) {
    TempDir dir;
    // Short English words, letter names, units and numerals, words with other characters, a
    // capitalised abbreviation and a name, and a word with an accented letter (UTF-8).
    const std::vector<std::string> input = {"a",    "b",        "I",  "an",    "ox",    "rs",
                                            "pp",   "kg",       "ix", "mph",   "nth",   "brr",
                                            "cat",  "TV",       "Al", "dog's", "x-ray", "3d",
                                            "café", "jumped\r", "",   "Paris", "hmm",   "zzzzzz"};
    const std::vector<FilterCase> cases = {
        {"--english-junk",
         {"a", "I", "an", "ox", "nth", "brr", "cat", "TV", "Al", "dog's", "x-ray", "3d", "café",
          "jumped", "Paris", "hmm", "zzzzzz"}},
        {"--letters-only",
         {"a",   "b",   "I",   "an", "ox", "rs",   "pp",     "kg",    "ix",  "mph",
          "nth", "brr", "cat", "TV", "Al", "café", "jumped", "Paris", "hmm", "zzzzzz"}},
        {"--letters-only --lower --lengths 3-4", {"mph", "nth", "brr", "cat", "café", "hmm"}},
        {"--english-junk --lengths 1-1", {"a", "I"}},
        {"--lengths 6-6", {"jumped", "zzzzzz"}},
    };
    WriteLines(dir.file("in.txt"), input);
    ExpectFiltered(dir, dir.file("in.txt"), cases);
}

// --no-possessives leaves out the possessive of a word the output keeps, and keeps one whose
// word is not kept (absent, or left out by another filter); --except leaves out a list's words.
TEST(WordFilter, PossessivesAndExceptedWords) {
    TempDir dir;
    WriteLines(dir.file("in.txt"),
               {"cat", "cat's", "Al", "Al's", "Kinko's", "ed", "ed's", "dogs'", "it's", "rs"});
    WriteLines(dir.file("except.txt"), {"rs", "cat", "dog"});
    const std::vector<FilterCase> cases = {
        {"--no-possessives", {"cat", "Al", "Kinko's", "ed", "dogs'", "it's", "rs"}},
        {"--no-possessives --english-junk", {"cat", "Al", "Kinko's", "ed's", "dogs'", "it's"}},
        {"--no-possessives --except '" + dir.file("except.txt") + "'",
         {"cat's", "Al", "Kinko's", "ed", "dogs'", "it's"}},
    };
    ExpectFiltered(dir, dir.file("in.txt"), cases);
}

// --mix takes the lengths in turns, each length's words in an order of their own, so that any
// start of the output holds as many words of every length as the length has; the same input
// gives the same order in any order of its lines.
TEST(WordFilter, MixTakesTheLengthsInTurns) {
    TempDir dir;
    std::vector<std::string> input;
    for (int n = 1; n <= 6; ++n)
        for (int k = 0; k < (n == 2 ? 2 : 5); ++k)
            input.push_back(std::string(n, static_cast<char>('a' + k)));
    std::vector<std::string> reversed(input.rbegin(), input.rend());
    WriteLines(dir.file("in.txt"), input);
    WriteLines(dir.file("rev.txt"), reversed);
    ASSERT_TRUE(
        RunTool("wordfilter", "--mix '" + dir.file("in.txt") + "' '" + dir.file("out.txt") + "'"));
    ASSERT_TRUE(RunTool("wordfilter",
                        "--mix '" + dir.file("rev.txt") + "' '" + dir.file("out2.txt") + "'"));
    const auto out = ReadLines(dir.file("out.txt"));
    EXPECT_EQ(out, ReadLines(dir.file("out2.txt")));
    ASSERT_EQ(out.size(), input.size());
    std::vector<std::string> sorted_out(out), sorted_in(input);
    std::sort(sorted_out.begin(), sorted_out.end());
    std::sort(sorted_in.begin(), sorted_in.end());
    EXPECT_EQ(sorted_out, sorted_in);
    // Turn 1 and 2 hold one word of each of the six lengths; then length 2 has run out.
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(out[i].size(), i % 6 + 1) << i;
    for (std::size_t i = 12; i < out.size(); ++i)
        EXPECT_NE(out[i].size(), 2u) << i;
}

TEST(WordFilter, RefusesBadArgumentsAndLeavesNoOutput) {
    TempDir dir;
    WriteLines(dir.file("in.txt"), {"cat"});
    const std::vector<std::string> cases = {"--lengths 5-2 IN OUT",
                                            "--lengths 5 IN OUT",
                                            "--lengths x-2 IN OUT",
                                            "--bogus IN OUT",
                                            "--except IN",
                                            "--except '" + dir.file("missing.txt") + "' IN OUT",
                                            "IN",
                                            "'" + dir.file("missing.txt") + "' OUT"};
    for (std::string args : cases) {
        SCOPED_TRACE(args);
        for (const auto &[from, to] :
             {std::pair<std::string, std::string>{"IN", "'" + dir.file("in.txt") + "'"},
              {"OUT", "'" + dir.file("out.txt") + "'"}}) {
            const auto at = args.find(from);
            if (at != std::string::npos)
                args.replace(at, from.size(), to);
        }
        EXPECT_FALSE(RunTool("wordfilter", args));
        std::ifstream out(dir.file("out.txt"));
        EXPECT_FALSE(out.good());
    }
}

// On a lexicon of the whole list, the filter's junk entries no longer verify as words nor
// stand in suggestions: "adderrs" is no run-together of "adder" and "rs".
TEST(WordFilter, JunkEntriesMakeNoSuggestions) {
    std::ifstream probe(kAmerican);
    if (!probe)
        GTEST_SKIP() << "wamerican is not installed";
    TempDir dir;
    ASSERT_TRUE(RunTool("wordfilter", std::string("--english-junk '") + kAmerican + "' '" +
                                          dir.file("words.txt") + "'"));
    ASSERT_TRUE(RunTool("mkphon", "'" + std::string(QUORLEX_SOURCE_DIR) +
                                      "/tools/mkphon/english.rules' '" + dir.file("en.phn") + "'"));
    ASSERT_TRUE(RunTool("mklex", "--phon '" + dir.file("en.phn") + "' '" + dir.file("words.txt") +
                                     "' '" + dir.file("en.lex") + "'"));
    std::uint32_t status = 0;
    mer_phon *phon = mer_phon_alloc(dir.file("en.phn").c_str(), 0, &status);
    ASSERT_NE(phon, nullptr);
    mer_cache *cache = mer_cache_create(5, 10);
    mer_lex *lex = mer_lexopen(dir.file("en.lex").c_str(), 0, cache, phon, &status);
    ASSERT_NE(lex, nullptr) << status;
    mer_searchpath *path = mer_searchpath_create(1);
    ASSERT_EQ(mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, path), 1);
    mer_verify_ctx vctx;
    std::memset(&vctx, 0, sizeof vctx);
    mer_verify_init(path, MER_VERIFY_SPELLING, MER_ENGLISH, &vctx);
    struct Case {
        std::string word;
        bool verifies;
    };
    const std::vector<Case> words = {{"adder", true}, {"rs", false}, {"pp", false},
                                     {"ox", true},    {"a", true},   {"mph", false}};
    for (const auto &c : words) {
        SCOPED_TRACE(c.word);
        std::uint32_t detail = 0;
        EXPECT_EQ(mer_verify(c.word.c_str(), &vctx, &detail) != 0, c.verifies);
    }
    mer_correct_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ASSERT_EQ(mer_correct_init(path, MER_CORRECT_ALL, MER_ENGLISH, &ctx), MER_CORRECT_CAPACITY);
    // Run-together suggestions may join real words ("add errs"), never a junk entry.
    const std::vector<std::string> typos = {"adderrs", "catpp", "dogts"};
    for (const auto &t : typos) {
        SCOPED_TRACE(t);
        for (char **list = mer_correct(t.c_str(), &ctx, 0); list && *list; ++list) {
            const std::string s = *list;
            for (const char *junk : {" rs", " pp", " ts"})
                EXPECT_EQ(s.find(junk), std::string::npos) << s;
        }
    }
    mer_correct_free(&ctx);
    mer_searchpath_free(path);
    mer_lexclose(lex);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

// The English dictionaries of the demo data, as its build step makes them: the core lexicon of
// the most common words finds the typos that change a word's phonetic group, which the main
// lexicon's visit of the word's own group cannot reach, and ranks the near words of long words.
TEST(DemoDictionaries, CoreLexiconFindsTyposThatSoundUnlikeTheirWord) {
    std::ifstream probe(kAmerican);
    if (!probe)
        GTEST_SKIP() << "wamerican is not installed";
    TempDir dir;
    const std::string step = std::string(QUORLEX_SOURCE_DIR) + "/scripts/demo-data.d/lexicon";
    ASSERT_EQ(std::system(("'" + step + "' '" + QUORLEX_BINARY_DIR + "' '" + dir.path() +
                           "' > /dev/null 2>&1")
                              .c_str()),
              0);
    const std::string folder = dir.file("Providers/Meridian/11.00");
    std::uint32_t status = 0;
    mer_phon *phon = mer_phon_alloc((folder + "/usa.env").c_str(), 0, &status);
    ASSERT_NE(phon, nullptr) << status;
    mer_cache *cache = mer_cache_create(5, 10);
    mer_lex *lex = mer_lexopen((folder + "/usa.lex").c_str(), 0, cache, phon, &status);
    ASSERT_NE(lex, nullptr) << status;
    mer_corelex *core = mer_corelexopen((folder + "/usa.clx").c_str(), 0, &status);
    ASSERT_NE(core, nullptr) << status;
    struct Case {
        std::string typo, wanted;
    };
    const std::vector<Case> cases = {
        {"dgo", "dog"},         // the group of "d" became that of "g"
        {"tset", "test"},       // "s" before "t"
        {"chare", "share"},     // "ch" for "sh" in front
        {"kitchn", "kitchen"},  // seven letters, a letter left out
        {"recieve", "receive"}, // found in the word's own group by the main lexicon
    };
    for (int with_core = 0; with_core < 2; ++with_core) {
        mer_searchpath *path = mer_searchpath_create(2);
        if (with_core) {
            ASSERT_EQ(mer_searchpath_add(core, 0, MER_SEARCH_DEFAULT, path), 1);
        }
        ASSERT_EQ(mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, path), 1);
        mer_correct_ctx ctx;
        std::memset(&ctx, 0, sizeof ctx);
        ASSERT_EQ(mer_correct_init(path, MER_CORRECT_ALL, MER_ENGLISH, &ctx), MER_CORRECT_CAPACITY);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typo + (with_core ? " with the core lexicon" : " main lexicon only"));
            std::vector<std::string> list;
            for (char **l = mer_correct(c.typo.c_str(), &ctx, 0); l && *l; ++l)
                list.push_back(*l);
            const bool found = std::find(list.begin(), list.end(), c.wanted) != list.end();
            if (with_core) {
                EXPECT_TRUE(found);
            } else if (c.typo == "dgo") {
                EXPECT_FALSE(found); // another group: only near words reach it
            }
        }
        // With the core lexicon: a long word one letter away comes before a split into two
        // words, and a plural before the possessive, which the lexicon no longer holds.
        if (with_core) {
            const std::vector<Case> firsts = {{"wonderfull", "wonderful"},
                                              {"tomatos", "tomatoes"},
                                              {"beleived", "believed"},
                                              {"neccessary", "necessary"}};
            for (const auto &c : firsts) {
                SCOPED_TRACE(c.typo);
                std::vector<std::string> list;
                for (char **l = mer_correct(c.typo.c_str(), &ctx, 0); l && *l; ++l)
                    list.push_back(*l);
                const auto at = std::find(list.begin(), list.end(), c.wanted);
                ASSERT_NE(at, list.end());
                for (auto it = list.begin(); it != at; ++it)
                    EXPECT_EQ(it->find_first_of(" '"), std::string::npos) << *it;
            }
        }
        mer_correct_free(&ctx);
        mer_searchpath_free(path);
    }
    mer_corelexclose(core);
    mer_lexclose(lex);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

} // namespace
} // namespace quorlex
