// A tokenizer whose analyzer accepts every boundary reports exactly the word boundaries of
// ICU's root rules. Checked against the Unicode word break test data that Debian's
// unicode-data package installs. ICU's root rules drop COLON from MidLetter (so "a:b" is three
// segments there, one in the Unicode data); the lines with a colon are the one known
// difference, and there every differing boundary must touch a colon.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "core/ThaiBoundaryAnalyzer.h"
#include "core/WGXTokenizer.h"

namespace quorlex::test {
namespace {

const char kWordBreakTest[] = "/usr/share/unicode/auxiliary/WordBreakTest.txt";

struct BreakCase {
    int lineNumber = 0;
    std::string line;
    std::vector<UniChar> text;
    std::vector<uint32_t> boundaries; // in UTF-16 units, the start and the end included
    bool hasColon = false;
};

// One test line: hex code points separated by "÷" (a boundary) or "×" (none), then a comment.
bool ParseLine(const std::string &line, BreakCase &out) {
    const std::string body = line.substr(0, line.find('#'));
    std::istringstream in(body);
    std::string item;
    bool any = false;
    while (in >> item) {
        any = true;
        if (item == "\xC3\xB7") {
            out.boundaries.push_back(uint32_t(out.text.size()));
        } else if (item != "\xC3\x97") {
            const unsigned long cp = std::stoul(item, nullptr, 16);
            if (cp == 0x3A)
                out.hasColon = true;
            if (cp >= 0x10000) {
                out.text.push_back(UniChar(0xD800 + ((cp - 0x10000) >> 10)));
                out.text.push_back(UniChar(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                out.text.push_back(UniChar(cp));
            }
        }
    }
    return any;
}

std::vector<BreakCase> ReadCases() {
    std::vector<BreakCase> cases;
    std::ifstream in(kWordBreakTest);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        BreakCase c;
        c.lineNumber = lineNumber;
        c.line = line;
        if (ParseLine(line, c))
            cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<uint32_t> TokenizerBoundaries(WGXTokenizer &tokenizer, const BreakCase &c) {
    tokenizer.SetText(c.text.data(), unsigned(c.text.size()));
    // The next-boundary search measures from the start of the text here, since no token is
    // taken between the calls; every boundary after the start differs from it.
    std::vector<uint32_t> boundaries{0};
    uint32_t boundary = 0;
    while (tokenizer.FindNextBoundary(boundary))
        boundaries.push_back(boundary);
    return boundaries;
}

// The tokens NextToken must report for the boundaries: every segment but single blank or
// punctuation units.
std::vector<TokenRange> ExpectedTokens(const BreakCase &c) {
    std::vector<TokenRange> tokens;
    for (std::size_t i = 0; i + 1 < c.boundaries.size(); ++i) {
        const uint32_t start = c.boundaries[i];
        const uint32_t length = c.boundaries[i + 1] - start;
        if (length == 1 && (u_isblank(c.text[start]) || u_ispunct(c.text[start])))
            continue;
        tokens.push_back({start, length});
    }
    return tokens;
}

// True when a colon, with the marks and format characters that cling to it, stands just
// before the boundary, or the colon is the unit after it.
bool TouchesColon(const std::vector<UniChar> &text, uint32_t boundary) {
    if (boundary < text.size() && text[boundary] == ':')
        return true;
    int32_t i = int32_t(boundary);
    while (i > 0) {
        UChar32 c = 0;
        U16_PREV(text.data(), 0, i, c);
        const int32_t kind = u_getIntPropertyValue(c, UCHAR_WORD_BREAK);
        if (kind != U_WB_EXTEND && kind != U_WB_FORMAT && kind != U_WB_ZWJ)
            return c == ':';
    }
    return false;
}

TEST(WordBreakConformance, AcceptAllTokenizerReportsRootBoundaries) {
    const std::vector<BreakCase> cases = ReadCases();
    ASSERT_GE(cases.size(), 1000u)
        << "cannot read " << kWordBreakTest << " (Debian package unicode-data)";

    WGXTokenizer tokenizer(std::make_unique<ThaiBoundaryAnalyzer>("root"));
    int colonLines = 0;
    int colonLinesDiffering = 0;
    for (const BreakCase &c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.lineNumber) + ": " + c.line);
        const std::vector<uint32_t> got = TokenizerBoundaries(tokenizer, c);
        if (!c.hasColon) {
            ASSERT_EQ(got, c.boundaries);
            tokenizer.Reset();
            std::vector<TokenRange> tokens;
            TokenRange range;
            while (tokenizer.NextToken(range))
                tokens.push_back(range);
            ASSERT_EQ(tokens, ExpectedTokens(c));
            continue;
        }
        ++colonLines;
        if (got == c.boundaries)
            continue;
        ++colonLinesDiffering;
        std::vector<uint32_t> differing;
        std::set_symmetric_difference(got.begin(), got.end(), c.boundaries.begin(),
                                      c.boundaries.end(), std::back_inserter(differing));
        for (uint32_t b : differing)
            EXPECT_TRUE(TouchesColon(c.text, b))
                << "boundary " << b << " differs away from a colon";
    }
    // The known difference is really there: some colon lines break where the data does not.
    EXPECT_GT(colonLines, 0);
    EXPECT_GT(colonLinesDiffering, 0);
    RecordProperty("colon_lines", colonLines);
    RecordProperty("colon_lines_differing", colonLinesDiffering);
}

} // namespace
} // namespace quorlex::test
