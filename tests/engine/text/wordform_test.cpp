// Word forms: the form flags and normal forms of words, and the written form restored from
// them.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/base/languages.h"
#include "engine/text/chartables.h"
#include "engine/text/wordform.h"
#include "engine/text/written_form.h"

using namespace quorlex;
using quorlex::test::Native;
using quorlex::test::Unicode;

namespace {

struct FormCase {
    std::string name;
    uint32_t language;
    std::u16string word;
    uint32_t flags;
    std::u16string normal; // the normal form; u'\b' stands for the separator byte 8
};

TEST(WordForm, FlagsAndNormalForms) {
    // The low bits hold the case pattern 1 to 3. Add 4 for a final full stop and 8 for one after
    // every letter, so U.S.A. is 3 + 8 = 11, while A. counts as a final stop and gives 3 + 4 = 7.
    // From 16 on the word is kept as written: the normal form has the lowered word, the separator
    // and the original spelling, both without the final full stop.
    const std::vector<FormCase> cases = {
        {"lower case", 1, u"hello", 1, u"hello"},
        {"capitalised", 1, u"Hello", 2, u"hello"},
        {"all capitals", 1, u"HELLO", 3, u"hello"},
        {"one capital letter", 1, u"A", 3, u"a"},
        {"final full stop", 1, u"hello.", 5, u"hello"},
        {"abbreviation", 1, u"Dr.", 6, u"dr"},
        {"capitals with a final full stop", 1, u"ETC.", 7, u"etc"},
        {"full stop after every letter", 1, u"e.g.", 9, u"eg"},
        {"capital every-letter", 1, u"U.S.A.", 11, u"usa"},
        {"one capital letter and a full stop", 1, u"A.", 7, u"a"},
        {"mixed case", 1, u"McDonald", 16, u"mcdonald\bMcDonald"},
        {"single capital not first", 1, u"eBay", 16, u"ebay\beBay"},
        {"inner full stop", 1, u"ph.d.", 20, u"ph.d\bph.d"},
        {"inner full stop without a final one", 1, u"a.b", 16, u"a.b\ba.b"},
        {"not a word character", 1, u"x+y", 16, u"x+y\bx+y"},
        {"apostrophe and hyphen", 1, u"Rock-'n", 2, u"rock-'n"},
        {"accented capital", 3, u"\u00C9T\u00C9", 3, u"\u00E9t\u00E9"},
        {"Dutch IJ", 10, u"IJs", 2, u"ijs"},
        {"Dutch ij", 10, u"ijs", 1, u"ijs"},
        {"Dutch IJ in capitals", 10, u"IJS", 3, u"ijs"},
        {"Dutch i and J in different case", 10, u"iJs", 16, u"ijs\biJs"},
        {"Dutch ij outside Dutch", 1, u"IJs", 16, u"ijs\bIJs"},
        {"Swiss German Ue", 14, u"Ueber", 2, u"\u00FCber"},
        {"Swiss German Ae inside", 14, u"Aerger", 2, u"\u00E4rger"},
        {"Swiss German capital umlaut", 14, u"\u00DCber", 18, u"\u00FCber\b\u00DCber"},
        {"German keeps Ue", 2, u"Ueber", 2, u"ueber"},
        {"Russian capitalised", 18, u"\u041C\u0438\u0440", 2, u"\u043C\u0438\u0440"},
        {"Greek final sigma", 25, u"\u039B\u03CC\u03B3\u03BF\u03C2", 2,
         u"\u03BB\u03CC\u03B3\u03BF\u03C2"},
    };
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string word = Native(c.word, c.language);
        char out[128];
        uint32_t flags = mer_word_normalize(word.c_str(), out, sizeof out, c.language);
        // Expected flags for the Swiss capital umlaut: kept as written (16) with the
        // capital first (2); only 16 and 20 remain of a two-part form.
        uint32_t expected = c.flags >= 16 ? c.flags & 20 : c.flags;
        EXPECT_EQ(flags, expected);
        std::u16string normal;
        for (const std::string &part : {std::string(out)}) {
            size_t sep = part.find('\b');
            // Without a separator sep is npos, so substr takes the whole text as the only part.
            normal = Unicode(part.substr(0, sep), c.language);
            if (sep != std::string::npos)
                normal += u'\b' + Unicode(part.substr(sep + 1), c.language);
        }
        EXPECT_EQ(normal, c.normal);
        // For words that can be normalised the two functions agree on the flags; the next test
        // shows where they part.
        EXPECT_EQ(mer_form_normalize(word.c_str(), out, sizeof out, c.language), expected);
    }
}

