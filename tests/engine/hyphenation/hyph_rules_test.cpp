// The language rules on chosen marks, on handles made in memory with given record tables and
// string lists, and the split of a word at a chosen mark.

#include "hyph_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quorlex;
using namespace quorlex::test;

namespace {

// What a test puts into a handle made in memory. The defaults give no records and no suffixes, so
// a case with {} shows what a language does by itself. The width matches the number of data bytes
// in each record: one by default, three for the Italian record.
struct Tables {
    bool variant = false;
    uint8_t width = 1;
    std::vector<mer_hyph_record> records;
    std::vector<std::string> suffixes;
};

// One row of a rule table: Run builds a handle from the language and tables, seeds the marks and
// makes one engine call on the word. Words are byte strings in which an accented letter is a
// single escape, so it takes one mark like any other letter.
struct RuleCase {
    const char *name;
    int language;
    Tables tables;
    std::string word;
    // Index i stands for the break after letter i, counted from 0: index 1 of "table" splits "ta"
    // and "ble". An index may lie past the word's end but must be below MER_HYPH_MARKS, since Run
    // writes it unchecked.
    std::vector<std::pair<int, uint8_t>> marks; // (index, mark) set before the rule
    // Needs one entry for each byte of the word, because the vectors are compared whole and a
    // different length fails.
    std::vector<uint8_t> expected;              // marks 0 to n - 1 afterwards
};

// Returns the marks of the word's own letters after one engine call. Marks past the word are
// checked in here, as the returned vector can't show them.
std::vector<uint8_t> Run(const RuleCase &c, bool rules) {
    HyphPtr h(mer_hyph_create(c.language, c.tables.variant, c.tables.width, c.tables.records,
                              c.tables.suffixes));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't stand in
    // a function that returns a vector. The run goes on, so the handle is tested again before use.
    EXPECT_NE(h, nullptr);
    uint8_t marks[MER_HYPH_MARKS] = {};
    // The short-word rows of Grading also set index 2, past the end of "ab", so the check below
    // then proves that the call cleared it.
    for (const auto &m : c.marks)
        marks[m.first] = m.second;
    if (h) {
        if (rules)
            mer_hyph_rules(c.word.c_str(), marks, h.get());
        else
            mer_hyph_adjust(c.word.c_str(), marks, h.get());
    }
    // Nothing beyond the word is ever written.
    for (size_t i = c.word.size(); i < MER_HYPH_MARKS; ++i)
        EXPECT_EQ(marks[i], 0) << "mark " << i;
    return std::vector<uint8_t>(marks, marks + c.word.size());
}

void RunTable(const std::vector<RuleCase> &cases, bool rules) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c, rules), c.expected);
    }
}

} // namespace

