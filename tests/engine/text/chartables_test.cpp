// The letter tables: classes and maps of the code pages, the character tables of the
// languages and the mnemonic composition of the engine's fixed word tables.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/base/languages.h"
#include "engine/rules/elision_tables.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "support/TestSupport.h"

using namespace quorlex;
using quorlex::test::ByteOf;
using quorlex::test::Native;
using quorlex::test::Unicode;

namespace {

// One character of a code page with its expected class byte. The whole byte is compared, so an
// extra bit fails as much as a missing one.
struct ClassCase {
    uint32_t codepage;
    char16_t c;
    uint8_t cls;
};

TEST(CharTables, ClassesFollowTheRules) {
    // The rows take letters with and without case, marks, digits, symbols and fillers. A filler is
    // a position that still has a code point and a byte, which is why even those rows pass the
    // byte lookup below and then expect class 0.
    const std::vector<ClassCase> cases = {
        {1, u'a', MER_CL_LOWER | MER_CL_HEX},
        {1, u'F', MER_CL_UPPER | MER_CL_HEX},
        {1, u'g', MER_CL_LOWER},
        {1, u'Z', MER_CL_UPPER},
        {1, u'7', MER_CL_DIGIT},
        {1, u'\'', MER_CL_SYMBOL | MER_CL_MARK},
        {1, u'-', MER_CL_SYMBOL | MER_CL_MARK},
        {1, u'.', MER_CL_SYMBOL | MER_CL_MARK},
        {1, u'\u00B7', MER_CL_SYMBOL | MER_CL_MARK}, // middle dot
        {1, u'!', MER_CL_SYMBOL},
        {1, u'\u00E9', MER_CL_LOWER},
        {1, u'\u00C9', MER_CL_UPPER},
        {1, u'\u00DF', MER_CL_NOCASE},
        {1, u'\u0149', MER_CL_NOCASE},
        {1, u'\u00AA', MER_CL_SYMBOL}, // ordinal indicators
        {1, u'\u00BA', MER_CL_SYMBOL},
        {1, u'\u00A3', 0}, // a symbol from U+00A0 to U+00BF
        {1, u'\u0080', 0}, // filler
        {1, u'\u007F', 0},
        {2, u'\u0416', MER_CL_UPPER},
        {2, u'\u044F', MER_CL_LOWER},
        {3, u'\u0159', MER_CL_LOWER},
        {3, u'\u0110', MER_CL_UPPER},
        {4, u'\u0390', MER_CL_NOCASE},
        {4, u'\u03B0', MER_CL_NOCASE},
        {4, u'\u03C2', MER_CL_NOCASE},
        {4, u'\u03AC', MER_CL_LOWER},
        {5, u'\u0131', MER_CL_LOWER},
        {5, u'\u0130', MER_CL_UPPER},
        {6, u'\u0628', 17},
        {6, u'\u064E', 17}, // a haraka
        {6, u'\u061F', MER_CL_SYMBOL},
        {7, u'\u05D0', 17},
        {7, u'\u00C0', 0},             // filler of the Hebrew page
        {7, u'\u00B5', MER_CL_SYMBOL}, // the micro sign of the Hebrew page
        {8, u'\u0E01', 17},
        {8, u'\u0E31', 17}, // a vowel sign
        {8, u'\u0E48', 3},  // a tone mark
        {8, u'\u0E2F', 3},
        {8, u'\u0E3A', 3},
        {8, u'\u0E46', 3},
        {8, u'\u0E4E', 1},
        {8, u'\u0E51', 33}, // Thai digit
        {9, u'\u1EA0', MER_CL_UPPER},
        {9, u'\u01B0', MER_CL_LOWER},
        {10, u'\u0117', MER_CL_LOWER},
        {10, u'\u00A1', 0}, // byte 0xDF of the Baltic page
    };
    for (const ClassCase &c : cases) {
        SCOPED_TRACE("code page " + std::to_string(c.codepage) + " U+" +
                     std::to_string(static_cast<unsigned>(c.c)));
        uint8_t b = 0;
        // A character without a byte must stop the test here; otherwise b would stay 0 and the
        // class of the NUL would be compared.
        ASSERT_TRUE(mer_cp_byte(c.codepage, static_cast<uint16_t>(c.c), &b));
        EXPECT_EQ(mer_codepage_classtab(c.codepage)[b], c.cls);
    }
    // These positions hold for all ten code pages. The NUL and 0x7F have no class at all, while
    // 0xFF may have one as long as it is not a letter. The Cyrillic page keeps this by holding its
    // small ya at 0x88, and the Turkish page by holding y with diaeresis at 0x8F.
    for (uint32_t cp = 1; cp <= 10; ++cp) {
        SCOPED_TRACE("code page " + std::to_string(cp));
        EXPECT_EQ(mer_codepage_classtab(cp)[0], 0);
        EXPECT_EQ(mer_codepage_classtab(cp)[0x7F], 0);
        EXPECT_FALSE(mer_codepage_classtab(cp)[0xFF] & MER_CL_LETTER); // no letter at 0xFF
    }
}

// The maps agree with the classes in every code page: partners are letters of the opposite
// case that map back, and every byte that is not a letter maps to itself.
TEST(CharTables, MapsAreConsistentInEveryCodePage) {
    for (uint32_t cp = 1; cp <= 10; ++cp) {
        SCOPED_TRACE("code page " + std::to_string(cp));
        const uint8_t *cls = mer_codepage_classtab(cp), *lower = mer_codepage_lowertab(cp);
        const uint8_t *upper = mer_codepage_uppertab(cp), *base = mer_codepage_basetab(cp);
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE("byte " + std::to_string(b));
            // Anything that is not a letter must pass unchanged through all three maps, so a whole
            // word can be mapped byte by byte without harming its digits or marks. The letter
            // rules below do not apply to it.
            if (!(cls[b] & MER_CL_LETTER)) {
                EXPECT_EQ(lower[b], b);
                EXPECT_EQ(upper[b], b);
                EXPECT_EQ(base[b], b);
                continue;
            }
            // The base form may be the letter itself, but it may not leave the set of letters.
            EXPECT_TRUE(cls[base[b]] & MER_CL_LETTER);
            // A byte that changes when lowered must be a capital whose small form leads back to
            // it. In code page 1, 0x90 goes to 0x82, and 0x82 must go back to 0x90. Two capitals
            // sharing one small form would fail here.
            if (lower[b] != b) {
                EXPECT_TRUE(cls[b] & MER_CL_UPPER);
                EXPECT_TRUE(cls[lower[b]] & MER_CL_LOWER);
                EXPECT_EQ(upper[lower[b]], b);
            }
            // The same rule from the other side: small letters whose capital does not lead back,
            // or that share a capital, are caught here. A letter without a partner has to map to
            // itself instead.
            if (upper[b] != b) {
                EXPECT_TRUE(cls[b] & MER_CL_LOWER);
                EXPECT_EQ(lower[upper[b]], b);
            }
            // A letter without case, such as sharp s, has no capital in the table; callers get the
            // same byte back.
            if (cls[b] & MER_CL_NOCASE) {
                EXPECT_EQ(upper[b], b);
            }
        }
    }
}

