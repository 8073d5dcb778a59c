/*
 * Checks how a word record is filled from UTF-16 or from native bytes, and how text is converted
 * between UTF-8 and UTF-16. A record carries up to three forms of one word, each with its own has_
 * flag, and the UTF-8 form is made on request from a record set earlier. The converters work on
 * caller buffers whose capacity includes the terminator, and they need a token that is acquired
 * first and released at the end. Tables of cases pin the result codes, the cuts and the refusals,
 * and a seeded run compares the conversion from UTF-8 with plain normalisation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/text/word.h"
#include "platform/UnicodeNormalizer.h"

namespace quorlex {
namespace {

using U16 = std::basic_string<uint16_t>;
U16 u16(const std::u16string &s) { return U16(s.begin(), s.end()); }

// Result 2 means both forms were stored, 1 that the word is too long for the native form, 4 that
// the language cannot write it and 0 that the language is invalid. The Unicode form is kept in all
// four cases, so a caller can still show the word.
TEST(EngineWord, SetFromUtf16) {
    struct Case {
        const char *name;
        std::u16string word;
        uint32_t language;
        int result;
        bool hasNative;
        std::string native; // checked when hasNative
        size_t unicodeLength;
    };
    // 127 letters, a surrogate pair and a b make 130 units. A cut at 128 would end on the high
    // half of the pair, so 127 units remain.
    std::u16string surrogateAtCut = std::u16string(127, u'a') + u"\U0001F600" + u"b";
    const std::vector<Case> cases = {
        {"French word", u"caf\u00e9", MER_FRENCH, 2, true, "caf\x82", 4},
        {"French word in Russian", u"caf\u00e9", MER_RUSSIAN, 4, false, "", 4},
        {"CJK letter in English", u"\u4e2d", MER_ENGLISH, 4, false, "", 1},
        {"invalid language", u"word", 0, 0, false, "", 4},
        {"language 40", u"word", 40, 0, false, "", 4},
        {"63 letters", std::u16string(63, u'a'), MER_ENGLISH, 2, true, std::string(63, 'a'), 63},
        {"64 letters", std::u16string(64, u'a'), MER_ENGLISH, 1, false, "", 64},
        {"200 units", std::u16string(200, u'a'), MER_ENGLISH, 1, false, "", 128},
        // The copy is cut at 128 units; a high surrogate left last is dropped as well.
        {"surrogate at the cut", surrogateAtCut, MER_ENGLISH, 1, false, "", 127},
        // Romanian comma-below letters arrive as the cedilla letters of code page 3.
        {"Romanian s comma", u"\u0219i", MER_ROMANIAN, 2, true,
         "\xba"
         "i",
         2},
        // The Catalan geminate l.l becomes the letter l with middle dot, then l.
        {"Catalan geminate", u"col\u00b7legi", MER_CATALAN, 2, true,
         "co\xca"
         "legi",
         8},
        // Icelandic keeps its capital eth (byte 0xD1 of code page 1).
        {"Icelandic eth", u"\u00d0a", MER_ICELANDIC, 2, true,
         "\xd1"
         "a",
         2},
        {"Vietnamese eth", u"\u00d0a", MER_VIETNAMESE, 2, true,
         "\xd0"
         "a",
         2},
        {"empty word", u"", MER_ENGLISH, 2, true, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mer_word w;
        // Filling the record with 0x55 makes sure that the flags and terminators checked below
        // come from the call and not from memory that happened to be zero.
        std::memset(&w, 0x55, sizeof w);
        EXPECT_EQ(mer_u_word_set(u16(c.word).c_str(), &w, c.language), c.result);
        EXPECT_EQ(w.has_unicode, 1u);
        EXPECT_EQ(w.has_native, c.hasNative ? 1u : 0u);
        EXPECT_EQ(w.has_utf8, 0u);
        EXPECT_EQ(U16(w.unicode).size(), c.unicodeLength);
        // Building the string from the bare pointer reads up to the zero unit, so this also checks
        // that the stored copy is terminated.
        EXPECT_EQ(U16(w.unicode), u16(c.word).substr(0, c.unicodeLength));
        if (c.hasNative) {
            EXPECT_EQ(std::string(w.native), c.native);
        }
        if (c.result == 4) {
            EXPECT_STREQ(w.native, "");
        }
    }
}

// Here 3 means that a byte has no character in the language. Unlike the UTF-16 direction, an
// overlong word still gets both forms: 70 bytes are cut to 63, converted, and reported as 1.
TEST(EngineWord, SetFromNative) {
    struct Case {
        const char *name;
        std::string word;
        uint32_t language;
        int result;
        bool hasUnicode;
        std::u16string unicode;
    };
    const std::vector<Case> cases = {
        {"French word", "caf\x82", MER_FRENCH, 2, true, u"caf\u00e9"},
        {"Russian word", "\xe4\xe0", MER_RUSSIAN, 2, true, u"\u0434\u0430"},
        // 0x98 carries a filler of code page 1: no character of the language.
        {"filler byte", "a\x98", MER_ENGLISH, 3, false, u""},
        {"invalid language", "word", 0, 0, false, u""},
        {"70 bytes", std::string(70, 'a'), MER_ENGLISH, 1, true, std::u16string(63, u'a')},
        {"escaped letter", "\x1d\xe2\x9c", MER_ENGLISH, 3, false, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mer_word w;
        EXPECT_EQ(mer_word_set(c.word.c_str(), &w, c.language), c.result);
        EXPECT_EQ(w.has_native, 1u);
        // The native bytes are kept whatever the result, even for language 0 or a byte that cannot
        // be converted.
        EXPECT_EQ(std::string(w.native), c.word.substr(0, 63));
        EXPECT_EQ(w.has_unicode, c.hasUnicode ? 1u : 0u);
        EXPECT_EQ(U16(w.unicode), u16(c.unicode));
    }
}

TEST(EngineWord, Utf8FormAndClear) {
    mer_word w;
    ASSERT_EQ(mer_u_word_set(u16(u"caf\u00e9").c_str(), &w, MER_FRENCH), 2);
    EXPECT_EQ(mer_word_utf8(&w), 2);
    EXPECT_EQ(w.has_utf8, 1u);
    EXPECT_STREQ(w.utf8, "caf\xc3\xa9");
    EXPECT_EQ(mer_word_utf8(&w), 2); // made once

    // The record still holds the UTF-8 form of the previous word. Setting a new word has to drop
    // it, or the next call would report 2 for an old text instead of 3 for an empty one.
    ASSERT_EQ(mer_u_word_set(u16(u"").c_str(), &w, MER_FRENCH), 2);
    EXPECT_EQ(mer_word_utf8(&w), 3); // nothing to convert

    mer_word_set("abc", &w, MER_ENGLISH);
    mer_word_clear(&w);
    EXPECT_EQ(w.has_native + w.has_unicode + w.has_utf8, 0u);
    EXPECT_STREQ(w.native, "");
    EXPECT_EQ(w.unicode[0], 0);
    // A set has_utf8 flag is not enough on its own: with no other form in the record, the call
    // returns 0 and wipes both the flag and the old text.
    std::strcpy(w.utf8, "stale");
    w.has_utf8 = 1;
    EXPECT_EQ(mer_word_utf8(&w), 0);
    EXPECT_EQ(w.has_utf8, 0u);
    EXPECT_STREQ(w.utf8, "");
}

TEST(EngineUtf8, ToUtf16) {
    struct Case {
        const char *name;
        std::string text;
        size_t capacity;
        std::u16string out;
    };
    // Capacity counts the terminator, so 4 leaves room for three units. The whole input is
    // validated before anything is kept: a bad byte beyond the cut still empties the result. Input
    // is also composed, so e followed by U+0301 comes out as one unit.
    const std::vector<Case> cases = {
        {"ASCII", "word", 8, u"word"},
        {"composed on input", "cafe\xcc\x81", 8, u"caf\u00e9"},
        {"Hangul jamo composed", "\xe1\x84\x80\xe1\x85\xa1", 8, u"\uac00"},
        {"supplementary", "a\xf0\x9f\x98\x80", 8, u"a\U0001F600"},
        {"cut", "abcdef", 4, u"abc"},
        {"pair not cut in half", "a\xf0\x9f\x98\x80", 3, u"a"},
        {"invalid byte", "ab\xff", 8, u""},
        {"overlong", "\xc0\xaf", 8, u""},
        {"encoded surrogate", "\xed\xa0\x80", 8, u""},
        {"truncated sequence", "a\xc3", 8, u""},
        {"invalid byte after the cut", "abcdef\xff", 4, u""},
        {"Latin letters", "ca\xc3\xb1\xc8\x99", 8, u"ca\u00f1\u0219"},
        {"last letter before the marks", "\xcb\xbf", 8, u"\u02ff"},
        {"empty", "", 8, u""},
    };
    mer_cfconv_token token = mer_cfconv_acquire();
    ASSERT_NE(token, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The two extra units lie beyond the stated capacity; the first of them must still hold
        // 0x5555 after the call.
        std::vector<uint16_t> out(c.capacity + 2, 0x5555);
        size_t n = mer_utf8_to_u(out.data(), c.capacity, c.text.data(), c.text.size(), token);
        EXPECT_EQ(n, c.out.size());
        EXPECT_EQ(U16(out.data()), u16(c.out));
        EXPECT_EQ(out[c.capacity], 0x5555);
    }
    uint16_t out[4] = {7, 7, 7, 7};
    // Without a token nothing is converted, but the output is still terminated. With capacity 0
    // there is no room even for that, so the buffer must stay untouched.
    EXPECT_EQ(mer_utf8_to_u(out, 4, "ab", 2, nullptr), 0u);
    EXPECT_EQ(out[0], 0);
    out[0] = 7;
    EXPECT_EQ(mer_utf8_to_u(out, 0, "ab", 2, token), 0u);
    EXPECT_EQ(out[0], 7);
    mer_cfconv_release(token);
}

// Text below U+0300 skips the normaliser: over mixed strings of characters from both sides of
// that line, the conversion agrees with decoding and normalising every text.
TEST(EngineUtf8, QuickPathAgreesWithNormalising) {
    // The pool mixes characters that normalisation changes, such as U+212B, which becomes U+00C5,
    // and U+1100 with U+1161, which compose to U+AC00, with others that it leaves alone. U+1F600
    // adds surrogate pairs for the cut.
    const std::vector<uint32_t> pool = {'a',    'Z',    ' ',    0x7F,   0x80,    0xE9,   0x2FF,
                                        0x300,  0x301,  0x327,  0x345,  0x374,   0x1E9B, 0x212B,
                                        0x1100, 0x1161, 0xAC00, 0x4E2D, 0x1F600, 0x5B0,  0x0915};
    auto utf8 = [](uint32_t cp, std::string &out) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // U+00E9 gives 0xC0 | 3 = 0xC3 here and 0x80 | 0x29 = 0xA9 on the next line; the shift
            // binds tighter than the OR.
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    auto utf16 = [](uint32_t cp, std::vector<uint16_t> &out) {
        if (cp < 0x10000) {
            out.push_back(static_cast<uint16_t>(cp));
        } else {
            // For U+1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D and its lower ten
            // bits 0x200 give 0xDE00.
            out.push_back(static_cast<uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    };
    mer_cfconv_token token = mer_cfconv_acquire();
    std::mt19937 rng(17);
    for (int n = 0; n < 4000; ++n) {
        std::string text;
        std::vector<uint16_t> units;
        // Every character below U+0300 alone first, then mixed strings.
        if (n < 0x300) {
            // Round 0 uses x because the character zero is left out of the test; the other rounds
            // use n itself, up to U+02FF.
            utf8(static_cast<uint32_t>(n ? n : 'x'), text);
            utf16(static_cast<uint32_t>(n ? n : 'x'), units);
        } else {
            const bool quick = rng() % 2;
            for (int k = rng() % 12; k > 0; --k) {
                // Half of the mixed strings stay wholly below U+0300, so that the quick path is
                // also tested on longer texts.
                const uint32_t cp = quick ? 1 + rng() % 0x2FF : pool[rng() % pool.size()];
                utf8(cp, text);
                utf16(cp, units);
            }
        }
        SCOPED_TRACE(text);
        std::vector<uint16_t> nfc;
        ASSERT_TRUE(platform::NormalizeNFC(units.data(), units.size(), nfc));
        const size_t capacity = 1 + rng() % 16;
        std::vector<uint16_t> out(capacity, 0x5555);
        const size_t got = mer_utf8_to_u(out.data(), capacity, text.data(), text.size(), token);
        // Capacity is at least 1, so capacity - 1 cannot wrap around.
        size_t want = nfc.size() < capacity - 1 ? nfc.size() : capacity - 1;
        // A high surrogate in last place is dropped only when the text was really cut. With a and
        // U+1F600 in capacity 3, want starts at 2, finds 0xD83D in last place and falls to 1.
        if (want > 0 && want < nfc.size() && nfc[want - 1] >= 0xD800 && nfc[want - 1] <= 0xDBFF)
            --want;
        ASSERT_EQ(got, want);
        // The whole buffer is compared, so the units after the text must be zero up to the
        // capacity, not just the first one.
        for (size_t i = 0; i < capacity; ++i)
            ASSERT_EQ(out[i], i < want ? nfc[i] : 0) << i;
    }
    mer_cfconv_release(token);
}

TEST(EngineUtf8, FromUtf16) {
    struct Case {
        const char *name;
        std::u16string text;
        size_t capacity;
        std::string out;
    };
    // Unlike the other direction, a lone surrogate does not spoil the text but becomes a question
    // mark. The literal is split after \xd800 because the b would otherwise be read as another hex
    // digit.
    const std::vector<Case> cases = {
        {"ASCII", u"word", 8, "word"},
        {"two-byte letter", u"caf\u00e9", 8, "caf\xc3\xa9"},
        {"three-byte letter", u"\u4e2d", 8, "\xe4\xb8\xad"},
        {"supplementary", u"\U0001F600", 8, "\xf0\x9f\x98\x80"},
        {"lone high surrogate",
         u"a\xd800"
         u"b",
         8, "a?b"},
        {"lone low surrogate", u"\xdc00", 8, "?"},
        {"cut", u"abcdef", 4, "abc"},
        {"letter not cut in half", u"a\u00e9", 3, "a"},
        {"letter just fits", u"a\u00e9", 4, "a\xc3\xa9"},
    };
    mer_cfconv_token token = mer_cfconv_acquire();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> out(c.capacity + 2, 'x');
        // The input is passed without a length, so its zero unit marks the end.
        size_t n = mer_u_to_utf8(out.data(), c.capacity, u16(c.text).c_str(), token);
        EXPECT_EQ(n, c.out.size());
        EXPECT_EQ(std::string(out.data()), c.out);
        EXPECT_EQ(out[c.capacity], 'x');
    }
    char out[4] = "xx";
    EXPECT_EQ(mer_u_to_utf8(out, 4, u16(u"ab").c_str(), nullptr), 0u);
    EXPECT_STREQ(out, "");
    mer_cfconv_release(token);
}

} // namespace
} // namespace quorlex
