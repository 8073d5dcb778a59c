// A tiny main lexicon written byte by byte over the trivial phonetic data (letter codes 7 = a,
// 8 = b, P = 9): its open statuses, decoding, lookup and walks.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LexiconFixture.h"
#include "engine/base/page_cache.h"
#include "engine/base/status.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes TrivialPhon() {
    return {2, 1, 'P', 'H', 1, 0, 9, 0, 6, 0, 3, 0, 6, 0, 0, 0, 0, 0, 1, 0, 18, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, // sizes: see
                                    // phonetic_test.cpp
            0,                      // the one group string ""
            11, 0, 11, 1, 11, 2, 11, 3, 8, 11, 9, 11, 11, 11, 'a', 11, 'b', 11};
}

// Entries, in key order: a (6 6 7, the block key), ab (6 6 7 8), b (6 6 8),
// ba (6 6 8 7, attribute 2, word class 5).
Bytes TinyLexicon(std::uint16_t version = 1280, std::uint8_t language = 1,
                  bool two_blocks_descending = false) {
    Bytes f(2048 + (two_blocks_descending ? 1024 : 0), 0);
    const char text[] = "tiny\0\x1a"
                        "en_US";
    std::memcpy(f.data(), text, sizeof text);
    f[256] = language;       // engine language; bits 16-23 of the string block size
    f[258] = version & 0xFF; // version
    f[259] = version >> 8;
    f[262] = 16;                            // section base size
    f[268] = two_blocks_descending ? 2 : 1; // block count
    f[270] = two_blocks_descending ? 8 : 4; // string block size
    // String block at 272: the block keys.
    const Bytes keys = two_blocks_descending ? Bytes{6, 6, 8, 0, 6, 6, 7, 0} : Bytes{6, 6, 7, 0};
    std::copy(keys.begin(), keys.end(), f.begin() + 272);
    // Data block 1 (the block after the tables): seven section sizes (none), then codes.
    const Bytes codes = {
        9,  8,                   // remove 0 (P + 0), append b: "ab"
        11, 8,                   // remove 2: "" after the group, append b: "b"
        9,  7, 255, 133, 255, 2, // remove 0, append a, class 5 (128 + 5), attribute 2: "ba"
        0,                       // end of the entries
    };
    std::copy(codes.begin(), codes.end(), f.begin() + 1024 + 7);
    return f;
}

void Write(const std::string &path, const Bytes &b) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

class TinyLexiconTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Bytes p = TrivialPhon();
        phon_ = mer_phon_load_bytes(p.data(), p.size(), nullptr);
        ASSERT_NE(phon_, nullptr);
        cache_ = mer_cache_create(5, 10);
    }
    void TearDown() override {
        mer_cache_free(cache_);
        mer_phon_free(phon_);
    }
    mer_lex *Open(const Bytes &file, std::uint32_t *status) {
        Write(dir_.file("t.lex"), file);
        return mer_lexopen(dir_.file("t.lex").c_str(), 0, cache_, phon_, status);
    }
    TempDir dir_;
    mer_phon *phon_ = nullptr;
    mer_cache *cache_ = nullptr;
};

