/*
 * Checks how words pass between UTF-16 and the ten 8-bit code pages, from single table entries to
 * whole words. The tables are first tested as one-to-one maps and compared with the charsets of
 * iconv; the later tests build on them with full conversions, cuts at a capacity, rewriting and
 * the removal of marks. A UTF-16 unit without a byte travels as three escape characters, digits in
 * base 41 with the lowest first, so many cases convert a word and then read it back. The two
 * conversion helpers supply buffers large enough for the unbounded calls and hand on the count of
 * improper characters. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <iconv.h>
#include <set>
#include <string>
#include <unicode/uchar.h>
#include <vector>

#include "engine/base/languages.h"
#include "engine/text/codepage.h"

namespace quorlex {
namespace {

using U16 = std::basic_string<uint16_t>;

// Copies the units into the integer type the engine takes. Where c_str() is called on the
// temporary result, the pointer is valid only until the end of that full expression, which covers
// the engine call.
U16 u16(const std::u16string &s) { return U16(s.begin(), s.end()); }
// Building from numbers avoids hex escapes that swallow the next letter: in a literal, 0x9C
// followed by b would be read as one longer escape.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

// A language of each code page.
uint32_t languageOf(uint32_t codepage) {
    // The lowest language number wins when several share a code page. The 0 after the loop is
    // itself an invalid language, which the conversions refuse.
    for (uint32_t n = 1; n <= MER_LANG_COUNT; ++n)
        if (mer_lang_codepage(n) == codepage)
            return n;
    return 0;
}

// The buffer has the full size the unbounded call may fill. The result is copied up to its first
// NUL, so a word holding a zero byte would come back shortened.
std::string toCp(const U16 &word, uint32_t language, uint32_t *improper = nullptr) {
    std::vector<char> out(MER_CONV_MAX);
    uint32_t n = mer_u_to_cp(out.data(), word.c_str(), language);
    if (improper)
        *improper = n;
    return out.data();
}

// The way back, with the same buffer size counted in UTF-16 units and the same optional count.
U16 toU(const std::string &word, uint32_t language, uint32_t *improper = nullptr) {
    std::vector<uint16_t> out(MER_CONV_MAX);
    uint32_t n = mer_cp_to_u(out.data(), word.c_str(), language);
    if (improper)
        *improper = n;
    return out.data();
}

TEST(CodePages, EveryByteMapsOneToOne) {
    for (uint32_t cp = 1; cp <= MER_CP_COUNT; ++cp) {
        SCOPED_TRACE(cp);
        const uint16_t *table = mer_cp_unicode(cp);
        ASSERT_NE(table, nullptr);
        // Below this byte the code page equals ASCII and the control characters; from it on, the
        // table decides.
        uint32_t first = mer_cp_first_mapped(cp);
        std::set<uint16_t> seen;
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(b);
            if (static_cast<uint32_t>(b) < first) {
                EXPECT_EQ(table[b], b);
            }
            // Each code point may occur once only. With a duplicate, the reverse lookup could
            // return just one of the two bytes and the other would not survive a round trip.
            EXPECT_TRUE(seen.insert(table[b]).second);
            uint8_t back = 0;
            ASSERT_EQ(mer_cp_byte(cp, table[b], &back), 1);
            EXPECT_EQ(back, b);
        }
    }
    EXPECT_EQ(mer_cp_unicode(0), nullptr);
    EXPECT_EQ(mer_cp_unicode(11), nullptr);
    // A wrong code page number and a character without a byte both give 0. The lookup also takes a
    // null pointer when the caller wants no byte.
    EXPECT_EQ(mer_cp_byte(11, 'a', nullptr), 0);
    uint8_t b;
    EXPECT_EQ(mer_cp_byte(1, 0x4E2D, &b), 0);
}

TEST(CodePages, WordsOfAllBytesRoundTrip) {
    // Every byte but the NUL and those whose code point is an escape character (read back as
    // escapes, tested below) converts to UTF-16 and back unchanged.
    for (uint32_t cp = 1; cp <= MER_CP_COUNT; ++cp) {
        SCOPED_TRACE(cp);
        uint32_t lang = languageOf(cp);
        std::string word;
        for (int b = 1; b < 256; ++b)
            if (mer_escape_digit(mer_cp_unicode(cp)[b]) < 0)
                word += static_cast<char>(b);
        uint32_t improperIn = 0, improperOut = 0;
        U16 text = toU(word, lang, &improperIn);
        // Equal lengths show that no three bytes were joined into an escape and none was dropped.
        EXPECT_EQ(text.size(), word.size());
        EXPECT_EQ(toCp(text, lang, &improperOut), word);
        // Characters that count as improper must count so in both directions, whatever their
        // number is.
        EXPECT_EQ(improperIn, improperOut);
    }
}

// Where the letter positions of a code page differ from the glibc charset it follows.
struct Difference {
    // Both ends of the range belong to it; a single byte has the same value twice.
    int first;
    int last;
    // For the reader only; the test compares the positions and not the reasons.
    const char *why;
};
// A code page and the charset it is measured against. Every letter position that differs has to be
// listed, and nothing else may be.
struct Charset {
    uint32_t codepage;
    const char *name;
    int first; // compared byte range
    int last;
    std::vector<Difference> differences;
};

TEST(CodePages, LettersAgreeWithIconv) {
    const std::vector<Charset> charsets = {
        {1,
         "IBM850",
         0x80,
         0xA8, // the positions that follow the DOS Latin layout
         {{0x98, 0x98, "y with diaeresis is not in the set (filler)"},
          {0x9B, 0x9B, "o with stroke stands at 0xE9 (filler)"},
          {0x9D, 0x9D, "Y with acute in place of O with stroke"},
          {0x9F, 0x9F, "no f with hook (filler)"}}},
        {2,
         "CP1251",
         0x80,
         0xFF,
         {{0x88, 0x88, "ya moved here from 0xFF"},
          {0xB5, 0xB5, "no micro sign (filler)"},
          {0xFF, 0xFF, "ya moved to 0x88 (filler)"}}},
        {3,
         "CP1250",
         0x80,
         0xFF,
         {{0xA1, 0xA1, "no caron (filler)"},
          {0xB5, 0xB5, "no micro sign (filler)"},
          {0xBB, 0xBB, "filler whose code point is a letter"}}},
        {4,
         "CP1253",
         0x80,
         0xFF,
         {{0x83, 0x83, "no f with hook (filler)"},
          {0xAD, 0xAD, "filler whose code point is a letter"},
          {0xB5, 0xB5, "no micro sign (filler)"},
          {0xBB, 0xBB, "filler whose code point is a letter"}}},
        {5,
         "CP1254",
         0x80,
         0xFF,
         {{0x83, 0x83, "the letters of the C1 range are not in the set"},
          {0x88, 0x88, "the letters of the C1 range are not in the set"},
          {0x8A, 0x8A, "the letters of the C1 range are not in the set"},
          {0x8C, 0x8C, "the letters of the C1 range are not in the set"},
          {0x8F, 0x8F, "y with diaeresis moved here from 0xFF"},
          {0x9A, 0x9A, "the letters of the C1 range are not in the set"},
          {0x9C, 0x9C, "the letters of the C1 range are not in the set"},
          {0x9F, 0x9F, "the letters of the C1 range are not in the set"},
          {0xAA, 0xAB, "the rows A0-BF are fillers"},
          {0xB5, 0xB6, "the rows A0-BF are fillers"},
          {0xBA, 0xBB, "the rows A0-BF are fillers"},
          {0xF7, 0xF7, "filler in place of the division sign"},
          {0xFF, 0xFF, "y with diaeresis moved to 0x8F (filler)"}}},
        {6,
         "ISO-8859-6",
         0x80,
         0xFF,
         {{0xAA, 0xAA, "undefined in the charset"},
          {0xB6, 0xB6, "undefined in the charset (filler)"},
          {0xBC, 0xBC, "undefined in the charset (filler)"},
          {0xDD, 0xDF, "undefined in the charset (fillers)"},
          {0xF3, 0xFF, "undefined in the charset (fillers)"}}},
        {7,
         "ISO-8859-8",
         0x80,
         0xFF,
         {{0xBF, 0xBF, "filler"},
          {0xC1, 0xC1, "filler"},
          {0xC3, 0xDE, "undefined in the charset (fillers)"},
          {0xFB, 0xFF, "undefined or direction marks in the charset (fillers)"}}},
        {8, "TIS-620", 0x80, 0xFF, {}},
        {9,
         "VISCII",
         0x00,
         0xFF,
         {{0x05, 0x06, "U+1EB4 and U+1EAA moved to 0x11 and 0x12"},
          {0x11, 0x13, "U+1EB4, U+1EAA and U+1EEE moved here"},
          {0xFF, 0xFF, "U+1EEE moved to 0x13"}}},
        {10, "ISO-8859-13", 0x80, 0xFF, {{0xDF, 0xDF, "U+00A1 in place of sharp s"}}},
    };
    for (const auto &c : charsets) {
        SCOPED_TRACE(c.name);
        // Naming the byte order fixes the layout of the output on every machine and keeps a byte
        // order mark from being written in front of it.
        iconv_t ic = iconv_open("UTF-16LE", c.name);
        // Skipping leaves the whole test, so the charsets after a missing one are not compared
        // either.
        if (ic == reinterpret_cast<iconv_t>(-1))
            GTEST_SKIP() << "glibc has no " << c.name;
        std::set<int> documented, found;
        // Spreads the ranges into single bytes, so 0xDD to 0xDF becomes three entries that can be
        // matched with the found ones.
        for (const auto &d : c.differences)
            for (int b = d.first; b <= d.last; ++b)
                documented.insert(b);
        const uint16_t *table = mer_cp_unicode(c.codepage);
        for (int b = c.first; b <= c.last; ++b) {
            char in[1] = {static_cast<char>(b)};
            unsigned char out[8];
            char *ip = in, *op = reinterpret_cast<char *>(out);
            size_t il = 1, ol = sizeof out;
            // Null arguments reset the converter, so a byte that failed before cannot affect the
            // next one.
            iconv(ic, nullptr, nullptr, nullptr, nullptr);
            int theirs = -1;
            // The result counts only when exactly one UTF-16 unit was written, leaving 6 of the 8
            // bytes. In other cases theirs stays -1 and stands for an undefined position.
            if (iconv(ic, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == sizeof out - 2)
                theirs = out[0] | (out[1] << 8);
            int ours = table[b];
            // Positions where neither side has a letter are ignored, so differing signs need no
            // entry. A filler counts as soon as its own code point is a letter.
            bool letter = u_isalpha(ours) || (theirs >= 0 && u_isalpha(theirs));
            if (letter && ours != theirs)
                found.insert(b);
        }
        iconv_close(ic);
        // Both sets must be equal: a new difference fails, and so does a listed one that no longer
        // exists.
        EXPECT_EQ(found, documented);
    }
}

TEST(CodePages, Escapes) {
    struct Case {
        const char *name;
        std::u16string word;
        uint32_t language;
        // An empty string here means that the exact bytes are not checked, only that there are
        // three of them.
        std::string native;
        // Counts characters of the input and not bytes written: one CJK letter gives 1 although it
        // takes three bytes.
        uint32_t improper;
        std::u16string back; // what the bytes read back as
    };
    const std::vector<Case> cases = {
        // 0x4E2D = 5 + 41 * 37 + 1681 * 11: escape characters U+001D, U+009C, U+0082, which
        // code page 1 holds at 0x1D, 0xE2 and 0x9C.
        {"CJK letter in code page 1", u"\u4e2d", MER_ENGLISH, bytes({0x1D, 0xE2, 0x9C}), 1,
         u"\u4e2d"},
        {"between letters", u"a\u4e2db", MER_ENGLISH, bytes({'a', 0x1D, 0xE2, 0x9C, 'b'}), 1,
         u"a\u4e2db"},
        {"Latin letter in Cyrillic", u"\u00e9", MER_RUSSIAN, "", 1, u"\u00e9"},
        // Escape characters given as input are not escaped: byte 0x01, counted.
        {"escape character input", u"a\u0018\u0080", MER_ENGLISH, "a\x01\x01", 2, u"a\u0001\u0001"},
        // Code page 9 has bytes for the first three escape characters only:
        // 0x0D4B = 0 + 41 * 1 + 1681 * 2 uses just those.
        {"code page 9 escape", u"\u0d4b", MER_VIETNAMESE, bytes({0x1F, 0x7F, 0xFF}), 1, u"\u0d4b"},
        // ...other escapes there lose their upper digits to byte 0x01.
        {"code page 9 lossy escape", u"\u4e2d", MER_VIETNAMESE, bytes({0x01, 0x01, 0x01}), 1,
         u"\u0001\u0001\u0001"},
        // The Baltic code page has no byte for sharp s.
        {"sharp s in Latvian", u"\u00df", MER_LATVIAN, "", 1, u"\u00df"},
        {"sharp s in Lithuanian", u"\u00df", MER_LITHUANIAN, "", 1, u"\u00df"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t improper = 99;
        std::string native = toCp(u16(c.word), c.language, &improper);
        if (!c.native.empty())
            EXPECT_EQ(native, c.native);
        else
            EXPECT_EQ(native.size(), 3u);
        EXPECT_EQ(improper, c.improper);
        // The bytes are read back even in lossy cases, where the wanted text is what remains and
        // not the word that went in.
        EXPECT_EQ(toU(native, c.language), u16(c.back));
    }
    // Byte 0xDF of the Baltic code page reads back as U+00A1.
    EXPECT_EQ(toU("\xdf", MER_ESTONIAN), u16(u"\u00a1"));
}

TEST(CodePages, EscapeRunsOnReading) {
    struct Case {
        const char *name;
        std::string native;
        std::u16string text;
    };
    // A run is taken in groups of three from the left. Four escape bytes give one character and
    // leave the fourth as it is, six give two characters. In the last case the sum is 68920, above
    // the 65535 that one unit can hold.
    const std::vector<Case> cases = {
        // Runs shorter than three are kept as they are.
        {"one escape byte",
         "\x98"
         "A",
         u"\u0080A"},
        {"two escape bytes", "\x1d\xe2", u"\u001d\u009c"},
        {"two at the end", "A\x1d\xe2", u"A\u001d\u009c"},
        {"three", "\x1d\xe2\x9c", u"\u4e2d"},
        {"four", "\x1d\xe2\x9c\x1d", u"\u4e2d\u001d"},
        {"six", "\x1d\xe2\x9c\x1d\xe2\x9c", u"\u4e2d\u4e2d"},
        // 40 + 41 * 40 + 1681 * 40 names no UTF-16 unit: the run stays as it is.
        {"beyond U+FFFF", "\xe5\xe5\xe5", u"\u009f\u009f\u009f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toU(c.native, MER_ENGLISH), u16(c.text));
    }
    // Every UTF-16 unit without a byte survives the round trip in every code page but 9.
    for (uint32_t cp = 1; cp <= MER_CP_COUNT; ++cp) {
        // Code page 9 has bytes for just three of the 41 digits, so most escapes cannot be written
        // there without loss.
        if (cp == 9)
            continue;
        SCOPED_TRACE(cp);
        uint32_t lang = languageOf(cp);
        // A step of 7 tests 9326 units spread over the whole range instead of all of them.
        for (uint32_t c = 0x100; c <= 0xFFFF; c += 7) {
            // Units with a byte of their own are not escaped and are covered by the table test.
            // The null pointer asks only whether a byte exists.
            if (mer_cp_byte(cp, static_cast<uint16_t>(c), nullptr))
                continue;
            U16 word(1, static_cast<uint16_t>(c));
            ASSERT_EQ(toU(toCp(word, lang), lang), word) << c;
        }
    }
}

TEST(CodePages, LimitsAndTruncation) {
    struct Case {
        const char *name;
        std::u16string word;
        // Counts bytes including the NUL, so "abc" needs 4.
        size_t capacity;
        std::string out;
        int truncated;
    };
    // An escape is written whole or left out. "a", three escape bytes and the NUL need 5; with 4
    // only "a" remains. With 5 the letter behind the escape no longer fits, and the cut is
    // reported.
    const std::vector<Case> cases = {
        {"fits", u"abc", 4, "abc", 0},
        {"one short", u"abc", 3, "ab", 1},
        {"only the NUL", u"abc", 1, "", 1},
        {"empty word", u"", 1, "", 0},
        // An escape needs three bytes of room before the last byte.
        {"escape fits", u"a\u4e2d", 5, "a\x1d\xe2\x9c", 0},
        {"escape does not fit", u"a\u4e2db", 4, "a", 1},
        {"escape cut stops", u"a\u4e2db", 5, "a\x1d\xe2\x9c", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Four bytes beyond the capacity are filled with x so that a write past the end becomes
        // visible.
        std::vector<char> out(c.capacity + 4, 'x');
        // Starts at a value that is neither 0 nor 1, so the check fails if the call leaves it
        // unset.
        int truncated = 77;
        mer_u_to_cp(out.data(), u16(c.word).c_str(), c.capacity, &truncated, MER_ENGLISH);
        EXPECT_EQ(std::string(out.data()), c.out);
        EXPECT_EQ(truncated, c.truncated);
        EXPECT_EQ(out[c.capacity], 'x'); // nothing written past the capacity
    }
    int truncated = 0;
    char out[4] = "xx";
    // With no capacity there is no room even for a NUL: the buffer stays untouched and the text
    // counts as cut. Callers may not read the output as a string after this.
    EXPECT_EQ(mer_u_to_cp(out, u16(u"\u4e2d").c_str(), 0, &truncated, MER_ENGLISH), 0u);
    EXPECT_EQ(truncated, 1);
    EXPECT_EQ(out[0], 'x');
    // An invalid language, 0 here and 40 below, still gives a terminated empty string, unlike a
    // capacity of 0.
    EXPECT_EQ(mer_u_to_cp(out, u16(u"\u4e2d").c_str(), 4, &truncated, 0), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(mer_u_to_cp(out, u16(u"a").c_str(), 4, &truncated, 40), 0u);
    EXPECT_STREQ(out, "");

    // The other direction.
    uint16_t back[4] = {9, 9, 9, 9};
    // Reading counts its capacity in UTF-16 units: two letters and the NUL fill 3, and the fourth
    // element keeps its 9.
    mer_cp_to_u(back, "abcd", 3, &truncated, MER_ENGLISH);
    EXPECT_EQ(U16(back), u16(u"ab"));
    EXPECT_EQ(truncated, 1);
    EXPECT_EQ(back[3], 9);
    // Capacity is measured after escapes are joined. Four bytes become two units, so they fit in 3
    // together with the NUL and nothing is cut.
    mer_cp_to_u(back,
                "\x1d\xe2\x9c"
                "a",
                3, &truncated, MER_ENGLISH);
    EXPECT_EQ(U16(back), u16(u"\u4e2da"));
    EXPECT_EQ(truncated, 0);
    // Two escape bytes form no group and stay two units. Only the first fits beside the NUL, so
    // here a run of escape bytes can be divided.
    mer_cp_to_u(back, "\x1d\xe2", 2, &truncated, MER_ENGLISH);
    EXPECT_EQ(U16(back), u16(u"\u001d"));
    EXPECT_EQ(truncated, 1);
    EXPECT_EQ(mer_cp_to_u(back, "a", 0, &truncated, MER_ENGLISH), 0u);
    EXPECT_EQ(truncated, 1);
    EXPECT_EQ(mer_cp_to_u(back, "a", 4, &truncated, 0), 0u);
    EXPECT_EQ(back[0], 0);

    // The unbounded forms cut at 10239.
    U16 longWord(20000, 'a');
    // The 16 spare bytes show whether the call writes beyond its fixed limit.
    std::vector<char> big(MER_CONV_MAX + 16, 'x');
    mer_u_to_cp(big.data(), longWord.c_str(), MER_ENGLISH);
    EXPECT_EQ(std::string(big.data()).size(), MER_CONV_MAX - 1);
    EXPECT_EQ(big[MER_CONV_MAX], 'x');
}

TEST(CodePages, Rewriting) {
    struct Case {
        const char *name;
        std::u16string in;
        uint32_t language; // 0: mer_u_normalize
        std::u16string out;
    };
    // Rewriting can shorten a word: l, middle dot, l is three units and becomes two. A middle dot
    // between other letters stays. Capital eth becomes D with stroke when no language is given,
    // while the language decides in the other rows: Czech and Vietnamese change it, Icelandic and
    // Russian do not. The surrogate literals are split because the letters after them would be
    // read as hex digits.
    const std::vector<Case> cases = {
        {"comma below", u"\u0218\u0219\u021a\u021b", 0, u"\u015e\u015f\u0162\u0163"},
        {"spaces", u"a\u00a0b\u2000c\u200bd", 0, u"a b c d"},
        {"punctuation", u"\u2010\u2019\u2024", 0, u"-'."},
        {"geminate l", u"l\u00b7l", 0, u"\u0140l"},
        {"geminate L", u"L\u2022L", 0, u"\u013fL"},
        {"lone middle dot stays", u"a\u00b7b", 0, u"a\u00b7b"},
        {"bullet becomes middle dot", u"a\u2022", 0, u"a\u00b7"},
        {"eth without a language", u"\u00d0\u0189", 0, u"\u0110\u0110"},
        {"lone surrogates dropped",
         u"a\xd800"
         u"b\xdc00"
         u"c",
         0, u"abc"},
        {"pair kept", u"a\U0001F600", 0, u"a\U0001F600"},
        {"other letters kept", u"\u00e9\u4e2d", 0, u"\u00e9\u4e2d"},
        // Icelandic keeps its capital eth (code page 1 has it and lacks U+0110).
        {"eth in Icelandic", u"\u00d0\u0189", MER_ICELANDIC, u"\u00d0\u0189"},
        {"eth in Czech", u"\u00d0\u0189", MER_CZECH, u"\u0110\u0110"},
        {"eth in Vietnamese", u"\u00d0", MER_VIETNAMESE, u"\u0110"},
        {"eth in Russian", u"\u00d0", MER_RUSSIAN, u"\u00d0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t out[32];
        int truncated = 7;
        U16 in = u16(c.in);
        // Language 0 marks the rows for the form without a language; it is not passed on as a
        // language number.
        size_t n = c.language ? mer_u_normalize_for(out, in.c_str(), 32, &truncated, c.language)
                              : mer_u_normalize(out, in.c_str(), 32, &truncated);
        EXPECT_EQ(U16(out), u16(c.out));
        // The return value counts UTF-16 units, so a surrogate pair adds 2.
        EXPECT_EQ(n, c.out.size());
        EXPECT_EQ(truncated, 0);
    }
    // Cut: at most capacity - 1 units; a pair is written whole or not at all.
    uint16_t out[4];
    int truncated = 0;
    EXPECT_EQ(mer_u_normalize(out, u16(u"abcd").c_str(), 4, &truncated), 3u);
    EXPECT_EQ(truncated, 1);
    // The word has four units and three fit beside the NUL. The third would be half of the pair,
    // so the cut comes after "ab" and one place stays unused.
    EXPECT_EQ(mer_u_normalize(out, u16(u"ab\U0001F600").c_str(), 4, &truncated), 2u);
    EXPECT_EQ(truncated, 1);
    EXPECT_EQ(U16(out), u16(u"ab"));
    EXPECT_EQ(mer_u_normalize(out, u16(u"a").c_str(), 0, &truncated), 0u);
    EXPECT_EQ(truncated, 1);
}

TEST(CodePages, StripMarks) {
    struct Case {
        const char *name;
        std::u16string in;
        uint32_t language;
        std::u16string out;
        // Tells whether anything was removed, not how much: the first word loses three marks and
        // still expects 1.
        int removed;
    };
    // Each language removes only the marks of its own script, so Hebrew points in an Arabic word
    // stay, and a language without such marks leaves the word as it is.
    const std::vector<Case> cases = {
        {"Arabic harakat", u"\u0643\u064e\u062a\u064e\u0628\u0652", MER_ARABIC,
         u"\u0643\u062a\u0628", 1},
        {"Arabic without marks", u"\u0643\u062a\u0628", MER_ARABIC, u"\u0643\u062a\u0628", 0},
        {"Arabic keeps Hebrew marks", u"\u0643\u05b0", MER_ARABIC, u"\u0643\u05b0", 0},
        {"Hebrew points", u"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd", MER_HEBREW,
         u"\u05e9\u05dc\u05d5\u05dd", 1},
        // U+05A2 and U+05BA lie outside the removed ranges.
        {"Hebrew gaps", u"\u05d0\u05a2\u05ba", MER_HEBREW, u"\u05d0\u05a2\u05ba", 0},
        {"other language", u"\u0643\u064e", MER_ENGLISH, u"\u0643\u064e", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t out[16];
        int truncated = 7;
        EXPECT_EQ(mer_u_strip_marks(out, u16(c.in).c_str(), 16, c.language, &truncated), c.removed);
        EXPECT_EQ(U16(out), u16(c.out));
        EXPECT_EQ(truncated, 0);
    }
    uint16_t out[3];
    int truncated = 0;
    // Removed marks take no room. The input has four units; two letters are kept with the NUL in 3
    // places, and the third letter is what gets cut.
    mer_u_strip_marks(out, u16(u"\u0643\u064e\u062a\u0628").c_str(), 3, MER_ARABIC, &truncated);
    EXPECT_EQ(U16(out), u16(u"\u0643\u062a"));
    EXPECT_EQ(truncated, 1);
    // Without capacity the call reports a cut and no removal.
    EXPECT_EQ(mer_u_strip_marks(out, u16(u"a").c_str(), 0, MER_ARABIC, &truncated), 0);
    EXPECT_EQ(truncated, 1);
}

} // namespace
} // namespace quorlex
