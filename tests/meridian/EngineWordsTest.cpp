// The engine words: language tables, 8-bit conversion, quote folding, word records.
#include "LM_exception.h"
#include "engine/base/languages.h"
#include "engine/text/codepage.h"
#include "meridian/MerBackstore.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MerNativeText.h"
#include "meridian/MerNativeWord.h"
#include "meridian/MerWord.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quorlex {
namespace {

using test::Units;
using test::Utf8;

// The three functions differ in how they treat language 1 and unknown numbers: language 1 gives 0,
// 1 and 1, while 51 and 999 give 0, 0 and 1. Callers cannot swap one for another.
TEST(MerEngineLanguage, TablesMapBothWays) {
    struct Case {
        unsigned short language;
        std::uint32_t engine;
        std::uint32_t orZero;
        std::uint32_t engineLanguage;
    };
    const Case cases[] = {
        {0, 0, 0, 1},     {1, 0, 1, 1},     {2, 1, 1, 1},  {3, 2, 2, 2},
        {40, 39, 39, 39}, {41, 2, 2, 2},    {44, 2, 2, 2}, {46, 10, 10, 10},
        {49, 14, 14, 14}, {50, 12, 12, 12}, {51, 0, 0, 1}, {999, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(MerLanguageToEngine(c.language), c.engine);
        EXPECT_EQ(MerEngineLanguageOrZero(c.language), c.orZero);
        EXPECT_EQ(MerEngineLanguage(c.language), c.engineLanguage);
    }
    struct Back {
        int engine;
        unsigned short language;
    };
    // Not a full inverse of the table above: languages 3, 41 and 44 share engine language 2, which
    // leads back to 44 alone. Numbers outside the range, here -1 and 40, give 0.
    const Back back[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 44}, {10, 46}, {14, 49}, {39, 40}, {40, 0}};
    for (const Back &b : back) {
        SCOPED_TRACE(b.engine);
        EXPECT_EQ(EngineLanguageToId(b.engine), b.language);
    }
}

// The limit counts UTF-16 units: 63 convert, 64 throw.
TEST(MerNativeWord, ConvertsUpToSixtyThreeUnits) {
    const LM_UniString word63(std::string(63, 'a'));
    const MerNativeWord n(word63, MER_ENGLISH, false);
    EXPECT_EQ(std::strlen(n.text()), 63u);
    EXPECT_EQ(n.length(), 63u);
    EXPECT_EQ(n.language(), MER_ENGLISH);

    const LM_UniString word64(std::string(64, 'a'));
    try {
        MerNativeWord tooLong(word64, MER_ENGLISH, false);
        FAIL() << "a word of 64 units converted";
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), -203);
        EXPECT_STREQ(e.what(), "The word length exceed MAX_WORD");
    }
    char out[kMerNativeBufferSize];
    // EncodeWord does not throw. It returns 0 on success and, for a word that is too long, the
    // number of its units.
    EXPECT_EQ(MerBackstore::EncodeWord(out, word64.c_str(), MER_ENGLISH), 64u);
    EXPECT_EQ(MerBackstore::EncodeWord(out, word63.c_str(), MER_ENGLISH), 0u);
}

// The last argument decides about folding, not the language: German folds here and English does
// not.
TEST(MerNativeWord, FoldsQuotesOnlyWhenAsked) {
    const LM_UniString curly = Units(u"don\u2019t");
    const MerNativeWord folded(curly, MER_GERMAN, true);
    EXPECT_STREQ(folded.text(), "don't");
    const MerNativeWord kept(curly, MER_ENGLISH, false);
    EXPECT_STRNE(kept.text(), "don't");
    EXPECT_EQ(MerFoldQuote(0x201C), 0x22);
    EXPECT_EQ(MerFoldQuote(0x201D), 0x22);
    // The low opening quote is left as it is; just the two upper double quotes become 0x22.
    EXPECT_EQ(MerFoldQuote(0x201E), 0x201E);
}

TEST(MerBackstore, EncodeWordFoldsQuotesForTheEnglishLanguagesAlone) {
    const LM_UniString curly = Units(u"don\u2019t");
    const LM_UniString plain("don't");
    for (std::uint32_t language : {MER_ENGLISH, MER_BRITISH, MER_CANADIAN_ENGLISH, MER_GERMAN}) {
        SCOPED_TRACE(language);
        char a[kMerNativeBufferSize];
        char b[kMerNativeBufferSize];
        MerBackstore::EncodeWord(a, curly.c_str(), language);
        MerBackstore::EncodeWord(b, plain.c_str(), language);
        // Equal bytes mean that the curly quote was folded. That is expected for the three English
        // languages and not for German.
        EXPECT_EQ(std::strcmp(a, b) == 0, language != MER_GERMAN);
    }
}

