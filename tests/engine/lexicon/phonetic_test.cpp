// Phonetic data: open statuses, keys of hand-made trivial data computed by hand, the English
// data's transcription and groups, the tolerant comparison and the similarity measure.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LexiconFixture.h"
#include "engine/base/languages.h"
#include "engine/base/status.h"
#include "engine/lexicon/phonetic.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Trivial phonetic data: English, no rules, one group, letter codes 7 = a and 8 = b.
Bytes TrivialData() {
    return {
        2,   1,  'P', 'H',               // version 2, language 1 (English), magic
        1,   0,                          // NG: one group string
        9,   0,                          // P: nine letter codes
        6,   0,                          // GO: group bytes start at 6
        3,   0,                          // GB: base 3 (P - GO)
        6,   0,                          // DL: unknown pairs get code 6
        0,   0,                          // TL: no rule trie
        0,   0,                          // RA
        1,   0,                          // group block: 1 byte
        18,  0,                          // letter-pair table: 2 x P
        0,   0,  0,   0,   0,  0,        // skipped block, weight tables 1 and 2: none
        0,   0,  0,   0,   0,  0,        // trie base, check, value: none
        0,   0,                          // replacement block: none
        0,                               // group string 0: ""
        11,  0,  11,  1,   11, 2, 11, 3, // codes 0-3: reserved, no letter
        8,   11,                         // code 4: the rest of the word follows as it is
        9,   11,                         // code 5: the previous letter again
        11,  11,                         // code 6: no letter (the default code)
        'a', 11,                         // code 7
        'b', 11,                         // code 8
    };
}

struct PhonDeleter {
    void operator()(mer_phon *p) const { mer_phon_free(p); }
};

std::string Key(const mer_phon *phon, const std::string &word, int fixed = 0) {
    std::uint8_t key[256];
    const std::size_t n = mer_phon_key(reinterpret_cast<const std::uint8_t *>(word.c_str()), key,
                                       sizeof key, fixed, phon);
    return std::string(reinterpret_cast<char *>(key), n);
}

