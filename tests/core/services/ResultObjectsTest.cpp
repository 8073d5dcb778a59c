// The result objects: the suggestion list and the hyphenated word with its two ways of
// cutting, in the UTF-16 text and, through the hyphenator, in the engine text.

#include "core/HyphenWord.h"
#include "core/NativeHyphenation.h"
#include "core/SpellCheckedWord.h"
#include "engine/hyphenation/hyphenation.h"
#include "support/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace quorlex::test {
namespace {

LM_UniString Units(const std::u16string &text) {
    return LM_UniString(reinterpret_cast<const unsigned short *>(text.c_str()),
                        static_cast<unsigned long>(text.size()));
}

std::vector<std::string> Suggestions(const SpellCheckedWord &list) {
    return ToUtf8(std::vector<LM_UniString>(list.begin(), list.end()));
}

TEST(SpellCheckedWord, KeepsEachSuggestionOnce) {
    SpellCheckedWord fresh(2);
    EXPECT_EQ(fresh.size(), 0u);
    EXPECT_TRUE(fresh.begin() == fresh.end());
    EXPECT_EQ(fresh.GetLanguage(), 2);

    using Words = std::vector<std::string>;
    enum Op { Add, First, Remove };
    const struct {
        const char *name;
        Op op;
        const char *word;
        Words expected;
    } cases[] = {
        {"an equal word is not added again", Add, "bat", {"cat", "bat", "hat", "mat"}},
        {"a new word goes last", Add, "rat", {"cat", "bat", "hat", "mat", "rat"}},
        {"the fourth word moves first", First, "mat", {"mat", "cat", "bat", "hat"}},
        {"a new word goes first", First, "rat", {"rat", "cat", "bat", "hat", "mat"}},
        {"the first word stays first", First, "cat", {"cat", "bat", "hat", "mat"}},
        {"an absent word changes nothing", Remove, "rat", {"cat", "bat", "hat", "mat"}},
        {"a present word goes", Remove, "bat", {"cat", "hat", "mat"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SpellCheckedWord list(2);
        for (const char *word : {"cat", "bat", "hat", "mat"})
            list.AddSuggestion(LM_UniString(word));
        switch (c.op) {
        case Add:
            list.AddSuggestion(LM_UniString(c.word));
            break;
        case First:
            list.InsertSuggestionFirst(LM_UniString(c.word));
            break;
        case Remove:
            list.RemoveSuggestion(LM_UniString(c.word));
            break;
        }
        EXPECT_EQ(Suggestions(list), c.expected);
        EXPECT_EQ(list.size(), c.expected.size());
    }
}

std::vector<HyphenPoint> PointsAt(const std::vector<std::uint16_t> &positions) {
    std::vector<HyphenPoint> points;
    for (std::uint16_t position : positions)
        points.emplace_back(position, 0, 1);
    return points;
}

TEST(HyphenWord, WithoutPointsHasNothingToCut) {
    HyphenWord word(nullptr);
    EXPECT_EQ(word.GetPointCount(), 0u);
    EXPECT_TRUE(word.begin() == word.end());
    LM_UniString prefix("keep"), suffix("these");
    EXPECT_FALSE(word.CutWord(word.end(), prefix, suffix));
    EXPECT_EQ(ToUtf8(prefix), "keep");
    EXPECT_EQ(ToUtf8(suffix), "these");
}

TEST(HyphenWord, CopiesThePointsOfTheService) {
    std::vector<HyphenPoint> points = {HyphenPoint(1, 2, 16), HyphenPoint(4, 0, 1)};
    points[1].flag = true;
    HyphenWord word(nullptr, nullptr, nullptr, nullptr, points, LM_UniString("example"), true, 0);
    ASSERT_EQ(word.GetPointCount(), 2u);
    const std::vector<HyphenationPoint> copied(word.begin(), word.end());
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].position, 1);
    EXPECT_EQ(copied[0].kind, 2);
    EXPECT_EQ(copied[0].value, 16);
    EXPECT_FALSE(copied[0].flag);
    EXPECT_EQ(copied[1].position, 4);
    EXPECT_TRUE(copied[1].flag);
}

TEST(HyphenWord, CutsTheUtf16TextInsideItOnly) {
    // Seven units; points inside the word, at its last unit, and past both of its ends.
    HyphenWord word(nullptr, nullptr, nullptr, nullptr, PointsAt({1, 6, 7, 300}),
                    LM_UniString("example"), true, 0);
    const struct {
        int point;
        bool cut;
        const char *prefix;
        const char *suffix;
    } cases[] = {
        {0, true, "ex", "ample"},
        {1, true, "example", ""},
        {2, false, "old", "parts"},
        {3, false, "old", "parts"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("point " + std::to_string(c.point));
        LM_UniString prefix("old"), suffix("parts");
        EXPECT_EQ(word.CutWord(word.begin() + c.point, prefix, suffix), c.cut);
        EXPECT_EQ(ToUtf8(prefix), c.prefix);
        EXPECT_EQ(ToUtf8(suffix), c.suffix);
    }
    LM_UniString prefix("old"), suffix("parts");
    EXPECT_FALSE(word.CutWord(word.end(), prefix, suffix));

    HyphenWord textless(nullptr, nullptr, nullptr, nullptr, PointsAt({1}), LM_UniString(), true, 0);
    EXPECT_FALSE(textless.CutWord(textless.begin(), prefix, suffix));
    EXPECT_EQ(ToUtf8(prefix), "old");
}

// An engine word for the tests; counts its deletion.
class TestNativeWord : public NativeWord {
public:
    TestNativeWord(const char *text_, unsigned language_, int &deleted_)
        : text(text_), language(language_), deleted(deleted_) {}
    ~TestNativeWord() override { ++deleted; }
    const char *NativeText() const override { return text.c_str(); }
    unsigned long long NativeLength() const override { return text.size(); }
    unsigned EngineLanguage() const override { return language; }

private:
    std::string text;
    unsigned language;
    int &deleted;
};

// Cuts with the engine and remembers the code it was asked to cut at.
class EngineHyphenator : public NativeHyphenator {
public:
    int Split(const char *word8, const unsigned char *codes, const unsigned char *chosen,
              char *first, char *second) override {
        chosenCode = *chosen;
        chosenIndex = chosen - codes;
        return mer_hyph_split(word8, codes, chosen, first, second);
    }
    unsigned char chosenCode = 0;
    long chosenIndex = -1;
};

TEST(HyphenWord, CutsTheEngineTextWithTheSpellingChangeOfTheCode) {
    // German (engine language 2) "Zucker" after a quotation mark. The service's codes cover
    // the word's core from offset 1 on: a plain code 0x04 after the "u" cuts as the text
    // stands, a code 0x14 after the "c" turns "ck" into "k" + "k".
    const unsigned char serviceCodes[] = {0, 0x04, 0x14, 0, 0, 0};
    const unsigned language = 2;
    int deleted = 0;
    EngineHyphenator hyphenator;
    {
        HyphenWord word(nullptr, &hyphenator, new TestNativeWord("\"Zucker", language, deleted),
                        serviceCodes, PointsAt({2, 3, 7, 64}), 1);
        ASSERT_EQ(word.GetPointCount(), 4u);
        const struct {
            int point;
            bool cut;
            const char *prefix;
            const char *suffix;
            unsigned char code;
        } cases[] = {
            {0, true, "\"Zu", "cker", 0x04},
            {1, true, "\"Zuk", "ker", 0x14},
            // Past the engine text (seven characters), and past the engine's marks.
            {2, false, "old", "parts", 0},
            {3, false, "old", "parts", 0},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE("point " + std::to_string(c.point));
            hyphenator.chosenCode = 0;
            LM_UniString prefix("old"), suffix("parts");
            EXPECT_EQ(word.CutWord(word.begin() + c.point, prefix, suffix), c.cut);
            EXPECT_EQ(ToUtf8(prefix), c.prefix);
            EXPECT_EQ(ToUtf8(suffix), c.suffix);
            EXPECT_EQ(hyphenator.chosenCode, c.code);
        }
    }
    EXPECT_EQ(deleted, 1);
}

TEST(HyphenWord, CutsAWordBetweenPunctuationInItsEngineTextAndKeepsThePunctuation) {
    // German "Zucker" between typographic quotes that the code page lacks: the engine word is
    // the text's units 1 to 6, the points count in the whole text, and each cut keeps the
    // quotes on their sides (the code after the "c" still turns "ck" into "k" + "k").
    const unsigned char codes[] = {0, 0x04, 0x14, 0, 0, 0};
    const LM_UniString text = Units(u"\u201eZucker\u201c");
    int deleted = 0;
    EngineHyphenator hyphenator;
    {
        HyphenWord word(nullptr, &hyphenator, new TestNativeWord("Zucker", 2, deleted), codes,
                        PointsAt({2, 3, 0, 7}), 0, text, 1);
        ASSERT_EQ(word.GetPointCount(), 4u);
        const struct {
            int point;
            bool cut;
            const char16_t *prefix;
            const char16_t *suffix;
            long index;
        } cases[] = {
            {0, true, u"\u201eZu", u"cker\u201c", 1},
            {1, true, u"\u201eZuk", u"ker\u201c", 2},
            // Before the engine word, and past it.
            {2, false, u"old", u"parts", -1},
            {3, false, u"old", u"parts", -1},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE("point " + std::to_string(c.point));
            hyphenator.chosenIndex = -1;
            LM_UniString prefix("old"), suffix("parts");
            EXPECT_EQ(word.CutWord(word.begin() + c.point, prefix, suffix), c.cut);
            EXPECT_EQ(ToUtf8(prefix), ToUtf8(Units(c.prefix)));
            EXPECT_EQ(ToUtf8(suffix), ToUtf8(Units(c.suffix)));
            EXPECT_EQ(hyphenator.chosenIndex, c.index);
        }
    }
    {
        // A word that does not lie inside the text is cut as a word of its own.
        HyphenWord word(nullptr, &hyphenator, new TestNativeWord("Zucker", 2, deleted), codes,
                        PointsAt({1}), 0, text, 3);
        LM_UniString prefix, suffix;
        EXPECT_TRUE(word.CutWord(word.begin(), prefix, suffix));
        EXPECT_EQ(ToUtf8(prefix), "Zu");
        EXPECT_EQ(ToUtf8(suffix), "cker");
    }
    EXPECT_EQ(deleted, 2);
}

TEST(HyphenWord, KeepsNoPointsOfCodesPastTheEngineWord) {
    const unsigned char codes[] = {0x04, 0x04, 0x04};
    int deleted = 0;
    EngineHyphenator hyphenator;
    {
        // The service's codes would start past the word's end: nothing of them, and none of
        // the points built on them, belong to the word.
        HyphenWord word(nullptr, &hyphenator, new TestNativeWord("abc", 1, deleted), codes,
                        PointsAt({1}), 4);
        EXPECT_EQ(word.GetPointCount(), 0u);
        EXPECT_TRUE(word.begin() == word.end());
    }
    {
        // At the word's end exactly, the points stay (and cut as the word's codes say).
        HyphenWord word(nullptr, &hyphenator, new TestNativeWord("abc", 1, deleted), codes,
                        PointsAt({1}), 3);
        ASSERT_EQ(word.GetPointCount(), 1u);
        LM_UniString prefix, suffix;
        EXPECT_TRUE(word.CutWord(word.begin(), prefix, suffix));
        EXPECT_EQ(hyphenator.chosenIndex, 1);
        EXPECT_EQ(hyphenator.chosenCode, 0); // no service code lands inside the word
    }
    {
        // Without a hyphenator there is nothing to cut the engine text with.
        HyphenWord word(nullptr, nullptr, new TestNativeWord("abc", 1, deleted), codes,
                        PointsAt({1}), 0);
        LM_UniString prefix("old"), suffix("parts");
        EXPECT_FALSE(word.CutWord(word.begin(), prefix, suffix));
        EXPECT_EQ(ToUtf8(prefix), "old");
    }
    EXPECT_EQ(deleted, 3);
}

} // namespace
} // namespace quorlex::test
