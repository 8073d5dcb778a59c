// LM_UniString: construction, sharing and copy-on-write, ordering, copying out, joining and
// stream output.
#include <gtest/gtest.h>

#include "LM_UniString.h"

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using quorlex::LM_UniString;

namespace {

// Exercises a string of 16-bit units whose value can be shared between objects, by looking at
// stored units, text pointers and UTF-8 output. Equal c_str() pointers count as proof that two
// objects share one value. Assignment shares until a unit is written through operator[]; the
// written value is then private, and assigning from it copies. Many cases hold a zero unit inside
// the text, because steps that go by stored length keep it while steps that go by the terminator
// stop there.
typedef std::vector<unsigned short> Units;

// The string's stored units (its length, zero units inside included).
Units StoredUnits(const LM_UniString &s) { return Units(s.c_str(), s.c_str() + s.length()); }

} // namespace

TEST(UniString, Construction) {
    static const unsigned short kEmpty[] = {0};
    static const unsigned short kAbc[] = {'a', 'b', 'c', 0};
    static const unsigned short kWithZero[] = {'a', 0, 'b', 'c', 0};
    struct Case {
        const char *name;
        // A function, not a finished string, because filling the table copies its rows and copying
        // a string cuts it at its first zero unit. Calling it in the loop gives the string just as
        // its constructor left it.
        std::function<LM_UniString()> make;
        Units expected;
    };
    // A length of 0 means count up to the first zero: the same array gives one unit with 0 and all
    // four with 4. Wide 0x1F600 is cut to 0xF600, whereas the UTF-8 constructor makes a surrogate
    // pair of that character.
    const std::vector<Case> cases = {
        {"default", [] { return LM_UniString(); }, {}},
        {"empty text, counted", [] { return LM_UniString(kEmpty, 0); }, {}},
        {"zero-terminated, counted", [] { return LM_UniString(kAbc, 0); }, {'a', 'b', 'c'}},
        {"explicit length keeps inner zeros",
         [] { return LM_UniString(kWithZero, 4); },
         {'a', 0, 'b', 'c'}},
        {"counted length stops at first zero", [] { return LM_UniString(kWithZero, 0); }, {'a'}},
        {"wide text keeps low 16 bits",
         [] { return LM_UniString(L"a\U0001F600b"); },
         {'a', 0xF600, 'b'}},
        {"UTF-8 text", [] { return LM_UniString("h\xC3\xA9"); }, {'h', 0xE9}},
        {"UTF-8 four-byte character",
         [] { return LM_UniString("\xF0\x9F\x98\x80"); },
         {0xD83D, 0xDE00}},
        {"invalid UTF-8 gives empty", [] { return LM_UniString("ab\xC3\x28"); }, {}},
        {"std::string", [] { return LM_UniString(std::string("xyz")); }, {'x', 'y', 'z'}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LM_UniString s = c.make();
        EXPECT_EQ(StoredUnits(s), c.expected);
        // The closing zero sits at index length() and is not counted.
        EXPECT_EQ(s.c_str()[s.length()], 0) << "terminating zero";
        EXPECT_EQ(s.c_str(), s.data());
    }
}

TEST(UniString, LongTextCountsWithoutWrapping) {
    // More than 65535 units: a 16-bit counter would wrap and report 4464.
    Units text(70000, 'x');
    text.push_back(0);
    LM_UniString s(text.data(), 0);
    EXPECT_EQ(s.length(), 70000u);
    EXPECT_EQ(s[69999], 'x');
}

TEST(UniString, CopyConstructorMakesNewValueEndingAtFirstZero) {
    static const unsigned short kWithZero[] = {'a', 'b', 0, 'c', 0};
    LM_UniString original(kWithZero, 4);
    // Copy construction reads up to the terminator, so four stored units become two. Assignment,
    // tested next, shares the value and keeps its full length.
    LM_UniString copy(original);
    EXPECT_NE(copy.c_str(), original.c_str());
    EXPECT_EQ(StoredUnits(copy), (Units{'a', 'b'}));
    EXPECT_EQ(original.length(), 4u);
}

TEST(UniString, AssignmentSharesAndWriteDetaches) {
    LM_UniString first("word");
    // Declared first and assigned afterwards on purpose: "LM_UniString second = first" would run
    // the copy constructor, which does not share.
    LM_UniString second;
    second = first;
    EXPECT_EQ(second.c_str(), first.c_str()) << "assignment shares the value";

    // The value must be detached before the reference is handed out, or this write would turn
    // first into "cord" as well.
    second[0] = 'c';
    EXPECT_NE(second.c_str(), first.c_str()) << "writing detaches the shared value";
    EXPECT_EQ(StoredUnits(first), (Units{'w', 'o', 'r', 'd'}));
    EXPECT_EQ(StoredUnits(second), (Units{'c', 'o', 'r', 'd'}));

    // The written value is unshareable for good: assigning from it copies.
    LM_UniString third;
    // A reference obtained from operator[] may still be held, and sharing the value would let a
    // later write through it change both strings.
    third = second;
    EXPECT_NE(third.c_str(), second.c_str());
    EXPECT_EQ(StoredUnits(third), StoredUnits(second));

    // An unshared value is written in place.
    LM_UniString alone("abc");
    const unsigned short *before = alone.c_str();
    alone[1] = 'x';
    EXPECT_EQ(alone.c_str(), before);

    // Self-assignment keeps the value (through a reference, as it happens in callers).
    const LM_UniString &same = first;
    // An assignment that let go of the old value before taking the new one could free the very
    // text it is about to keep.
    first = same;
    EXPECT_EQ(StoredUnits(first), (Units{'w', 'o', 'r', 'd'}));
}

// Detaching a shared value, and copying an unshareable one, keep the whole stored length:
// a copy cut at an inner zero unit would be shorter than the length the caller checked.
TEST(UniString, DetachedAndUnshareableCopiesKeepInnerZeros) {
    // There is no closing zero here, so the length 5 has to be passed; counting would stop after
    // the first unit anyway.
    static const unsigned short kText[] = {'a', 0, 'b', 'c', 'd'};
    struct Case {
        const char *name;
        bool viaUnshareable;
    };
    for (const Case &c :
         std::vector<Case>{{"detach on write", false}, {"copy of an unshareable value", true}}) {
        SCOPED_TRACE(c.name);
        LM_UniString original(kText, 5);
        LM_UniString holder;
        // Sharing with original is what forces a later write to holder or s to detach.
        holder = original;
        LM_UniString s;
        if (c.viaUnshareable) {
            // Writes the unit that is already there, so the text stays the same and only the
            // sharing state changes.
            holder[0] = 'a'; // detaches and makes holder's value unshareable
            s = holder;      // a private copy
        } else {
            s = holder;
        }
        // Stops the test here if the copy was cut short, since index 4 would then lie outside it.
        ASSERT_EQ(s.length(), 5u);
        s[4] = 'z'; // the last unit of the stored length must be inside the copy
        EXPECT_EQ(StoredUnits(s), (Units{'a', 0, 'b', 'c', 'z'}));
        EXPECT_EQ(s.c_str()[5], 0);
        EXPECT_EQ(StoredUnits(original), (Units{'a', 0, 'b', 'c', 'd'}));
    }
}

TEST(UniString, CompareIsCodeUnitOrder) {
    static const unsigned short kE[] = {0x65, 0};
    static const unsigned short kEAcute[] = {0xE9, 0};
    static const unsigned short kAbZeroX[] = {'a', 'b', 0, 'x'};
    struct Case {
        const char *name;
        LM_UniString a, b;
        int expected;
    };
    // Results are exactly -1, 0 or 1. In the last row 0x1F600 begins with unit 0xD83D, which is
    // below 0xFF21, so it sorts first although its code point is higher.
    const std::vector<Case> cases = {
        {"prefix sorts first", "ab", "abc", -1},
        {"longer sorts after its prefix", "abc", "ab", 1},
        {"equal", "abc", "abc", 0},
        {"no case folding", "B", "a", -1},
        {"unit 0xE9 above 0x65", LM_UniString(kEAcute, 0), LM_UniString(kE, 0), 1},
        {"inner zero ends the comparison", LM_UniString(kAbZeroX, 4), "ab", 0},
        {"empty strings", "", LM_UniString(), 0},
        {"surrogates above other BMP units", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.compare(c.b), c.expected);
        EXPECT_EQ(c.a.compare(c.b.c_str()), c.expected);
        EXPECT_EQ(c.a < c.b, c.expected == -1);
    }
    // The cast selects the overload for unit pointers. Even an empty string compares greater than
    // null.
    EXPECT_EQ(LM_UniString().compare(static_cast<const unsigned short *>(nullptr)), 1)
        << "a null text sorts before every string";

    // The set orders its elements with operator<, so reading them back shows that it agrees with
    // compare.
    std::set<LM_UniString> words = {"b", "abc", "ab", "a"};
    std::vector<std::string> order;
    for (const LM_UniString &w : words) {
        std::ostringstream out;
        out << w;
        order.push_back(out.str());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "ab", "abc", "b"}));
}

