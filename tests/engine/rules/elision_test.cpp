// The elision, possessive, enclitic and pronoun rules and the word core they leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/rules/elision.h"

namespace quorlex {
namespace {

// One row for mer_word_core. The range start to end is half open and counts bytes, so "l'homme"
// with 2, 7 leaves "homme", and "dog's" with 0, 3 leaves "dog". Rows that expect no split hold 0,
// 0 as filler that is not compared.
struct CoreCase {
    const char *word;
    std::uint32_t language;
    bool split;
    std::uint32_t start, end;
};

// Acceptance depends on the glued part, the word it joins and the language together. The part
// before "y" decides between "j'y" and "jusqu'y", and in Catalan "compra" takes "'l" but not
// "-lo", while "menjar" takes "-lo".
TEST(WordCore, SplitsGluedPartsPerLanguage) {
    const std::vector<CoreCase> cases = {
        {"dog's", MER_ENGLISH, true, 0, 3},
        {"dogs'", MER_ENGLISH, true, 0, 4},
        {"dog'", MER_ENGLISH, false, 0, 0}, // a bare apostrophe needs a plural s before it
        {"rock'n'roll", MER_ENGLISH, false, 0, 0},
        {"dog's.", MER_ENGLISH, true, 0, 3}, // the full stop stays outside the core
        {"DOG'S", MER_BRITISH, true, 0, 3},
        {"Peter's", MER_DUTCH, true, 0, 5},
        {"'s", MER_ENGLISH, false, 0, 0}, // nothing before the possessive
        {"l'homme", MER_FRENCH, true, 2, 7},
        {"l'hache", MER_FRENCH, false, 0, 0}, // aspirated h
        {"l'Europe", MER_FRENCH, true, 2, 8},
        {"j'y", MER_FRENCH, true, 2, 3},
        {"jusqu'y", MER_FRENCH, false, 0, 0},
        {"Lorsqu'il", MER_CANADIAN_FRENCH, true, 7, 9},
        {"l'", MER_FRENCH, false, 0, 0},
        {"x'homme", MER_FRENCH, false, 0, 0},
        {"l'ho", MER_ITALIAN, true, 2, 4},
        {"m'ha", MER_ITALIAN, true, 2, 4},
        {"c'ho", MER_ITALIAN, false, 0, 0},
        {"un'amica", MER_ITALIAN, true, 3, 8},
        {"gl'italiani", MER_ITALIAN, true, 3, 11},
        {"gl'amici", MER_ITALIAN, false, 0, 0},
        {"dell'Hotel", MER_ITALIAN, true, 5, 10},
        {"dell'anno", MER_ITALIAN, true, 5, 9},
        {"l'home", MER_CATALAN, true, 2, 6},
        {"menjar-lo", MER_CATALAN, true, 0, 6},
        {"compra'l", MER_CATALAN, true, 0, 6},
        {"compra-lo", MER_CATALAN, false, 0, 0},
        {"compreu'l", MER_CATALAN, false, 0, 0},
        {"l'estiu", MER_CATALAN, true, 2, 7},
        {"dog's", MER_GERMAN, false, 0, 0}, // no callbacks
        {"", MER_ENGLISH, false, 0, 0},
    };
    for (const CoreCase &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " in " + mer_lang_name(c.language));
        // No row expects 99, so a call that returns 1 without writing both offsets fails the
        // comparison below.
        std::uint32_t start = 99, end = 99;
        const int r = mer_word_core(c.word, c.language, &start, &end);
        EXPECT_EQ(r, c.split ? 1 : 0);
        // The offsets are compared only when a split was both expected and reported, so a wrong
        // result is not followed by failures over meaningless numbers.
        if (c.split && r) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
        }
    }
}

