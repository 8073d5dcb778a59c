// The languages' own analysis: hyphen splits, possessives, elisions, French pronoun endings,
// Catalan enclitics, the German sharp s, the Russian yo and the Italian enclitic pronouns.
#include <gtest/gtest.h>

#include <algorithm>

#include "VerifyFixture.h"
#include "engine/base/languages.h"
#include "engine/rules/italian.h"
#include "engine/verify/lang_funcs.h"

namespace quorlex::test {
namespace {

struct Case {
    const char *word;
    std::uint32_t flags;
    int ok;
};

// Compares only the verdict. Tests that care about marks or result bits verify the word again and
// look at the Outcome themselves.
void RunCases(mer_searchpath *path, std::uint32_t language, const std::vector<Case> &cases) {
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " flags " + std::to_string(c.flags));
        EXPECT_EQ(Verify(path, language, c.flags, c.word).ok, c.ok);
    }
}

// Flag 8 allows the possessive and flag 16 the hyphen split, so "well-dog's" needs both, 24. The
// bare apostrophe passes only after an s: "dogs'" and "James'" are accepted, "dog'" is not. Each
// part around a hyphen must be a word, which is why an empty part at the start, middle or end is
// refused.
TEST(Analysis, EnglishPossessivesAndHyphens) {
    Cache cache(MER_ENGLISH, {"dog", "dogs", "cat", "well", "known", "James"});
    Path path({{cache.cache, MER_SEARCH_DEFAULT}});
    RunCases(path.path, MER_ENGLISH,
             {
                 {"dog's", 8, 1},
                 {"dogs'", 8, 1},
                 {"dog'S", 8, 1},
                 {"dog'", 8, 0},
                 {"cat'x", 8, 0},
                 {"dog's", 0, 0},
                 {"well-known", 16, 1},
                 {"-known", 16, 0},
                 {"well--known", 16, 0},
                 {"known-", 16, 0},
                 {"well-known", 0, 0},
                 {"well-dog's", 24, 1},
                 {"well-dog's", 16, 0}, // the per-part possessive needs flag 8
                 {"dog's.", 8, 1},
                 {"James'", 8, 1},
             });
    // The marks of the splits.
    const Outcome poss = Verify(path.path, MER_ENGLISH, 8, "dog's");
    // Marks are indexed by character. In "dog's" the split mark sits on the g at 2, the last
    // letter of the stem, and the ending mark on the apostrophe at 3.
    EXPECT_EQ(poss.marks[2], MER_VMARK_SPLIT);
    EXPECT_EQ(poss.marks[3], MER_VMARK_ENDING);
    EXPECT_TRUE(poss.result & MER_RESULT_ELISION);
    const Outcome hyph = Verify(path.path, MER_ENGLISH, 16, "well-known");
    // Here the split mark sits on the hyphen itself, at 4 after the four letters of "well".
    EXPECT_EQ(hyph.marks[4], MER_VMARK_SPLIT);
    EXPECT_TRUE(hyph.result & MER_RESULT_HYPHEN);
    // A leading hyphen fails on its own mark, inside the word.
    const Outcome lead = Verify(path.path, MER_ENGLISH, 16, "-known");
    EXPECT_EQ(lead.marks[0], MER_VMARK_SPLIT | MER_VMARK_FAILED);
    const Outcome twice = Verify(path.path, MER_ENGLISH, 16, "well--known");
    // Of the two hyphens at 4 and 5 the first one carries the failure.
    EXPECT_EQ(twice.marks[4], MER_VMARK_SPLIT | MER_VMARK_FAILED);
}

// The pronouns "elle" and "on" are not in the cache, so "aime-t-elle" and "dit-on" pass only
// because the analysis knows these endings itself. After a verb ending in a vowel the linking t is
// required: "va-t-il" passes and "va-il" does not. In "l'homme-l'homme" the elision is worked out
// again for each part, hence flags 8 and 16 together.
TEST(Analysis, FrenchElisionsAndPronounEndings) {
    Cache cache(MER_FRENCH, {"homme", "hache", "va", "aime", "dit", "y", "Europe", "il"});
    Path path({{cache.cache, MER_SEARCH_DEFAULT}});
    RunCases(path.path, MER_FRENCH,
             {
                 {"l'homme", 8, 1},
                 {"l'hache", 8, 0}, // aspirated h
                 {"x'homme", 8, 0},
                 {"j'y", 8, 1},
                 {"l'Europe", 8, 1},
                 {"va-t-il", 8, 1},
                 {"aime-t-elle", 8, 1},
                 {"dit-on", 8, 1},
                 {"va-il", 8, 0},
                 {"l'homme", 0, 0},
                 {"qu'il", 8, 1},
                 {"l'homme-l'homme", 24, 1},
             });
    const Outcome o = Verify(path.path, MER_FRENCH, 8, "va-t-il");
    // In "va-t-il" the split is at the first hyphen, 2, and the ending mark at 5, the first letter
    // of the pronoun, past the linking t and its hyphens.
    EXPECT_EQ(o.marks[2], MER_VMARK_SPLIT);
    EXPECT_EQ(o.marks[5], MER_VMARK_ENDING);
    const Outcome e = Verify(path.path, MER_FRENCH, 8, "l'homme");
    // An elision marks the front part at 0, its apostrophe at 1 as the split, and the start of the
    // word found in the dictionary at 2.
    EXPECT_EQ(e.marks[0], MER_VMARK_FRONT);
    EXPECT_EQ(e.marks[1], MER_VMARK_SPLIT);
    EXPECT_EQ(e.marks[2], MER_VMARK_FOUND);
}