// A character with its expected small, capital and base forms, all given as code points. They are
// turned into bytes of the language's code page before the comparison, so the rows do not depend
// on byte positions.
struct MapCase {
    uint32_t language;
    char16_t c, lower, upper, base;
};

TEST(CharTables, LetterMaps) {
    const std::vector<MapCase> cases = {
        {3, u'\u00E9', u'\u00E9', u'\u00C9', u'e'},
        {3, u'\u00C9', u'\u00E9', u'\u00C9', u'E'},
        {8, u'\u00E6', u'\u00E6', u'\u00C6', u'e'},
        {8, u'\u00C6', u'\u00E6', u'\u00C6', u'E'},
        {3, u'\u0153', u'\u0153', u'\u0152', u'e'},
        {10, u'\u0133', u'\u0133', u'\u0132', u'y'},
        {10, u'\u0132', u'\u0133', u'\u0132', u'Y'},
        {2, u'\u00DF', u'\u00DF', u'\u00DF', u's'},
        {1, u'\u0149', u'\u0149', u'\u0149', u'n'},
        {17, u'\u0140', u'\u0140', u'\u013F', u'l'},
        {17, u'\u013F', u'\u0140', u'\u013F', u'L'},
        {8, u'\u00F8', u'\u00F8', u'\u00D8', u'\u00F8'}, // no base form
        {18, u'\u0401', u'\u0451', u'\u0401', u'\u0415'},
        {25, u'\u03AC', u'\u03AC', u'\u0386', u'\u03B1'},
        {25, u'\u03C2', u'\u03C2', u'\u03C2', u'\u03C2'},
        {26, u'\u0131', u'\u0131', u'I', u'\u0131'},
        {26, u'\u0130', u'i', u'\u0130', u'I'},
        {39, u'\u1EA0', u'\u1EA1', u'\u1EA0', u'A'},
        {31, u'\u0622', u'\u0622', u'\u0622', u'\u0627'},
    };
    for (const MapCase &c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language) + " U+" +
                     std::to_string(static_cast<unsigned>(c.c)));
        uint8_t b = ByteOf(c.language, c.c);
        // ByteOf gives 0 for a character the code page lacks. Looking up entry 0 could then
        // compare 0 with 0 and pass without testing anything.
        ASSERT_NE(b, 0);
        EXPECT_EQ(mer_cp_lowertab(c.language)[b], ByteOf(c.language, c.lower));
        EXPECT_EQ(mer_cp_uppertab(c.language)[b], ByteOf(c.language, c.upper));
        EXPECT_EQ(mer_cp_basetab(c.language)[b], ByteOf(c.language, c.base));
    }
    char word[] = "\x90T\x90";     // ÉTÉ in code page 1
    // Source and destination are the same buffer, which works because each byte is replaced by
    // exactly one byte. The length of 3 leaves out the NUL.
    mer_lower_copy(word, word, 3); // in place
    EXPECT_STREQ(word, "\x82t\x82");
}

