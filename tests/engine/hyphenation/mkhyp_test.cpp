// mkhyp: what it drops, reshapes and counts, and how the reshaped patterns hyphenate.

#include "hyph_test_util.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace quorlex;
using namespace quorlex::test;

namespace {

std::string Marks(mer_hyph *h, const char *word) {
    uint8_t marks[MER_HYPH_MARKS] = {};
    mer_hyphenate(word, marks, h);
    std::string s;
    for (size_t i = 0; i + 1 < std::strlen(word); ++i)
        s += marks[i] ? '|' : '.';
    return s;
}

// The word with "-" at each break ("Ba-sis-ar-bei-ten").
std::string Hyphenated(mer_hyph *h, const char *word) {
    uint8_t marks[MER_HYPH_MARKS] = {};
    mer_hyphenate(word, marks, h);
    std::string s;
    for (size_t i = 0; word[i]; ++i) {
        s += word[i];
        if (word[i + 1] && marks[i])
            s += '-';
    }
    return s;
}

} // namespace

TEST(Mkhyp, ReportsAndReshapes) {
    TempDir dir;
    const std::string dic = dir.file("p.dic");
    {
        std::ofstream out(dic);
        out << "UTF-8\n"
               "LEFTHYPHENMIN 2\n"
               "% a comment\n"
               "x1\n" // one symbol: a break after every x
               "a\xef\xac\x80"
               "1b\n"          // U+FB00 has no byte in the Western code page
               "o1'2s\n"       // an apostrophe cuts words in the engine
               "c1k/k=k,1,2\n" // a spelling-change pattern
               "m1n m9n\n"     // given twice, on one line: the later (9) wins
               "u5v\n"
               "u2v\n"             // given twice: the later (2) wins, as in libhyphen
               "p8q r3s\n"         // levels up to 9: mapped onto 1-7
               ".abcdefghijkl1m\n" // a value at position 13
               ".zyzyz9zy8z.\n";   // a whole word: the exception table
    }
    const std::string hyp = dir.file("p.hyp");
    std::string report;
    ASSERT_TRUE(RunMkhyp("--lang 1 " + dic + " " + hyp, &report)) << report;
    const char *expected[] = {
        "patterns read: 12",
        "dropped: character not in the code page: 1",
        "dropped: separator or non-letter in the pattern: 1",
        "dropped: non-standard pattern (spelling change): 1",
        "duplicates: patterns given twice, the later kept: 2",
        ": line 8: \"m9n\" gives again the letters of line 8; the later pattern is kept",
        ": line 10: \"u2v\" gives again the letters of line 9; the later pattern is kept",
        "reshaped: level range remapped: 1",
        "reshaped: one-symbol pattern expanded: 1",
        "values dropped: beyond the storable positions: 1",
        "dropped: no values left: 1",
        "exceptions: whole-word patterns into the secondary table: 1",
    };
    for (const char *line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;

    uint32_t status = 99;
    HyphPtr h(mer_hyphopen(hyp.c_str(), 0, &status));
    ASSERT_NE(h, nullptr) << status;
    const struct {
        const char *word;
        const char *marks;
    } cases[] = {
        {"axxaxxa", ".||.|."},     // x1 before a letter and before another x
        {"ammna", "..|."},         // 9 (odd) beats 1
        {"auva", "..."},           // the later u2v, not the higher u5v
        {"appqqa", "....."},       // 8 stays even: no break
        {"arrssa", "..|.."},       // 3
        {"zyzyzzyz", "....|.."},   // the exception's 9
        {"zyzyzzyzz", "........"}, // not the whole word: the exception does not apply
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Marks(h.get(), c.word), c.marks);
    }
}