TEST(UniString, CopyUniChar) {
    // Marks units that were not written; it occurs in none of the texts.
    const unsigned short kSentinel = 0xBEEF;
    struct Case {
        const char *name;
        LM_UniString text;
        bool nullBuffer;
        unsigned long bufferLength;
        unsigned long expected;
        Units written; // the buffer's first units afterwards
    };
    // The buffer length includes the closing zero: 4 leaves room for "hel" and the zero, and the
    // result 3 leaves the zero out. With length 0 there is no room even for the zero, so nothing
    // is written.
    const std::vector<Case> cases = {
        {"hello into 4", "hello", false, 4, 3, {'h', 'e', 'l', 0, kSentinel}},
        {"hello into 6", "hello", false, 6, 5, {'h', 'e', 'l', 'l', 'o', 0, kSentinel}},
        {"hello into 5", "hello", false, 5, 4, {'h', 'e', 'l', 'l', 0, kSentinel}},
        {"hello into 1", "hello", false, 1, 0, {0, kSentinel}},
        {"null buffer", "hello", true, 6, 0, {}},
        {"buffer length 0 writes nothing", "hello", false, 0, 0, {kSentinel}},
        {"empty string", "", false, 3, 0, {0, kSentinel}},
        {"empty string, buffer length 0", "", false, 0, 0, {kSentinel}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Eight units is more than any row may fill, so a write one unit too far lands on a
        // sentinel and is noticed.
        Units buffer(8, kSentinel);
        unsigned long n =
            c.text.CopyUniChar(c.nullBuffer ? nullptr : buffer.data(), c.bufferLength);
        EXPECT_EQ(n, c.expected);
        EXPECT_EQ(Units(buffer.begin(), buffer.begin() + c.written.size()), c.written);
    }
}

TEST(UniString, JoinConvertAndEmpty) {
    static const unsigned short kWithZero[] = {'a', 0, 'b'};
    // Joining goes by stored lengths, 3 + 2 = 5, so the zero unit in the left text does not cut
    // off "cd".
    LM_UniString joined = LM_UniString(kWithZero, 3) + LM_UniString("cd");
    EXPECT_EQ(StoredUnits(joined), (Units{'a', 0, 'b', 'c', 'd'}));
    EXPECT_EQ(StoredUnits(LM_UniString() + LM_UniString()), Units{});

    // ConvertBSTR reads the zero-terminated text after a length prefix without using it.
    unsigned short bstr[] = {0xFFFF, 0xFFFF, 'h', 'i', 0};
    LM_UniString s("old");
    LM_UniString shared;
    shared = s;
    // Replaces only the value of s; shared still holds the old one, as the second check shows.
    s.ConvertBSTR(bstr + 2);
    EXPECT_EQ(StoredUnits(s), (Units{'h', 'i'}));
    EXPECT_EQ(StoredUnits(shared), (Units{'o', 'l', 'd'}));

    s.SetToEmptyString();
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.c_str()[0], 0);
    // Both temporaries live until the whole statement ends, so their addresses can be compared.
    EXPECT_NE(LM_UniString().c_str(), LM_UniString().c_str())
        << "default-constructed strings share nothing";
}

TEST(UniString, StreamOutputWritesUTF8Only) {
    static const unsigned short kLoneSurrogate[] = {'a', 0xD800, 0};
    struct Case {
        const char *name;
        LM_UniString text;
        std::string expected;
    };
    // In the last row the lone surrogate has no UTF-8 form, and the good 'a' before it is not
    // written either.
    const std::vector<Case> cases = {
        {"ASCII", "word", "word"},
        {"accented", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"supplementary", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"empty", "", ""},
        {"unconvertible writes nothing", LM_UniString(kLoneSurrogate, 0), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        out << c.text;
        EXPECT_EQ(out.str(), c.expected);
    }
}
