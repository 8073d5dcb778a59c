/*
 * Checks the engine's own string functions for bytes and for UTF-16 units. Comparisons are run
 * from a table, while copies and searches work on small buffers filled with a marker value, so
 * that a missing terminator or a write too far shows up. The bounded copies differ from the
 * standard strncpy: their limit includes the NUL, which is written whenever the limit is not zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/strings.h"

namespace quorlex {
namespace {

// Reduces a result to -1, 0 or 1, as the table fixes only the sign: for -7 this is 0 - 1 = -1.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(EngineStrings, Compare) {
    struct Case {
        const char *a;
        const char *b;
        size_t n;
        int cmp;     // sign of mer_strcmp
        int ncmp;    // sign of mer_strncmp(a, b, n)
        int casecmp; // sign of mer_strncasecmp(a, b, n)
    };
    // With n = 2, "abc" and "abd" are equal although the full comparison gives -1. "Zebra" sorts
    // before "apple" because 'Z' is 0x5A and 'a' is 0x61; ignoring case, z comes after a.
    const std::vector<Case> cases = {
        {"abc", "abc", 3, 0, 0, 0},
        {"abc", "abd", 3, -1, -1, -1},
        {"abc", "abd", 2, -1, 0, 0},
        {"ab", "abc", 5, -1, -1, -1},
        {"", "", 1, 0, 0, 0},
        {"ABC", "abc", 3, -1, -1, 0},
        // Bytes of 128 and above compare unsigned and are not case-folded.
        {"\x82", "a", 1, 1, 1, 1},
        {"\x90", "\x82", 1, 1, 1, 1},
        {"Zebra", "apple", 5, -1, -1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(mer_strcmp(c.a, c.b)), c.cmp);
        EXPECT_EQ(sign(mer_strncmp(c.a, c.b, c.n)), c.ncmp);
        EXPECT_EQ(sign(mer_strncasecmp(c.a, c.b, c.n)), c.casecmp);
    }
}

TEST(EngineStrings, CopiesAndSearches) {
    char buf[8];
    // Bounded copy: at most n bytes including the NUL, pointer to the last byte written.
    struct Case {
        const char *src;
        size_t n;
        const char *result;
    };
    const std::vector<Case> copies = {
        {"hello", 8, "hello"}, {"hello", 6, "hello"}, {"hello", 5, "hell"},
        {"hello", 1, ""},      {"", 4, ""},
    };
    for (const auto &c : copies) {
        SCOPED_TRACE(std::string(c.src) + " n=" + std::to_string(c.n));
        std::fill(std::begin(buf), std::end(buf), 'x');
        char *last = mer_strncpy(buf, c.src, c.n);
        EXPECT_STREQ(buf, c.result);
        // The returned pointer is at the NUL: for "hello" with n = 5 the buffer holds "hell" and
        // the result is buf + 4.
        EXPECT_EQ(last, buf + std::string(c.result).size());
        EXPECT_EQ(*last, 0);
    }
    std::fill(std::begin(buf), std::end(buf), 'x');
    // With no room even for the NUL, the copy returns null and leaves the buffer untouched.
    EXPECT_EQ(mer_strncpy(buf, "abc", 0), nullptr);
    EXPECT_EQ(buf[0], 'x');

    char *end = mer_stpcpy(buf, "abc");
    EXPECT_EQ(end, buf + 3);
    EXPECT_EQ(mer_strcat(buf, "de"), buf);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(mer_strlen(buf), 5u);
    EXPECT_EQ(mer_strcpy(buf, "xyz"), buf);
    EXPECT_STREQ(buf, "xyz");

    const char *s = "banana";
    EXPECT_EQ(mer_strchr(s, 'a'), s + 1);
    EXPECT_EQ(mer_strrchr(s, 'a'), s + 5);
    EXPECT_EQ(mer_strchr(s, 'z'), nullptr);
    EXPECT_EQ(mer_strrchr(s, 'z'), nullptr);
    // The terminator counts as part of the string, so a search for 0 finds it at index 6.
    EXPECT_EQ(mer_strchr(s, 0), s + 6);
    EXPECT_EQ(mer_strpbrk(s, "xn"), s + 2);
    EXPECT_EQ(mer_strpbrk(s, "xyz"), nullptr);

    // The common prefix is "hel", hence 3.
    EXPECT_EQ(mer_strprefixlen("hello", "help"), 3u);
    EXPECT_EQ(mer_strprefixlen("", "help"), 0u);
    EXPECT_EQ(mer_strprefix("hello", "he"), 1);
    EXPECT_EQ(mer_strprefix("hello", ""), 1);
    EXPECT_EQ(mer_strprefix("", ""), 1);
    EXPECT_EQ(mer_strprefix("he", "hello"), 0);
    EXPECT_EQ(mer_strprefix("hello", "hx"), 0);
}

TEST(EngineStrings, Utf16Helpers) {
    const uint16_t word[] = {'w', 0x00E9, 'r', 0};
    uint16_t buf[6];
    EXPECT_EQ(mer_u_strlen(word), 3u);
    std::fill(std::begin(buf), std::end(buf), 0xAAAA);
    // The limit of 3 units leaves room for two letters and the terminator; the marker in buf[3]
    // must survive.
    uint16_t *last = mer_u_strncpy(buf, word, 3);
    EXPECT_EQ(last, buf + 2);
    EXPECT_EQ(buf[0], 'w');
    EXPECT_EQ(buf[1], 0x00E9);
    EXPECT_EQ(buf[2], 0);
    EXPECT_EQ(buf[3], 0xAAAA);
    EXPECT_EQ(mer_u_strncpy(buf, word, 0), nullptr);

    std::fill(std::begin(buf), std::end(buf), 0xAAAA);
    // Unlike the bounded copy above, this one returns the start of the buffer and fills the rest
    // with zeros, here units 3 to 5.
    EXPECT_EQ(mer_u_strzcpy(buf, word, 6), buf);
    EXPECT_EQ(mer_u_strcmp(buf, word), 0);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(buf[i], 0) << i;

    EXPECT_EQ(mer_u_strcpy(buf, word), buf);
    EXPECT_EQ(mer_u_strcmp(buf, word), 0);
    const uint16_t other[] = {'w', 0x00E8, 0};
    EXPECT_EQ(mer_u_strcmp(word, other), 1); // 0x00E9 - 0x00E8
    EXPECT_EQ(mer_u_strchr(word, 0x00E9), word + 1);
    EXPECT_EQ(mer_u_strchr(word, 'x'), nullptr);
    EXPECT_EQ(mer_u_strchr(word, 0), word + 3);
}

} // namespace
} // namespace quorlex
