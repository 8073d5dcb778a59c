#pragma once
// The engine's 39 languages: numbers 1 to 39 (0 is unknown), each with a three-letter code,
// an upper-case name, a display name and an engine code page (1 to 10).
// Concurrency: Fixed tables: any threads at once.

#include <cstdint>

namespace quorlex {

enum : uint32_t {
    MER_LANG_NONE = 0,
    MER_ENGLISH = 1,
    MER_GERMAN = 2,
    MER_FRENCH = 3,
    MER_SPANISH = 4,
    MER_ITALIAN = 5,
    MER_BRITISH = 6,
    MER_SWEDISH = 7,
    MER_DANISH = 8,
    MER_NORWEGIAN = 9,
    MER_DUTCH = 10,
    MER_PORTUGUESE = 11,
    MER_BRAZILIAN = 12,
    MER_CANADIAN_FRENCH = 13,
    MER_SWISS_GERMAN = 14,
    MER_NYNORSK = 15,
    MER_FINNISH = 16,
    MER_CATALAN = 17,
    MER_RUSSIAN = 18,
    MER_UKRAINIAN = 19,
    MER_BULGARIAN = 20,
    MER_SERBIAN = 21,
    MER_CZECH = 22,
    MER_POLISH = 23,
    MER_ROMANIAN = 24,
    MER_GREEK = 25,
    MER_TURKISH = 26,
    MER_ICELANDIC = 27,
    MER_HUNGARIAN = 28,
    MER_CANADIAN_ENGLISH = 29,
    MER_SLOVAK = 30,
    MER_ARABIC = 31,
    MER_CROATIAN = 32,
    MER_ESTONIAN = 33,
    MER_HEBREW = 34,
    MER_LATVIAN = 35,
    MER_LITHUANIAN = 36,
    MER_SLOVENIAN = 37,
    MER_THAI = 38,
    MER_VIETNAMESE = 39,
};

constexpr uint32_t MER_LANG_COUNT = 39;

// Properties that several languages share, one bit each; mer_lang_has tells whether a language
// has one. The rows are in languages_tables.cpp.
constexpr uint32_t MER_LANG_GERMAN_RULES =
    1u << 0; // German rules: phonetic groups written with their letter, German compounds
constexpr uint32_t MER_LANG_GROUPS_FOLD_ACCENTS =
    1u << 1; // a word's phonetic group is made from its letters without accents
constexpr uint32_t MER_LANG_SKELETON_ALL_SPECIAL =
    1u << 2; // the similarity measure counts every sound pair of a skeleton as special
constexpr uint32_t MER_LANG_HYPH_SHORT_SEGMENTS =
    1u << 3; // hyphenation keeps segments of three letters (else four)
constexpr uint32_t MER_LANG_HYPH_APOSTROPHE_BREAKS =
    1u << 4; // an apostrophe ends a hyphenation segment
constexpr uint32_t MER_LANG_HYPH_POSSESSIVE_BREAKS =
    1u << 5; // an apostrophe ends a segment only before a final s (a possessive)
constexpr uint32_t MER_LANG_HYPH_REPEATS_HYPHEN =
    1u << 6; // a hyphen at a break is repeated at the start of the next line

// The properties of each language, indexed by number - 1 (39 rows).
extern const uint32_t mer_lang_properties[MER_LANG_COUNT];
// 1 when the language (1-39) has every bit of `property`, else 0.
int mer_lang_has(uint32_t language, uint32_t property);

// One row of the language table: fixed-width NUL-padded text fields.
struct mer_lang_entry {
    char code[4];
    char upper_name[17];
    char display_name[17];
    uint8_t codepage;
};

// The static table, indexed by number - 1 (39 rows).
extern const mer_lang_entry mer_lang_table[MER_LANG_COUNT];

// 1 when 1 <= number <= 39.
int mer_lang_valid(uint32_t number);

// 1 and the number when text equals, ignoring ASCII case, a three-letter code, "usa" (1), an
// upper-case name or a display name (tried in that order); else 0 and number 0.
int mer_lang_find(const char *text, uint32_t *number);
// The number mer_lang_find finds, 0 when none.
uint32_t mer_lang_id(const char *text);

// Name columns; "" for 0 and numbers outside 1-39.
const char *mer_lang_name(uint32_t number);       // display name ("English")
const char *mer_lang_code(uint32_t number);       // three-letter code ("eng")
const char *mer_lang_upper_name(uint32_t number); // upper-case name ("ENGLISH")

// The engine code page (1-10) of a language, 0 for an invalid number.
uint32_t mer_lang_codepage(uint32_t number);

} // namespace quorlex