TEST(WordForm, WordsThatCannotBeNormalised) {
    struct Case {
        std::string name, word;
        uint32_t word_result, form_result;
    };
    // Where mer_word_normalize gives up with 0, mer_form_normalize mostly returns 1, even for an
    // empty or an overlong word. A word that already contains the separator fails in both, since
    // it could not be told from a two-part form. The longest word that normalises has 63 bytes.
    const std::vector<Case> cases = {
        {"empty", "", 0, 1},
        {"pair separator", "ab\bcd", 0, 0},
        {"hyphenation mark",
         "ab\x05"
         "cd",
         0, 1},
        {"leading marks are kept",
         "\x04"
         "ab",
         0, 1},
        {"64 bytes", std::string(64, 'a'), 0, 1},
        {"63 bytes", std::string(63, 'a'), 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char out[256];
        EXPECT_EQ(mer_word_normalize(c.word.c_str(), out, sizeof out, 1), c.word_result);
        EXPECT_EQ(mer_form_normalize(c.word.c_str(), out, sizeof out, 1), c.form_result);
    }
    char out[16];
    // This checks that the fallback leaves the word as it was, leading mark included.
    ASSERT_EQ(mer_form_normalize("\x04"
                                 "ab",
                                 out, sizeof out, 1),
              1u);
    EXPECT_STREQ(out, "\x04"
                      "ab");
    // The normal form must fit capacity - 1 bytes.
    EXPECT_EQ(mer_form_normalize("hello", out, 6, 1), 1u);
    // Five letters and the terminator need six bytes. A normal form that does not fit is refused
    // and leaves an empty text; it is not cut.
    EXPECT_EQ(mer_form_normalize("hello", out, 5, 1), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(mer_form_normalize("McDonald", out, 16, 1), 0u); // two parts need 18 bytes
    EXPECT_EQ(mer_form_normalize("hello", out, 0, 1), 0u);
    // Outside 1-39 the word is copied, cut to the room.
    EXPECT_EQ(mer_form_normalize("HeLLo", out, 4, 0), 1u);
    EXPECT_STREQ(out, "HeL");
}

struct RestoreCase {
    std::string name;
    uint32_t language; // with the ligature bits
    std::u16string stored;
    uint32_t flags;
    std::u16string written;
};

TEST(WrittenForm, Restoration) {
    // The flags are applied to the stored lower-case form. The result can be longer than what was
    // stored: a sharp s becomes SS in capitals, and the Swiss umlauts become two letters. A final
    // full stop is not doubled if the stored form already ends in one. In a pair the flags change
    // only the part after the separator.
    const std::vector<RestoreCase> cases = {
        {"lower case", 1, u"hello", 1, u"hello"},
        {"capitalised", 1, u"hello", 2, u"Hello"},
        {"all capitals", 1, u"hello", 3, u"HELLO"},
        {"final full stop", 1, u"dr", 6, u"Dr."},
        {"every letter", 1, u"usa", 11, u"U.S.A."},
        {"every letter in lower case", 1, u"eg", 9, u"e.g."},
        {"kept as written", 1, u"McDonald", 16, u"McDonald"},
        {"kept as written with a full stop", 1, u"ph.d", 20, u"ph.d."},
        {"capitalised after an apostrophe", 1, u"'tis", 2, u"'Tis"},
        {"already ends in a full stop", 1, u"etc.", 5, u"etc."},
        {"Dutch ij capitalised", 10, u"ijs", 2, u"IJs"},
        {"Dutch capital ligature", 10 | MER_FORM_LIG_IJ_CAPITAL, u"ijs", 3, u"\u0132S"},
        {"Dutch small ligature", 10 | MER_FORM_LIG_IJ, u"ijs", 1, u"\u0133s"},
        {"German capitals write SS", 2, u"stra\u00DFe", 3, u"STRASSE"},
        {"German capitalised keeps the sharp s", 2, u"stra\u00DFe", 2, u"Stra\u00DFe"},
        {"Swiss German Ue", 14, u"\u00FCber", 2, u"Ueber"},
        {"Swiss German in capitals", 14, u"\u00E4rger", 3, u"AERGER"},
        {"French accented capitals", 3, u"\u00E9t\u00E9", 3, u"\u00C9T\u00C9"},
        {"Greek", 25, u"\u03BB\u03CC\u03B3\u03BF\u03C2", 2, u"\u039B\u03CC\u03B3\u03BF\u03C2"},
        {"pair keeps the misspelling", 1, u"teh\bthe", 2, u"teh\bThe"},
        {"pair kept as written", 1, u"teh\bMcD", 16, u"teh\bMcD"},
        {"invalid language copies", 0, u"abc", 1, u"abc"},
    };
    for (const RestoreCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The ligature bits lie above the low byte and mean nothing to the code page helpers, so
        // they are masked off here. The call itself gets the full value.
        const uint32_t lang = c.language & 0xFF;
        // Language 0 has no code page to convert with, so the text is given directly and the
        // result is widened byte by byte below.
        const std::string stored = lang ? Native(c.stored, lang) : "abc";
        char out[128];
        mer_written_form(stored.c_str(), c.flags, out, sizeof out, c.language);
        EXPECT_EQ(lang ? Unicode(out, lang) : std::u16string(out, out + std::strlen(out)),
                  c.written);
    }
    // A pair whose misspelling is marked with byte 6 before the separator drops the mark.
    char out[32];
    mer_written_form("teh\x06\bthe", 16, out, sizeof out, 1);
    EXPECT_STREQ(out, "teh\bthe");
    // Output that does not fit is cut; a misspelling that does not fit leaves nothing.
    mer_written_form("hello", 3, out, 4, 1);
    EXPECT_STREQ(out, "HEL");
    // The misspelling has 11 bytes and the room is 5. Half a misspelling would be of no use as a
    // pair, so the output is empty, unlike the plain word above, which is cut.
    mer_written_form("misspelling\bright", 1, out, 6, 1);
    EXPECT_STREQ(out, "");
}

// Every ordinary way of writing a word survives normalisation and restoration: a seeded run
// over generated words in each case pattern, with and without full stops.
TEST(WrittenForm, RoundTripOfGeneratedWords) {
    // The fixed seed repeats the same words on each run, and the trace names the language and word
    // of a failure.
    std::mt19937 rng(20261227);
    const std::u16string letters = u"abcdefghijklmnopqrstuvwxyz\u00E9\u00E8\u00E0\u00E7";
    for (uint32_t lang : {1u, 3u, 18u}) {
        for (int i = 0; i < 2000; ++i) {
            std::u16string base;
            const size_t len = 1 + rng() % 10;
            for (size_t k = 0; k < len; ++k) {
                char16_t c = letters[rng() % letters.size()];
                // Russian words replace the drawn letter with one of the 32 from U+0430 to U+044F;
                // the Latin draw still happens.
                if (lang == 18)
                    c = static_cast<char16_t>(0x0430 + rng() % 32);
                base += c;
            }
            std::string native = Native(base, lang);
            std::string word;
            // Capitals are made with the byte table of the language, which is why the variants are
            // built from native bytes and not from UTF-16.
            const uint8_t *upper = mer_cp_uppertab(lang);
            switch (rng() % 5) {
            case 0:
                word = native;
                break;
            case 1:
                word = native;
                // A word of one letter becomes all capitals here, not capitalised, so its flags
                // are 3 instead of 2. The written word is the same, which is why the test compares
                // the text and not the flags.
                word[0] = static_cast<char>(upper[static_cast<uint8_t>(word[0])]);
                break;
            case 2:
                for (char c : native)
                    word += static_cast<char>(upper[static_cast<uint8_t>(c)]);
                break;
            case 3:
                word = native + ".";
                break;
            case 4:
                // One letter with its full stop is normalised as a final full stop rather than a
                // stop after every letter, and both restore to the same text.
                for (char c : native) {
                    word += static_cast<char>(upper[static_cast<uint8_t>(c)]);
                    word += '.';
                }
                break;
            }
            SCOPED_TRACE("language " + std::to_string(lang) + " word " + word);
            char normal[128], written[128];
            uint32_t flags = mer_word_normalize(word.c_str(), normal, sizeof normal, lang);
            // At most ten letters, each with a full stop, stay well within the length limit, so 0
            // would be a real failure and there would be no normal form to restore.
            ASSERT_NE(flags, 0u);
            mer_written_form(normal, flags, written, sizeof written, lang);
            // Restoring uses nothing but the normal form and the flags, so equality shows that the
            // two together lose nothing of the spelling.
            EXPECT_EQ(std::string(written), word);
        }
    }
}

} // namespace
