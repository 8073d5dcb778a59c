// The pattern-file reader: open statuses for every kind of broken file, the three versions and
// block sizes, and the pattern procedure's separators, limits and exceptions on small
// hand-made files.

#include "hyph_test_util.h"

#include "engine/hyphenation/hyphenation_file.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

using namespace quorlex;
using namespace quorlex::test;

namespace {

// Value symbol: a break of `level` after the `pos`-th symbol of the key.
constexpr uint8_t V(int pos, int level) { return static_cast<uint8_t>(pos << 3 | level); }

// The pattern "a1b" (a break between a and b): bucket "ab", header 2 (shares the bucket's
// first symbol "a"), the value, the letter "b".
std::vector<TestBucket> AbPattern() { return {{'a', 'b', {2, V(1, 1), 'b'}}}; }

// AbPattern plus forty buckets of long filler entries, so that the texts span several blocks.
std::vector<TestBucket> ManyBuckets() {
    std::vector<TestBucket> b = AbPattern();
    for (int i = 0; i < 40; ++i) {
        std::vector<uint8_t> s = {2, V(2, 1), uint8_t('a' + i % 26)};
        s.insert(s.end(), 30, 'q');
        b.push_back({uint8_t(i < 26 ? 'c' : 'd'), uint8_t('a' + i % 26), s});
    }
    return b;
}

std::string MarksOf(mer_hyph *h, const char *word, int *result = nullptr) {
    uint8_t marks[MER_HYPH_MARKS];
    std::memset(marks, 0xAA, sizeof marks);
    int r = mer_hyphenate(word, marks, h);
    if (result)
        *result = r;
    std::string s;
    for (size_t i = 0; i + 1 < std::strlen(word); ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%s%02x", i ? " " : "", marks[i]);
        s += buf;
    }
    return s;
}

} // namespace