// The shape of the pronoun depends on how the verb ends: "menjar-lo" and "compra'l" pass, while
// "compra-lo" and "compreu'l" have the wrong shape for verbs that are themselves stored. A bare
// "l'" fails because no word follows it.
TEST(Analysis, CatalanElisionsAndEnclitics) {
    Cache cache(MER_CATALAN, {"home", "menjar", "compra", "compreu", "dir"});
    Path path({{cache.cache, MER_SEARCH_DEFAULT}});
    RunCases(path.path, MER_CATALAN,
             {
                 {"l'home", 8, 1},
                 {"menjar-lo", 8, 1},
                 {"compra'l", 8, 1},
                 {"compra-lo", 8, 0},
                 {"compreu'l", 8, 0},
                 {"l'", 8, 0},
                 {"l'home", 0, 0},
             });
}

// Only a word wholly in capitals may write the sharp s as SS, and only under flag 1, so "Strasse"
// is refused with the same flag. "HASSE" shows that the rule does not excuse a word that is
// missing from the lexicon.
TEST(Analysis, GermanCapitalsMayStandForSharpS) {
    MainLex lex("German", "abcdefghijklmnopqrstuvwxyz\u00e4\u00f6\u00fc\u00df",
                {"stra\u00dfe", "haus"});
    ASSERT_NE(lex.lex, nullptr);
    Path path({{lex.lex, MER_SEARCH_DEFAULT}});
    RunCases(path.path, MER_GERMAN,
             {
                 {"STRASSE", 1, 1},
                 {"STRASSE", 0, 0},
                 {"Strasse", 1, 0},
                 {"stra\u00dfe", 0, 1},
                 {"HAUS", 1, 1},
                 {"HASSE", 1, 0},
             });
    const Outcome o = Verify(path.path, MER_GERMAN, 1, "STRASSE");
    // The match is reported as a variant, since the stored spelling differs from the written one.
    EXPECT_TRUE(o.result & MER_RESULT_VARIANT);
}

// The retry works both ways under flag 1: a written ye finds a stored yo, and a written yo finds a
// stored ye. Each direction has its own cache and path, so neither can answer for the other.
TEST(Analysis, RussianYoRetry) {
    Cache with_yo(MER_RUSSIAN, {"\u0451\u0436"});             // ёж
    Cache without(MER_RUSSIAN, {"\u0435\u0436\u0438\u043a"}); // ежик
    Path a({{with_yo.cache, MER_SEARCH_DEFAULT}});
    Path b({{without.cache, MER_SEARCH_DEFAULT}});
    RunCases(a.path, MER_RUSSIAN, {{"\u0435\u0436", 1, 1}, {"\u0435\u0436", 0, 0}});
    RunCases(b.path, MER_RUSSIAN,
             {{"\u0451\u0436\u0438\u043a", 1, 1}, {"\u0451\u0436\u0438\u043a", 0, 0}});
}