TEST(PhoneticData, OpenStatuses) {
    const Bytes good = TrivialData();
    struct Case {
        const char *name;
        Bytes data;
        std::uint32_t status;
    };
    auto with = [&](std::size_t at, std::uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    std::vector<Case> cases = {
        {"good", good, MER_OK},
        {"no magic", with(2, 'X'), ERR_TYPE},
        {"no magic is checked before the version",
         [&] {
             Bytes b = with(2, 'X');
             b[0] = 3;
             return b;
         }(),
         ERR_TYPE},
        {"version 3", with(0, 3), ERR_VERSION},
        {"version 0", with(0, 0), ERR_VERSION},
        {"language 40", with(1, 40), ERR_LANGUAGE},
        {"language 0", with(1, 0), ERR_LANGUAGE},
        {"short header", Bytes(good.begin(), good.begin() + 20), ERR_IO},
        {"short tables", Bytes(good.begin(), good.end() - 3), ERR_IO},
        {"pair table not 2 x P", with(20, 16), ERR_TYPE},
        {"default code outside the table", with(12, 9), ERR_TYPE},
        {"weight table above 512",
         [&] {
             Bytes b = with(25, 3);
             return b;
         }(),
         ERR_TYPE},
        {"group strings missing", with(4, 2), ERR_TYPE},
    };
    TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t status = 99;
        mer_phon *p = mer_phon_load_bytes(c.data.data(), c.data.size(), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(p != nullptr, c.status == MER_OK);
        mer_phon_free(p);
        // The same through a file, at a start offset.
        const std::string path = dir.file("p.phon");
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite("xyz", 1, 3, f);
        std::fwrite(c.data.data(), 1, c.data.size(), f);
        std::fclose(f);
        status = 99;
        p = mer_phon_alloc(path.c_str(), 3, &status);
        EXPECT_EQ(status, c.status);
        mer_phon_free(p);
    }
    std::uint32_t status = 0;
    EXPECT_EQ(mer_phon_alloc(dir.file("missing").c_str(), 0, &status), nullptr);
    EXPECT_EQ(status, ERR_OPEN);
}

TEST(PhoneticData, TrivialKeysComputedByHand) {
    const Bytes data = TrivialData();
    std::unique_ptr<mer_phon, PhonDeleter> phon(
        mer_phon_load_bytes(data.data(), data.size(), nullptr));
    ASSERT_TRUE(phon);
    struct Case {
        std::string word;
        std::string key;  // group bytes, letter codes, the rest after a byte 8
        std::string back; // the word of the key
    };
    const std::vector<Case> cases = {
        {"a", "\x06\x06\x07", "a"},
        {"ab", "\x06\x06\x07\x08", "ab"},
        {"abba", "\x06\x06\x07\x08\x08\x07", "abba"}, // no rules: a double is two codes
        {"abc", "\x06\x06\x07\x08\x06", "ab"},        // c is no letter of the data
        {"ba\x08"
         "Ba",
         "\x06\x06\x08\x07\x04"
         "Ba",
         "ba\x08"
         "Ba"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        const std::string key = Key(phon.get(), c.word);
        EXPECT_EQ(key, c.key);
        std::uint8_t back[64];
        mer_phon_key_word(reinterpret_cast<const std::uint8_t *>(key.c_str()), back, sizeof back,
                          phon.get());
        EXPECT_EQ(std::string(reinterpret_cast<char *>(back)), c.back);
    }
    // The fixed group is GO twice.
    EXPECT_EQ(Key(phon.get(), "ab", 1), "\x06\x06\x07\x08");
    // A key that does not fit gives 0.
    std::uint8_t small[4];
    EXPECT_EQ(mer_phon_key(reinterpret_cast<const std::uint8_t *>("abab"), small, sizeof small, 0,
                           phon.get()),
              0u);
}

TEST(PhoneticData, DefaultRecord) {
    std::uint32_t status = 9;
    mer_phon *p = mer_phon_default(&status);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(status, MER_OK);
    EXPECT_EQ(p->kind, 0);
    EXPECT_EQ(p->go, 15);
    EXPECT_EQ(p->p, 0);
    EXPECT_EQ(p->ng, 0);
    // Without a letter-pair table every letter gets code 0, which ends the key: only the
    // fixed group remains.
    EXPECT_EQ(Key(p, "ab", 1), "\x0f\x0f");
    mer_phon_free(p);
    mer_phon_free(nullptr);
}

class EnglishPhonetic : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RunTool("mkphon", RulesPath("english.rules") + " " + dir_.file("en.phon")));
        phon_.reset(mer_phon_alloc(dir_.file("en.phon").c_str(), 0, nullptr));
        ASSERT_TRUE(phon_);
    }
    std::string Pairs(const std::string &word) {
        std::uint8_t out[256];
        EXPECT_EQ(mer_phon_transcribe(reinterpret_cast<const std::uint8_t *>(word.c_str()), out,
                                      sizeof out, phon_.get()),
                  1);
        return reinterpret_cast<char *>(out);
    }
    std::string Group(const std::string &word) { return Key(phon_.get(), word).substr(0, 2); }
    TempDir dir_;
    std::unique_ptr<mer_phon, PhonDeleter> phon_;
};

TEST_F(EnglishPhonetic, Transcription) {
    struct Case {
        std::string word, pairs;
    };
    // Sound codes of english.rules: 17 b p, 19 k, 20 t d th, 21 l, 22 m n, 26 r, 27 s, 29 sh.
    const std::vector<Case> cases = {
        {"ship", "s\x1dh\x0bi\x0bp\x11"}, // "sh" is one sound
        {"letter", "l\x15"
                   "e\x0bt\x14\x09\x0b"
                   "e\x0br\x1a"},         // tt: t, then a repeat
        {"mitt", "m\x16i\x0bt\x14t\x14"}, // a final double is two letters
        {"back", "b\x11"
                 "a\x0b"
                 "c\x13k\x0b"},           // ck
        {"knit", "k\x0bn\x16i\x0bt\x14"}, // a silent k at the start
        {"it's", "i\x0bt\x14'\x0bs\x1b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Pairs(c.word), c.pairs);
    }
    // A cut transcription reports 0 and ends at the cut.
    std::uint8_t out[5];
    EXPECT_EQ(mer_phon_transcribe(reinterpret_cast<const std::uint8_t *>("ship"), out, sizeof out,
                                  phon_.get()),
              0);
    EXPECT_EQ(std::strlen(reinterpret_cast<char *>(out)), 4u);
}

TEST_F(EnglishPhonetic, WordsThatSoundAlikeShareAGroup) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"phone", "fone", true},        {"receive", "recieve", true},   {"knight", "nite", true},
        {"occasion", "ocassion", true}, {"separate", "seperate", true}, {"cat", "kat", true},
        {"cat", "dog", false},          {"ship", "lip", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.a + " " + c.b);
        EXPECT_EQ(Group(c.a) == Group(c.b), c.same);
    }
}