TEST(HyphenationFile, OpenStatuses) {
    struct Case {
        const char *name;
        uint8_t version;
        std::function<void(TestLayout &)> change;
        std::function<void(std::vector<uint8_t> &)> cut; // applied to the bytes
        uint32_t status;
    };
    auto none = [](TestLayout &) {};
    auto keep = [](std::vector<uint8_t> &) {};
    const std::vector<Case> cases = {
        {"valid version 8", 8, none, keep, 0},
        {"valid version 7", 7, none, keep, 0},
        {"valid version 6", 6, none, keep, 0},
        {"no HY although the version is valid", 8, [](TestLayout &l) { l.head[3] = 'X'; }, keep, 4},
        {"version 9", 8, [](TestLayout &l) { l.head[0] = 9; }, keep, 5},
        {"version 5", 8, [](TestLayout &l) { l.head[0] = 5; }, keep, 5},
        {"language 0", 8, [](TestLayout &l) { l.head[1] = 0; }, keep, 6},
        {"language 40", 8, [](TestLayout &l) { l.head[1] = 40; }, keep, 6},
        {"variant flag with language 0", 8, [](TestLayout &l) { l.head[1] = 0x80; }, keep, 6},
        {"shorter than the first bytes", 8, none, [](std::vector<uint8_t> &b) { b.resize(5); }, 3},
        {"cut in the header sizes", 8, none, [](std::vector<uint8_t> &b) { b.resize(20); }, 3},
        {"cut in the symbol tables", 8, none, [](std::vector<uint8_t> &b) { b.resize(300); }, 3},
        {"cut before the texts' block ends", 8, none,
         [](std::vector<uint8_t> &b) { b.resize(b.size() - 1); }, 3},
        {"block size 0", 8, [](TestLayout &l) { l.block_size = 0; }, keep, 3},
        {"entry count beyond the file", 8, [](TestLayout &l) { l.sizes[0] = 0xFFFFFFF; }, keep, 3},
        {"text size beyond the file", 8, [](TestLayout &l) { l.sizes[1] = 0xFFFFFFF0; }, keep, 3},
        {"record table beyond the file", 8, [](TestLayout &l) { l.sizes[6] = 0x7FFFFFFF; }, keep,
         3},
        {"text size too small for the texts", 8, [](TestLayout &l) { l.sizes[1] = 3; }, keep, 3},
        {"odd pair-index size", 8,
         [](TestLayout &l) {
             l.sizes[2] = 3;
             l.index1.insert(l.index1.begin() + 2, 0);
         },
         keep, 3},
        {"pair counts above the bucket count", 8, [](TestLayout &l) { l.index1[1] += 1; }, keep, 3},
        {"pair with no buckets", 8,
         [](TestLayout &l) {
             l.index1.insert(l.index1.begin() + 2, {'b', 0});
             l.sizes[2] += 2;
         },
         keep, 3},
        {"pairs out of order", 8,
         [](TestLayout &l) {
             // pairs ('a',1) ('c',26) ('d',14) become ('a',1) ('d',26) ('c',14)
             l.index1[2] = 'd';
             l.index1[4] = 'c';
         },
         keep, 3},
        {"bucket keys going down", 8,
         [](TestLayout &l) { std::swap(l.index1[l.sizes[2] + 1], l.index1[l.sizes[2] + 2]); }, keep,
         3},
        {"offsets going down", 8, [](TestLayout &l) { std::swap(l.offsets1[1], l.offsets1[2]); },
         keep, 3},
        {"texts skipping a block", 8,
         [](TestLayout &l) {
             // Move every text from the 21st on two blocks further: a block is left out.
             for (size_t i = 20; i < l.offsets1.size(); ++i)
                 l.offsets1[i] += 2048;
             l.file_size += 2048;
         },
         keep, 3},
        {"text running past its block", 8,
         [](TestLayout &l) {
             // The last text starts 3 bytes before its block's end, where no NUL follows.
             auto &o = l.offsets1.back();
             o = (o / 1024 + 1) * 1024 - 3;
             l.texts1.back().assign(3, 'q');
         },
         keep, 3},
        {"fewer strings than counted", 8,
         [](TestLayout &l) {
             l.strings = {'b', 'a', 0};
             l.sizes[7] = 3;
             l.sizes[8] = 5;
             for (auto &o : l.offsets1)
                 o += 3;
         },
         keep, 3},
        {"record without its text's NUL", 8,
         [](TestLayout &l) {
             l.records = {4, 1, 2, 3, 4, 'a', 'b'}; // width 4, data, text "ab" without NUL
             l.sizes[6] = l.records.size();
             for (auto &o : l.offsets1)
                 o += l.records.size();
         },
         keep, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestLayout l = MakeLayout(c.version, 1, ManyBuckets());
        c.change(l);
        std::vector<uint8_t> bytes = Serialize(l);
        c.cut(bytes);
        uint32_t status = 99;
        HyphPtr h = OpenBytes(bytes, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(h != nullptr, c.status == 0);
        if (h) {
            EXPECT_EQ(MarksOf(h.get(), "zzabzz"), "00 00 04 00 00");
        }
    }
}

TEST(HyphenationFile, FilesOnDisk) {
    TempDir dir;
    uint32_t status = 99;
    EXPECT_EQ(mer_hyphopen(dir.file("missing.hyp").c_str(), 0, &status), nullptr);
    EXPECT_EQ(status, 2u);

    // Language byte 0x82: German with the variant flag; texts in 512-byte blocks.
    const std::string path = dir.file("de.hyp");
    {
        std::vector<uint8_t> bytes = Serialize(MakeLayout(8, 0x82, ManyBuckets(), {}, 512));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    }
    std::vector<uint16_t> upath(path.begin(), path.end());
    upath.push_back(0);
    HyphPtr h(mer_u_hyphopen(upath.data(), 0, &status));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(mer_hyph_language(h.get()), 2);
    EXPECT_EQ(mer_hyph_variant(h.get()), 1);
    EXPECT_EQ(h->block_size, 512);
    EXPECT_EQ(MarksOf(h.get(), "zzabzz"), "00 00 04 00 00");
    // The last filler entry, from the last block: a break after "dn" when 30 q's follow.
    const std::string filler = "xdn" + std::string(30, 'q') + "x";
    EXPECT_EQ(MarksOf(h.get(), filler.c_str()).substr(0, 8), "00 00 04");
    EXPECT_EQ(MarksOf(h.get(), "xdnqqqx").substr(0, 8), "00 00 00");
}

// A file of two levels holds its compound level as a second pattern file from the block its
// header names; a broken compound level breaks the file (status 3), and a header without the
// mark names no compound level.
TEST(HyphenationFile, CompoundLevelInsideTheFile) {
    TempDir dir;
    const std::string dic = dir.file("two.dic");
    std::ofstream(dic) << "ISO8859-1\n"
                          "COMPOUNDRIGHTHYPHENMIN 3\n"
                          "abcd1efgh\n"
                          "NEXTLEVEL\n"
                          "b1c\n"
                          "f1g\n";
    const std::string hyp = dir.file("two.hyp");
    std::string report;
    ASSERT_NE(CompileAndOpen("--lang grm", dic, hyp, report), nullptr) << report;
    const std::string file = ReadBytes(hyp);
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    ASSERT_GE(bytes.size(), 14u);
    // The header's fourth 16-bit value: the compound level's block.
    const size_t block = bytes[12] | bytes[13] << 8;
    ASSERT_GT(block, 0u);
    const size_t at = block * 1024;
    ASSERT_LT(at + 14, bytes.size());
    EXPECT_EQ(bytes[at + 2], 'H');
    auto set16 = [](std::vector<uint8_t> &b, size_t i, unsigned v) {
        b[i] = static_cast<uint8_t>(v & 0xFF);
        b[i + 1] = static_cast<uint8_t>(v >> 8);
    };
    const struct {
        const char *name;
        std::function<void(std::vector<uint8_t> &)> change;
        uint32_t status;
        bool compound;
    } cases[] = {
        {"intact", [](std::vector<uint8_t> &) {}, 0, true},
        {"without the mark the fourth value is not read",
         [&](std::vector<uint8_t> &b) { set16(b, 10, 0); }, 0, false},
        {"a block past the file's end",
         [&](std::vector<uint8_t> &b) { set16(b, 12, unsigned(b.size() / 1024 + 5)); }, 3, false},
        {"no pattern file at the block", [&](std::vector<uint8_t> &b) { b[at + 2] = 'X'; }, 3,
         false},
        {"a compound level of its own",
         [&](std::vector<uint8_t> &b) {
             set16(b, at + 10, MER_HYPH_LONGEST_MARK);
             set16(b, at + 12, 1);
         },
         3, false},
        {"a compound level of another language", [&](std::vector<uint8_t> &b) { b[at + 1] = 1; }, 3,
         false},
        {"cut inside the compound level", [&](std::vector<uint8_t> &b) { b.resize(at + 700); }, 3,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> changed = bytes;
        c.change(changed);
        uint32_t status = 99;
        HyphPtr h = OpenBytes(changed, &status);
        EXPECT_EQ(status, c.status);
        ASSERT_EQ(h != nullptr, c.status == 0);
        if (!h)
            continue;
        EXPECT_EQ(h->compound != nullptr, c.compound);
        // The cut after "abcd" stands and keeps the second level's break "b1c" three letters
        // away (the compound level's right minimum); "f1g" stays (no left minimum is given).
        // Read as one level, only the second level's breaks.
        EXPECT_EQ(MarksOf(h.get(), "abcdefgh"),
                  c.compound ? "00 00 00 04 00 04 00" : "00 04 00 00 00 04 00");
        if (c.compound) {
            EXPECT_EQ(h->compound->right_min, 3);
            EXPECT_TRUE(h->compound->longest_match);
        }
    }
}

TEST(HyphenationFile, PatternProcedure) {
    struct Case {
        const char *name;
        uint8_t language;
        std::vector<TestBucket> primary;
        std::vector<TestBucket> secondary;
        const char *word;
        const char *marks;
        int result;
    };
    // Every pair of equal letters gets a break between them ("x1x" for a, b, c, d, e).
    std::vector<TestBucket> doubles;
    for (uint8_t c = 'a'; c <= 'e'; ++c)
        doubles.push_back({c, c, {2, V(1, 1), c}});
    // Exception for the whole segment "zzabzz": no break after the 3rd letter (overrides the
    // primary "a1b"), a break after the 4th.
    std::vector<TestBucket> exception = {{'z', 'z', {2, 3 | 32, 4, 'z', 'a', 'b', 'z', 'z', 0x60}}};
    const std::vector<Case> cases = {
        {"primary alone", 1, AbPattern(), {}, "zzabzz", "00 00 04 00 00", 1},
        // Values that point past the word (position 11 of a two-symbol key, the 31st letter of
        // a segment) are dropped instead of written outside the values.
        {"values beyond the word",
         1,
         {{'a', 'b', {2, V(11, 1), V(11, 3), 'b'}}},
         {{'a', 'b', {2, 31, 'b', 0x60}}},
         "ab",
         "00",
         0},
        {"secondary overrides", 1, AbPattern(), exception, "zzabzz", "00 00 00 04 00", 1},
        {"secondary needs the whole segment", 1, AbPattern(), exception, "zzabzzz",
         "00 00 04 00 00 00", 1},
        {"no break after the first letter or before the last",
         1,
         doubles,
         {},
         "aabbccdd",
         "00 00 04 00 04 00 00",
         2},
        {"upper case is matched lower-cased",
         1,
         doubles,
         {},
         "AABBCCDD",
         "00 00 04 00 04 00 00",
         2},
        {"short segments around a hyphen",
         2,
         doubles,
         {},
         "aab-ccddee",
         "00 00 00 74 00 00 04 00 00",
         2},
        {"hyphen repeated in Brazilian", 12, {}, {}, "ab-cd", "00 00 34 00", 1},
        {"hyphen kept at the line end in German", 2, {}, {}, "ab-cd", "00 00 74 00", 1},
        {"hyphen repeated in Polish", 23, {}, {}, "ab-cd", "00 00 34 00", 1},
        {"Polish abbreviation keeps its hyphen", 23, {}, {}, "PKO-wi", "00 00 00 00 00", 0},
        {"a doubled hyphen marks only its first", 1, {}, {}, "abc--de", "00 00 00 74 00 00", 1},
        // The limit after the first letter falls on the hyphen here, so the break after the
        // first "a" stays; nothing is written before the marks.
        {"word starting with a hyphen", 1, doubles, {}, "-aabbccdd", "00 04 00 04 00 04 00 00", 3},
        {"Italian two-letter elision is blanked",
         5,
         doubles,
         {},
         "bb'aabb",
         "00 00 00 04 00 04",
         2},
        {"Italian three-letter elision keeps its breaks",
         5,
         doubles,
         {},
         "bbc'aabb",
         "04 00 00 00 04 00 04",
         3},
        {"English possessive s", 1, doubles, {}, "aabbccdd's", "00 00 04 00 04 00 00 00 00", 2},
        {"a digit blanks the rest up to the hyphen",
         1,
         doubles,
         {},
         "aabb1ccdd-eeaabb",
         "00 00 00 00 00 00 00 00 00 74 00 00 04 00 00",
         2},
        {"final full stop", 1, doubles, {}, "aabbccd.", "00 00 04 00 04 00 00", 2},
        {"one-byte word", 1, doubles, {}, "a", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t status = 99;
        HyphPtr h =
            OpenBytes(Serialize(MakeLayout(8, c.language, c.primary, c.secondary)), &status);
        ASSERT_NE(h, nullptr);
        int result = -1;
        EXPECT_EQ(MarksOf(h.get(), c.word, &result), c.marks);
        EXPECT_EQ(result, c.result);
    }
}

// Entries of one key whose values together are more than one byte counts keep every value:
// three entries "ab" of 90 values of level 2 each, with or without a fourth of level 3 after
// them.
TEST(HyphenationFile, AKeyOfManyValuesKeepsThemAll) {
    struct Case {
        const char *name;
        bool oddLast;
        const char *marks;
    };
    const std::vector<Case> cases = {
        {"even levels alone", false, "00 00 00 00 00"},
        {"an odd level after 270 values", true, "00 00 04 00 00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> symbols;
        for (int e = 0; e < 3; ++e) {
            symbols.push_back(2);
            symbols.insert(symbols.end(), 90, V(1, 2));
            symbols.push_back('b');
        }
        if (c.oddLast)
            symbols.insert(symbols.end(), {2, V(1, 3), 'b'});
        uint32_t status = 99;
        HyphPtr h = OpenBytes(Serialize(MakeLayout(8, 1, {{'a', 'b', symbols}})), &status);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(MarksOf(h.get(), "zzabzz"), c.marks);
    }
}

TEST(HyphenationFile, ForeignWordLeavesMarksUntouched) {
    uint32_t status = 99;
    HyphPtr h = OpenBytes(Serialize(MakeLayout(8, 1, AbPattern())), &status);
    ASSERT_NE(h, nullptr);
    // Byte 0x98 has no character class in the Western code page: not a word of English.
    const char *words[] = {"zza\x98zz", nullptr};
    for (const char *w : words) {
        uint8_t marks[MER_HYPH_MARKS];
        std::memset(marks, 0xAA, sizeof marks);
        EXPECT_EQ(mer_hyphenate(w, marks, h.get()), 0);
        for (uint8_t m : marks)
            EXPECT_EQ(m, 0xAA);
    }
    uint8_t marks[MER_HYPH_MARKS] = {};
    EXPECT_EQ(mer_hyphenate("", marks, h.get()), 0);
    EXPECT_EQ(mer_hyphenate("abc", marks, nullptr), 0);
}
