// The word tokenizers: which tokenizer a locale gets, the tokens of each walk, the searches
// from an offset, and the text and non-word checks of a range.

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LM_exception.h"
#include "TokenizerTestText.h"
#include "core/DefaultBoundaryAnalyzer.h"
#include "core/KhmerTokenizer.h"
#include "core/ThaiBoundaryAnalyzer.h"
#include "core/WGXTokenizer.h"

namespace quorlex::test {
namespace {

using Tokens = std::vector<std::string>;

// Khmer words (runs of Khmer letters and signs) and the separator Khmer text puts between them.
const std::string kKhmerI = "\u1781\u17D2\u1789\u17BB\u17C6";                // "I"
const std::string kKhmerLove = "\u179F\u17D2\u179A\u17A1\u17B6\u1789\u17CB"; // "love"
const std::string kKhmerYou = "\u17A2\u17D2\u1793\u1780";                    // "you"
const std::string kZwsp = "\u200B";

TEST(TokenizerFactory, ChoosesTheTokenizerByExactLocaleName) {
    enum Kind { Khmer, Thai, Default };
    const struct {
        std::string locale;
        Kind kind;
    } cases[] = {
        {"km_KH", Khmer},   {"th_TH", Thai},     {"en_US", Default},   {"de_DE@1901", Default},
        {"km_kh", Default}, {"KM_KH", Default},  {"km_KH@x", Default}, {"km", Default},
        {"th_th", Default}, {"th_TH ", Default}, {"th", Default},      {"", Default},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("locale \"" + c.locale + "\"");
        TokenizerPtr tokenizer = MakeTokenizer(c.locale);
        ASSERT_TRUE(tokenizer);
        EXPECT_EQ(tokenizer->GetLocale(), c.locale);
        auto *wgx = dynamic_cast<WGXTokenizer *>(tokenizer.get());
        switch (c.kind) {
        case Khmer:
            EXPECT_NE(dynamic_cast<KhmerTokenizer *>(tokenizer.get()), nullptr);
            break;
        case Thai:
            ASSERT_NE(wgx, nullptr);
            EXPECT_NE(dynamic_cast<const ThaiBoundaryAnalyzer *>(&wgx->Analyzer()), nullptr);
            break;
        case Default:
            ASSERT_NE(wgx, nullptr);
            EXPECT_NE(dynamic_cast<const DefaultBoundaryAnalyzer *>(&wgx->Analyzer()), nullptr);
            break;
        }
    }
}

TEST(TokenizerNextToken, ReportsTheTokensOfEachLocale) {
    const struct {
        std::string locale;
        std::string text;
        Tokens tokens;
    } cases[] = {
        // One-unit blank and punctuation tokens are skipped.
        {"en_US", "a , b", {"a", "b"}},
        {"en_US", "--", {}},
        {"en_US", "", {}},
        // The default analyzer keeps hyphenated words and closing terminal marks together.
        {"en_US", "The well-known word", {"The", "well-known", "word"}},
        {"en_US", "re-enter, co-op", {"re-enter", "co-op"}},
        {"en_US", "It ends. Next one", {"It", "ends.", "Next", "one"}},
        {"en_US", "Is it? Yes! No", {"Is", "it?", "Yes!", "No"}},
        // At the end of the text a refused boundary still ends the last token.
        {"en_US", "Hello, world!", {"Hello", "world!"}},
        {"en_US", "e.g. 3.5 km", {"e.g.", "3.5", "km"}},
        // The Thai analyzer takes every boundary.
        {"th_TH", "well-known end.", {"well", "known", "end"}},
        // Khmer words end at ZERO WIDTH SPACE, which is never reported.
        {"km_KH",
         kKhmerI + kZwsp + kKhmerLove + kZwsp + kKhmerYou,
         {kKhmerI, kKhmerLove, kKhmerYou}},
        {"km_KH", kZwsp + kKhmerI + kZwsp + kZwsp + kKhmerYou + kZwsp, {kKhmerI, kKhmerYou}},
        {"km_KH", kKhmerI + ", " + kKhmerYou, {kKhmerI, kKhmerYou}},
        // Khmer walks with the search from an offset, which ends a word at a hyphen or a
        // terminal mark.
        {"km_KH", "The well-known end. Done", {"The", "well", "known", "end", "Done"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale + " \"" + c.text + "\"");
        TokenizerPtr tokenizer = MakeTokenizer(c.locale);
        const std::vector<UniChar> text = Utf16(c.text);
        tokenizer->SetText(text.data(), unsigned(text.size()));
        EXPECT_EQ(ForwardTokens(*tokenizer), c.tokens);
    }
}

TEST(TokenizerNextToken, SplitsUnspacedScriptsIntoWords) {
    // Thai and Khmer without separators are split by ICU's dictionaries; the exact words
    // depend on them, so only the shape of the result is checked.
    const struct {
        std::string locale;
        std::string text;
    } cases[] = {
        {"th_TH", "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E07\u0E48\u0E32\u0E22"},
        {"km_KH", kKhmerI + kKhmerLove + kKhmerYou},
        {"ja_JP", "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale + " \"" + c.text + "\"");
        TokenizerPtr tokenizer = MakeTokenizer(c.locale);
        const std::vector<UniChar> text = Utf16(c.text);
        tokenizer->SetText(text.data(), unsigned(text.size()));
        const Tokens tokens = ForwardTokens(*tokenizer);
        EXPECT_GE(tokens.size(), 2u);
        std::string joined;
        for (const std::string &token : tokens)
            joined += token;
        EXPECT_EQ(joined, c.text);
    }
}

TEST(TokenizerNextToken, ResetAndNewTextStartAgain) {
    const struct {
        std::string locale;
        std::string text;
    } cases[] = {
        {"en_US", "The well-known word, and more."},
        {"th_TH", "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 text"},
        {"km_KH", kKhmerI + kZwsp + kKhmerLove + " and " + kKhmerYou},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale + " \"" + c.text + "\"");
        TokenizerPtr tokenizer = MakeTokenizer(c.locale);
        const std::vector<UniChar> text = Utf16(c.text);
        tokenizer->SetText(text.data(), unsigned(text.size()));
        const Tokens first = ForwardTokens(*tokenizer);
        ASSERT_GE(first.size(), 3u);

        tokenizer->Reset();
        EXPECT_EQ(ForwardTokens(*tokenizer), first);

        // A new text in the middle of a walk starts at its own beginning.
        tokenizer->Reset();
        TokenRange range;
        ASSERT_TRUE(tokenizer->NextToken(range));
        const std::vector<UniChar> other = Utf16("other words");
        tokenizer->SetText(other.data(), unsigned(other.size()));
        EXPECT_EQ(ForwardTokens(*tokenizer), (Tokens{"other", "words"}));
        tokenizer->SetText(text.data(), unsigned(text.size()));
        EXPECT_EQ(ForwardTokens(*tokenizer), first);
    }
}

TEST(TokenizerPreviousToken, WalksBackWithoutShortTokensOrLeadingBlank) {
    const struct {
        std::string text;
        Tokens backward;
    } cases[] = {
        // "I" and "a" are shorter than two units and are left out.
        {"I am a good boy", {"boy", "good", "am"}},
        {"It ends. Next one", {"one", "Next", "ends.", "It"}},
        // Walking backward does not join across the hyphen.
        {"The well-known word", {"word", "known", "well-", "The"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        TokenizerPtr tokenizer = MakeTokenizer("en_US");
        const std::vector<UniChar> text = Utf16(c.text);
        tokenizer->SetText(text.data(), unsigned(text.size()));
        TokenRange range;
        // Walk to the end of the text first.
        while (tokenizer->NextToken(range)) {
        }
        Tokens backward;
        while (tokenizer->PreviousToken(range)) {
            EXPECT_GE(range.length, 2);
            EXPECT_GE(range.start, 0);
            EXPECT_LE(range.start + range.length, int64_t(text.size()));
            backward.push_back(Utf8(tokenizer->GetTokenText(range)));
        }
        EXPECT_EQ(backward, c.backward);
    }
}

TEST(TokenizerSearchFrom, FindsTheTokenAfterAndBeforeAnOffset) {
    const std::string none = "<none>";
    const struct {
        std::string locale;
        std::string text;
        unsigned offset;
        std::string next;
        std::string previous;
    } cases[] = {
        // "It ends. Next one": It 0-1, ends 3-6, '.' 7, Next 9-12, one 14-16; length 17.
        {"en_US", "It ends. Next one", 0, "ends.", none},
        {"en_US", "It ends. Next one", 3, "Next", "It"},
        // On a terminal mark: the word before it, with the mark.
        {"en_US", "It ends. Next one", 7, "Next", "ends."},
        {"en_US", "It ends. Next one", 9, "one", "ends."},
        {"en_US", "It ends. Next one", 14, none, "Next"},
        {"en_US", "It ends. Next one", 17, none, "one"},
        // Past the end of the text there is nothing, after or before.
        {"en_US", "It ends. Next one", 18, none, none},
        {"en_US", "It ends. Next one", UINT_MAX, none, none},
        {"en_US", "", 0, none, none},
        {"en_US", "", 5, none, none},
        // The searches from an offset take a hyphen as a token end.
        {"en_US", "The well-known word", 4, "known", "The"},
        {"en_US", "The well-known word", 9, "word", "well"},
        {"th_TH", "well-known end.", 5, "end.", "well"},
        // Khmer forwards them to its inner default tokenizer.
        {"km_KH", "It ends. Next one", 3, "Next", "It"},
        {"km_KH", "It ends. Next one", 18, none, none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale + " \"" + c.text + "\" offset " + std::to_string(c.offset));
        TokenizerPtr tokenizer = MakeTokenizer(c.locale);
        const std::vector<UniChar> text = Utf16(c.text);
        tokenizer->SetText(text.data(), unsigned(text.size()));
        TokenRange range;
        const bool foundNext = tokenizer->NextTokenFrom(range, c.offset);
        EXPECT_EQ(foundNext ? Utf8(tokenizer->GetTokenText(range)) : none, c.next);
        const bool foundPrevious = tokenizer->PreviousTokenFrom(range, c.offset);
        EXPECT_EQ(foundPrevious ? Utf8(tokenizer->GetTokenText(range)) : none, c.previous);
    }
}

// An analyzer that refuses every boundary and counts how often it was asked.
class RefusingAnalyzer : public BoundaryAnalyzer {
public:
    explicit RefusingAnalyzer(int *calls) : BoundaryAnalyzer("en_US"), calls_(calls) {}
    bool AcceptBoundary(icu::BreakIterator *, UText *) override {
        ++*calls_;
        return false;
    }

private:
    int *calls_;
};

TEST(TokenizerSearchFrom, GivesUpWhenTheAnalyzerKeepsRefusing) {
    int calls = 0;
    WGXTokenizer tokenizer(std::make_unique<RefusingAnalyzer>(&calls));
    const std::vector<UniChar> text = Utf16("ab cd ef");
    tokenizer.SetText(text.data(), unsigned(text.size()));
    TokenRange range;
    const struct {
        std::string name;
        bool (*search)(WGXTokenizer &, TokenRange &);
    } searches[] = {
        {"NextTokenFrom", [](WGXTokenizer &t, TokenRange &r) { return t.NextTokenFrom(r, 0); }},
        {"PreviousTokenFrom",
         [](WGXTokenizer &t, TokenRange &r) { return t.PreviousTokenFrom(r, 4); }},
    };
    for (const auto &s : searches) {
        SCOPED_TRACE(s.name);
        calls = 0;
        EXPECT_FALSE(s.search(tokenizer, range));
        // The same boundary is asked about a bounded number of times, not for ever.
        EXPECT_GE(calls, 1);
        EXPECT_LE(calls, 2);
    }
    // Walking forward, the rest of the text is one token when no boundary is accepted.
    tokenizer.Reset();
    ASSERT_TRUE(tokenizer.NextToken(range));
    EXPECT_EQ(range, (TokenRange{0, int64_t(text.size())}));
    EXPECT_FALSE(tokenizer.NextToken(range));
}

TEST(TokenizerRange, TextAndNonWordChecksStayInsideTheText) {
    const std::string source = "-- ?! a- 12 ok";
    const struct {
        TokenRange range;
        std::string text;
        bool nonWord;
    } cases[] = {
        {{0, 2}, "--", true},
        {{3, 2}, "?!", true},
        {{6, 2}, "a-", false},
        {{9, 2}, "12", false},
        {{12, 2}, "ok", false},
        {{0, 0}, "", true},
        // Ranges reaching out of the text are cut at its end; ranges outside it are empty.
        {{12, 100}, "ok", false},
        {{14, 1}, "", true},
        {{100, 2}, "", true},
        {{-1, 3}, "", true},
        {{2, -1}, "", true},
    };
    for (const std::string locale : {"en_US", "km_KH"}) {
        TokenizerPtr tokenizer = MakeTokenizer(locale);
        const std::vector<UniChar> text = Utf16(source);
        tokenizer->SetText(text.data(), unsigned(text.size()));
        for (const auto &c : cases) {
            SCOPED_TRACE(locale + " range {" + std::to_string(c.range.start) + ", " +
                         std::to_string(c.range.length) + "}");
            const LM_UniString token = tokenizer->GetTokenText(c.range);
            EXPECT_EQ(Utf8(token), c.text);
            EXPECT_EQ(token.length(), c.text.size());
            EXPECT_EQ(tokenizer->IsNonWordToken(c.range), c.nonWord);
        }
    }
}

TEST(TokenizerSetText, RefusesTextsTheIteratorCannotTake) {
    const UniChar units[] = {'a', 'b'};
    const struct {
        std::string name;
        const UniChar *text;
        unsigned length;
    } cases[] = {
        {"null text with a length", nullptr, 5},
        {"length beyond the iterator's positions", units, 0x80000000u},
    };
    const std::vector<UniChar> previous = Utf16("still here");
    for (const std::string locale : {"en_US", "th_TH", "km_KH"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(locale + ": " + c.name);
            TokenizerPtr tokenizer = MakeTokenizer(locale);
            tokenizer->SetText(previous.data(), unsigned(previous.size()));
            try {
                tokenizer->SetText(c.text, c.length);
                ADD_FAILURE() << "no exception";
            } catch (const LM_exception &e) {
                EXPECT_EQ(e.ErrorCode(), -201);
                EXPECT_STREQ(e.what(), "utext_openChars");
            }
            // The refused text leaves the tokenizer on the previous one.
            tokenizer->Reset();
            EXPECT_EQ(ForwardTokens(*tokenizer), (Tokens{"still", "here"}));
        }
        SCOPED_TRACE(locale + ": empty text");
        TokenizerPtr tokenizer = MakeTokenizer(locale);
        tokenizer->SetText(nullptr, 0);
        TokenRange range;
        EXPECT_FALSE(tokenizer->NextToken(range));
        EXPECT_FALSE(tokenizer->NextTokenFrom(range, 0));
        EXPECT_FALSE(tokenizer->PreviousTokenFrom(range, 0));
        EXPECT_TRUE(tokenizer->IsNonWordToken({0, 3}));
    }
}

TEST(TokenizerSetText, WalksNothingBeforeAText) {
    for (const std::string locale : {"en_US", "th_TH", "km_KH"}) {
        SCOPED_TRACE(locale);
        TokenizerPtr tokenizer = MakeTokenizer(locale);
        TokenRange range;
        EXPECT_FALSE(tokenizer->NextToken(range));
        EXPECT_FALSE(tokenizer->PreviousToken(range));
        EXPECT_FALSE(tokenizer->NextTokenFrom(range, 0));
        EXPECT_FALSE(tokenizer->PreviousTokenFrom(range, 0));
        EXPECT_EQ(tokenizer->GetTokenText({0, 4}).length(), 0u);
    }
}

} // namespace
} // namespace quorlex::test