TEST(CharTables, GettersRefuseInvalidNumbers) {
    // Languages are numbered from 1 to 39, so 0 and 40 lie just outside the range and 1000 far
    // beyond it. Table getters answer with a null pointer, which callers have to test before
    // indexing; the accent kind answers 0, the same value a valid language without such a checker
    // gives.
    for (uint32_t bad : {0u, 40u, 1000u}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(mer_cp_classtab(bad), nullptr);
        EXPECT_EQ(mer_cp_lowertab(bad), nullptr);
        EXPECT_EQ(mer_cp_basetab(bad), nullptr);
        EXPECT_EQ(mer_cp_uppertab(bad), nullptr);
        EXPECT_EQ(mer_lang_chartab(bad), nullptr);
        EXPECT_EQ(mer_lang_accent_kind(bad), 0u);
    }
    // The getters that take a code page number have their own range, 1 to 10.
    EXPECT_EQ(mer_codepage_classtab(0), nullptr);
    EXPECT_EQ(mer_codepage_composetab(11), nullptr);
    // Going through a language or through its code page must give the same table, here for
    // language 18 and code page 2. Equal contents at another address would fail.
    EXPECT_EQ(mer_cp_classtab(18), mer_codepage_classtab(2));
}

TEST(CharTables, LanguagesThatShareATable) {
    // Pointers are compared, not contents: the languages of a group must use one table in memory.
    // A change to the table of language 1 therefore also changes languages 6 and 29.
    const std::vector<std::vector<uint32_t>> groups = {{1, 6, 29}, {2, 14},  {3, 13},
                                                       {9, 15},    {11, 12}, {22, 30}};
    for (const auto &g : groups) {
        SCOPED_TRACE("language " + std::to_string(g[0]));
        for (uint32_t lang : g)
            EXPECT_EQ(mer_lang_chartab(lang), mer_lang_chartab(g[0]));
    }
    // Guards against a getter that returns one table for every language, which would satisfy all
    // the groups above.
    EXPECT_NE(mer_lang_chartab(1), mer_lang_chartab(3));
}

