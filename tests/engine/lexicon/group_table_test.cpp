// The candidate visit over the tables of the phonetic groups against the visit that walks the
// group's entries: the same candidates with the same values and scores, in the same order, under
// the same thresholds, for misspellings of many words, over lexicons of several layouts and
// phonetic data of several languages. The table measures the shared starts of sorted entries
// once and passes over those that cannot reach the threshold; the walk measures every entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "LexiconFixture.h"
#include "engine/base/languages.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/wordform.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

// What the visit offered, with the threshold a correction table of sixteen would hand back.
struct Offers {
    std::vector<std::string> seen;
    std::vector<std::uint32_t> best; // the sixteen best scores so far, best first
};

void Record(const std::uint8_t *text, std::uint32_t value, std::uint32_t score, void *context,
            std::uint32_t *threshold) {
    auto *o = static_cast<Offers *>(context);
    o->seen.push_back(std::string(reinterpret_cast<const char *>(text)) + " " +
                      std::to_string(value) + " " + std::to_string(score));
    o->best.insert(std::upper_bound(o->best.begin(), o->best.end(), score, std::greater<>()),
                   score);
    if (o->best.size() > 16)
        o->best.resize(16);
    *threshold = o->best.size() == 16 ? std::min<std::uint32_t>(o->best.back() + 1, 65535) : 0;
}

std::vector<std::string> Visit(mer_lex *lex, const std::string &normal, std::uint32_t form) {
    Offers o;
    mer_lex_visit(reinterpret_cast<const std::uint8_t *>(normal.c_str()), form, lex, Record, &o);
    return o.seen;
}

// Words of a list file, as given.
std::vector<std::string> ReadList(const std::string &path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

// One letter left out, added, changed or two swapped (the word as it is now and then).
std::string Misspelt(std::string w, std::mt19937 &rng) {
    if (w.size() < 2)
        return w;
    const std::size_t i = rng() % (w.size() - 1);
    switch (rng() % 5) {
    case 0:
        w.erase(i, 1);
        break;
    case 1:
        w.insert(i, 1, static_cast<char>('a' + rng() % 26));
        break;
    case 2:
        w[i] = static_cast<char>('a' + rng() % 26);
        break;
    case 3:
        std::swap(w[i], w[i + 1]);
        break;
    default:
        break;
    }
    return w;
}

TEST(GroupTable, AgreesWithTheWalkOfTheGroup) {
    struct Case {
        const char *name;
        const char *rules;
        const char *list;
        std::uint32_t language;
        std::size_t stride; // every stride-th word of the list goes in
        const char *options;
    };
    const std::vector<Case> cases = {
        {"English", "english.rules", "/usr/share/dict/american-english", MER_ENGLISH, 2, ""},
        {"English, smallest sections", "english.rules", "/usr/share/dict/american-english",
         MER_ENGLISH, 7, "--section-bytes 17"},
        {"English, fixed group", "english.rules", "/usr/share/dict/american-english", MER_ENGLISH,
         5, "--fixed-group"},
        {"German", "german.rules", "/usr/share/dict/ngerman", MER_GERMAN, 9, ""},
        {"one group, a letter code a letter", "trivial.rules", "/usr/share/dict/american-english",
         MER_ENGLISH, 6, ""},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> all = ReadList(c.list);
        if (all.empty()) {
            std::printf("skipped %s: %s is not installed\n", c.name, c.list);
            continue;
        }
        std::vector<std::string> words;
        for (std::size_t i = 0; i < all.size(); i += c.stride)
            words.push_back(all[i]);
        const std::string phon = dir.file("case.phon"), list = dir.file("words.txt"),
                          lex = dir.file("case.lex");
        ASSERT_TRUE(RunTool("mkphon", RulesPath(c.rules) + " " + phon));
        WriteLines(list, words);
        ASSERT_TRUE(
            RunTool("mklex", std::string(c.options) + " --phon " + phon + " " + list + " " + lex));
        OpenLexicon tabled(phon, lex);
        OpenLexicon walked(phon, lex);
        ASSERT_NE(tabled.lex, nullptr) << tabled.status;
        ASSERT_NE(walked.lex, nullptr) << walked.status;
        walked.lex->walk_visit = 1;
        EXPECT_EQ(mer_lex_group_bytes(tabled.lex), 0u);
        std::mt19937 rng(static_cast<std::uint32_t>(c.stride));
        std::size_t offered = 0, visits = 0;
        for (int k = 0; k < 300; ++k) {
            const std::string word = ToCodePage(Misspelt(all[rng() % all.size()], rng), c.language);
            char normal[256];
            const std::uint32_t form =
                word.empty() ? 0
                             : mer_word_normalize(word.c_str(), normal, sizeof normal, c.language);
            if (!form || !normal[0])
                continue;
            SCOPED_TRACE(normal);
            const std::vector<std::string> want = Visit(walked.lex, normal, form);
            ASSERT_EQ(Visit(tabled.lex, normal, form), want);
            offered += want.size();
            ++visits;
        }
        EXPECT_GT(visits, 200u);
        EXPECT_GT(offered, visits); // the visits offered candidates, most of them several
        EXPECT_GT(mer_lex_group_bytes(tabled.lex), 0u);
        EXPECT_EQ(mer_lex_group_bytes(walked.lex), 0u);
    }
}

} // namespace
} // namespace quorlex::test