// Joined forms need no flag. "farlo" is "fare" without its e plus "lo", "porlo" drops the whole
// "re" of "porre", and "lavarselo" turns the "si" of "lavarsi" into "se" before "lo". "da'"
// doubles the consonant that follows, so "dammelo" passes and "damelo" fails, but "gli" stays
// single in "dagli". "casalo" fails because a word without a class takes no pronoun.
TEST(Analysis, ItalianEncliticPronouns) {
    // Word classes: 12 infinitives in -are, 10 apostrophe imperatives that double, 0 verbs in
    // -rre, 21 reflexive forms, 1 gerunds; casa has no class.
    MainLex lex(
        "Italian", "abcdefghijklmnopqrstuvwxyz'",
        {"fare\t1\t12", "da'\t1\t10", "porre\t1\t0", "lavarsi\t1\t21", "guardando\t1\t1", "casa"});
    ASSERT_NE(lex.lex, nullptr);
    Path path({{lex.lex, MER_SEARCH_DEFAULT}});
    RunCases(path.path, MER_ITALIAN,
             {
                 {"farlo", 0, 1},
                 {"farmelo", 0, 1},
                 {"dammelo", 0, 1},
                 {"dagli", 0, 1},
                 {"damelo", 0, 0},
                 {"porlo", 0, 1},
                 {"lavarselo", 0, 1},
                 {"guardandolo", 0, 1},
                 {"casalo", 0, 0},
                 {"fallo", 0, 0},
                 {"fare", 0, 1},
             });
}

// For "dammelo" mode 1 gives the whole joined ending with its doubled m, "mmelo", and mode 2 only
// the last pronoun, "lo".
TEST(Analysis, ItalianEndingFinder) {
    struct FindCase {
        const char *word;
        int mode;
        const char *ending; // "" none
    };
    const FindCase cases[] = {
        {"dammelo", 1, "mmelo"}, {"dammelo", 2, "lo"}, {"farglielo", 1, "glielo"},
        {"casa", 1, ""},         {"lo", 1, "lo"},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " mode " + std::to_string(c.mode));
        const std::uint32_t i = mer_it_ending_find(c.word, c.mode);
        std::string got;
        // An index that is not below MER_IT_ENDINGS means that no ending was found, and got then
        // stays empty to match the "" of the table.
        if (i < MER_IT_ENDINGS) {
            // The table spells its endings backwards, "lo" as "ol", so the text is reversed before
            // it is compared.
            const std::string rev = mer_it_endings()[i].text;
            got.assign(rev.rbegin(), rev.rend());
        }
        EXPECT_EQ(got, c.ending);
    }
}

TEST(Analysis, LanguageFunctions) {
    struct Row {
        std::uint32_t language;
        bool has_analysis1;
        mer_verify_fn verify;
    };
    const Row rows[] = {
        {MER_ENGLISH, true, mer_verify_base},   {MER_DUTCH, true, mer_verify_base},
        {MER_GERMAN, false, mer_verify_german}, {MER_FRENCH, true, mer_verify_base},
        {MER_CATALAN, true, mer_verify_base},   {MER_RUSSIAN, false, mer_verify_russian},
        {MER_SWEDISH, false, mer_verify_base},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(mer_lang_name(r.language));
        // The pointers start as null, so a function the selection does not supply is seen as
        // missing and not as a leftover of the row before.
        mer_verify_fn a1 = nullptr, a2 = nullptr, v = nullptr;
        mer_lang_funcs_select(r.language, &a1, &a2, &v);
        EXPECT_EQ(a1 != nullptr, r.has_analysis1);
        EXPECT_NE(a2, nullptr);
        EXPECT_EQ(v, r.verify);
    }
}

} // namespace
} // namespace quorlex::test

namespace quorlex::test {
namespace {

// Uses verbs of the same classes as the enclitic test, but asks the visitor for candidates instead
// of a verdict. An unrelated stored word such as "casa" must not be offered for "farlo", though it
// is offered for itself.
TEST(Analysis, ItalianVisitorOffersVerbsJoinedWithTheEnding) {
    MainLex lex("Italian", "abcdefghijklmnopqrstuvwxyz'",
                {"fare\t1\t12", "da'\t1\t10", "porre\t1\t0", "lavarsi\t1\t21", "casa"});
    ASSERT_NE(lex.lex, nullptr);
    struct Case {
        const char *word;
        const char *offered; // a candidate the visit must offer
        bool expected;
    };
    const Case cases[] = {
        {"farlo", "farlo", true},         {"dammelo", "dammelo", true}, {"porlo", "porlo", true},
        {"lavarselo", "lavarselo", true}, {"casalo", "casalo", false}, // casa has no class
        {"farlo", "casa", false},         {"casa", "casa", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " -> " + c.offered);
        std::vector<std::string> seen;
        mer_lex_visit(
            reinterpret_cast<const std::uint8_t *>(c.word), 0, lex.lex,
            [](const std::uint8_t *text, std::uint32_t, std::uint32_t, void *context,
               std::uint32_t *) {
                static_cast<std::vector<std::string> *>(context)->push_back(
                    reinterpret_cast<const char *>(text));
            },
            &seen);
        // Only the named candidate is looked for, so the visit is free to offer others as well.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), c.offered) != seen.end(), c.expected);
    }
}

} // namespace
} // namespace quorlex::test
