// The default tokenizer's ASCII fast path: every walk gives the tokens the break iterator gives
// alone, over prose, over every pair of ASCII units between words, over generated texts with
// walks of every kind mixed, and over the Unicode word break test lines.

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TokenizerTestText.h"
#include "core/DefaultBoundaryAnalyzer.h"
#include "core/ThaiBoundaryAnalyzer.h"
#include "core/WGXTokenizer.h"

namespace quorlex::test {
namespace {

// Some literals are split after a hex escape because an escape takes in every hex digit that
// follows: "\x9c" written together with "book" would swallow the "b", and "\x94" the "d" of
// "dash".
const char kProse[] =
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this\n"
    "software and associated documentation files (the \"Software\"), to deal in the Software\r\n"
    "without restriction -- including without limitation the rights to use, copy, modify,\n"
    "merge, publish, distribute, sublicense, and/or sell copies of the Software.  Isn't it\n"
    "well-known?! The U.S.A. and e.g. Dr. Smith's co-operation cost $3,500.00 (about 12%);\n"
    "see <https://example.org/a_b?c=1&d=2#x> or write to mail@example.org.\tTabs\t\tand\n"
    "'quoted', \"double\", [brackets], {braces}, a:b, end. Next-- line...\n"
    "Caf\xc3\xa9 na\xc3\xafve r\xc3\xa9sum\xc3\xa9 \xe2\x80\x9c"
    "book\xe2\x80\x9d it\xe2\x80\x99s "
    "x\xcc\x88y \xe6\x97\xa5\xe6\x9c\xac text\xe2\x80\x94"
    "dash 3rd 2nd-rate A1 B_2 C- -D ?!.";

// Both walkers get the same analyzer and locale and differ only in the switch, so any difference
// in their tokens comes from the fast path. The slow one is the reference.
struct Walker {
    explicit Walker(bool fast) : tokenizer(std::make_unique<DefaultBoundaryAnalyzer>("en_US")) {
        tokenizer.UseAsciiFastPath(fast);
    }
    WGXTokenizer tokenizer;
};

// Sets the text on every call, so one walker can serve many texts in turn, and collects ranges
// until NextToken returns false.
std::vector<TokenRange> Forward(WGXTokenizer &tokenizer, const std::vector<UniChar> &text) {
    tokenizer.SetText(text.data(), unsigned(text.size()));
    std::vector<TokenRange> tokens;
    for (TokenRange range; tokenizer.NextToken(range);)
        tokens.push_back(range);
    return tokens;
}

TEST(AsciiFastPath, IsTakenOnlyByTheDefaultAnalyzerOnRootRules) {
    EXPECT_TRUE(
        WGXTokenizer(std::make_unique<DefaultBoundaryAnalyzer>("en_US")).HasAsciiFastPath());
    EXPECT_TRUE(
        WGXTokenizer(std::make_unique<DefaultBoundaryAnalyzer>("de_DE")).HasAsciiFastPath());
    EXPECT_FALSE(WGXTokenizer(std::make_unique<ThaiBoundaryAnalyzer>("th_TH")).HasAsciiFastPath());
    // POSIX word rules keep other units together than the root rules.
    EXPECT_FALSE(
        WGXTokenizer(std::make_unique<DefaultBoundaryAnalyzer>("en_US_POSIX")).HasAsciiFastPath());
    // The slow walker depends on this: switching the path off must really take it out of use, or
    // the comparisons would set the fast path against itself.
    WGXTokenizer off(std::make_unique<DefaultBoundaryAnalyzer>("en_US"));
    off.UseAsciiFastPath(false);
    EXPECT_FALSE(off.HasAsciiFastPath());
}

TEST(AsciiFastPath, GivesTheIteratorsTokensOverProse) {
    Walker fast(true), slow(false);
    const std::vector<UniChar> text = Utf16(kProse);
    const std::vector<TokenRange> expected = Forward(slow.tokenizer, text);
    // Guards against an empty agreement, as two walks that both found nothing would compare equal.
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(Forward(fast.tokenizer, text), expected);
    // Every suffix of the text, so that each unit is once the first one.
    for (std::size_t from = 1; from < text.size(); ++from) {
        SCOPED_TRACE("from " + std::to_string(from));
        // A suffix can begin in the middle of a word, between "\r" and "\n" or on a combining
        // mark, starts that whole texts seldom have. The loop ends before the empty suffix.
        const std::vector<UniChar> rest(text.begin() + long(from), text.end());
        ASSERT_EQ(Forward(fast.tokenizer, rest), Forward(slow.tokenizer, rest));
    }
}

TEST(AsciiFastPath, GivesTheIteratorsTokensForEveryPairOfAsciiUnitsAmongLetters) {
    Walker fast(true), slow(false);
    // Four units outside ASCII stand in for neighbours the fast path cannot judge by ASCII alone.
    // With the 127 units from 1 to 0x7F this makes 131 units, hence 17161 pairs for each frame.
    std::vector<UniChar> units = {0x00E9, 0x0301, 0x00A0, 0x2019};
    for (UniChar c = 1; c < 0x80; ++c)
        units.push_back(c);
    // The frames put the pair between letters, at the start, at the end, between digits and alone.
    for (const char *frame : {"ab%%cd", "%%ab", "ab%%", "1%%2", "%%"}) {
        for (UniChar a : units) {
            for (UniChar b : units) {
                std::vector<UniChar> text;
                // A '%' followed by another takes the first unit, the last one takes the second:
                // for '-' and '.', "ab%%cd" becomes "ab-.cd". Reading p[1] stays within the
                // string, as its closing zero follows the last character.
                for (const char *p = frame; *p; ++p) {
                    if (*p != '%')
                        text.push_back(UniChar(*p));
                    else
                        text.push_back(p[1] == '%' ? a : b);
                }
                SCOPED_TRACE(Describe(text));
                ASSERT_EQ(Forward(fast.tokenizer, text), Forward(slow.tokenizer, text));
            }
        }
    }
}

// Pieces of generated texts: mostly ASCII, with the units that join ASCII ones.
const std::vector<std::vector<UniChar>> kPieces = {
    {'a'},
    {'b', 'c'},
    {'Z'},
    {'1'},
    {'2', '3'},
    {' '},
    {' ', ' '},
    {'\t'},
    {'\n'},
    {'\r'},
    {'-'},
    {'.'},
    {'?'},
    {'!'},
    {','},
    {':'},
    {'\''},
    {'_'},
    {'"'},
    {'('},
    {'$'},
    {0x00AD},
    {0x0308},
    {0x200D},
    {0x00E9},
    {0x2019},
    {0x65E5},
    {0x0E01},
    {0xD83D, 0xDE00},
};

TEST(AsciiFastPath, MixedWalksGiveTheIteratorsAnswers) {
    // The fixed seed repeats the same texts and steps on every run with the same standard library;
    // the distributions may give other values with another one.
    std::mt19937 random(20270105);
    Walker fast(true), slow(false);
    // Ten equally likely values weight the steps: five go forward, two go back, and one each is
    // left for the two walks from an offset and for the reset.
    std::uniform_int_distribution<int> step(0, 9);
    for (int round = 0; round < 1500; ++round) {
        const std::vector<UniChar> text = GenerateText(random, kPieces, 16);
        SCOPED_TRACE("text " + Describe(text));
        fast.tokenizer.SetText(text.data(), unsigned(text.size()));
        slow.tokenizer.SetText(text.data(), unsigned(text.size()));
        // Reaches size() + 1, so the walks from an offset are also asked to start at the end of
        // the text and beyond it.
        std::uniform_int_distribution<unsigned> offset(0, unsigned(text.size()) + 1);
        for (int i = 0; i < 30; ++i) {
            const int what = step(random);
            // Drawn for every step, even for those that ignore it, so the random sequence does not
            // depend on the kind of step.
            const unsigned at = offset(random);
            SCOPED_TRACE("step " + std::to_string(i) + " kind " + std::to_string(what) + " at " +
                         std::to_string(at));
            // Both ranges start out alike, so the comparison also covers failed calls: the two
            // tokenizers must leave a range untouched or change it in the same way. After a reset
            // both stay at -1.
            TokenRange a{-1, -1}, b{-1, -1};
            bool fa = false, fb = false;
            if (what <= 4) {
                fa = fast.tokenizer.NextToken(a);
                fb = slow.tokenizer.NextToken(b);
            } else if (what <= 6) {
                fa = fast.tokenizer.PreviousToken(a);
                fb = slow.tokenizer.PreviousToken(b);
            } else if (what == 7) {
                fa = fast.tokenizer.NextTokenFrom(a, at);
                fb = slow.tokenizer.NextTokenFrom(b, at);
            } else if (what == 8) {
                fa = fast.tokenizer.PreviousTokenFrom(a, at);
                fb = slow.tokenizer.PreviousTokenFrom(b, at);
            } else {
                fast.tokenizer.Reset();
                slow.tokenizer.Reset();
            }
            ASSERT_EQ(fa, fb);
            ASSERT_EQ(a, b);
        }
    }
}

TEST(AsciiFastPath, ManyResetWalksThenOtherWalksGiveTheIteratorsAnswers) {
    const std::vector<UniChar> text = Utf16("It is. A cat's well-known hat, 12 of them!  Yes");
    // Each count gets new walkers, so nothing carries over from one to the next. 63, 64 and 65 lie
    // closely around one count, to show a change of behaviour there.
    for (const int walks : {1, 3, 63, 64, 65, 100}) {
        SCOPED_TRACE("walks " + std::to_string(walks));
        Walker fast(true), slow(false);
        fast.tokenizer.SetText(text.data(), unsigned(text.size()));
        slow.tokenizer.SetText(text.data(), unsigned(text.size()));
        // The walk lengths run from 0 to 19 and start over, so the place where the last walk stops
        // varies: after 64 walks it took 3 tokens, after 100 it took 19.
        for (int w = 0; w < walks; ++w) {
            fast.tokenizer.Reset();
            slow.tokenizer.Reset();
            // Walks of different lengths, some to the end and past it.
            for (int n = 0; n < w % 20; ++n) {
                TokenRange a{-1, -1}, b{-1, -1};
                ASSERT_EQ(fast.tokenizer.NextToken(a), slow.tokenizer.NextToken(b));
                ASSERT_EQ(a, b);
            }
        }
        for (int n = 0; n < 40; ++n) {
            TokenRange a{-1, -1}, b{-1, -1};
            // Two steps back, then one forward, continuing without a reset from where the last
            // walk stopped. Any position the fast path failed to keep up to date would show here.
            const bool back = n % 3 != 2;
            const bool fa = back ? fast.tokenizer.PreviousToken(a) : fast.tokenizer.NextToken(a);
            const bool fb = back ? slow.tokenizer.PreviousToken(b) : slow.tokenizer.NextToken(b);
            ASSERT_EQ(fa, fb);
            ASSERT_EQ(a, b);
        }
    }
}

TEST(AsciiFastPath, GivesTheIteratorsTokensOnTheWordBreakTestLines) {
    // A missing file fails the test instead of skipping it, so the comparison cannot drop out
    // unnoticed.
    std::ifstream in("/usr/share/unicode/auxiliary/WordBreakTest.txt");
    ASSERT_TRUE(in) << "cannot read WordBreakTest.txt (Debian package unicode-data)";
    Walker fast(true), slow(false);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        // The remark after '#' has to go, because its letters and digits would be read as code
        // points. Without a '#', find gives npos and the whole line stays.
        const std::string body = line.substr(0, line.find('#'));
        std::vector<UniChar> text;
        std::size_t pos = 0;
        // Only the code points are picked out and the break marks between them are passed over:
        // the slow walker gives the expected tokens, not the file.
        while ((pos = body.find_first_of("0123456789ABCDEF", pos)) != std::string::npos) {
            std::size_t used = 0;
            // The conversion stops at the first character that is not a hex digit, and used tells
            // how far to move on.
            const unsigned long c = std::stoul(body.substr(pos), &used, 16);
            pos += used;
            if (c >= 0x10000) {
                // Code points above 0xFFFF become a surrogate pair. For 0x1F600 the rest is
                // 0xF600, whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give
                // 0xDE00.
                text.push_back(UniChar(0xD800 + ((c - 0x10000) >> 10)));
                text.push_back(UniChar(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                text.push_back(UniChar(c));
            }
        }
        if (text.empty())
            continue;
        // Counted after the skip, so lines that hold only a remark do not add to the total.
        ++lines;
        SCOPED_TRACE(line);
        ASSERT_EQ(Forward(fast.tokenizer, text), Forward(slow.tokenizer, text));
    }
    // Makes sure the file really was read as expected; with a short or differently written file
    // the loop could pass after comparing next to nothing.
    EXPECT_GE(lines, 1000);
}

} // namespace
} // namespace quorlex::test
