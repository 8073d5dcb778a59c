// Text conversion helpers: the encodings, whole-text failure and the empty failure results,
// checked case by case and against a reference UTF-8 codec over generated texts.
#include <gtest/gtest.h>

#include "TextConversion.h"

#include <random>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

// Checks conversion between byte texts and UTF-16 units in both directions, first with
// hand-written rows and then with random texts judged by a small encoder and decoder kept here.
// Results arrive as zero-terminated buffers, wide strings or byte strings, and the helpers bring
// the unit forms to one vector type so that they compare with ==. The rows cover the encoding
// numbers and their edge cases, while the random rounds cover UTF-8 alone. A failed conversion
// appears as an empty result, which looks the same as converting an empty text.
typedef std::vector<unsigned short> Units;

// The buffer must be non-null and end in a zero unit, since that zero is the only sign of its end.
Units BufferUnits(const unsigned short *buffer) {
    Units units;
    for (const unsigned short *p = buffer; *p; ++p)
        units.push_back(*p);
    return units;
}

// Expects one UTF-16 unit per wide element, so a surrogate pair is two elements. The cast keeps
// only the low 16 bits of anything larger.
Units WideUnits(const std::wstring &w) {
    Units units;
    for (wchar_t c : w)
        units.push_back(static_cast<unsigned short>(c));
    return units;
}

// Adds the closing zero to a copy, because the library function takes no length. This is the
// library's own encoder; the reference encoder below is what it gets checked against.
std::string ToString(const Units &units) {
    Units z(units);
    z.push_back(0);
    return UniCharsToUTF8String(z.data());
}

