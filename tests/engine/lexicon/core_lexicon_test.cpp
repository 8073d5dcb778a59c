// The core lexicon: open statuses, a hand-made entry decoded nibble by nibble, and a lexicon
// built by mkclx decoded back and compared with its word list.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "LexiconFixture.h"
#include "engine/base/languages.h"
#include "engine/base/status.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/text/chartables.h"
#include "engine/text/word_compare.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Walked {
    std::vector<std::pair<std::string, std::uint32_t>> words;
};

int Keep(const std::uint8_t *word, std::size_t length, std::uint32_t value, void *context) {
    static_cast<Walked *>(context)->words.push_back(
        {std::string(reinterpret_cast<const char *>(word), length), value});
    return 1;
}

TEST(CoreLexicon, OpenStatuses) {
    const Bytes good = TwoWordCoreLexicon();
    auto with = [&](std::size_t at, std::uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    struct Case {
        const char *name;
        Bytes data;
        std::uint32_t status;
    };
    const std::vector<Case> cases = {
        {"good", good, MER_OK},
        {"version 1", with(0, 1), ERR_VERSION},
        {"language 0", with(1, 0), ERR_LANGUAGE},
        {"language 40", with(1, 40), ERR_LANGUAGE},
        {"short", Bytes(good.begin(), good.end() - 1), ERR_IO},
        {"offset past the entries", with(22, 9), ERR_TYPE},
        {"entry number past K", with(30, 2), ERR_TYPE},
    };
    TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t status = 99;
        mer_corelex *lex = mer_corelex_load_bytes(c.data.data(), c.data.size(), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(lex != nullptr, c.status == MER_OK);
        mer_corelexclose(lex);
        // Through a file at a start offset.
        std::FILE *f = std::fopen(dir.file("c.clx").c_str(), "wb");
        std::fwrite("..", 1, 2, f);
        std::fwrite(c.data.data(), 1, c.data.size(), f);
        std::fclose(f);
        status = 99;
        lex = mer_corelexopen(dir.file("c.clx").c_str(), 2, &status);
        EXPECT_EQ(status, c.status);
        if (lex) {
            EXPECT_EQ(lex->kind, MER_KIND_CORE_LEXICON);
            EXPECT_EQ(lex->language, 1);
        }
        mer_corelexclose(lex);
    }
    std::uint32_t status = 0;
    EXPECT_EQ(mer_corelexopen(dir.file("missing").c_str(), 0, &status), nullptr);
    EXPECT_EQ(status, ERR_OPEN);
    mer_corelexclose(nullptr);
}

TEST(CoreLexicon, HandMadeEntryDecodes) {
    const Bytes data = TwoWordCoreLexicon();
    mer_corelex *lex = mer_corelex_load_bytes(data.data(), data.size(), nullptr);
    ASSERT_NE(lex, nullptr);
    Walked w;
    EXPECT_EQ(mer_corelex_entry_walk(lex, 0, Keep, &w), 1);
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {{"ab", 1}, {"ac", 2}};
    EXPECT_EQ(w.words, expected);
    EXPECT_EQ(mer_corelex_entry_walk(lex, 1, Keep, &w), 0); // no entry 1
    mer_corelexclose(lex);
    // A letter code outside A and a value index outside E are bad entries.
    for (std::size_t at : {std::size_t(17), std::size_t(18)}) {
        SCOPED_TRACE(at);
        Bytes bad = data;
        bad[at] = at == 17 ? 0x0E : 0x05; // code 14 / value index 5
        mer_corelex *b = mer_corelex_load_bytes(bad.data(), bad.size(), nullptr);
        ASSERT_NE(b, nullptr);
        Walked ignored;
        EXPECT_EQ(mer_corelex_entry_walk(b, 0, Keep, &ignored), 0);
        mer_corelexclose(b);
    }
}

TEST(CoreLexicon, MkclxListDecodesBack) {
    TempDir dir;
    std::vector<std::string> lines;
    std::map<std::string, std::uint32_t> expected; // lower-cased word -> value
    const auto all = AmericanWords();
    for (std::size_t i = 0; i < all.size(); i += 97) {
        const std::string cp = ToCodePage(all[i], MER_ENGLISH);
        if (cp.empty() || cp.size() > 15)
            continue;
        lines.push_back(all[i]);
        std::string lower = cp;
        mer_lower_copy(lower.data(), lower.c_str(), MER_ENGLISH);
        // The written form, as mkclx records it: 3 capitals only, 2 one capital first, else 1.
        const std::uint8_t *cls = mer_cp_classtab(MER_ENGLISH);
        int upper = 0, lowerc = 0;
        for (unsigned char c : cp) {
            upper += (cls[c] & MER_CL_UPPER) ? 1 : 0;
            lowerc += (cls[c] & MER_CL_LOWER) ? 1 : 0;
        }
        const bool first_upper = cls[static_cast<std::uint8_t>(cp[0])] & MER_CL_UPPER;
        const std::uint32_t v = upper && !lowerc ? 3 : (upper == 1 && first_upper ? 2 : 1);
        auto it = expected.find(lower);
        if (it == expected.end() || v < it->second)
            expected[lower] = v;
    }
    lines.push_back("NASA");
    expected["nasa"] = 3;
    lines.push_back("zyx\t7"); // an explicit value
    expected["zyx"] = 7;
    WriteLines(dir.file("w.txt"), lines);
    ASSERT_TRUE(
        RunTool("mkclx", "--language English " + dir.file("w.txt") + " " + dir.file("w.clx")));
    std::uint32_t status = 0;
    mer_corelex *lex = mer_corelexopen(dir.file("w.clx").c_str(), 0, &status);
    ASSERT_NE(lex, nullptr) << status;
    std::map<std::string, std::uint32_t> decoded;
    for (std::uint32_t i = 0; i < lex->entry_count; ++i) {
        Walked w;
        ASSERT_EQ(mer_corelex_entry_walk(lex, i, Keep, &w), 1) << i;
        for (std::size_t k = 0; k < w.words.size(); ++k) {
            if (k > 0) { // words ascend within an entry
                EXPECT_LT(w.words[k - 1].first, w.words[k].first);
            }
            decoded[w.words[k].first] = w.words[k].second;
        }
    }
    EXPECT_EQ(decoded, expected);
    mer_corelexclose(lex);
}

struct Near {
    std::vector<std::string> got;
};
void KeepNear(const char *text, std::uint32_t value, std::uint32_t kind, void *context) {
    static_cast<Near *>(context)->got.push_back(std::string(text) + "/" + std::to_string(value) +
                                                "/" + std::to_string(kind));
}

// A core lexicon made by mkclx from every seventh list word (as many as one file holds), its
// word count in `kept`; null when it cannot be made or opened.
mer_corelex *EverySeventhWord(TempDir &dir, const std::vector<std::string> &all,
                              std::size_t &kept) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < all.size(); i += 7)
        lines.push_back(all[i]);
    kept = lines.size();
    WriteLines(dir.file("w.txt"), lines);
    if (!RunTool("mkclx", "--language English " + dir.file("w.txt") + " " + dir.file("w.clx")))
        return nullptr;
    std::uint32_t status = 0;
    return mer_corelexopen(dir.file("w.clx").c_str(), 0, &status);
}