TEST(CharTables, AccentCheckerKinds) {
    for (uint32_t lang = 1; lang <= 39; ++lang) {
        SCOPED_TRACE(lang);
        // A language found in neither list must give 0. The lists have no number in common, so the
        // order of the two loops does not matter.
        uint32_t expected = 0;
        for (uint32_t l : {3, 4, 5, 13, 16, 32, 33, 35, 36, 37})
            if (l == lang)
                expected = 64;
        for (uint32_t l : {8, 9, 10, 15, 24, 39})
            if (l == lang)
                expected = 80;
        EXPECT_EQ(mer_lang_accent_kind(lang), expected);
    }
}

// A character of a language with its expected bits; the name only labels a failure.
struct CharCase {
    std::string name;
    uint32_t language;
    char16_t c;
    uint8_t bits;
};

TEST(CharTables, LanguageCharacterBits) {
    const uint8_t W = MER_LC_WORD, U = MER_LC_UPPER, L = MER_LC_LOWER, F = MER_LC_FOLLOW,
                  V = MER_LC_VOWEL, A = MER_LC_ACCENT;
    // The bits depend on the language and not just on the character. The h is a vowel in French, y
    // is one in Swedish but not in English, and an accented e is a plain letter in English. The
    // apostrophe, hyphen and full stop have both the word and the follow bit, while a space has
    // only the follow bit. Letters of scripts without case, like German sharp s, have neither case
    // bit.
    const std::vector<CharCase> cases = {
        {"English a", 1, u'a', W | L | V},
        {"English E", 1, u'E', W | U | V},
        {"English b", 1, u'b', W | L},
        {"English y is no vowel", 1, u'y', W | L},
        {"English apostrophe", 1, u'\'', W | F},
        {"English hyphen", 1, u'-', W | F},
        {"English full stop", 1, u'.', W | F},
        {"English space", 1, u' ', F},
        {"English grave accent", 1, u'`', F},
        {"English opening bracket", 1, u'(', 0},
        {"English digit", 1, u'3', 0},
        {"English e acute is a letter", 1, u'\u00E9', W | L},
        {"French h", 3, u'h', W | L | V},
        {"French a", 3, u'a', W | L | V | A},
        {"French C", 3, u'C', W | U | A},
        {"French b", 3, u'b', W | L},
        {"French guillemet", 3, u'\u00BB', F},
        {"English has no guillemet", 1, u'\u00BB', 0},
        {"German sharp s", 2, u'\u00DF', W},
        {"Swedish y", 7, u'y', W | L | V},
        {"Danish o slash", 8, u'\u00F8', W | L | V},
        {"Icelandic eth", 27, u'\u00F0', W | L},
        {"Icelandic thorn", 27, u'\u00DE', W | U},
        {"Russian a", 18, u'\u0430', W | L | V},
        {"Russian zhe", 18, u'\u0416', W | U},
        {"Ukrainian yi", 19, u'\u0457', W | L | V | A},
        {"Serbian dje", 21, u'\u0452', W | L},
        {"Polish l stroke", 23, u'\u0142', W | L},
        {"Czech r caron", 22, u'\u0159', W | L | A},
        {"Romanian s cedilla", 24, u'\u015F', W | L | A},
        {"Greek alpha tonos", 25, u'\u03AC', W | L | V | A},
        {"Turkish dotless i", 26, u'\u0131', W | L | V | A},
        {"Turkish g breve", 26, u'\u011F', W | L | A},
        {"Hungarian o double acute", 28, u'\u0151', W | L | V | A},
        {"Croatian d stroke", 32, u'\u0111', W | L},
        {"Hebrew alef", 34, u'\u05D0', W | V},
        {"Hebrew bet", 34, u'\u05D1', W},
        {"Arabic alef", 31, u'\u0627', W | V | A},
        {"Arabic beh", 31, u'\u0628', W},
        {"Latvian a macron", 35, u'\u0101', W | L | V | A},
        {"Lithuanian e dot", 36, u'\u0117', W | L | V | A},
        {"Estonian o tilde", 33, u'\u00F5', W | L | V | A},
        {"Slovenian c caron", 37, u'\u010D', W | L | A},
        {"Thai ko kai", 38, u'\u0E01', W},
        {"Thai tone mark", 38, u'\u0E48', W},
        {"Thai repetition mark", 38, u'\u0E46', W},
        {"Vietnamese u horn", 39, u'\u01B0', W | L | V | A},
    };
    for (const CharCase &c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t b = ByteOf(c.language, c.c);
        // Entry 0 has bits of its own, so a character missing from the code page has to stop the
        // test before the table is read with its 0.
        ASSERT_TRUE(b != 0 || c.c == 0);
        // Bit 16 belongs to the second accent checker; it is checked on its own below.
        EXPECT_EQ(mer_lang_chartab(c.language)[b] & ~MER_LC_VARIANT, c.bits);
    }
    // Every language: marks 4-6 and the NUL, and letters only where the code page has them.
    for (uint32_t lang = 1; lang <= 39; ++lang) {
        SCOPED_TRACE(lang);
        // The class table of the code page serves as the reference for the language's own table.
        const uint8_t *t = mer_lang_chartab(lang), *cls = mer_cp_classtab(lang);
        for (int b : {4, 5, 6})
            EXPECT_TRUE(t[b] & MER_LC_WORD);
        // The NUL ends every word, so a check of the character after a word also meets it at the
        // end of a string.
        EXPECT_TRUE(t[0] & MER_LC_FOLLOW);
        for (int b = 0; b < 256; ++b) {
            // The case checks run one way only. A language may leave a letter of its code page
            // without a case bit, but it may not call a byte a capital or a small letter when the
            // code page does not.
            if (t[b] & MER_LC_UPPER) {
                EXPECT_TRUE(cls[b] & MER_CL_UPPER) << b;
            }
            if (t[b] & MER_LC_LOWER) {
                EXPECT_TRUE(cls[b] & MER_CL_LOWER) << b;
            }
            // The variant bit belongs to the upper half of the code page; a plain ASCII letter
            // never has it.
            if (t[b] & MER_LC_VARIANT) {
                EXPECT_GE(b, 128);
            }
        }
    }
    // The second checker's letters of Danish: a with ring varies, o with slash does not.
    EXPECT_TRUE(mer_lang_chartab(8)[ByteOf(8, u'\u00E5')] & MER_LC_VARIANT);
    // The counterpart to the line above: a check for the set bit alone would also pass if every
    // letter had it.
    EXPECT_FALSE(mer_lang_chartab(8)[ByteOf(8, u'\u00F8')] & MER_LC_VARIANT);
}

