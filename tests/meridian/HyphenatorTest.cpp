// The pattern hyphenator and the decoding of the engine's hyphen marks.
#include "LM_exception.h"
#include "engine/base/languages.h"
#include "meridian/MerWordCore.h"
#include "meridian/MeridianDictionary.h"
#include "meridian/MeridianHyphen.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quorlex {
namespace {

using test::TempDir;

TEST(HyphenMark, KindIsTheGradeAndValueTheChangeClass) {
    struct Case {
        std::uint8_t mark, kind, value;
    };
    // In these cases the two low bits give the kind and the high nibble the value: 0x26 splits
    // into 2 (6 & 3) and 2, and 0xF4 into 0 and 15. A high nibble of 3 is the exception and stands
    // for 16, as 0x35 shows.
    const Case cases[] = {{0x14, 0, 1}, {0x35, 1, 16}, {0x04, 0, 0}, {0x26, 2, 2},
                          {0x45, 1, 4}, {0xF4, 0, 15}, {0x07, 3, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mark));
        EXPECT_EQ(HyphenMarkKind(c.mark), c.kind);
        EXPECT_EQ(HyphenMarkValue(c.mark), c.value);
    }
}

TEST(MerWordCore, SplitsOffWhatTheLanguageGluesOn) {
    const MerWordCore possessive("dog's", 5, MER_ENGLISH);
    EXPECT_STREQ(possessive.text(), "dog");
    EXPECT_EQ(possessive.start(), 0u);
    const MerWordCore elided("l'homme", 7, MER_FRENCH);
    EXPECT_STREQ(elided.text(), "homme");
    // The start is the offset of the core in the whole text, so the two characters of "l'" put it
    // at 2.
    EXPECT_EQ(elided.start(), 2u);
    const MerWordCore plain("house", 5, MER_ENGLISH);
    EXPECT_STREQ(plain.text(), "house");
    EXPECT_EQ(plain.length(), 5u);
}

TEST(MeridianHyphen, LoadsPatternsAndSplitsAtAMark) {
    TempDir dir;
    ASSERT_TRUE(test::BuildEnglishHyphenation(dir.file("usa37.hyp")));
    MeridianDictionary dictionary(FileURL(dir.file("usa37.hyp")), 2, 0, 1);
    MeridianHyphen hyphen;
    hyphen.Load(&dictionary);
    EXPECT_TRUE(hyphen.IsLoaded());
    std::uint8_t marks[64] = {};
    const std::uint32_t count = hyphen.Hyphenate("hyphenation", marks);
    EXPECT_GT(count, 0u);
    hyphen.ApplyRules("hyphenation", marks);
    int chosen = -1;
    // A mark at i stands for a break after letter i. The word has 11 letters, so i stops at 9, the
    // last break that leaves a letter for the second part. With chosen = 1, Split must give "hy"
    // and "phenation".
    for (int i = 0; i < 10 && chosen < 0; ++i)
        chosen = marks[i] ? i : -1;
    ASSERT_GE(chosen, 0);
    char first[80] = {}, second[80] = {};
    hyphen.Split("hyphenation", marks, marks + chosen, first, second);
    EXPECT_EQ(std::string(first) + second, "hyphenation");
    EXPECT_EQ(std::strlen(first), std::size_t(chosen + 1));
}

TEST(MeridianHyphen, OpenFailuresHaveTheirMessages) {
    TempDir dir;
    test::WriteText(dir.file("junk.hyp"), "no patterns here at all");
    struct Case {
        const char *file;
        short code;
        const char *text;
    };
    const Case cases[] = {
        {"none.hyp", -301, "Unable to open hyphenation file"},
        {"junk.hyp", -300, "Hyphenation type incorrect"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Built outside the try block: a missing or unusable file must not make the constructor
        // throw, only Load.
        MeridianDictionary dictionary(FileURL(dir.file(c.file)), 2, 0, 1);
        MeridianHyphen hyphen;
        try {
            hyphen.Load(&dictionary);
            FAIL();
        } catch (const LM_exception &e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
            // The parentheses build a std::string first; c.text + ": " on its own would try to add
            // two pointers.
            EXPECT_EQ(e.what(), c.text + (": " + dir.file(c.file)));
        }
        EXPECT_FALSE(hyphen.IsLoaded());
    }
}

} // namespace
} // namespace quorlex