// The near-word visit passes over entries that cannot hold a near word; over misspellings of
// many kinds it must find what a walk of every word of the three lengths finds.
TEST(CoreLexicon, NearWordVisitMatchesEveryWord) {
    TempDir dir;
    const auto all = AmericanWords();
    std::size_t kept = 0;
    mer_corelex *lex = EverySeventhWord(dir, all, kept);
    ASSERT_NE(lex, nullptr);
    ASSERT_NE(lex->first_words, nullptr);
    const std::uint8_t *base = mer_cp_basetab(MER_ENGLISH);
    std::mt19937 rng(8);
    for (int n = 0; n < 300; ++n) {
        std::string w = ToCodePage(all[rng() % all.size()], MER_ENGLISH);
        mer_lower_copy(w.data(), w.c_str(), MER_ENGLISH);
        if (w.size() < 2 || w.size() > 15)
            continue;
        // One edit anywhere, the first two letters included, now and then two.
        for (int edits = 1 + (n % 5 == 0); edits > 0 && w.size() > 1; --edits) {
            const std::size_t at = rng() % (n % 3 == 0 ? 2 : w.size());
            switch (rng() % 4) {
            case 0:
                w.erase(at, 1);
                break;
            case 1:
                w.insert(w.begin() + at, static_cast<char>('a' + rng() % 26));
                break;
            case 2:
                w[at] = n % 7 == 0 ? '\x82' : static_cast<char>('a' + rng() % 26); // or e acute
                break;
            default:
                if (at + 1 < w.size())
                    std::swap(w[at], w[at + 1]);
            }
        }
        SCOPED_TRACE(w);
        Near visited, every;
        mer_clx_visit(w.c_str(), lex, KeepNear, &visited);
        for (std::uint32_t i = 0; i < lex->entry_count; ++i) {
            Walked entry;
            mer_corelex_entry_walk(lex, i, Keep, &entry);
            for (const auto &[t, v] : entry.words) {
                std::uint32_t kind = 0;
                if (t.size() + 1 == w.size() &&
                    mer_near_omit(w.c_str(), t.c_str(), base, 1, nullptr))
                    KeepNear(t.c_str(), v, MER_NEAR_LETTER_LEFT_OUT, &every);
                else if (t.size() == w.size() &&
                         mer_near_equal(w.c_str(), t.c_str(), base, &kind, nullptr))
                    KeepNear(t.c_str(), v, kind, &every);
                else if (t.size() == w.size() + 1 &&
                         mer_near_omit(t.c_str(), w.c_str(), base, 1, nullptr))
                    KeepNear(t.c_str(), v, MER_NEAR_LETTER_ADDED, &every);
            }
        }
        EXPECT_EQ(visited.got, every.got);
    }
    mer_corelexclose(lex);
}