// A text in mnemonic ASCII with the UTF-16 word it has to become in one language.
struct ComposeCase {
    std::string name;
    uint32_t language;
    std::string mnemonic;
    std::u16string text;
};

// The engine's fixed word tables are written in mnemonic ASCII; they must compose into the
// words they stand for.
TEST(MnemonicComposition, WordTablesComposeIntoTheirTexts) {
    // A pair is a base letter followed by a mark, and it shrinks to one byte: "stras@e" has 7
    // characters and gives 6. Signs that form no pair stay, such as the hyphen that opens a suffix
    // or the apostrophe. In "col?legi" only "l?" composes, so the second l is kept. An escape
    // before a pair is dropped and the pair stays as two characters.
    const std::vector<ComposeCase> cases = {
        {"German umlauts", 2, "u:ber a:rger o:l", u"\u00FCber \u00E4rger \u00F6l"},
        {"German sharp s", 2, "stras@e", u"stra\u00DFe"},
        {"Hungarian acute", 28, "a>e>i>o>u>", u"\u00E1\u00E9\u00ED\u00F3\u00FA"},
        {"Hungarian diaeresis and double acute", 28, "o:u:o=u=", u"\u00F6\u00FC\u0151\u0171"},
        {"French aspirated h", 3, "ai:r", u"a\u00EFr"},
        {"French acute", 3, "ie>rarchie", u"i\u00E9rarchie"},
        {"French grave", 3, "uitie<me", u"uiti\u00E8me"},
        {"French circumflex", 3, "a^ter", u"\u00E2ter"},
        {"French cedilla and ligature", 3, "c!o_ur", u"\u00E7\u0153ur"},
        {"Catalan enclitic (plain)", 17, "-me-n'hi", u"-me-n'hi"},
        {"Catalan geminate", 17, "col?legi", u"co\u0140legi"},
        {"Spanish tilde", 4, "espan~a", u"espa\u00F1a"},
        {"Danish ring, slash and ligature", 8, "a*o-a_", u"\u00E5\u00F8\u00E6"},
        {"Icelandic thorn and eth", 27, "t@T@&-&_", u"\u00FE\u00DE\u00F0\u00D0"},
        {"Dutch ligature", 10, "i_sI_s", u"\u0133s\u0132s"},
        {"Polish ogonek and stroke", 23, "-wa, l-z.", u"-w\u0105 \u0142\u017C"},
        {"Czech caron and ring", 22, "r#u*", u"\u0159\u016F"},
        {"Romanian breve and cedilla", 24, "a(s!t!", u"\u0103\u015F\u0163"},
        {"Turkish suffixes", 26, "'i?nci? 'u:ncu: I.g(",
         u"'\u0131nc\u0131 '\u00FCnc\u00FC \u0130\u011F"},
        {"Lithuanian ogonek", 36, "-a,ji, -u,ju,", u"-\u0105j\u012F -\u0173j\u0173"},
        {"Latvian macron and cedilla", 35, "a+k!", u"\u0101\u0137"},
        {"Russian prefix stays", 18, "ne", u"ne"},
        {"escape keeps the pair", 2, "`u:", u"u:"},
        {"a pair that does not compose", 1, "b:", u"b:"},
        {"a base at the end", 2, "zu", u"zu"},
    };
    for (const ComposeCase &c : cases) {
        SCOPED_TRACE(c.name);
        char out[64];
        // The return value counts the bytes from 128 up in the result. The last argument may be
        // null when the caller needs no flags.
        uint32_t high = mer_mnemonic_compose(out, c.mnemonic.c_str(), c.language, nullptr);
        EXPECT_EQ(Unicode(out, c.language), c.text);
        // The expected count comes from the wanted text, converted to bytes separately. For the
        // German umlauts it is 3, one for each of the three umlauts.
        uint32_t expectedHigh = 0;
        // The loop variable is unsigned because a plain char may be negative above 127, and then
        // no byte would reach 128.
        for (unsigned char b : Native(c.text, c.language))
            expectedHigh += b >= 128;
        EXPECT_EQ(high, expectedHigh);
    }
}

