// The English main lexicon built by mklex from Debian's American English word list, with the
// English phonetic data built by mkphon: every word is found, one-edit misspellings are not,
// and a walk visits every entry once in key order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include "LexiconFixture.h"
#include "engine/base/languages.h"
#include "engine/text/chartables.h"
#include "engine/text/wordform.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

// Both tools run once for the suite, because the tests only read the two files; each test opens
// its own OpenLexicon on them.
class AmericanLexicon : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        ASSERT_TRUE(RunTool("mkphon", RulesPath("english.rules") + " " + dir_->file("en.phon")));
        // mklex reads the phonetic data, so mkphon has to succeed first.
        ASSERT_TRUE(RunTool("mklex", "--phon " + dir_->file("en.phon") +
                                         " /usr/share/dict/american-english " +
                                         dir_->file("en.lex")));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static TempDir *dir_;
};
TempDir *AmericanLexicon::dir_ = nullptr;

TEST_F(AmericanLexicon, EveryWordIsFound) {
    OpenLexicon o(dir_->file("en.phon"), dir_->file("en.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    const auto words = AmericanWords();
    // AmericanWords gives an empty list when the file cannot be opened, and the loop below would
    // then pass without looking up a word.
    ASSERT_GT(words.size(), 50000u);
    std::size_t missing = 0;
    for (const auto &w : words) {
        const std::string cp = ToCodePage(w, MER_ENGLISH);
        ASSERT_FALSE(cp.empty()) << w;
        std::uint32_t attr = 0, variant = 0;
        if (!mer_lex_find(reinterpret_cast<const std::uint8_t *>(cp.c_str()), o.lex, &attr,
                          &variant)) {
            // The first nine misses are printed; later ones are still counted for the final check.
            if (++missing < 10)
                ADD_FAILURE() << "not found: " << w << " (attribute " << attr << ")";
        }
    }
    EXPECT_EQ(missing, 0u);
}

TEST_F(AmericanLexicon, OneEditMisspellingsAreNotFound) {
    OpenLexicon o(dir_->file("en.phon"), dir_->file("en.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    const auto words = AmericanWords();
    // An edit can turn one list word into another. Keeping the list in lower case lets such
    // results be skipped even when they differ from the list word in case.
    std::set<std::string> lower;
    for (const auto &w : words) {
        std::string cp = ToCodePage(w, MER_ENGLISH);
        mer_lower_copy(cp.data(), cp.c_str(), MER_ENGLISH);
        lower.insert(cp);
    }
    // The fixed seed makes the same edits in each run, so a failure can be repeated.
    std::mt19937 rng(20261227);
    std::size_t tried = 0, wrongly_found = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string w = ToCodePage(words[rng() % words.size()], MER_ENGLISH);
        if (w.size() < 2)
            continue;
        // The position is below the length, so an added letter goes before an existing one and
        // never after the last.
        const std::size_t at = rng() % w.size();
        const char letter = static_cast<char>('a' + rng() % 26);
        switch (rng() % 4) {
        case 0: // a letter left out
            w.erase(at, 1);
            break;
        case 1: // a letter added
            w.insert(w.begin() + at, letter);
            break;
        case 2: // a letter substituted
            w[at] = letter;
            break;
        default: // neighbours transposed
            // At the last letter there is no neighbour and the word stays as it was; the
            // lower-case set then drops it, as it does after a swap of two equal letters.
            if (at + 1 < w.size())
                std::swap(w[at], w[at + 1]);
            break;
        }
        std::string l = w;
        mer_lower_copy(l.data(), l.c_str(), MER_ENGLISH);
        if (w.empty() || lower.count(l))
            continue;
        ++tried;
        std::uint32_t attr = 0, variant = 0;
        if (mer_lex_find(reinterpret_cast<const std::uint8_t *>(w.c_str()), o.lex, &attr,
                         &variant)) {
            if (++wrongly_found < 10)
                ADD_FAILURE() << "found: " << w;
        }
    }
    // Skipped attempts do not count as tried, so this shows that enough real misspellings were
    // left for the zero below to mean something.
    EXPECT_GT(tried, 10000u);
    EXPECT_EQ(wrongly_found, 0u);
}

TEST_F(AmericanLexicon, WalkVisitsEveryEntryInKeyOrder) {
    OpenLexicon o(dir_->file("en.phon"), dir_->file("en.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    // The reference: the normal forms of the list, each once.
    std::set<std::string> normal;
    for (const auto &w : AmericanWords()) {
        std::string cp = ToCodePage(w, MER_ENGLISH);
        char out[256];
        ASSERT_NE(mer_word_normalize(cp.c_str(), out, sizeof out, MER_ENGLISH), 0u) << w;
        normal.insert(out);
    }
    // The smallest key that is not empty, so the walk starts at the front of the lexicon.
    const std::uint8_t first[] = {1, 0};
    ASSERT_NE(mer_lex_search(&o.cur, first, 1), 0);
    std::set<std::string> seen;
    std::string prev_key;
    std::size_t count = 0;
    do {
        // The key is compared up to its first 0xFF byte or its terminating zero, whichever comes
        // first.
        const std::string key(reinterpret_cast<const char *>(o.cur.key),
                              std::strcspn(reinterpret_cast<const char *>(o.cur.key), "\xff"));
        // The order is strict, so two entries in a row with equal keys fail too. std::string
        // compares bytes as unsigned, which puts codes above 127 after the lower ones.
        ASSERT_TRUE(count == 0 || prev_key < key) << count;
        prev_key = key;
        const std::string w = CurrentWord(&o.cur);
        EXPECT_TRUE(normal.count(w)) << w;
        EXPECT_TRUE(seen.insert(w).second) << w;
        ++count;
    } while (mer_lex_next(&o.cur));
    // Each word seen was checked to be in the reference and not seen before, so equal counts mean
    // that the walk left none out.
    EXPECT_EQ(count, normal.size());
}

} // namespace
} // namespace quorlex::test