TEST_F(EnglishPhonetic, KeysGiveTheirWordsBack) {
    for (const std::string w : {"abc", "zebra", "it's", "caf\x82", "schmaltz", "aardvark"}) {
        SCOPED_TRACE(w);
        const std::string key = Key(phon_.get(), w);
        ASSERT_GT(key.size(), 2u);
        std::uint8_t back[64];
        mer_phon_key_word(reinterpret_cast<const std::uint8_t *>(key.c_str()), back, sizeof back,
                          phon_.get());
        EXPECT_EQ(std::string(reinterpret_cast<char *>(back)), w);
    }
}

struct Seen {
    std::vector<std::string> words;
    std::vector<std::uint32_t> values, scores;
};

void Collect(const std::uint8_t *text, std::uint32_t value, std::uint32_t score, void *context,
             std::uint32_t *) {
    auto *s = static_cast<Seen *>(context);
    s->words.push_back(reinterpret_cast<const char *>(text));
    s->values.push_back(value);
    s->scores.push_back(score);
}

TEST_F(EnglishPhonetic, SimilarityMeasure) {
    const std::string word = "separate";
    mer_phon_sim sim;
    std::uint8_t group[3];
    EXPECT_EQ(mer_phon_sim_setup(reinterpret_cast<const std::uint8_t *>(word.c_str()), 0,
                                 phon_.get(), Collect, nullptr, &sim, group),
              word.size());
    EXPECT_EQ(std::string(reinterpret_cast<char *>(group)), Group(word));
    EXPECT_EQ(sim.threshold1, 41984u);
    struct Case {
        std::string candidate;
        int result; // 0 measured, else the rejecting step
    };
    const std::vector<Case> cases = {
        {"separate", 0},       {"seperate", 0},
        {"separately", 0},     // two letters longer still passes step 1
        {"separatenesses", 1}, // far longer: step 1
        {"zyxwvq", 2},         // nothing alike
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.candidate);
        Seen seen;
        sim.callback_context = &seen;
        const std::string key = Key(phon_.get(), c.candidate);
        const std::uint8_t attrs[] = {1, 2, 0};
        std::uint32_t score = 0;
        const int r = mer_phon_sim_candidate(
            reinterpret_cast<const std::uint8_t *>(key.c_str()) + 2, attrs, &sim, &score);
        if (c.result == 0) {
            EXPECT_EQ(r == 0 || r >= 3, true) << r;
        } else {
            EXPECT_EQ(r, c.result);
        }
        if (r == 0) {
            // Once per attribute, with the candidate's letters.
            ASSERT_EQ(seen.words.size(), 2u);
            EXPECT_EQ(seen.words[0], c.candidate);
            EXPECT_EQ(seen.values[1], 2u);
        }
        if (c.candidate == word) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(score, 65535u);
        }
    }
    // Byte similarity: identical strings score 65535; a different string less.
    const std::uint8_t a[] = "abcdef", b[] = "abcdxf";
    EXPECT_EQ(mer_phon_byte_similarity(a, 6, a, 6), 65535u);
    EXPECT_LT(mer_phon_byte_similarity(a, 6, b, 6), 65535u);
}

} // namespace
} // namespace quorlex::test