TEST_F(TinyLexiconTest, OpenStatuses) {
    struct Case {
        const char *name;
        Bytes file;
        std::uint32_t status;
    };
    Bytes short_file = TinyLexicon();
    short_file.resize(1500);
    Bytes header_only = TinyLexicon();
    header_only.resize(200);
    Bytes no_key_nul = TinyLexicon();
    no_key_nul[275] = 1; // the block key runs past the string block
    const std::vector<Case> cases = {
        {"good", TinyLexicon(), MER_OK},
        {"version 1279", TinyLexicon(1279), ERR_VERSION},
        {"another language", TinyLexicon(1280, 2), ERR_LANGUAGE},
        {"block keys descending", TinyLexicon(1280, 1, true), ERR_TYPE},
        {"data blocks cut off", short_file, ERR_IO},
        {"header only", header_only, ERR_IO},
        {"block key without its end", no_key_nul, ERR_TYPE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t status = 99;
        mer_lex *lex = Open(c.file, &status);
        mer_lex_cursor cur;
        mer_lex_cursor_init(&cur, lex);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(lex != nullptr, c.status == MER_OK);
        if (lex) {
            EXPECT_STREQ(lex->name, "en_US");
            EXPECT_EQ(lex->kind, MER_KIND_MAIN_LEXICON);
            EXPECT_EQ(lex->first_block, 1u);
        }
        mer_lexclose(lex);
    }
    std::uint32_t status = 0;
    EXPECT_EQ(mer_lexopen(dir_.file("missing").c_str(), 0, cache_, phon_, &status), nullptr);
    EXPECT_EQ(status, ERR_OPEN);
    // Phonetic data that is not kind 0 cannot read the lexicon.
    mer_phon other = *phon_;
    other.kind = 1;
    Write(dir_.file("t.lex"), TinyLexicon());
    EXPECT_EQ(mer_lexopen(dir_.file("t.lex").c_str(), 0, cache_, &other, &status), nullptr);
    EXPECT_EQ(status, ERR_TYPE);
    // The default record (a clam's) is of no language: another language than the lexicon's.
    mer_phon *def = mer_phon_default(nullptr);
    EXPECT_EQ(mer_lexopen(dir_.file("t.lex").c_str(), 0, cache_, def, &status), nullptr);
    EXPECT_EQ(status, ERR_LANGUAGE);
    mer_phon_free(def);
    mer_lexclose(nullptr);
}

TEST_F(TinyLexiconTest, LookupAndWalks) {
    std::uint32_t status = 0;
    mer_lex *lex = Open(TinyLexicon(), &status);
    ASSERT_NE(lex, nullptr) << status;
    mer_lex_cursor cur;
    mer_lex_cursor_init(&cur, lex);
    struct Case {
        std::string word;
        int found;
        std::string attrs;
        std::uint32_t word_class;
    };
    const std::vector<Case> cases = {
        {"a", 1, "\x01", 0}, {"ab", 1, "\x01", 0}, {"b", 1, "\x01", 0}, {"ba", 1, "\x02", 133},
        {"bb", 0, "", 0},    {"aa", 0, "", 0},     {"abc", 0, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(mer_lex_lookup(&cur, reinterpret_cast<const std::uint8_t *>(c.word.c_str()), 1),
                  c.found);
        if (c.found) {
            EXPECT_EQ(std::string(reinterpret_cast<char *>(cur.attrs)), c.attrs);
            EXPECT_EQ(cur.word_class, c.word_class);
            EXPECT_EQ(CurrentWord(&cur), c.word);
        }
    }
    // Next entry walks all four in order and stops.
    const std::uint8_t start[] = {1, 0};
    EXPECT_EQ(mer_lex_search(&cur, start, 1), 2);
    std::vector<std::string> walk = {CurrentWord(&cur)};
    while (mer_lex_next(&cur))
        walk.push_back(CurrentWord(&cur));
    EXPECT_EQ(walk, (std::vector<std::string>{"a", "ab", "b", "ba"}));
    EXPECT_EQ(mer_lex_next(&cur), 0);
    // Entry by number.
    const std::vector<std::pair<std::string, std::uint32_t>> numbered = {
        {"a", 1}, {"ab", 1}, {"b", 1}, {"ba", 2}};
    for (std::uint32_t i = 0; i < numbered.size(); ++i) {
        SCOPED_TRACE(i);
        std::uint8_t w[64];
        EXPECT_EQ(mer_lex_entry(lex, 0, i, w, sizeof w), numbered[i].second);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(w)), numbered[i].first);
    }
    std::uint8_t w[64];
    EXPECT_EQ(mer_lex_entry(lex, 0, 4, w, sizeof w), 0u);
    EXPECT_EQ(mer_lex_entry(lex, 1, 0, w, sizeof w), 0u);
    mer_lexclose(lex);
}

TEST_F(TinyLexiconTest, BlockKeyIsFoundWithoutReadingTheBlock) {
    std::uint32_t status = 0;
    mer_lex *lex = Open(TinyLexicon(), &status);
    ASSERT_NE(lex, nullptr);
    mer_lex_cursor cur;
    mer_lex_cursor_init(&cur, lex);
    const mer_cache_stats before = mer_cache_get_stats(cache_);
    const std::uint8_t key[] = {6, 6, 7, 0};
    EXPECT_EQ(mer_lex_search(&cur, key, 0), 1);
    const mer_cache_stats after = mer_cache_get_stats(cache_);
    EXPECT_EQ(after.hits + after.misses, before.hits + before.misses);
    mer_lexclose(lex);
}

TEST_F(TinyLexiconTest, CorruptCodesAnswerNotFound) {
    struct Case {
        const char *name;
        std::size_t at;
        std::uint8_t value;
    };
    // Each changes one code of the data block (at 1024 + 7 + index).
    const std::vector<Case> cases = {
        {"removal longer than the key", 2, 9 + 14},
        {"digram without a table", 1, 200},
        {"attribute unit at the end", 9, 255},
        {"a code of a fragment that does not exist", 0, 9 + 16},
        {"section size past the block", 0, 9}, // set below on the size byte instead
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes f = TinyLexicon();
        if (std::string(c.name) == "section size past the block") {
            f[1024] = 255; // section 1 at 16 + 255: inside the codes' zeros
            f[1025] = 255;
            f[1026] = 255;
            f[1027] = 255;
        } else {
            f[1024 + 7 + c.at] = c.value;
            if (std::string(c.name) == "attribute unit at the end")
                f[1024 + 7 + 10] = 255;
        }
        std::uint32_t status = 0;
        mer_lex *lex = Open(f, &status);
        ASSERT_NE(lex, nullptr) << status;
        mer_lex_cursor cur;
        mer_lex_cursor_init(&cur, lex);
        // Lookups end cleanly; "a" is the block key and always found.
        EXPECT_EQ(mer_lex_lookup(&cur, reinterpret_cast<const std::uint8_t *>("a"), 1), 1);
        for (const char *w : {"ab", "b", "ba", "bb"})
            mer_lex_lookup(&cur, reinterpret_cast<const std::uint8_t *>(w), 1);
        const std::uint8_t start[] = {1, 0};
        mer_lex_search(&cur, start, 1);
        int steps = 0;
        while (mer_lex_next(&cur) && steps < 1000)
            ++steps;
        EXPECT_LT(steps, 1000);
        mer_lexclose(lex);
        mer_cache_flush(cache_, nullptr);
    }
}

} // namespace
} // namespace quorlex::test