TEST(MerNativeWord, CharactersOutsideTheCodePageGiveNoUsableForm) {
    const LM_UniString cyrillic = Units(u"\u0434\u043e\u043c");
    const MerNativeWord n(cyrillic, MER_ENGLISH, false);
    // A length of 0 marks a form that cannot be used, although the buffer may hold escapes, as the
    // next test but one shows.
    EXPECT_EQ(n.length(), 0u);
    char out[kMerNativeBufferSize];
    // The result is the length of the word in units, which is not 0 and so reports the failure.
    EXPECT_EQ(MerBackstore::EncodeWord(out, cyrillic.c_str(), MER_ENGLISH), 3u);
    // EncodeWordWhole asks whether the form fits uncut, not whether the code page has the letters:
    // 30 escapes of three bytes make 90 and are refused, three make 9 and pass.
    EXPECT_FALSE(MerBackstore::EncodeWordWhole(out, Units(std::u16string(30, u'\u0434')).c_str(),
                                               MER_ENGLISH));
    EXPECT_TRUE(MerBackstore::EncodeWordWhole(out, cyrillic.c_str(), MER_ENGLISH));
}

TEST(MerNativeWord, EscapesAreCutToSixtyThreeBytes) {
    // 63 Cyrillic letters need three bytes each in the English code page.
    const LM_UniString word = Units(std::u16string(63, u'\u0434'));
    const MerNativeWord n(word, MER_ENGLISH, false);
    // 63 letters would need 189 bytes. The cut at 63 keeps the first 21 escapes.
    EXPECT_EQ(std::strlen(n.text()), 63u);
    EXPECT_EQ(n.length(), 0u);
}

TEST(MerNativeText, ConvertsBackThroughTheCodePage) {
    // The sharp s has a place in the German code page, so the word survives the way there and
    // back.
    const LM_UniString word = Units(u"Stra\u00dfe");
    const MerNativeWord n(word, MER_GERMAN, false);
    LM_UniString back;
    MerNativeText text(MER_GERMAN);
    text.ToUniString(n.text(), back);
    EXPECT_EQ(back.compare(word), 0);
    EXPECT_EQ(text.text(), n.text());
    unsigned short units[4];
    // Room for four units holds "Str" and the closing zero, and the result for the cut text is 0.
    EXPECT_EQ(text.ToUniChars(n.text(), units, 4), 0u);
    EXPECT_EQ(units[3], 0); // cut to the room given
    LM_UniString none;
    // A null source is allowed and gives an empty string.
    text.ToUniString(nullptr, none);
    EXPECT_EQ(none.length(), 0u);
}

TEST(MerWord, RecordsClassAndForms) {
    MerWord plain(LM_UniString("word"), MER_ENGLISH);
    EXPECT_EQ(plain.wordClass(), std::uint32_t(MER_WORD_COMPLETE));
    EXPECT_STREQ(plain.native(), "word");
    // The UTF-8 form is made on request and marked in the record by has_utf8.
    plain.SetUtf8Form();
    EXPECT_STREQ(plain.utf8(), "word");
    EXPECT_EQ(plain.record()->has_utf8, 1u);

    MerWord cyrillic(Units(u"\u0434\u043e\u043c"), MER_ENGLISH);
    // A letter outside the code page changes the class and leaves the word without a native form.
    EXPECT_EQ(cyrillic.wordClass(), std::uint32_t(MER_WORD_IMPROPER_U));
    EXPECT_FALSE(cyrillic.HasNativeForm());

    MerWord native;
    // Here the record starts from bytes in the code page, not from UTF-16, and takes its language
    // from the call.
    native.SetNative("Haus", MER_GERMAN);
    EXPECT_EQ(native.language(), MER_GERMAN);
    EXPECT_EQ(native.wordClass(), std::uint32_t(MER_WORD_COMPLETE));
    native.Clear();
    EXPECT_EQ(native.record()->has_native, 0u);
}

TEST(MerUnicodeWord, HoldsAtMostItsAreas) {
    const LM_UniString longWord = Units(std::u16string(100, u'\u00e9'));
    const MerUnicodeWord fromUtf16(longWord.c_str());
    // The 100 units are cut to 63, and each é takes two bytes in UTF-8, which makes 126. The UTF-8
    // form is made from the cut word.
    EXPECT_EQ(Utf8(LM_UniString(fromUtf16.utf16())).size(), 63u * 2);
    EXPECT_EQ(std::strlen(fromUtf16.utf8()), 63u * 2);

    // 200 two-byte characters: cut at a character boundary within 256 bytes.
    const std::string utf8 = Utf8(Units(std::u16string(200, u'\u00e9')));
    const MerUnicodeWord fromUtf8(utf8.c_str());
    // The 400 bytes are cut to 256, or 128 characters, while the UTF-16 form stops at 63 units.
    // The two areas have separate limits, so the forms can differ in length.
    EXPECT_EQ(std::strlen(fromUtf8.utf8()), 256u);
    EXPECT_EQ(LM_UniString(fromUtf8.utf16()).length(), 63u);
}

} // namespace
} // namespace quorlex
