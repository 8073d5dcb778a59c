/*
 * Checks NFC composition and NFD decomposition of UTF-16 text against a table holding both
 * expected forms of each input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UnicodeNormalizer.h"

namespace quorlex {
namespace {

using U16 = std::vector<uint16_t>;
U16 u16(const std::u16string &s) { return U16(s.begin(), s.end()); }

TEST(PlatformNormalizer, ComposesAndDecomposes) {
    struct Case {
        const char *name;
        std::u16string text;
        std::u16string nfc;
        std::u16string nfd;
    };
    // Composition does not always restore the input: U+212B decomposes to A and U+030A, which
    // compose to U+00C5.
    const std::vector<Case> cases = {
        {"plain", u"word", u"word", u"word"},
        {"e acute", u"e\u0301", u"\u00e9", u"e\u0301"},
        {"precomposed", u"\u00e9", u"\u00e9", u"e\u0301"},
        // Canonical order of marks: dot below (220) before circumflex (230).
        {"two marks", u"a\u0302\u0323", u"\u1ead", u"a\u0323\u0302"},
        {"Hangul", u"\u1100\u1161", u"\uac00", u"\u1100\u1161"},
        {"singleton", u"\u212b", u"\u00c5", u"A\u030a"}, // the angstrom sign
        {"empty", u"", u"", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls write to the same vector, so the second must replace the first result rather
        // than append to it.
        U16 in = u16(c.text), out;
        ASSERT_TRUE(platform::NormalizeNFC(in.data(), in.size(), out));
        EXPECT_EQ(out, u16(c.nfc));
        ASSERT_TRUE(platform::DecomposeNFD(in.data(), in.size(), out));
        EXPECT_EQ(out, u16(c.nfd));
    }
}

} // namespace
} // namespace quorlex