TEST(MnemonicComposition, FlagsAndInPlace) {
    // The input reads as x, "u:", an escaped colon and y. Output and input share the buffer, which
    // is possible because the result never gets longer than what has been read.
    char text[] = "xu:`:y";
    uint8_t flags[8] = {};
    EXPECT_EQ(mer_mnemonic_compose(text, text, 2, flags), 1u);
    EXPECT_EQ(Unicode(text, 2), u"x\u00FC:y");
    // Each flag tells how many input bytes went into one output byte: 1 for x, 2 for the composed
    // letter, 2 for the escape with its colon, 1 for y. They add up to the 6 bytes of the input,
    // so they can lead from a position in the result back to the source.
    const uint8_t expected[] = {1, 2, 2, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(flags[i], expected[i]) << i;
    char out[8];
    // Without a valid language nothing composes, yet the output is still filled and terminated.
    EXPECT_EQ(mer_mnemonic_compose(out, "u:", 0, nullptr), 0u); // invalid language: a copy
    EXPECT_STREQ(out, "u:");
}

// Every pair that composes through a diacritic gives a letter whose base letter is the pair's
// base, in every code page; the Western page has the bases and marks its word tables use.
TEST(MnemonicComposition, MatricesAgreeWithTheBaseLetters) {
    // Marks left out here can make letters with a different base. In Danish "a_" gives the ae
    // ligature, whose base letter is e, and "o-" gives o with slash, which is its own base.
    const std::string diacritics = "!#(*+,.:<=>^~";
    for (uint32_t cp = 1; cp <= 10; ++cp) {
        SCOPED_TRACE("code page " + std::to_string(cp));
        const mer_compose_table *t = mer_codepage_composetab(cp);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->escape, '`');
        for (int b = 0; b < 128; ++b) {
            if (!(t->ascii_class[b] & MER_COMPOSE_BASE))
                continue;
            for (int m = 0; m < 128; ++m) {
                if (!(t->ascii_class[m] & MER_COMPOSE_MARK))
                    continue;
                // The low six bits of a class are an index: the row for a base, the column for a
                // mark. Rows are mark_count long, so with 11 marks row 2 and column 3 read entry 2
                // * 11 + 3 = 25. The bits must be masked off, since the flags tested above sit in
                // the same byte.
                uint8_t composed = t->matrix[(t->ascii_class[b] & 0x3F) * t->mark_count +
                                             (t->ascii_class[m] & 0x3F)];
                // An entry of 0 means that the two characters stay as written.
                if (!composed)
                    continue;
                // Composition gives only bytes above ASCII, which lets the count of high bytes
                // tell how many pairs in an ASCII text were composed.
                EXPECT_GE(composed, 128);
                EXPECT_TRUE(mer_codepage_classtab(cp)[composed] & MER_CL_LETTER);
                if (diacritics.find(static_cast<char>(m)) != std::string::npos) {
                    EXPECT_EQ(mer_codepage_basetab(cp)[composed], b)
                        << static_cast<char>(b) << static_cast<char>(m);
                }
            }
        }
    }
    const mer_compose_table *western = mer_codepage_composetab(1);
    std::string bases, marks;
    // Characters are collected in ascending order, so the expected strings are in ASCII order as
    // well. A new base or mark has to be inserted at its place in that order.
    for (int c = 0; c < 128; ++c) {
        if (western->ascii_class[c] & MER_COMPOSE_BASE)
            bases += static_cast<char>(c);
        if (western->ascii_class[c] & MER_COMPOSE_MARK)
            marks += static_cast<char>(c);
    }
    EXPECT_EQ(bases, "&ACEILNOTUYaceilnostuy");
    EXPECT_EQ(marks, "!*-:<>?@^_~");
}

} // namespace

