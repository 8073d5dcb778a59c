// The group walk under every candidate visit, checked against a plain search and next-entry
// loop over the same group: the same entries in the same order, the attributes read when asked
// for, and the handle left where the next-entry step leaves it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "LexiconFixture.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

struct Seen {
    std::string word;
    std::string attrs;
    std::uint32_t word_class;
    int attributes_read;
};

std::string Attributes(const mer_lex_cursor *cur) {
    return std::string(reinterpret_cast<const char *>(cur->attrs), cur->attr_len);
}

// Where the handle stands: its word, attributes and class.
Seen Here(const mer_lex_cursor *cur, int read) {
    return {CurrentWord(cur), Attributes(cur), cur->word_class, read};
}

bool operator==(const Seen &a, const Seen &b) {
    return a.word == b.word && a.attrs == b.attrs && a.word_class == b.word_class &&
           a.attributes_read == b.attributes_read;
}

// The reference: search the group, then step entry by entry while the key stays in it.
std::vector<Seen> Reference(mer_lex_cursor *cur, const std::uint8_t group[2], Seen &after) {
    std::vector<Seen> seen;
    const std::uint8_t g[3] = {group[0], group[1], 0};
    if (mer_lex_search(cur, g, 1)) {
        while (cur->has_entry && cur->key_len >= 2 && cur->key[0] == g[0] && cur->key[1] == g[1]) {
            seen.push_back(Here(cur, 1));
            if (!mer_lex_next(cur))
                break;
        }
    }
    after = Here(cur, 1);
    return seen;
}

struct Walk {
    bool read_late; // read the attributes of entries the walk did not read
    std::vector<Seen> seen;
};

void Record(mer_lex_cursor *cur, int attributes_read, void *context) {
    auto *walk = static_cast<Walk *>(context);
    if (!attributes_read && walk->read_late)
        mer_lex_read_attributes(cur);
    walk->seen.push_back(Here(cur, attributes_read));
}

TEST(GroupWalk, AgreesWithSearchAndNextEntry) {
    TempDir dir;
    ASSERT_TRUE(RunTool("mkphon", RulesPath("english.rules") + " " + dir.file("en.phon")));
    // Words with attributes and classes, several of them sharing a phonetic group.
    WriteLines(dir.file("w.txt"),
               {"walk\t1\t1", "walked\t1\t1", "walker\t2", "talk\t1\t2", "talked", "cat\t1\t2",
                "cot", "coat", "kite", "separate", "desperate", "temperate", "sepal", "parade"});
    ASSERT_TRUE(RunTool("mklex", "--phon " + dir.file("en.phon") + " " + dir.file("w.txt") + " " +
                                     dir.file("w.lex")));
    OpenLexicon o(dir.file("en.phon"), dir.file("w.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    // Every group of the words, and one no word has.
    std::set<std::string> groups = {std::string("\x01\x01", 2)};
    for (const char *w : {"walk", "talk", "cat", "cot", "kite", "separate", "sepal", "parade"}) {
        std::uint8_t key[MER_LEX_KEY_MAX + 2];
        ASSERT_GE(
            mer_phon_key(reinterpret_cast<const std::uint8_t *>(w), key, sizeof key, 0, o.phon),
            2u);
        groups.insert(std::string(reinterpret_cast<const char *>(key), 2));
    }
    std::size_t walked = 0, largest = 0;
    for (const std::string &group : groups) {
        const auto *g = reinterpret_cast<const std::uint8_t *>(group.data());
        Seen after;
        const std::vector<Seen> want = Reference(&o.cur, g, after);
        walked += want.size();
        largest = std::max(largest, want.size());
        struct Case {
            const char *name;
            int read_all;
            bool read_late;
        };
        for (const Case &c : {Case{"read all", 1, false}, Case{"read when asked", 0, true},
                              Case{"never asked", 0, false}}) {
            SCOPED_TRACE(std::string(c.name) + " group " + std::to_string(std::uint8_t(group[0])) +
                         "," + std::to_string(std::uint8_t(group[1])));
            Walk walk{c.read_late, {}};
            mer_lex_walk_group(&o.cur, g, c.read_all, Record, &walk);
            ASSERT_EQ(walk.seen.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i) {
                SCOPED_TRACE(want[i].word);
                const Seen &s = walk.seen[i];
                EXPECT_EQ(s.word, want[i].word);
                // Without read_all only the first entry comes with its attributes read.
                EXPECT_EQ(s.attributes_read, c.read_all || i == 0 ? 1 : 0);
                if (s.attributes_read || c.read_late) {
                    EXPECT_EQ(s.attrs, want[i].attrs);
                    EXPECT_EQ(s.word_class, want[i].word_class);
                }
            }
            EXPECT_TRUE(Here(&o.cur, 1) == after);
        }
    }
    EXPECT_GT(walked, 3u);
    EXPECT_GE(largest, 2u); // the walk went past a group's first entry
}

} // namespace
} // namespace quorlex::test
