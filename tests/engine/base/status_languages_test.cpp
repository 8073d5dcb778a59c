/*
 * Checks the lookup tables for error codes and languages. Error codes map to a name and a text.
 * Languages are searched by code, upper-case name or display name, and the number found leads back
 * to those names and to a code page. Number 0 stands for no language throughout, so it is both the
 * result of a failed search and an invalid input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/status.h"

namespace quorlex {
namespace {

TEST(EngineStatus, NamesAndTexts) {
    struct Case {
        uint32_t code;
        const char *name;
        const char *text;
    };
    // Code 7 is the first beyond the specific errors, and it shares its name and text with the
    // largest 32-bit value.
    const std::vector<Case> cases = {
        {0, "", "no error"},
        {1, "ERR_ALLOC", "memory allocation error"},
        {2, "ERR_OPEN", "file open error"},
        {3, "ERR_IO", "file I/O error"},
        {4, "ERR_TYPE", "product type error"},
        {5, "ERR_VERSION", "product version error"},
        {6, "ERR_LANGUAGE", "product language error"},
        {7, "ERR_UNKNOWN", "unknown error"},
        {0xFFFFFFFFu, "ERR_UNKNOWN", "unknown error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(mer_error_name(c.code), c.name);
        EXPECT_STREQ(mer_error_message(c.code), c.text);
    }
}

TEST(EngineLanguages, FindByCodeNameAndDisplayName) {
    struct Case {
        const char *text;
        uint32_t number; // 0: not found
    };
    // Case is ignored, but the whole name must match, so prefixes and longer words fail. Names of
    // two words are accepted with the hyphen of the display name or the underscore of the
    // upper-case name, not with a space.
    const std::vector<Case> cases = {
        {"eng", 1},
        {"ENG", 1},
        {"usa", 1},
        {"USA", 1},
        {"uSa", 1},
        {"ENGLISH", 1},
        {"english", 1},
        {"English", 1},
        {"Canadian-French", 13},
        {"canadian_french", 13},
        {"CANADIAN_ENGLISH", 29},
        {"vie", 39},
        {"Vietnamese", 39},
        {"scc", 21},
        {"Swiss-German", 14},
        {"en", 0},    // two letters
        {"engl", 0},  // a prefix of a name
        {"Engli", 0}, // a prefix of a display name
        {"englishx", 0},
        {"", 0},
        {"Canadian French", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from 99 shows that a failed search stores 0 instead of leaving the variable
        // alone.
        uint32_t number = 99;
        EXPECT_EQ(mer_lang_find(c.text, &number), c.number ? 1 : 0);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(mer_lang_id(c.text), c.number);
    }
    uint32_t number = 99;
    EXPECT_EQ(mer_lang_find(nullptr, &number), 0);
    EXPECT_EQ(number, 0u);
}

TEST(EngineLanguages, TableColumns) {
    // Every language is found again by each of its three names, and its code page is 1-10.
    for (uint32_t n = 1; n <= MER_LANG_COUNT; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(mer_lang_valid(n), 1);
        // The round trip also proves that names are unique: if two languages shared one, the
        // search could return only one of their numbers.
        EXPECT_EQ(mer_lang_id(mer_lang_code(n)), n);
        EXPECT_EQ(mer_lang_id(mer_lang_upper_name(n)), n);
        EXPECT_EQ(mer_lang_id(mer_lang_name(n)), n);
        EXPECT_EQ(std::string(mer_lang_code(n)).size(), 3u);
        EXPECT_GE(mer_lang_codepage(n), 1u);
        EXPECT_LE(mer_lang_codepage(n), 10u);
    }
    struct Case {
        uint32_t number;
        const char *name;
        uint32_t codepage;
    };
    // Numbers 0 and 40 lie just outside the table and give an empty name and code page 0.
    const std::vector<Case> cases = {
        {0, "", 0},
        {40, "", 0},
        {1, "English", 1},
        {18, "Russian", 2},
        {22, "Czech", 3},
        {25, "Greek", 4},
        {26, "Turkish", 5},
        {31, "Arabic", 6},
        {34, "Hebrew", 7},
        {38, "Thai", 8},
        {39, "Vietnamese", 9},
        {33, "Estonian", 10},
        {35, "Latvian", 10},
        {36, "Lithuanian", 10},
        {27, "Icelandic", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_STREQ(mer_lang_name(c.number), c.name);
        EXPECT_EQ(mer_lang_codepage(c.number), c.codepage);
        // Valid languages have a code page of at least 1, so a nonzero one doubles as the expected
        // validity.
        EXPECT_EQ(mer_lang_valid(c.number), c.codepage ? 1 : 0);
    }
}

} // namespace
} // namespace quorlex