namespace {

// Reads a whole file unchanged, in binary mode so that line ends are not converted. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string &path) {
    std::string text;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// The committed tables are exactly what the generator makes: nobody edited them by hand and
// the ICU on this machine gives the same data.
TEST(CharTables, CommittedTablesMatchTheGenerator) {
    quorlex::test::TempDir dir;
    const std::string out = dir.file("chartables_tables.cpp");
    const std::string command = quorlex::test::ToolPath("mkchartables") + " " + out;
    // The generator has to succeed before its output is worth comparing; a failed run could leave
    // no file or half of one.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string committed =
        ReadFile(std::string(QUORLEX_SOURCE_DIR) + "/source/engine/text/chartables_tables.cpp");
    // Without this check two unreadable files would both be empty and count as equal.
    ASSERT_FALSE(committed.empty());
    // The comparison is made before the macro sees it, so a failure prints the hint and not the
    // full text of both files.
    EXPECT_TRUE(ReadFile(out) == committed) << "run tools/mkchartables and review the difference";
}

} // namespace

namespace {

// The Catalan enclitic endings are plain ASCII that goes through the composition before use:
// no pair in them may compose into a letter.
TEST(MnemonicComposition, CatalanEncliticsStayAsWritten) {
    for (uint32_t i = 0; i < MER_CA_ENCLITIC_COUNT; ++i) {
        // An ending may fill the whole width and leave no room for a NUL. The extra zeroed byte
        // ends the string in that case too.
        char entry[MER_CA_ENCLITIC_WIDTH + 1] = {};
        std::memcpy(entry, mer_ca_enclitics[i], MER_CA_ENCLITIC_WIDTH);
        SCOPED_TRACE(entry);
        char out[MER_CA_ENCLITIC_WIDTH + 1];
        // Language 17 does compose pairs such as "l?", so an ending with one would return a count
        // above 0. The text is compared as well because a dropped escape character changes the
        // ending without adding a high byte.
        EXPECT_EQ(mer_mnemonic_compose(out, entry, 17, nullptr), 0u);
        EXPECT_STREQ(out, entry);
    }
}

} // namespace