// Calls the trailing finders directly, without the check callbacks that mer_split_funcs_select
// pairs with them. The position is the byte where the glued part begins, so "donar-se'ls" gives 5,
// the hyphen, and not the apostrophe at 8.
TEST(WordCore, FindersReportPositionAndCode) {
    struct Case {
        const char *word;
        // Both finders fit this one pointer type, which lets a single loop cover the two
        // languages.
        mer_trail_find_fn find;
        int found;
        // In the Catalan rows the code is the joining character found at the position. In the
        // English rows it is 1 for an ending with "s" and 0 for a bare apostrophe.
        std::uint32_t position, code;
    };
    const std::vector<Case> cases = {
        {"dog's", mer_en_possessive_find, 1, 3, 1},
        {"dogs'", mer_en_possessive_find, 1, 4, 0},
        {"DOG'S", mer_en_possessive_find, 1, 3, 1},
        {"dog'st", mer_en_possessive_find, 0, 0, 0},
        {"menjar-lo", mer_ca_enclitic_find, 1, 6, '-'},
        {"compra'l", mer_ca_enclitic_find, 1, 6, '\''},
        {"dona-me-les", mer_ca_enclitic_find, 1, 4, '-'}, // the longest ending
        {"donar-se'ls", mer_ca_enclitic_find, 1, 5, '-'},
        {"casa", mer_ca_enclitic_find, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        std::uint32_t position = 0, code = 0;
        EXPECT_EQ(c.find(c.word, &position, &code), c.found);
        if (c.found) {
            EXPECT_EQ(position, c.position);
            EXPECT_EQ(code, c.code);
        }
    }
}

TEST(WordCore, SelectsCallbacksByLanguage) {
    for (std::uint32_t language = 0; language <= 40; ++language) {
        SCOPED_TRACE(language);
        // All four pointers start out set, so a null afterwards shows that the call cleared them.
        // That matters most for languages without rules, where the result must be 0 and every
        // pointer null.
        mer_lead_find_fn lf = mer_fr_elision_find;
        mer_lead_check_fn lc = mer_fr_elision_check;
        mer_trail_find_fn tf = mer_en_possessive_find;
        mer_trail_check_fn tc = mer_en_possessive_check;
        const int r = mer_split_funcs_select(language, &lf, &lc, &tf, &tc);
        const bool english =
            language == 1 || language == 6 || language == 8 || language == 10 || language == 29;
        // Language 17 is the only one expected to have both leading and trailing callbacks. The
        // English group has trailing ones alone, and 3, 5 and 13 leading ones alone.
        const bool any =
            english || language == 3 || language == 13 || language == 5 || language == 17;
        EXPECT_EQ(r, any ? 1 : 0);
        EXPECT_EQ(tf != nullptr, english || language == 17);
        EXPECT_EQ(lf != nullptr,
                  language == 3 || language == 13 || language == 5 || language == 17);
        // A finder and its check come as a pair, either both set or both null.
        EXPECT_EQ(lc != nullptr, lf != nullptr);
        EXPECT_EQ(tc != nullptr, tf != nullptr);
    }
}

// The position is the hyphen that opens the pronoun part, counted from the start of the whole
// word, and the elision is the length of the leading part with its apostrophe. So "qu'a-t-il"
// gives elision 3 and position 4. After "va" the linking "t" is required, while "vend" and "dit"
// do without it, and "-il" fails for lack of a verb.
TEST(FrenchPronoun, FindsSubjectPronounsAfterHyphen) {
    struct Case {
        const char *word;
        int found;
        std::uint32_t position, elision;
    };
    const std::vector<Case> cases = {
        {"va-t-il", 1, 2, 0},    {"aime-t-elle", 1, 4, 0}, {"vend-il", 1, 4, 0},
        {"dit-on", 1, 3, 0},     {"VA-T-IL", 1, 2, 0},     {"va-il", 0, 0, 0},
        {"aime-il", 0, 0, 0},    {"-il", 0, 0, 0},         {"dit-elles", 1, 3, 0},
        {"dit-ellesx", 0, 0, 0}, {"l'a-t-il", 1, 3, 2},    {"qu'a-t-il", 1, 4, 3},
        {"x'a-t-il", 0, 0, 0},   {"peut-dit-il", 0, 0, 0}, {"dit", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // Starting at 9 makes the rows that expect elision 0 prove that the zero is written when
        // nothing is elided.
        std::uint32_t elision = 9, position = 0;
        // The elision goes before the position here, the reverse of the order in Case. Both have
        // the same type, so a swap would still compile.
        EXPECT_EQ(mer_fr_pronoun_find(c.word, &elision, &position), c.found);
        if (c.found) {
            EXPECT_EQ(position, c.position);
            EXPECT_EQ(elision, c.elision);
        }
    }
}

} // namespace
} // namespace quorlex
