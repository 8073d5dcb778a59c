// Every walk of every tokenizer over many generated texts: the tokens lie inside the text, in
// order, never overlap, never are a skipped single unit, and none of the searches reads
// outside the text (the sanitizers watch the reads).

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "TokenizerTestText.h"

namespace quorlex::test {
namespace {

// Units chosen to hit the analyzers' decisions: letters, digits, blanks, hyphens, terminal
// and other punctuation, a soft hyphen and a combining mark, Thai and Khmer letters, ZERO
// WIDTH SPACE, ideographs, a surrogate pair and a lone surrogate.
const std::vector<std::vector<UniChar>> kPieces = {
    {'a'},    {'b', 'c'}, {'Z'},    {'1'},    {'2', '3'}, {' '},    {' ', ' '},
    {'\t'},   {'\n'},     {'-'},    {'.'},    {'?'},      {'!'},    {','},
    {':'},    {'\''},     {0x00AD}, {0x0308}, {0x2010},   {0x0E01}, {0x0E32},
    {0x1781}, {0x17D2},   {0x200B}, {0x65E5}, {0x672C},   {0x30C6}, {0xD83D, 0xDE00},
    {0xDC00}, {0x3002},   {0x00A0},
};

void ExpectInside(const TokenRange &range, std::size_t length) {
    EXPECT_GE(range.start, 0);
    EXPECT_GE(range.length, 1);
    EXPECT_LE(range.start + range.length, int64_t(length));
}

TEST(TokenizerInvariants, WalksOfGeneratedTextsStayInsideTheText) {
    std::mt19937 random(20261227);
    for (const std::string locale : {"en_US", "th_TH", "km_KH"}) {
        TokenizerPtr tokenizer = MakeTokenizer(locale);
        for (int round = 0; round < 400; ++round) {
            const std::vector<UniChar> text = GenerateText(random, kPieces, 14);
            SCOPED_TRACE(locale + " text " + Describe(text));
            tokenizer->SetText(text.data(), unsigned(text.size()));

            TokenRange range;
            int64_t previousEnd = 0;
            while (tokenizer->NextToken(range)) {
                ExpectInside(range, text.size());
                EXPECT_GE(range.start, previousEnd);
                previousEnd = range.start + range.length;
                if (range.length == 1) {
                    const UniChar unit = text[range.start];
                    EXPECT_FALSE(u_isblank(unit) || u_ispunct(unit));
                }
                EXPECT_EQ(tokenizer->GetTokenText(range).length(), uint64_t(range.length));
            }
            while (tokenizer->PreviousToken(range)) {
                ExpectInside(range, text.size());
                EXPECT_GE(range.length, 2);
            }
            for (unsigned offset = 0; offset <= text.size() + 2; ++offset) {
                if (tokenizer->NextTokenFrom(range, offset)) {
                    ExpectInside(range, text.size());
                    EXPECT_GT(range.start, int64_t(offset));
                }
                if (tokenizer->PreviousTokenFrom(range, offset)) {
                    ExpectInside(range, text.size());
                    EXPECT_LT(range.start, int64_t(offset));
                }
            }
            // After the searches from an offset, Reset gives the same forward walk again.
            tokenizer->Reset();
            std::vector<TokenRange> again;
            while (tokenizer->NextToken(range))
                again.push_back(range);
            tokenizer->SetText(text.data(), unsigned(text.size()));
            std::vector<TokenRange> fresh;
            while (tokenizer->NextToken(range))
                fresh.push_back(range);
            EXPECT_EQ(again, fresh);
        }
    }
}

} // namespace
} // namespace quorlex::test