// Reference UTF-8 encoder of UTF-16 units; false for a lone surrogate.
bool ReferenceEncode(const Units &units, std::string &out) {
    out.clear();
    for (std::size_t i = 0; i < units.size(); ++i) {
        unsigned long c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The length test comes first so that a high surrogate in last place is refused
            // without reading past the end.
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            // For D83D DE00: 0x3D shifted left by 10 is 0xF400, plus 0x200 is 0xF600, plus 0x10000
            // is 0x1F600. The ++i consumes the low half, so a low surrogate met at the top of the
            // loop has no partner.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        // The lead byte's high bits give the sequence length and each later byte carries six bits.
        // 0xE9 takes the second branch: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return true;
}

// Reference strict UTF-8 decoder (no overlong forms, no surrogates, nothing above U+10FFFF).
bool ReferenceDecode(const std::string &bytes, Units &out) {
    // When the function returns false, out may hold the units decoded before the bad byte, so
    // callers must ignore it.
    out.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        unsigned long c;
        int extra;
        // C0 and C1 could only begin overlong forms, and F5 upwards only values above 0x10FFFF, so
        // they are refused together with stray continuation bytes.
        if (b < 0x80) {
            c = b, extra = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F, extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F, extra = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07, extra = 3;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte. In "ab\xE2\x82" that is 2 + 2 = 4
        // with a size of 4, so the text is refused before the loop could read past it.
        if (extra > 0 && i + extra >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        // These ranges can be tested only once the value is complete. ED A0 80 has well-formed
        // bytes but yields 0xD800, and F4 90 80 80 yields 0x110000.
        if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        // The reverse of the encoder's pairing: 0x1F600 less 0x10000 is 0xF600, whose upper part
        // 0x3D gives D83D and whose low ten bits 0x200 give DE00.
        if (c >= 0x10000) {
            out.push_back(static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<unsigned short>(c));
        }
        i += 1 + extra;
    }
    return true;
}

} // namespace

TEST(TextConversion, EightBitToUTF16) {
    struct Case {
        const char *name;
        std::string bytes; // without the terminator
        unsigned int encoding;
        bool ok;
        Units expected;
    };
    // Failure covers the whole text: in "ab\xC3\x28" the good "ab" is lost too. Texts with zero
    // bytes inside are built with an explicit length, since a plain literal would end at the first
    // zero.
    const std::vector<Case> cases = {
        {"UTF-8", "h\xC3\xA9llo", 1, true, {'h', 0xE9, 'l', 'l', 'o'}},
        {"UTF-8 four bytes", "\xF0\x9F\x98\x80", 1, true, {0xD83D, 0xDE00}},
        {"UTF-8 empty", "", 1, true, {}},
        {"UTF-8 bad continuation", "ab\xC3\x28", 1, false, {}},
        {"UTF-8 overlong", "\xC0\xAF", 1, false, {}},
        {"UTF-8 encoded surrogate", "\xED\xA0\x80", 1, false, {}},
        {"UTF-8 truncated at the end", "ab\xE2\x82", 1, false, {}},
        {"UTF-8 above U+10FFFF", "\xF4\x90\x80\x80", 1, false, {}},
        {"system encoding is UTF-8", "\xC3\xBC", 4, true, {0xFC}},
        {"system encoding is strict", "\xFF", 4, false, {}},
        {"UTF-16 little-endian", std::string("a\0\xE9\0", 4), 2, true, {'a', 0xE9}},
        {"UTF-16 lone surrogate", std::string("\x00\xD8", 2), 2, false, {}},
        {"Mac Roman", "\x8E\xA5x", 0, true, {0xE9, 0x2022, 'x'}},
        {"Mac Roman for another code", "\x8A", 7, true, {0xE4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two zero bytes end the text for every encoding, UTF-16 included.
        std::string text = c.bytes + std::string(2, '\0');
        unsigned short *buffer = CStringToUniChars(text.c_str(), c.encoding);
        // Failing rows must also return a real buffer, holding just the closing zero. It is
        // released with DeleteUniChars, which accepts null as well.
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(BufferUnits(buffer), c.expected);
        DeleteUniChars(buffer);
        EXPECT_EQ(WideUnits(CStringToWString(text.c_str(), c.encoding)), c.expected);
        EXPECT_EQ(CStringToUTF8String(text.c_str(), c.encoding),
                  c.ok ? ToString(c.expected) : std::string());
    }
    DeleteUniChars(nullptr);
}

TEST(TextConversion, UTF16ToEightBit) {
    struct Case {
        const char *name;
        Units units;
        unsigned int encoding;
        std::string expected; // empty for a failure
    };
    const std::vector<Case> cases = {
        {"UTF-8", {'c', 0xE9}, 1, "c\xC3\xA9"},
        {"UTF-8 surrogate pair", {0xD83D, 0xDE00}, 1, "\xF0\x9F\x98\x80"},
        {"UTF-8 lone high surrogate", {'a', 0xD800}, 1, ""},
        {"UTF-8 lone low surrogate", {0xDC00, 'a'}, 1, ""},
        {"Mac Roman", {0xE9, 0x2022}, 0, "\x8E\xA5"},
        {"Mac Roman lacks the character", {'a', 0x0416}, 0, ""},
        {"UTF-16 little-endian", {'a', 0x20AC}, 2, std::string("a\0\xAC\x20", 4)},
        {"system encoding", {0xFC}, 4, "\xC3\xBC"},
        {"empty", {}, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Units z(c.units);
        z.push_back(0);
        EXPECT_EQ(UniCharsToString(z.data(), c.encoding), c.expected);
        // Widens each unit to one element without joining surrogates, so the wide functions
        // receive the same units as the 16-bit ones.
        std::wstring wide(c.units.begin(), c.units.end());
        EXPECT_EQ(WCharsToString(wide.c_str(), c.encoding), c.expected);
        if (c.encoding == 1) {
            EXPECT_EQ(UniCharsToUTF8String(z.data()), c.expected);
            EXPECT_EQ(WCharsToUTF8String(wide.c_str()), c.expected);
        }
    }
    // Wide elements are narrowed to their low 16 bits before conversion.
    EXPECT_EQ(WCharsToUTF8String(L"\U0001F600"), "\xEF\x98\x80");
}

TEST(TextConversion, EncodingNames) {
    EXPECT_STREQ(GetCFStringEncoding(1), "UTF-8");
    EXPECT_STREQ(GetCFStringEncoding(2), "UTF-16LE");
    EXPECT_STREQ(GetCFStringEncoding(4), "UTF-8");
    EXPECT_STREQ(GetCFStringEncoding(0), "macintosh");
    // A number without an encoding of its own gets the same name as 0.
    EXPECT_STREQ(GetCFStringEncoding(3), "macintosh");
}

// Generated texts against the reference codec: valid texts convert exactly, and any text the
// reference rejects gives the empty result.
TEST(TextConversion, AgreesWithReferenceUTF8) {
    // The fixed seed repeats the same texts on every run, so the round number in a failure message
    // is enough to find the text again.
    std::mt19937 random(12345);
    const unsigned short interesting[] = {'a',    'Z',    0x7F,   0x80,   0x7FF,  0x800,  0xE9,
                                          0xFFFD, 0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x4E2D};
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Between 1 and 12 units, none of them zero, because a zero would end the text early.
        // About two in three come from the list of boundary values, which makes paired and lone
        // surrogates far more common than even random choice would.
        Units units(1 + random() % 12);
        for (unsigned short &u : units)
            u = random() % 3 ? interesting[random() % 14]
                             : static_cast<unsigned short>(1 + random() % 0xFFFF);
        std::string expected;
        bool valid = ReferenceEncode(units, expected);
        ASSERT_EQ(ToString(units), valid ? expected : std::string());
        if (valid && expected.find('\0') == std::string::npos) {
            ASSERT_EQ(WideUnits(CStringToWString(expected.c_str(), 1)), units);
        }

        // Bytes from 1 to 255 for the same reason; many such texts are malformed and so exercise
        // the refusals.
        std::string bytes(1 + random() % 10, '\0');
        for (char &b : bytes)
            b = static_cast<char>(1 + random() % 255);
        Units decoded;
        bool ok = ReferenceDecode(bytes, decoded);
        ASSERT_EQ(WideUnits(CStringToWString(bytes.c_str(), 1)), ok ? decoded : Units{});
    }
}