// The search through the table of every word decoded at open answers as the search through
// the entries does, for list words, words one letter away and words of every length.
TEST(CoreLexicon, DecodedWordsSearchMatchesEntrySearch) {
    TempDir dir;
    const auto all = AmericanWords();
    std::size_t kept = 0;
    mer_corelex *lex = EverySeventhWord(dir, all, kept);
    ASSERT_NE(lex, nullptr);
    ASSERT_NE(lex->words, nullptr);
    std::uint8_t *const words = lex->words;
    std::size_t found = 0;
    for (std::size_t i = 0; i < all.size(); i += 3) {
        std::string w = ToCodePage(all[i], MER_ENGLISH);
        mer_lower_copy(w.data(), w.c_str(), MER_ENGLISH);
        const std::string near[] = {w, w.substr(1), w + "s", w.substr(0, w.size() / 2), "z" + w};
        for (const std::string &probe : near) {
            if (probe.empty() || probe.size() > MER_CORELEX_MAX_WORD)
                continue;
            const std::uint32_t fast = mer_clx_search(lex, probe.c_str(), probe.size());
            lex->words = nullptr;
            const std::uint32_t slow = mer_clx_search(lex, probe.c_str(), probe.size());
            lex->words = words;
            ASSERT_EQ(fast, slow) << probe;
            found += fast != 0;
        }
    }
    EXPECT_GT(found, kept / 4); // the list words were among the probes
    mer_corelexclose(lex);
}

// A list that holds more words than one core lexicon can: mkclx keeps the longest start of the
// list that fits, in the list's order, and says how many words that is.
TEST(CoreLexicon, MkclxKeepsTheStartOfAListTooLargeForOneFile) {
    TempDir dir;
    std::mt19937 rng(1228);
    std::vector<std::string> lines;
    std::set<std::string> seen;
    while (lines.size() < 30000) {
        std::string w(9 + rng() % 4, 'a');
        for (char &c : w)
            c = static_cast<char>('a' + rng() % 26);
        if (seen.insert(w).second)
            lines.push_back(w);
    }
    WriteLines(dir.file("w.txt"), lines);
    const std::string cmd = "'" + ToolPath("mkclx") + "' --language English '" + dir.file("w.txt") +
                            "' '" + dir.file("w.clx") + "' > '" + dir.file("out.txt") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir.file("out.txt"));
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string start = "mkclx: kept the first ";
    ASSERT_EQ(said.rfind(start, 0), 0u) << said;
    const std::size_t kept = std::stoul(said.substr(start.size()));
    EXPECT_NE(said.find("of the list's 30000 words"), std::string::npos) << said;
    ASSERT_GT(kept, 1000u);
    ASSERT_LT(kept, lines.size());

    std::uint32_t status = 0;
    mer_corelex *lex = mer_corelexopen(dir.file("w.clx").c_str(), 0, &status);
    ASSERT_NE(lex, nullptr) << status;
    std::set<std::string> decoded;
    for (std::uint32_t i = 0; i < lex->entry_count; ++i) {
        Walked w;
        ASSERT_EQ(mer_corelex_entry_walk(lex, i, Keep, &w), 1) << i;
        for (const auto &word : w.words)
            decoded.insert(word.first);
    }
    mer_corelexclose(lex);
    EXPECT_EQ(decoded, std::set<std::string>(lines.begin(), lines.begin() + kept));
}

} // namespace
} // namespace quorlex::test
