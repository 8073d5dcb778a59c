// Numbers, ordinal numbers and day numbers: the check and the suggestions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/text/numbers.h"

using namespace quorlex;
using quorlex::test::Native;
using quorlex::test::Unicode;

namespace {

// Tests the number check, the number suggestions and the search for the nearest suffix, mostly
// from tables of cases. Words are written as UTF-16, and Native turns them into the bytes of the
// row's language before a call; Unicode turns suggestions back for comparison. The check answers 1
// or 0, while the suggestion call fills fixed-size slots and a parallel array of penalties and
// returns how many it wrote, or MER_NUMBER_NONE for input it cannot use. One test joins the two by
// sending suggestions back through the check over a sweep of languages, numbers and suffixes.
struct CheckCase {
    uint32_t language;
    std::u16string word;
    int ok;
};

TEST(NumberCheck, Cases) {
    // The rows pair forms that differ in one point. In English 21 takes st, but 13 and 112 take th
    // in spite of their last digit, and a suffix may be all small or all capital letters, not
    // "3Rd". The French number of twenty digits is 2^64 + 1, which would wrap to 1 in 64 bits and
    // let "er" pass. Turkish suffixes follow the vowels of the spoken number, so 6 and 1000 take
    // different forms. Hungarian day suffixes stop at 31, while "32." still passes as an ordinal.
    const std::vector<CheckCase> cases = {
        // English
        {1, u"21st", 1},
        {1, u"112th", 1},
        {1, u"3RD", 1},
        {1, u"13th", 1},
        {29, u"22nd", 1},
        {1, u"21th", 0},
        {1, u"3Rd", 0},
        {1, u"123", 0},
        {1, u"3.", 0},
        // German and the other full-stop languages
        {2, u"3.", 1},
        {2, u"3", 0},
        {2, u"3te", 0},
        {22, u"12.", 1},
        {35, u"1.", 1},
        // French
        {3, u"1er", 1},
        {3, u"1\u00E8re", 1},
        {3, u"2nde", 1},
        {3, u"5e", 1},
        {3, u"5\u00E8me", 1},
        {3, u"5er", 0},
        {3, u"1\u00E8me", 0},
        {3, u"18446744073709551617er", 0}, // too large to be the number 1
        // Spanish, Italian
        {4, u"1o", 1},
        {5, u"2a", 1},
        {4, u"1e", 0},
        // Bulgarian
        {20, u"1-\u0432\u0438", 1},
        {20, u"2-\u0440\u0438", 1},
        {20, u"100-\u043D\u0438", 1},
        {20, u"5-\u0442\u0438", 1},
        {20, u"1-\u0442\u0438", 0},
        {20, u"3.", 1},
        // Polish
        {23, u"1-szy", 1},
        {23, u"2-gi", 1},
        {23, u"100-ny", 1},
        {23, u"1000-czny", 1},
        {23, u"3.", 1},
        {23, u"5-ty", 1},
        {23, u"7-my", 1},
        {23, u"1-gi", 0},
        // Romanian, Greek, Lithuanian
        {24, u"1-lea", 1},
        {24, u"1-ul", 0},
        {25, u"1\u03BF\u03C2", 1},
        {25, u"2\u03B7", 1},
        {36, u"5-asis", 1},
        {36, u"5-xx", 0},
        // Turkish
        {26, u"3'\u00FCnc\u00FC", 1},
        {26, u"6'\u0131nc\u0131", 1},
        {26, u"9'uncu", 1},
        {26, u"40'\u0131nc\u0131", 1},
        {26, u"1000'inci", 1},
        {26, u"6'inci", 0},
        {26, u"100'\u00FCnc\u00FC", 1},
        {26, u"10'uncu", 1},
        {26, u"5.", 1},
        // Hungarian
        {28, u"15-\u00E1n", 1},
        {28, u"32-\u00E1n", 0},
        {28, u"1-a", 1},
        {28, u"32.", 1},
        // Estonian
        {33, u"5.", 1},
        {33, u"5-le", 1},
        {33, u"5le", 0},
        {33, u"1se", 1},
        {33, u"5nda", 1},
        {33, u"5se", 0},
        {33, u"5st", 1},
        // Languages with bare numbers
        {7, u"12", 1},
        {7, u"12th", 0},
        {18, u"7", 1},
        {37, u"7", 1},
        {37, u"7.", 0},
    };
    for (const CheckCase &c : cases) {
        // Both traces are needed to find a failing row, since the same word, such as "3.", stands
        // under several languages with different answers.
        SCOPED_TRACE("language " + std::to_string(c.language));
        const std::string w = Native(c.word, c.language);
        SCOPED_TRACE(w);
        EXPECT_EQ(mer_number_check(c.language, w.c_str()), c.ok);
    }
    // Language 0 is not valid, so even a plain digit fails there. A suffix without digits fails
    // too, and so does a word of 66 bytes.
    EXPECT_EQ(mer_number_check(0, "1"), 0);
    EXPECT_EQ(mer_number_check(1, "st"), 0);
    EXPECT_EQ(mer_number_check(7, ("1" + std::string(65, 'a')).c_str()), 0);
}

// One expected slot. A lower penalty marks a closer proposal: in the table 1 is a word right as
// written, 2 a changed suffix, 3 a changed number, 4 a suffix added to a bare number and 5 the
// nearest known suffix.
struct Suggestion {
    std::u16string word;
    uint32_t penalty;
};

// One call and its expected result. The expected list is in slot order, which is not the order of
// penalties: French "5er" gives "1er" with 3 before "5e" with 2.
struct SuggestCase {
    std::string name;
    uint32_t language;
    std::string digits;
    std::u16string suffix;
    std::vector<Suggestion> expected;
    // Must not exceed 4, because the test's output buffer and penalty array have room for four
    // suggestions.
    uint32_t max = 4;
};

TEST(NumberSuggest, Cases) {
    // An empty list means that the call returns 0: the input could be read but nothing fits, as
    // for "12th" in language 7. The other number need not be the closest one: 22 with "th" gives
    // "12th", not "20th". For Hungarian 32 the day falls back to 31, the last one that takes the
    // suffix. Capitals in the suffix carry over to the proposals, so 3 with "TH" gives "3RD" and
    // "4TH".
    const std::vector<SuggestCase> cases = {
        {"English wrong suffix", 1, "21", u"th", {{u"21st", 2}, {u"20th", 3}}},
        {"English bare number", 1, "2", u"", {{u"2nd", 4}}},
        {"English right", 1, "3", u"rd", {{u"3rd", 1}}},
        {"English capitals", 1, "3", u"TH", {{u"3RD", 2}, {u"4TH", 3}}},
        {"English twenty-second", 1, "22", u"th", {{u"22nd", 2}, {u"12th", 3}}},
        {"English twelfth", 1, "12", u"nd", {{u"12th", 2}, {u"22nd", 3}}},
        {"English unknown suffix", 1, "4", u"xy", {{u"4th", 5}}},
        {"English one slot", 1, "21", u"th", {{u"21st", 2}}, 1},
        {"German", 2, "3", u"te", {{u"3.", 5}}},
        {"German bare", 2, "3", u"", {{u"3.", 4}}},
        {"Swedish bare", 7, "12", u"", {{u"12", 1}}},
        {"Swedish suffix", 7, "12", u"th", {}},
        {"French wrong group", 3, "5", u"er", {{u"1er", 3}, {u"5e", 2}}},
        {"French bare", 3, "1", u"", {{u"1er", 4}, {u"1\u00E8re", 4}, {u"1e", 4}}},
        {"French right", 3, "5", u"\u00E8me", {{u"5\u00E8me", 1}}},
        {"Spanish known", 4, "1", u"a", {{u"1a", 1}, {u"1o", 2}}},
        {"Spanish bare", 4, "1", u"", {{u"1a", 4}, {u"1o", 4}}},
        {"Spanish mixed case", 4, "1", u"aB", {}},
        {"Hungarian too large a day", 28, "32", u"-\u00E1n", {{u"31-\u00E1n", 3}, {u"32.", 5}}},
        {"Hungarian day", 28, "15", u"-a", {{u"15-a", 1}}},
        {"Hungarian full stop", 28, "15", u".", {{u"15.", 1}}},
        {"Turkish wrong suffix", 26, "6", u"'inci", {{u"1'inci", 3}, {u"6'\u0131nc\u0131", 2}}},
        {"Turkish bare", 26, "9", u"", {{u"9'uncu", 4}}},
        {"Polish wrong group", 23, "5", u"-szy", {{u"1-szy", 3}, {u"5-ty", 2}}},
        {"Polish bare", 23, "5", u"", {{u"5.", 4}}},
        {"Bulgarian zero", 20, "0", u"-\u0442\u0438", {{u"3-\u0442\u0438", 3}, {u"0.", 2}}},
        {"Lithuanian bare", 36, "5", u"", {{u"5-a", 4}}},
        {"Lithuanian unknown", 36, "5", u"-asi", {{u"5-asis", 5}}},
        {"Estonian wrong group", 33, "5", u"se", {{u"1se", 3}, {u"5sse", 2}}},
        {"Estonian full stop", 33, "5", u".", {{u"5.", 1}}},
        {"Greek capitals leave out the final sigma",
         25,
         "1",
         u"\u0397",
         {{u"1\u0397", 1}, {u"1\u039F", 2}}},
    };
    for (const SuggestCase &c : cases) {
        SCOPED_TRACE(c.name);
        char out[4 * MER_NUMBER_SLOT];
        uint32_t penalties[4] = {};
        const std::string suffix = Native(c.suffix, c.language);
        // A bare number is passed as a null suffix, not as an empty string. The suffix string is a
        // named local so that its bytes outlive the call.
        uint32_t n =
            mer_number_suggest(c.language, nullptr, c.digits.c_str(),
                               c.suffix.empty() ? nullptr : suffix.c_str(), out, c.max, penalties);
        // The loop below indexes the expected list with n, so a wrong count has to end the test
        // here; the rows after it are then not run.
        ASSERT_EQ(n, c.expected.size());
        for (uint32_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            // Suggestion i starts i * MER_NUMBER_SLOT bytes into the buffer, whatever the length
            // of the ones before it.
            EXPECT_EQ(Unicode(out + i * MER_NUMBER_SLOT, c.language), c.expected[i].word);
            EXPECT_EQ(penalties[i], c.expected[i].penalty);
        }
    }
}

TEST(NumberSuggest, BadInput) {
    char out[4 * MER_NUMBER_SLOT];
    // Has to live as long as the table, which keeps a bare pointer to its text. Language 7 accepts
    // a bare number, so these 64 digits are refused for their length and not for a lacking suffix.
    const std::string longDigits(64, '1');
    // The fields are raw pointers so that a row can tell null from an empty string, which
    // std::string could not.
    struct Case {
        std::string name;
        uint32_t language;
        const char *prefix, *digits, *suffix;
        char *out;
        uint32_t max;
    };
    const std::vector<Case> cases = {
        {"no digits", 1, nullptr, "", "st", out, 4},
        {"null digits", 1, nullptr, nullptr, nullptr, out, 4},
        {"invalid language", 0, nullptr, "1", "st", out, 4},
        {"no output", 1, nullptr, "1", "st", nullptr, 4},
        {"no slots", 1, nullptr, "1", "st", out, 0},
        {"a prefix", 1, "x", "1", "st", out, 4},
        {"digits followed by a letter", 1, nullptr, "1a", nullptr, out, 4},
        {"a suffix that is no word", 1, nullptr, "1", "-5", out, 4},
        {"a word longer than a slot", 7, nullptr, longDigits.c_str(), nullptr, out, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            mer_number_suggest(c.language, c.prefix, c.digits, c.suffix, c.out, c.max, nullptr),
            MER_NUMBER_NONE);
    }
}

// A suggestion that is right as written, has the suffix its number needs or a number that fits
// its suffix passes the check of its language (an added suffix or the nearest suffix is only a
// proposal), over every language, a range of numbers and suffixes.
TEST(NumberSuggest, RightSuggestionsPassTheCheck) {
    // Plain ASCII, so the same bytes can go to every language without Native. Many of them are
    // foreign to the language they meet, which brings out the changed suffixes and numbers.
    const std::vector<std::string> suffixes = {"",   ".", "st", "nd", "rd",   "th", "e",
                                               "er", "a", "o",  "-a", "-lea", "se", "nda"};
    for (uint32_t lang = 1; lang <= 39; ++lang) {
        // Covers zero, the English exceptions 11 and 12 beside 21 and 22, the last day of a month,
        // and the round numbers that have endings of their own in some languages.
        for (int number : {0, 1, 2, 3, 5, 11, 12, 21, 22, 31, 100, 1000}) {
            for (const std::string &s : suffixes) {
                const std::string digits = std::to_string(number);
                char out[4 * MER_NUMBER_SLOT];
                uint32_t penalties[4];
                uint32_t n = mer_number_suggest(lang, nullptr, digits.c_str(),
                                                s.empty() ? nullptr : s.c_str(), out, 4, penalties);
                // MER_NUMBER_NONE is a marker and not a count, so it must not reach the loop as
                // its bound.
                if (n == MER_NUMBER_NONE)
                    continue;
                for (uint32_t i = 0; i < n; ++i) {
                    SCOPED_TRACE(std::to_string(lang) + " " + digits + s + " -> " +
                                 (out + i * MER_NUMBER_SLOT));
                    const uint32_t p = penalties[i];
                    // For 21 with "th" in language 1 both "21st" and "20th" go to the check; for a
                    // bare 2 the proposed "2nd" is an added suffix and is left out.
                    if (p == MER_NUMBER_RIGHT || p == MER_NUMBER_RIGHT_SUFFIX ||
                        p == MER_NUMBER_OTHER_NUMBER) {
                        EXPECT_EQ(mer_number_check(lang, out + i * MER_NUMBER_SLOT), 1);
                    }
                }
            }
        }
    }
}

TEST(SuffixNearest, Cases) {
    // The null entry ends the table; no length is passed. For "-ajm" the entry "-ajam" shares
    // "-aj" at the start and "m" at the end, while "-ai" shares just "-a".
    const char *const table[] = {"-a", "-ai", "-ajam", "-os", nullptr};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"-os", "-os"},    // equal
        {"-ajm", "-ajam"}, // most shared at both ends
        {"-b", "-a"},      // nothing shared: the smallest difference in length, then order
        {"ai", "-ai"},     // a leading hyphen is passed over
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        const char *best = mer_suffix_nearest(table, c.first.c_str());
        ASSERT_NE(best, nullptr);
        EXPECT_STREQ(best, c.second.c_str());
    }
    // With no entry to choose from the result is null, so a caller has to test it before use.
    const char *const empty[] = {nullptr};
    EXPECT_EQ(mer_suffix_nearest(empty, "x"), nullptr);
}

} // namespace
