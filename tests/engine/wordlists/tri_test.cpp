// TRI lexicons made by mktri and by hand, and the FCA lookup with its alignment automaton.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/wordlists/fca.h"
#include "engine/wordlists/tri.h"
#include "support/TestSupport.h"
#include "wordlist_fixtures.h"

namespace quorlex {
namespace {

using test::ReadFile;
using test::WriteFile;

// Runs mktri over a word list written into the folder.
void MakeTri(const test::TempDir &dir, const std::vector<std::string> &lines) {
    std::ofstream list(dir.file("words.txt"));
    for (const std::string &line : lines)
        list << line << "\n";
    list.close();
    const std::string command = test::ToolPath("mktri") + " --language eng --output " +
                                dir.file("words.hsp") + " --fca " + dir.file("words.fca") + " " +
                                dir.file("words.txt") + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A TRI1 lexicon of the words "ab" and "b" that uses the link kinds mktri does not write.
std::vector<unsigned char> HandMadeTri() {
    return {'T', 'R', 'I', '1', 0, 0, 0, 0, // tag, 4 bytes not read
            1, 0,                           // one language
            0, 0,                           // A = 0: node offsets count from the file start
            36, 0, 0, 0,                    // B = 36: the first node of the top list
            32, 0, 1, 0,                    // C = 32, NC = 1 offset table entry
            34, 0, 1, 0,                    // D = 34, ND = 1 node-byte table entry, 1 not read
            0, 0, 1, 0, 0, 0, 0, 0,         // 2 not read, language 1, 5 not read
            41, 0,                          // 32: offset table: low byte 41, high byte 0
            0, 0xA0,                        // 34: node table: character 0, flags end + no child
            // 36: 'a' inline (0xE0 | flags 0x1A: sibling kind 2, child kind 3), sibling through
            // offset table entry 0 (41), child at 0x002C (44)
            0xFA, 'a', 0, 0x00, 0x2C,
            // 41: 'b' inline, no sibling, child follows; 43: its end node (table entry 0)
            0xE0, 'b', 0x00,
            // 44: the child list of 'a': 'b', then its end node
            0xE0, 'b', 0x00};
}

TEST(Tri, OpenStatuses) {
    test::TempDir dir;
    const std::vector<unsigned char> good = HandMadeTri();
    struct Case {
        const char *name;
        int at;
        unsigned char value;
        std::uint32_t status;
    };
    const std::vector<Case> cases = {
        {"good", -1, 0, 0},
        {"tag TRI4", 3, '4', 3},
        {"65 languages", 8, 65, 3},
        {"language 40", 26, 40, 3},
        {"root past the end", 14, 1, 3},
        {"node table past the end", 20, 200, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = good;
        if (c.at >= 0)
            bytes[c.at] = c.value;
        WriteFile(dir.file("t.hsp"), bytes);
        std::uint32_t status = 99;
        mer_hsp *hsp =
            mer_hspopen(dir.file("t.hsp").c_str(), 0, nullptr, nullptr, nullptr, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(hsp != nullptr, c.status == 0);
        mer_hspclose(hsp);
    }
    WriteFile(dir.file("short.hsp"), std::vector<unsigned char>(good.begin(), good.begin() + 20));
    std::uint32_t status = 0;
    EXPECT_EQ(mer_hspopen(dir.file("short.hsp").c_str(), 0, nullptr, nullptr, nullptr, &status),
              nullptr);
    EXPECT_EQ(status, 3u);
    EXPECT_EQ(mer_hspopen(dir.file("none.hsp").c_str(), 0, nullptr, nullptr, nullptr, &status),
              nullptr);
    EXPECT_EQ(status, 2u);
}

TEST(Tri, HandMadeLinkKinds) {
    test::TempDir dir;
    std::vector<unsigned char> bytes = HandMadeTri();
    WriteFile(dir.file("t.hsp"), bytes);
    std::uint32_t status = 0;
    mer_hsp *hsp = mer_hspopen(dir.file("t.hsp").c_str(), 0, nullptr, nullptr, nullptr, &status);
    ASSERT_NE(hsp, nullptr);
    const std::vector<std::pair<std::string, int>> cases = {{"ab", 1}, {"b", 1},   {"a", 0},
                                                            {"ba", 0}, {"abb", 0}, {"", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        std::uint32_t number = 0;
        EXPECT_EQ(mer_hsp_find_exact(reinterpret_cast<const std::uint8_t *>(c.first.data()),
                                     c.first.size(), hsp, &number),
                  c.second);
    }
    mer_hspclose(hsp);
    // The sibling of 'a' made to point at 'a' itself: lookups and walks end.
    bytes[32] = 36;
    WriteFile(dir.file("loop.hsp"), bytes);
    hsp = mer_hspopen(dir.file("loop.hsp").c_str(), 0, nullptr, nullptr, nullptr, &status);
    ASSERT_NE(hsp, nullptr);
    std::uint32_t number = 0;
    EXPECT_EQ(mer_hsp_find_exact(reinterpret_cast<const std::uint8_t *>("b"), 1, hsp, &number), 0);
    struct Counter : mer_hsp_visitor {
        int nodes = 0;
        bool enter(std::uint16_t, int) override { return ++nodes < 1000000; }
        void word(std::uint32_t, int) override {}
    } counter;
    EXPECT_EQ(mer_hsp_walk(hsp, counter), 0);
    mer_hspclose(hsp);
}

TEST(Tri, MktriLexiconMatchesItsWordList) {
    test::TempDir dir;
    std::mt19937 random(7);
    std::map<std::string, std::uint32_t> words;
    std::vector<std::string> lines;
    for (int i = 0; i < 600; ++i) {
        std::string word;
        const int length = 1 + int(random() % 9);
        for (int k = 0; k < length; ++k)
            word.push_back(char('a' + random() % 8));
        const std::uint32_t number = 1 + random() % 3 == 1 ? 1 : 100 + random() % 5000;
        if (words.count(word))
            continue;
        words[word] = number;
        lines.push_back(number == 1 ? word : word + "\t" + std::to_string(number));
    }
    ASSERT_NO_FATAL_FAILURE(MakeTri(dir, lines));
    mer_cache *cache = mer_cache_create(2, 4);
    std::uint32_t status = 0;
    mer_hsp *hsp = mer_hspopen(dir.file("words.hsp").c_str(), 0, cache, nullptr, nullptr, &status);
    ASSERT_NE(hsp, nullptr) << status;
    EXPECT_EQ(hsp->language, 1);
    for (const auto &w : words) {
        std::uint32_t attribute = 0, variant = 9;
        // Lower-case words are admitted by numbers whose low five bits are 1; the number is
        // reported either way.
        EXPECT_EQ(mer_hsp_find(w.first.c_str(), hsp, &attribute, &variant),
                  (w.second & 31) == 1 ? 1 : 0)
            << w.first;
        EXPECT_EQ(attribute, w.second) << w.first;
        EXPECT_EQ(variant, 0u);
    }
    // Strings that are not words, prefixes and extensions of words among them.
    for (int i = 0; i < 2000; ++i) {
        std::string word;
        const int length = 1 + int(random() % 10);
        for (int k = 0; k < length; ++k)
            word.push_back(char('a' + random() % 9));
        std::uint32_t attribute = 0;
        EXPECT_EQ(mer_hsp_find_exact(reinterpret_cast<const std::uint8_t *>(word.data()),
                                     word.size(), hsp, &attribute),
                  words.count(word) ? 1 : 0)
            << word;
    }
    // A full walk meets every word once, in byte order.
    struct Collect : mer_hsp_visitor {
        std::string path;
        std::vector<std::string> words;
        bool enter(std::uint16_t c, int depth) override {
            path.resize(std::size_t(depth));
            path.push_back(char(c));
            return true;
        }
        void word(std::uint32_t, int depth) override { words.push_back(path.substr(0, depth)); }
    } collect;
    EXPECT_EQ(mer_hsp_walk(hsp, collect), 1);
    std::vector<std::string> expected;
    for (const auto &w : words)
        expected.push_back(w.first);
    EXPECT_EQ(collect.words, expected);
    mer_hspclose(hsp);
    mer_cache_free(cache);
}

TEST(Tri, MktriTakesWordNumbersWholeOrRefusesThem) {
    struct Case {
        const char *name;
        std::string line;
        bool built;
        std::uint32_t number; // the number stored for "word" when built
    };
    const std::vector<Case> cases = {
        {"the largest three-byte number", "word\t16777215", true, 16777215},
        {"a number past three bytes", "word\t16777216", false, 0},
        {"a number far past 32 bits", "word\t99999999999999999999", false, 0},
        {"no number after the tab", "word\t", false, 0},
        {"a sign", "word\t-1", false, 0},
        {"a number followed by letters", "word\t12ab", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::ofstream(dir.file("words.txt")) << c.line << "\n";
        const std::string command = test::ToolPath("mktri") + " --language eng --output " +
                                    dir.file("words.hsp") + " " + dir.file("words.txt") +
                                    " 2>/dev/null";
        const int exit_status = std::system(command.c_str());
        EXPECT_EQ(exit_status == 0, c.built) << command;
        if (!c.built || exit_status != 0)
            continue;
        std::uint32_t status = 0;
        mer_hsp *hsp =
            mer_hspopen(dir.file("words.hsp").c_str(), 0, nullptr, nullptr, nullptr, &status);
        ASSERT_NE(hsp, nullptr) << status;
        std::uint32_t number = 0;
        EXPECT_EQ(
            mer_hsp_find_exact(reinterpret_cast<const std::uint8_t *>("word"), 4, hsp, &number), 1);
        EXPECT_EQ(number, c.number);
        mer_hspclose(hsp);
    }
}

TEST(Tri, CompoundParts) {
    test::TempDir dir;
    // Word numbers carry the part class in their low five bits.
    ASSERT_NO_FATAL_FAILURE(MakeTri(dir, {"sun\t2", "sunflower\t34", "sunflowers\t3", "flower"}));
    std::uint32_t status = 0;
    mer_hsp *hsp =
        mer_hspopen(dir.file("words.hsp").c_str(), 0, nullptr, nullptr, nullptr, &status);
    ASSERT_NE(hsp, nullptr);
    struct Case {
        const char *word;
        std::vector<std::uint32_t> numbers;
        std::uint32_t cls;
    };
    const std::vector<Case> cases = {
        {"sunflowerseed", {2, 34, 3}, 34}, // the last number of class 2
        {"sunny", {2}, 2},
        {"flowerpot", {1}, 1},
        {"moon", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        std::uint32_t numbers[MER_HSP_MAX_PARTS];
        std::size_t count = 99;
        EXPECT_EQ(mer_hsp_compound_parts(c.word, hsp, numbers, MER_HSP_MAX_PARTS, &count), c.cls);
        EXPECT_EQ(std::vector<std::uint32_t>(numbers, numbers + count), c.numbers);
    }
    mer_hspclose(hsp);
}

TEST(Fca, AutomatonTable) {
    // (state, a, b) -> next / advance / consumed, cells of the table, and rejection.
    struct Case {
        int state;
        bool a, b;
        int next, advance;
        bool consumed;
    };
    const std::vector<Case> cases = {
        {0, false, false, 1, 0, true}, {0, false, true, 3, 0, true},
        {0, true, false, 0, 1, true},  {1, false, false, 13, 0, true},
        {1, false, true, 9, 2, true},  {3, false, false, 11, 2, false},
        {3, false, true, 4, 1, false}, {3, true, false, 6, 1, false},
        {3, true, true, 13, 0, true},  {6, false, false, 8, 0, true},
        {8, false, true, 12, 2, true}, {12, true, true, 12, 1, true},
        {13, true, true, 13, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.a) + std::to_string(c.b));
        const mer_fca_step step = mer_fca_next(std::uint8_t(c.state), c.a, c.b);
        EXPECT_EQ(step.next, c.next);
        if (c.next != 13) {
            EXPECT_EQ(step.advance, c.advance);
            EXPECT_EQ(step.consumed, c.consumed);
        }
    }
    const std::vector<int> accepting = {1, -1, 4, 5, -1, -1, -1, -1, -1, 3, 4, 5, 2};
    EXPECT_EQ(std::vector<int>(mer_fca_accept_class, mer_fca_accept_class + 13), accepting);
    const std::vector<int> weights = {0, 128, 216, 230, 242, 248, 255};
    EXPECT_EQ(std::vector<int>(mer_fca_class_weight, mer_fca_class_weight + 7), weights);
}

TEST(Fca, OpenStatuses) {
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeTri(dir, {"cat"}));
    const std::vector<unsigned char> good = ReadFile(dir.file("words.fca"));
    ASSERT_GT(good.size(), 32u);
    struct Case {
        const char *name;
        std::vector<unsigned char> bytes;
        std::uint32_t status;
    };
    std::vector<Case> cases = {{"good", good, 0}};
    auto changed = [&](std::size_t at, unsigned char v) {
        std::vector<unsigned char> b = good;
        b[at] = v;
        return b;
    };
    cases.push_back({"magic FCA2", changed(3, '2'), 5});
    cases.push_back({"language 0", changed(22, 0), 6});
    cases.push_back({"language 40", changed(22, 40), 6});
    cases.push_back({"total past the file", changed(5, 0x40), 3});
    cases.push_back({"class tables past the end", changed(13, 0x40), 3});
    cases.push_back({"class map past the end", changed(19, 0x40), 3});
    cases.push_back({"highest class below the lowest", changed(30, 0), 3});
    cases.push_back({"header cut", std::vector<unsigned char>(good.begin(), good.begin() + 20), 3});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.file("t.fca"), c.bytes);
        std::uint32_t status = 99;
        mer_fca *fca = mer_fcaopen(dir.file("t.fca").c_str(), 0, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(fca != nullptr, c.status == 0);
        mer_fcaclose(fca);
        status = 99;
        fca = mer_fca_load_bytes(c.bytes.data(), c.bytes.size(), &status);
        EXPECT_EQ(status, c.status);
        mer_fcaclose(fca);
    }
    std::uint32_t status = 0;
    EXPECT_EQ(mer_fcaopen(dir.file("none.fca").c_str(), 0, &status), nullptr);
    EXPECT_EQ(status, 2u);
}

struct Suggestions {
    std::vector<std::string> words;
    std::vector<std::uint32_t> scores;
};

void Collect(const std::uint8_t *text, std::uint32_t, std::uint32_t score, void *context,
             std::uint32_t *) {
    Suggestions *s = static_cast<Suggestions *>(context);
    s->words.push_back(reinterpret_cast<const char *>(text));
    s->scores.push_back(score);
}

TEST(Fca, CorrectionsThroughTheTrie) {
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(
        MakeTri(dir, {"cat", "cart", "cast", "bat", "coat", "act", "dog", "kit"}));
    std::uint32_t status = 0;
    mer_fca *fca = mer_fcaopen(dir.file("words.fca").c_str(), 0, &status);
    ASSERT_NE(fca, nullptr) << status;
    mer_hsp *hsp =
        mer_hspopen(dir.file("words.hsp").c_str(), 0, nullptr, fca, mer_fca_lookup, &status);
    ASSERT_NE(hsp, nullptr);
    struct Case {
        const char *word;
        std::map<std::string, int> classes; // expected candidates and their classes
    };
    const std::vector<Case> cases = {
        // The word itself is class 1 (weight 128), below every one-difference candidate.
        {"cat", {{"cat", 1}, {"cart", 4}, {"cast", 4}, {"coat", 4}, {"bat", 3}}},
        {"cot", {{"cat", 3}}},             // one letter replaced
        {"caat", {{"cat", 5}}},            // the candidate lacks a letter of the word
        {"ct", {{"cat", 4}}},              // the candidate has one letter more
        {"kat", {{"cat", 3}, {"kit", 3}}}, // the first letter replaced
        // A "c" may stand for a "k" at the start: "cart" one replacement away, and "cat"
        // one letter short of "cart".
        {"kart", {{"cart", 3}, {"cat", 5}}},
        {"zzzz", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        Suggestions s;
        const int n = mer_hsp_visit(c.word, 0, hsp, Collect, &s);
        EXPECT_EQ(n, int(s.words.size()));
        std::map<std::string, int> got;
        for (std::size_t i = 0; i < s.words.size(); ++i) {
            const std::uint32_t weight = s.scores[i] >> 8;
            int cls = -1;
            for (int k = 0; k < 7; ++k)
                if (mer_fca_class_weight[k] == weight)
                    cls = k;
            got[s.words[i]] = cls;
        }
        for (const auto &e : c.classes) {
            ASSERT_TRUE(got.count(e.first)) << e.first;
            EXPECT_EQ(got[e.first], e.second) << e.first;
        }
        // Reported by class from the highest weight down.
        for (std::size_t i = 1; i < s.scores.size(); ++i)
            EXPECT_GE(s.scores[i - 1] >> 8, s.scores[i] >> 8);
    }
    mer_hspclose(hsp);
    mer_fcaclose(fca);
}

} // namespace
} // namespace quorlex

namespace quorlex {
namespace {

TEST(Tri, WordsAreFoundByTheirNormalForm) {
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeTri(dir, {"Paris", "NASA", "walk", "McDonald"}));
    std::uint32_t status = 0;
    mer_hsp *hsp =
        mer_hspopen(dir.file("words.hsp").c_str(), 0, nullptr, nullptr, nullptr, &status);
    ASSERT_NE(hsp, nullptr);
    // The number of a word without one is its form flags: 1 lower case, 2 capitalised,
    // 3 all capitals; a word whose normal form comes in two parts is kept as written with 1; a
    // lookup admits the written forms that the stored form allows and reports the number also when
    // it does not.
    struct Case {
        const char *word;
        int found;
        std::uint32_t attribute;
    };
    const std::vector<Case> cases = {
        {"Paris", 1, 2}, {"paris", 0, 2}, {"PARIS", 1, 2},    {"NASA", 1, 3},     {"Nasa", 0, 3},
        {"walk", 1, 1},  {"Walk", 1, 1},  {"McDonald", 1, 1}, {"mcdonald", 0, 0}, {"walks", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        std::uint32_t attribute = 0, variant = 0;
        EXPECT_EQ(mer_hsp_find(c.word, hsp, &attribute, &variant), c.found);
        EXPECT_EQ(attribute, c.attribute);
    }
    mer_hspclose(hsp);
}

} // namespace
} // namespace quorlex

namespace quorlex {
namespace {

TEST(Tri, EveryWordOfTheDebianListIsFound) {
    const char *list = "/usr/share/dict/american-english";
    std::ifstream in(list);
    if (!in)
        GTEST_SKIP() << "wamerican is not installed";
    // ASCII words only, so that the 8-bit form is the word itself.
    std::set<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        bool ascii = !line.empty();
        for (unsigned char c : line)
            ascii = ascii && c >= 'a' && c <= 'z';
        if (ascii)
            words.insert(line);
    }
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeTri(dir, std::vector<std::string>(words.begin(), words.end())));
    std::uint32_t status = 0;
    mer_hsp *hsp =
        mer_hspopen(dir.file("words.hsp").c_str(), 0, nullptr, nullptr, nullptr, &status);
    ASSERT_NE(hsp, nullptr);
    std::size_t missing = 0, wrong = 0;
    for (const std::string &w : words) {
        std::uint32_t number = 0;
        if (!mer_hsp_find_exact(reinterpret_cast<const std::uint8_t *>(w.data()), w.size(), hsp,
                                &number))
            ++missing;
        // Every word with one letter more or one less that is not in the list is absent.
        const std::string longer = w + "q", shorter = w.substr(0, w.size() - 1);
        for (const std::string &other : {longer, shorter})
            if (!other.empty() && !words.count(other) &&
                mer_hsp_find_exact(reinterpret_cast<const std::uint8_t *>(other.data()),
                                   other.size(), hsp, &number))
                ++wrong;
    }
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(wrong, 0u);
    mer_hspclose(hsp);
}

} // namespace
} // namespace quorlex
