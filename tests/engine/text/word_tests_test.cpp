// Word tests: Roman numerals, numbers with suffixes and the accent checkers.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/text/word_tests.h"

using namespace quorlex;
using quorlex::test::Native;

namespace {

// A reference for the Roman numeral test: every numeral from 1 to 3999 written the standard
// way, in both cases.
std::set<std::string> StandardNumerals() {
    // Each digit of the number picks one entry, and entry 0 is empty. 1994 becomes m, cm, xc and
    // iv, which join to mcmxciv.
    const char *thousands[] = {"", "m", "mm", "mmm"};
    const char *hundreds[] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
    const char *tens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
    const char *units[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
    std::set<std::string> all;
    for (int n = 1; n < 4000; ++n) {
        std::string s = std::string(thousands[n / 1000]) + hundreds[n / 100 % 10] +
                        tens[n / 10 % 10] + units[n % 10];
        all.insert(s);
        // The letters are all lower-case ASCII, so subtracting 32 gives the capital. Only the two
        // uniform spellings enter the set, which makes mixed case such as Xiv a non-numeral.
        for (char &c : s)
            c = static_cast<char>(c - 32);
        all.insert(s);
    }
    return all;
}

TEST(RomanNumerals, Cases) {
    // The refused texts cover four equal digits in a row, a doubled V or L, subtraction from a
    // digit too far away as in IM, digits added after a subtraction that already used them as in
    // XLX, mixed case and the empty text.
    const std::vector<std::pair<std::string, int>> cases = {
        {"XIV", 1},  {"MCM", 1}, {"viii", 1}, {"MMXXVI", 1}, {"XC", 1},   {"IX", 1},
        {"IIII", 0}, {"VV", 0},  {"IM", 0},   {"Xiv", 0},    {"XXXX", 0}, {"XLX", 0},
        {"IVI", 0},  {"IXX", 0}, {"", 0},     {"XIIV", 0},   {"MMMM", 0}, {"VX", 0},
        {"abc", 0},  {"LL", 0},  {"DM", 0},   {"CMC", 0},    {"xcx", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(mer_is_roman(c.first.c_str(), 1), c.second);
    }
}

// Every text of up to four Roman digits (and a sample of longer ones) is a numeral exactly when
// it is one of the standard ones.
TEST(RomanNumerals, AgreeWithTheStandardNumerals) {
    const std::set<std::string> standard = StandardNumerals();
    const std::string digits = "ivxlcdmIVXLCDM";
    // The single empty text seeds the first round. Each round appends all 14 digits to every text
    // of the round before, giving 14, 196, 2744 and finally 38416 texts.
    std::vector<std::string> texts = {""};
    for (int len = 1; len <= 4; ++len) {
        std::vector<std::string> next;
        for (const std::string &t : texts)
            for (char d : digits)
                next.push_back(t + d);
        texts = next;
        for (const std::string &t : texts) {
            SCOPED_TRACE(t);
            // The set holds a text at most once, so its count is directly the expected answer.
            EXPECT_EQ(mer_is_roman(t.c_str(), 1), standard.count(t) ? 1 : 0);
        }
    }
    // The exhaustive part stops at four digits, so this loop covers the longer numerals, such as
    // mmmdccclxxxviii with 15.
    for (const std::string &s : standard) {
        SCOPED_TRACE(s);
        EXPECT_EQ(mer_is_roman(s.c_str(), 1), 1);
    }
}

struct SuffixCase {
    uint32_t language;
    std::u16string word;
    int ok;
};

TEST(NumberSuffix, Cases) {
    // The suffix must agree with the number, not just exist: 21 takes st, while 11 and 112 take
    // th. Case counts too, as 10DM passes and 10dm does not. In languages 11 and 12 the currency
    // sign stands in front, and digits must follow it with nothing after them. A bare number has
    // no suffix and gives 0.
    const std::vector<SuffixCase> cases = {
        {1, u"21st", 1},
        {1, u"112th", 1},
        {1, u"10KB", 1},
        {1, u"3rd", 1},
        {1, u"11th", 1},
        {1, u"4th", 1},
        {1, u"21th", 0},
        {1, u"113rd", 0},
        {1, u"2th", 0},
        {1, u"123", 0},
        {1, u"1st.", 0},
        {1, u"st", 0},
        {6, u"22nd", 1},
        {29, u"22nd", 1},
        {2, u"10DM", 1},
        {2, u"10dm", 0},
        {3, u"1\u00E8re", 1},
        {3, u"1er", 1},
        {3, u"1e", 0},
        {3, u"5e", 1},
        // "1er" belongs to the number 1 alone
        {3, u"21e", 1},
        {3, u"11e", 1},
        {3, u"21er", 0},
        {4, u"1a.", 1},
        {17, u"2o.", 1},
        {5, u"3i.", 1},
        {7, u"1:a", 1},
        {7, u"11:e", 1},
        {7, u"1:e", 0},
        {7, u"5:e", 1},
        {7, u"21:a", 1},
        {8, u"3-\u00E5rig", 1},
        {16, u"5:ss\u00E4", 1},
        {16, u"5:xx", 0},
        {11, u"Cr$100", 1},
        {11, u"Cr$", 0},
        {12, u"CZ$5", 1},
        {11, u"100", 0},
        {11, u"Cr$10a", 0},
        {18, u"5th", 0},
    };
    for (const SuffixCase &c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        const std::string w = Native(c.word, c.language);
        SCOPED_TRACE(w);
        EXPECT_EQ(mer_number_suffix_ok(w.c_str(), c.language), c.ok);
    }
    // The same word passes for language 1, so the 0 comes from the language.
    EXPECT_EQ(mer_number_suffix_ok("21st", 0), 0);
}

struct CheckerCase {
    std::string name;
    uint32_t language;
    std::u16string word;
    uint32_t flags;
    int result;
};

TEST(AccentCheckers, Kinds) {
    // A null pointer means that the language has no checker, and numbers outside the valid range
    // get the same answer. A caller must test for it before calling.
    EXPECT_EQ(mer_lang_letter_check(1), nullptr);
    EXPECT_EQ(mer_lang_letter_check(0), nullptr);
    EXPECT_EQ(mer_lang_letter_check(40), nullptr);
    EXPECT_NE(mer_lang_letter_check(3), nullptr);
    EXPECT_NE(mer_lang_letter_check(3), mer_lang_letter_check(4)); // each has its own table
    // The flags say how the word was written: 1 lower case, 2 capitalised, 3 all capitals, 16 kept
    // as written. French looks at the first letter of a capitalised word, so Bete gives 0 although
    // its e can bear an accent, while BETE gives 1 because all letters are tested. Danish also
    // reports a letter outside ASCII anywhere in a lower-case word, but not under flag 16.
    const std::vector<CheckerCase> cases = {
        {"French capitalised accent-bearing first", 3, u"Ecole", 2, 1},
        {"French lower case", 3, u"ecole", 1, 0},
        {"French first letter without accents", 3, u"Bete", 2, 0},
        {"French capitals test every letter", 3, u"BETE", 3, 1},
        {"French non-ASCII first letter", 3, u"\u00C9cole", 2, 0},
        {"Danish non-ASCII letter", 8, u"\u00E5r", 1, 1},
        {"Danish later non-ASCII letter", 8, u"bl\u00E5", 1, 1},
        {"Danish plain word", 8, u"bog", 1, 0},
        {"Danish capitalised accent-bearing", 8, u"Abe", 2, 1},
        {"Danish kept as written", 8, u"\u00E5r", 16, 0},
        {"Danish capitals", 8, u"BAR", 3, 1},
        {"Danish capitals, no accent-bearing letter", 8, u"BRN", 3, 0},
    };
    for (const CheckerCase &c : cases) {
        SCOPED_TRACE(c.name);
        mer_letter_checker check = mer_lang_letter_check(c.language);
        // The pointer is called on the next line, so a missing checker has to end the test here.
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check(Native(c.word, c.language).c_str(), c.flags), c.result);
    }
}

} // namespace