TEST(Mkhyp, FailsCleanly) {
    TempDir dir;
    const std::string dic = dir.file("p.dic");
    std::ofstream(dic) << "UTF-8\na1b\n";
    const std::string two = dir.file("two.dic");
    std::ofstream(two) << "UTF-8\nab1c\nNEXTLEVEL\na1b\n";
    // Patterns that do not carry the values inside them (c1d inside b1cd).
    const std::string inner = dir.file("inner.dic");
    std::ofstream(inner) << "UTF-8\nc1d\nb1cd\n";
    const std::string out = dir.file("out.hyp");
    // Record data bytes that are no number, or too large for a byte, are refused with the line.
    std::ofstream(dir.file("word.rec")) << "schiff\tx\n";
    std::ofstream(dir.file("large.rec")) << "schiff\t4,300\n";
    const struct {
        const char *name;
        std::string args;
        const char *message; // the start of the tool's error, or null when not checked
    } cases[] = {
        {"no language", dic + " " + out, nullptr},
        {"unknown language", "--lang xx " + dic + " " + out, nullptr},
        {"missing input", "--lang 1 " + dir.file("none.dic") + " " + out, nullptr},
        {"bad version", "--lang 1 --version 9 " + dic + " " + out, nullptr},
        {"bad block size", "--lang 1 --block-size 3 " + dic + " " + out, nullptr},
        {"no such level", "--lang 1 --level 4 " + dic + " " + out, nullptr},
        {"language number past 32 bits", "--lang 4294967297 " + dic + " " + out, nullptr},
        {"block size past 32 bits", "--lang 1 --block-size 4294968320 " + dic + " " + out, nullptr},
        {"version with trailing text", "--lang 1 --version 7x " + dic + " " + out, nullptr},
        {"unknown matching", "--lang 1 --match sideways " + dic + " " + out, nullptr},
        {"two levels in version 7", "--lang 1 --version 7 " + two + " " + out,
         "mkhyp: a file of two levels (NEXTLEVEL) is written as version 8"},
        {"the longest match in version 6", "--lang 1 --version 6 " + inner + " " + out,
         "mkhyp: patterns read by the longest match need a version-8 file"},
        {"record data not a number",
         "--lang grm --records " + dir.file("word.rec") + " " + dic + " " + out,
         "mkhyp: bad record line: schiff"},
        {"record data above a byte",
         "--lang grm --records " + dir.file("large.rec") + " " + dic + " " + out,
         "mkhyp: bad record line: schiff"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string report;
        EXPECT_FALSE(RunMkhyp(c.args, &report));
        if (c.message) {
            EXPECT_EQ(report.rfind(c.message, 0), 0u) << report;
        }
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
    }
}

TEST(Mkhyp, RecordsAndSuffixes) {
    TempDir dir;
    const std::string dic = dir.file("p.dic");
    std::ofstream(dic) << "UTF-8\nf1f\n";
    std::ofstream(dir.file("records.txt")) << "# text, then data bytes\nschiff\t4\n";
    std::ofstream(dir.file("suffixes.txt")) << "ing\nting\n";
    const std::string hyp = dir.file("de.hyp");
    ASSERT_TRUE(RunMkhyp("--lang grm --records " + dir.file("records.txt") + " --suffixes " +
                         dir.file("suffixes.txt") + " " + dic + " " + hyp));
    uint32_t status = 99;
    HyphPtr h(mer_hyphopen(hyp.c_str(), 0, &status));
    ASSERT_NE(h, nullptr) << status;
    // The record of "schiff" makes the break after the first f of Schiffahrt write it again.
    uint8_t marks[MER_HYPH_MARKS] = {};
    ASSERT_EQ(mer_hyphenate("Schiffahrt", marks, h.get()), 1);
    EXPECT_EQ(marks[4], 0x24);
    char first[MER_HYPH_PART], second[MER_HYPH_PART];
    EXPECT_EQ(mer_hyph_split("Schiffahrt", marks, marks + 4, first, second), 2);
    EXPECT_STREQ(first, "Schiff");
    EXPECT_STREQ(second, "fahrt");
}

// Debian's German and English patterns compiled for their engine languages.
TEST(Mkhyp, DebianPatterns) {
    TempDir dir;
    const struct {
        const char *language;
        const char *patterns;
        std::vector<std::pair<const char *, const char *>> words;
    } sets[] = {
        {"grm",
         "/usr/share/hyphen/hyph_de_DE.dic",
         {{"Silbentrennung", "..|..|...|..."},
          {"Donaudampfschifffahrtsgesellschaft", ".|..|....|.....|.....|.|...|....."},
          // The compound level: Ab-bau-front (the second level alone gives Ab-baufront).
          {"Abbaufront", ".|..|...."},
          // A pattern given twice keeps the later one: Ab-tast-ra-te, not Ab-ta-s-tra-te.
          {"Abtastrate", ".|...|.|."}}},
        // RIGHTHYPHENMIN 3: com-puter, not com-put-er; Ab-by no more.
        {"eng",
         kEnglishPatterns,
         {{"hyphenation", ".|...|...."}, {"computer", "..|...."}, {"Abby", "..."}}},
    };
    for (const auto &set : sets) {
        SCOPED_TRACE(set.patterns);
        const std::string hyp = dir.file(std::string(set.language) + ".hyp");
        std::string report;
        ASSERT_TRUE(RunMkhyp(std::string("--lang ") + set.language + " " + set.patterns + " " + hyp,
                             &report))
            << report;
        uint32_t status = 99;
        HyphPtr h(mer_hyphopen(hyp.c_str(), 0, &status));
        ASSERT_NE(h, nullptr) << status;
        for (const auto &w : set.words) {
            SCOPED_TRACE(w.first);
            EXPECT_EQ(Marks(h.get(), w.first), w.second);
        }
    }
}

// Debian's German patterns hyphenate as libhyphen hyphenates with them (its two levels, each
// read by the longest match): no one-letter pieces that neither level allows.
TEST(Mkhyp, DebianGermanPatternsAsLibhyphenReadsThem) {
    TempDir dir;
    std::string report;
    HyphPtr h = CompileAndOpen("--lang grm", "/usr/share/hyphen/hyph_de_DE.dic",
                               dir.file("grm.hyp"), report);
    ASSERT_NE(h, nullptr) << report;
    const std::pair<const char *, const char *> words[] = {
        {"Basisarbeiten", "Ba-sis-ar-bei-ten"},
        {"Abarbeitung", "Ab-ar-bei-tung"},
        {"Abendstern", "Abend-stern"},
        {"Abschiedsspiel", "Ab-schieds-spiel"},
        {"Abglanzes", "Ab-glan-zes"},
        {"Kontrollfunktionen", "Kon-troll-funk-ti-o-nen"},
        {"Datenverarbeitungsanlage", "Da-ten-ver-ar-bei-tungs-an-la-ge"},
        {"Donaudampfschifffahrtsgesellschaft", "Do-nau-dampf-schiff-fahrts-ge-sell-schaft"},
        {"Silbentrennung", "Sil-ben-tren-nung"},
    };
    for (const auto &w : words) {
        SCOPED_TRACE(w.first);
        EXPECT_EQ(Hyphenated(h.get(), w.first), w.second);
    }
}

// A small file of two levels (checked against libhyphen 2.8 on the same file). A pattern that has
// begun to match hides the shorter ones inside it (".a2r1s" hides "a1r" at a word's start); the
// compound level cuts where its whole pattern matches (a long pattern's break beyond the twelfth
// letter included, and only there), and each part is hyphenated as a word of its own.
TEST(Mkhyp, TwoLevelsBreakOnlyWhereALevelAllows) {
    TempDir dir;
    const std::string dic = dir.file("two.dic");
    std::ofstream(dic) << "ISO8859-1\n"
                          "COMPOUNDLEFTHYPHENMIN 2\n"
                          "COMPOUNDRIGHTHYPHENMIN 2\n"
                          "basis1arbeit\n"
                          "handwerks1meister1pruefung\n"
                          "NEXTLEVEL\n"
                          ".a2r1s\n"
                          "a1r\n"
                          "ar1b\n"
                          "ba1s\n"
                          "1fung\n"
                          "r2p\n"
                          "d1w\n"
                          "s1m\n";
    std::string report;
    HyphPtr h = CompileAndOpen("--lang grm", dic, dir.file("two.hyp"), report);
    ASSERT_NE(h, nullptr) << report;
    const std::pair<const char *, const char *> words[] = {
        {"basisarbeit", "ba-sis-ar-beit"},
        {"arbeit", "ar-beit"},
        {"arsenal", "ar-senal"},
        {"handwerksmeisterpruefung", "hand-werks-meister-prue-fung"},
        {"bergwerksmeisterpruefung", "bergwerks-meisterprue-fung"},
        {"meisterpruefung", "meisterprue-fung"},
    };
    for (const auto &w : words) {
        SCOPED_TRACE(w.first);
        EXPECT_EQ(Hyphenated(h.get(), w.first), w.second);
    }
    EXPECT_NE(report.find("compound level: primary entries: 2"), std::string::npos) << report;
}

// The file's minimum fragment lengths: recorded in a version-8 header for hosts, and carried by
// the patterns where an even level above every odd one in use is free.
TEST(Mkhyp, MinimumFragmentLengths) {
    TempDir dir;
    const struct {
        const char *name;
        const char *dic;
        const char *args;
        int left, right; // what the header records
        std::vector<std::pair<const char *, const char *>> words;
        const char *report; // a line the report holds, or null
    } cases[] = {
        {"no minimums: the engine's own limits",
         "UTF-8\n1b\n",
         "",
         0,
         0,
         {{"aabaa", ".|.."}, {"aaaba", "..|."}},
         nullptr},
        {"RIGHTHYPHENMIN 3: no break two letters before the end",
         "UTF-8\nRIGHTHYPHENMIN 3\n1b\n",
         "",
         0,
         3,
         {{"aabaa", ".|.."}, {"aaaba", "...."}, {"aaab-aaaba", "....|...."}},
         "minimums: right edge patterns: "},
        {"LEFTHYPHENMIN 3: no break two letters after the start",
         "UTF-8\nLEFTHYPHENMIN 3\nRIGHTHYPHENMIN 2\n1b\n",
         "",
         3,
         2,
         {{"aabaa", "...."}, {"aaabaa", "..|.."}},
         "minimums: left edge patterns: "},
        {"a whole-word exception keeps the minimum",
         "UTF-8\nRIGHTHYPHENMIN 3\n.aaa1ba.\n",
         "",
         0,
         3,
         {{"aaaba", "...."}},
         nullptr},
        {"no level free above the odd ones: recorded for hosts only",
         "UTF-8\nRIGHTHYPHENMIN 3\n7b\n",
         "",
         0,
         3,
         {{"aaaba", "..|."}},
         "minimums: right edge beyond what the patterns carry (kept for hosts): 1"},
        {"four letters: beyond what the patterns carry",
         "UTF-8\nRIGHTHYPHENMIN 4\n1b\n",
         "",
         0,
         4,
         {{"aaabaa", "..|.."}}, // three letters after the break: kept
         "minimums: right edge beyond what the patterns carry (kept for hosts): 1"},
        {"asked to record them in the header only",
         "UTF-8\nRIGHTHYPHENMIN 3\n1b\n",
         "--minimums-in-header-only ",
         0,
         3,
         {{"aaaba", "..|."}},
         "minimums: right edge beyond what the patterns carry (kept for hosts): 1"},
        {"version 7 has no room in its header",
         "UTF-8\nRIGHTHYPHENMIN 3\n1b\n",
         "--version 7 ",
         0,
         0,
         {{"aaaba", "...."}},
         "minimums: not recorded (only version 8 has room for them): 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dic = dir.file("m.dic"), hyp = dir.file("m.hyp");
        std::ofstream(dic) << c.dic;
        std::string report;
        ASSERT_TRUE(RunMkhyp(std::string("--lang eng ") + c.args + dic + " " + hyp, &report))
            << report;
        if (c.report) {
            EXPECT_NE(report.find(c.report), std::string::npos) << report;
        }
        uint32_t status = 99;
        HyphPtr h(mer_hyphopen(hyp.c_str(), 0, &status));
        ASSERT_NE(h, nullptr) << status;
        int left = -1, right = -1;
        EXPECT_EQ(mer_hyph_minimums(h.get(), &left, &right), c.left || c.right ? 1 : 0);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        for (const auto &w : c.words) {
            SCOPED_TRACE(w.first);
            EXPECT_EQ(Marks(h.get(), w.first), w.second);
        }
    }
}

// A NEXTLEVEL file: the compound level's breaks stand whatever the second level says, and each
// part is hyphenated as libhyphen hyphenates it (checked against libhyphen 2.8 on the same file):
// not before a part's last letter, but after the first letter of a later part.
TEST(Mkhyp, CompoundLevel) {
    TempDir dir;
    const std::string dic = dir.file("c.dic");
    std::ofstream(dic) << "ISO8859-1\n"
                          "COMPOUNDLEFTHYPHENMIN 1\n"
                          "abcd1efgh\n" // the compound level: a break after abcd
                          "efgh1ijkl\n"
                          "NEXTLEVEL\n"
                          "b1c\n"  // applies inside the first part
                          "c1d\n"  // before the first part's last letter: not there
                          "d8e\n"  // the compound break stands
                          "e1f\n"  // after the first letter of the second part: there
                          "g1h\n"  // before the second part's last letter: not there
                          "k1l\n"; // before the word's last letter: not there
    const struct {
        const char *name;
        const char *args;
        std::vector<std::pair<const char *, const char *>> words;
    } cases[] = {
        {"both levels",
         "",
         {{"abcdefghijkl", ".|.||..|..."}, {"abcdxyz", ".||..."}, {"xabcdx", "..||."}}},
        {"the second level alone", "--level 1 ", {{"abcdefghijkl", ".||.|.|...."}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hyp = dir.file("c.hyp");
        std::string report;
        ASSERT_TRUE(RunMkhyp(std::string("--lang grm ") + c.args + dic + " " + hyp, &report))
            << report;
        uint32_t status = 99;
        HyphPtr h(mer_hyphopen(hyp.c_str(), 0, &status));
        ASSERT_NE(h, nullptr) << status;
        for (const auto &w : c.words) {
            SCOPED_TRACE(w.first);
            EXPECT_EQ(Marks(h.get(), w.first), w.second);
        }
    }
}