// The adjustments that pattern hyphenation runs (the word arrives lower-cased).
TEST(HyphenationRules, Adjustments) {
    Tables variant;
    variant.variant = true;
    Tables schiff;
    // The data byte is the index of the mark to change: 4 is the first f, so a plain 4 there
    // becomes 0x24. Position 60 lies outside the 14 letters of "schiffahrtsamt", whose mark stays
    // 4 although "schiff" is a prefix of it too.
    schiff.records = {{{4}, "schiff"}, {{60}, "schiffahrtsamt"}};
    Tables dell;
    dell.width = 3;
    // Positions count from 1 here: the 3 sets the mark at index 2, after the first l, and the
    // marks given at 0 and 1 are cleared. The one at index 5, beyond the elided word, stays.
    dell.records = {{{0, 200, 3}, "dell"}}; // 0 and 200 name no mark of the word
    Tables asszony;
    // Index 1 is where the long double consonant would turn 4 into 0xF4; the record keeps it a
    // plain 4.
    asszony.records = {{{1}, "asszony"}};
    Tables omaa_found, omaa_keep;
    // For the diminutive the data byte picks an outcome, not a position: 2 gives 0x54 at index 3
    // of "omaatje", 1 leaves the word without a break, and with no record the result is 0x64.
    omaa_found.records = {{{2}, "omaa"}};
    omaa_keep.records = {{{1}, "omaa"}};
    Tables dutch_b;
    dutch_b.variant = true;
    // The "auto's" record makes index 3 a 228 with no mark set there beforehand, while "foto's"
    // has no record and loses the 4 it had at index 3.
    dutch_b.records = {{{2}, "auto's"}, {{4}, "vaa"}};
    // A mark holds the level in its low four bits and the kind of spelling change in the high
    // four: 132, 148 and 228 are 0x84, 0x94 and 0xE4. The Catalan geminate and Dutch diaeresis
    // rows expect a mark where none was set; the German and Hungarian rows without a break expect
    // none to appear.
    const std::vector<RuleCase> cases = {
        {"German ck", 2, {}, "zucker", {{2, 4}}, {0, 0, 0x14, 0, 0, 0}},
        {"German ck with the variant flag", 2, variant, "zucker", {{2, 4}}, {0, 0, 4, 0, 0, 0}},
        {"German ck without a break", 14, {}, "zucker", {}, {0, 0, 0, 0, 0, 0}},
        {"three equal letters",
         2,
         schiff,
         "schiffahrt",
         {{4, 4}, {6, 4}},
         {0, 0, 0, 0, 0x24, 0, 4, 0, 0, 0}},
        {"record position outside the word",
         2,
         schiff,
         "schiffahrtsamt",
         {{4, 4}},
         {0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"record of a prefix",
         7,
         schiff,
         "schiffahrts",
         {{4, 4}},
         {0, 0, 0, 0, 0x24, 0, 0, 0, 0, 0, 0}},
        {"French con", 3, {}, "contenu", {{2, 4}, {4, 4}}, {0, 0, 0, 0, 4, 0, 0}},
        {"French cul", 13, {}, "recul", {{1, 4}}, {0, 0, 0, 0, 0}},
        {"Portuguese cu", 11, {}, "cubo", {{1, 4}}, {0, 0, 0, 0}},
        {"Italian elision record",
         5,
         dell,
         "dell'anno",
         {{0, 4}, {1, 4}, {5, 4}},
         {0, 0, 4, 0, 0, 4, 0, 0, 0}},
        {"Catalan geminate after the l-l conversion",
         17,
         {},
         "co\xcalecci\xa2",
         {},
         {0, 0, 132, 0, 0, 0, 0, 0, 0}},
        {"Catalan middle dot",
         17,
         {},
         "col\xfalecci\xa2",
         {{3, 4}},
         {0, 0, 0, 132, 0, 0, 0, 0, 0, 0}},
        {"Hungarian long double consonant",
         28,
         {},
         "asszony",
         {{1, 4}, {3, 4}},
         {0, 0xF4, 0, 4, 0, 0, 0}},
        {"Hungarian exception position",
         28,
         asszony,
         "asszony",
         {{1, 4}, {3, 4}},
         {0, 4, 0, 4, 0, 0, 0}},
        {"Hungarian without a break", 28, {}, "asszony", {}, {0, 0, 0, 0, 0, 0, 0}},
        {"Dutch diaeresis", 10, {}, "knie\x89n", {}, {0, 0, 0, 0x44, 0, 0}},
        {"Dutch diminutive not in the table",
         10,
         {},
         "omaatje",
         {{1, 4}},
         {0, 4, 0, 0x64, 0, 0, 0}},
        {"Dutch diminutive plural", 10, {}, "omaatjes", {}, {0, 0, 0, 0x64, 0, 0, 0, 0}},
        {"Dutch diminutive in the table", 10, omaa_found, "omaatje", {}, {0, 0, 0, 0x54, 0, 0, 0}},
        {"Dutch diminutive kept", 10, omaa_keep, "omaatje", {}, {0, 0, 0, 0, 0, 0, 0}},
        {"Dutch diminutive with a break after the t",
         10,
         {},
         "omaatje",
         {{4, 4}},
         {0, 0, 0, 0, 4, 0, 0}},
        {"Dutch variant diaeresis", 10, dutch_b, "re\x81nie", {{1, 4}}, {0, 148, 0, 0, 0, 0}},
        {"Dutch variant apostrophe in the table",
         10,
         dutch_b,
         "auto's",
         {{1, 4}},
         {0, 4, 0, 228, 0, 0}},
        {"Dutch variant apostrophe", 10, dutch_b, "foto's", {{1, 4}, {3, 4}}, {0, 4, 0, 0, 0, 0}},
        {"Dutch variant diminutive", 10, dutch_b, "vaatje", {{2, 4}}, {0, 0, 0x64, 0, 0, 0}},
        {"no adjustment in English", 1, {}, "zucker", {{2, 4}}, {0, 0, 4, 0, 0, 0}},
    };
    RunTable(cases, false);
}

// The rules run after pattern hyphenation.
TEST(HyphenationRules, Grading) {
    Tables ings;
    // "fitting" ends in both: "ting" begins at index 3, so its break is the mark at 2, and "ing"
    // begins at 4, so its break is the mark at 3.
    ings.suffixes = {"ing", "ting"};
    // Grading changes the low four bits: 4 is a plain break, 5 a promoted one, 6 a demoted one.
    // The kind stays, so 0x74 becomes 0x75.
    const std::vector<RuleCase> cases = {
        {"hyphen promoted, every other break demoted",
         1,
         {},
         "well-known",
         {{1, 4}, {4, 0x74}, {6, 4}},
         {0, 6, 0, 0, 0x75, 0, 6, 0, 0, 0}},
        {"consonant-le", 1, {}, "table", {{1, 4}}, {0, 6, 0, 0, 0}},
        {"doubled consonant", 1, {}, "letter", {{2, 4}}, {0, 0, 5, 0, 0, 0}},
        {"edge breaks demoted", 29, {}, "abcdefg", {{0, 4}, {4, 4}}, {6, 0, 0, 0, 6, 0, 0}},
        // "ting" is the longer suffix: its break is promoted, the break before "ing" held
        // and released.
        {"suffix promoted, the shorter suffix's break held",
         1,
         ings,
         "fitting",
         {{1, 4}, {2, 4}, {3, 4}},
         {0, 4, 5, 4, 0, 0, 0}},
        {"apostrophe: plain breaks demoted, held ones plain again",
         1,
         ings,
         "dog'sitting",
         {{2, 4}, {6, 4}, {7, 4}},
         {0, 0, 6, 0, 0, 0, 5, 4, 0, 0, 0}},
        {"two single vowels", 1, {}, "baexxxx", {{0, 4}, {1, 4}, {2, 4}}, {6, 5, 6, 0, 0, 0, 0}},
        {"single e keeps no break after it",
         6,
         {},
         "abcexxxx",
         {{2, 4}, {3, 4}},
         {0, 0, 4, 6, 0, 0, 0, 0}},
        {"French edge and second letter",
         3,
         {},
         "contenu",
         {{1, 4}, {2, 4}, {4, 4}},
         {0, 6, 4, 0, 6, 0, 0}},
        {"Polish hyphen", 23, {}, "ab-cd\xfa", {{0, 4}, {2, 0x34}, {4, 4}}, {6, 0, 0x35, 0, 6, 0}},
        {"German hyphen and middle dot",
         2,
         {},
         "ab-cd\xfaxy",
         {{0, 4}, {2, 0x74}, {5, 4}},
         {6, 0, 0x75, 0, 0, 5, 0, 0}},
        {"German without a hyphen", 2, {}, "abcdef", {{2, 4}}, {0, 0, 4, 0, 0, 0}},
        {"short word cleared", 1, {}, "ab", {{0, 4}, {1, 4}, {2, 4}}, {0, 0}},
        {"short word cleared in any language", 28, {}, "a", {{0, 4}, {1, 4}, {2, 4}}, {0}},
    };
    RunTable(cases, true);
}

TEST(HyphenationRules, Split) {
    struct Case {
        const char *name;
        const char *word;
        int k;
        // The level is 4 in every row; the high four bits vary and are the expected return value.
        uint8_t mark;
        const char *first;
        const char *second;
    };
    // In "schiffahrt" the letters up to index 4 give "schif", and kind 2 writes the f again to
    // make "schiff"; the second part starts at index 5. Kind 8 depends on the letters around it:
    // on "abc" it splits like a plain break.
    const std::vector<Case> cases = {
        {"plain", "table", 1, 0x04, "ta", "ble"},
        {"German ck", "Zucker", 2, 0x14, "Zuk", "ker"},
        {"German CK", "ZUCKER", 2, 0x14, "ZUK", "KER"},
        {"letter written again", "schiffahrt", 4, 0x24, "schiff", "fahrt"},
        {"hyphen repeated", "ab-cd", 2, 0x34, "ab-", "-cd"},
        {"hyphen before a hyphen", "ab--cd", 2, 0x34, "ab--", "-cd"},
        {"Dutch diaeresis", "knie\x89n", 3, 0x44, "knie", "en"},
        {"Dutch diaeresis after i", "koloni\x89n", 5, 0x44, "kolonie", "en"},
        {"Dutch r", "omaatje", 3, 0x54, "omar", "tje"},
        {"Dutch letter left out", "omaatje", 3, 0x64, "oma", "tje"},
        {"hyphen at the line end only", "ab-cd", 2, 0x74, "ab", "cd"},
        {"Catalan geminate", "co\xcalecci\xa2", 2, 132, "col", "lecci\xa2"},
        {"Catalan capital geminate", "CO\xcbLECCIO", 2, 132, "COL", "LECCIO"},
        {"Catalan middle dot", "col\xfalecci\xa2", 3, 132, "col", "lecci\xa2"},
        {"kind 8 elsewhere", "abc", 0, 132, "a", "bc"},
        {"diaeresis moved to the next line", "re\x81nie", 1, 148, "re", "unie"},
        {"Dutch e acute", "cafeetje", 4, 0xB4, "caf\x82", "tje"},
        {"Dutch E acute", "CAFEETJE", 4, 0xB4, "CAF\x90", "TJE"},
        {"t written", "abcd", 2, 0xC4, "abt", "d"},
        {"next letter written again", "abcd", 1, 0xD4, "abc", "cd"},
        {"apostrophe left out", "auto's", 3, 228, "auto", "s"},
        {"Hungarian long double consonant", "asszony", 1, 0xF4, "asz", "szony"},
        {"Hungarian ddzs", "addzsa", 1, 0xF4, "adzs", "dzsa"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t marks[MER_HYPH_MARKS] = {};
        marks[c.k] = c.mark;
        char first[MER_HYPH_PART], second[MER_HYPH_PART];
        // The chosen mark is passed as a pointer into the same array; its distance from the start
        // is the index of the letter before the break.
        EXPECT_EQ(mer_hyph_split(c.word, marks, marks + c.k, first, second), c.mark >> 4);
        EXPECT_STREQ(first, c.first);
        EXPECT_STREQ(second, c.second);
    }

    // A chosen mark outside the first 64 marks: two empty parts.
    uint8_t marks[MER_HYPH_MARKS + 1] = {};
    // The array is one longer so that this pointer names a real element. It holds kind 1, so the 0
    // expected below comes from the position and not from an empty mark.
    marks[MER_HYPH_MARKS] = 0x14;
    // Filled beforehand, so that the empty strings below prove that both outputs were written.
    char first[MER_HYPH_PART] = "x", second[MER_HYPH_PART] = "y";
    EXPECT_EQ(mer_hyph_split("Zucker", marks, marks + MER_HYPH_MARKS, first, second), 0);
    EXPECT_STREQ(first, "");
    EXPECT_STREQ(second, "");
    // The longest word with the longest first part stays inside both outputs.
    const std::string longest = std::string(59, 'a') + "ddzs";
    // Index 59 is the first d of a 63-letter word. Kind 15 completes both halves to "dzs", so the
    // first part has 62 letters plus its NUL.
    marks[59] = 0xF4;
    EXPECT_EQ(mer_hyph_split(longest.c_str(), marks, marks + 59, first, second), 15);
    EXPECT_EQ(std::string(first), std::string(59, 'a') + "dzs");
    EXPECT_STREQ(second, "dzs");
}
