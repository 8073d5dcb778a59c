// The engine's language table: three-letter code, upper-case name, display name, code page.

#include "engine/base/languages.h"

namespace quorlex {

// Row order is the language number: number 14 reads index 13, "Swiss-German", so a row moved or
// inserted must keep step with the enum and with mer_lang_properties. Too few rows still compile,
// with zero-filled rows at the end. The name fields hold 16 characters and a NUL, which
// "CANADIAN_ENGLISH" fills exactly; a longer literal does not compile. Codes must stay unique,
// because a search returns the first matching row. Upper-case and display names differ beyond case
// where one has an underscore and the other a hyphen, so "swiss_german" is found in the upper-name
// column and "swiss-german" in the display column.
const mer_lang_entry mer_lang_table[MER_LANG_COUNT] = {
    {"eng", "ENGLISH", "English", 1},
    {"grm", "GERMAN", "German", 1},
    {"frn", "FRENCH", "French", 1},
    {"spn", "SPANISH", "Spanish", 1},
    {"itl", "ITALIAN", "Italian", 1},
    {"brt", "BRITISH", "British", 1},
    {"swd", "SWEDISH", "Swedish", 1},
    {"dan", "DANISH", "Danish", 1},
    {"nrw", "NORWEGIAN", "Norwegian", 1},
    {"dut", "DUTCH", "Dutch", 1},
    {"prt", "PORTUGUESE", "Portuguese", 1},
    {"brz", "BRAZILIAN", "Brazilian", 1},
    {"cfr", "CANADIAN_FRENCH", "Canadian-French", 1},
    {"sgr", "SWISS_GERMAN", "Swiss-German", 1},
    {"nyn", "NYNORSK", "Nynorsk", 1},
    {"fin", "FINNISH", "Finnish", 1},
    {"ctl", "CATALAN", "Catalan", 1},
    {"rus", "RUSSIAN", "Russian", 2},
    {"ukr", "UKRAINIAN", "Ukrainian", 2},
    {"bul", "BULGARIAN", "Bulgarian", 2},
    {"scc", "SERBIAN", "Serbian", 2},
    {"cze", "CZECH", "Czech", 3},
    {"pol", "POLISH", "Polish", 3},
    {"rum", "ROMANIAN", "Romanian", 3},
    {"gre", "GREEK", "Greek", 4},
    {"tur", "TURKISH", "Turkish", 5},
    {"ice", "ICELANDIC", "Icelandic", 1},
    {"hun", "HUNGARIAN", "Hungarian", 3},
    {"can", "CANADIAN_ENGLISH", "Canadian-English", 1},
    {"slo", "SLOVAK", "Slovak", 3},
    {"ara", "ARABIC", "Arabic", 6},
    {"hrv", "CROATIAN", "Croatian", 3},
    {"est", "ESTONIAN", "Estonian", 10},
    {"heb", "HEBREW", "Hebrew", 7},
    {"lav", "LATVIAN", "Latvian", 10},
    {"lit", "LITHUANIAN", "Lithuanian", 10},
    {"slv", "SLOVENIAN", "Slovenian", 3},
    {"tha", "THAI", "Thai", 8},
    {"vie", "VIETNAMESE", "Vietnamese", 9},
};

// Rows follow the same order as mer_lang_table, and the language names beside them are plain
// comments that the compiler cannot check: a dropped row shifts the later languages and leaves
// zeros at the end. A row is the OR of its bits, and 0 means no listed property. Italian, for
// example, is 2 + 8 + 16 = 26, so mer_lang_has with short segments and apostrophe breaks together
// (24) gives 1; French is 2 + 16 = 18, and 18 & 24 is 16, so it gives 0. No row sets both the
// apostrophe and the possessive bit. Russian has the skeleton bit without the German rules, so
// neither bit implies the other.
const uint32_t mer_lang_properties[MER_LANG_COUNT] = {
    MER_LANG_HYPH_POSSESSIVE_BREAKS,                                // English
    MER_LANG_GERMAN_RULES | MER_LANG_SKELETON_ALL_SPECIAL,          // German
    MER_LANG_GROUPS_FOLD_ACCENTS | MER_LANG_HYPH_APOSTROPHE_BREAKS, // French
    MER_LANG_GROUPS_FOLD_ACCENTS,                                   // Spanish
    MER_LANG_GROUPS_FOLD_ACCENTS | MER_LANG_HYPH_SHORT_SEGMENTS |
        MER_LANG_HYPH_APOSTROPHE_BREAKS,                            // Italian
    MER_LANG_HYPH_POSSESSIVE_BREAKS,                                // British
    MER_LANG_GROUPS_FOLD_ACCENTS,                                   // Swedish
    MER_LANG_GROUPS_FOLD_ACCENTS | MER_LANG_HYPH_APOSTROPHE_BREAKS, // Danish
    MER_LANG_GROUPS_FOLD_ACCENTS,                                   // Norwegian
    MER_LANG_GROUPS_FOLD_ACCENTS | MER_LANG_HYPH_POSSESSIVE_BREAKS, // Dutch
    MER_LANG_GROUPS_FOLD_ACCENTS | MER_LANG_HYPH_REPEATS_HYPHEN,    // Portuguese
    MER_LANG_GROUPS_FOLD_ACCENTS | MER_LANG_HYPH_REPEATS_HYPHEN,    // Brazilian
    MER_LANG_GROUPS_FOLD_ACCENTS | MER_LANG_HYPH_APOSTROPHE_BREAKS, // Canadian French
    MER_LANG_GERMAN_RULES | MER_LANG_SKELETON_ALL_SPECIAL,          // Swiss German
    MER_LANG_GROUPS_FOLD_ACCENTS,                                   // Nynorsk
    MER_LANG_GROUPS_FOLD_ACCENTS,                                   // Finnish
    MER_LANG_GROUPS_FOLD_ACCENTS | MER_LANG_HYPH_APOSTROPHE_BREAKS, // Catalan
    MER_LANG_SKELETON_ALL_SPECIAL,                                  // Russian
    0,                                                              // Ukrainian
    0,                                                              // Bulgarian
    0,                                                              // Serbian
    MER_LANG_HYPH_REPEATS_HYPHEN,                                   // Czech
    MER_LANG_HYPH_SHORT_SEGMENTS | MER_LANG_HYPH_REPEATS_HYPHEN,    // Polish
    MER_LANG_HYPH_SHORT_SEGMENTS,                                   // Romanian
    0,                                                              // Greek
    MER_LANG_HYPH_APOSTROPHE_BREAKS,                                // Turkish
    0,                                                              // Icelandic
    0,                                                              // Hungarian
    MER_LANG_HYPH_POSSESSIVE_BREAKS,                                // Canadian English
    0,                                                              // Slovak
    0,                                                              // Arabic
    MER_LANG_HYPH_SHORT_SEGMENTS,                                   // Croatian
    0,                                                              // Estonian
    0,                                                              // Hebrew
    0,                                                              // Latvian
    MER_LANG_HYPH_SHORT_SEGMENTS | MER_LANG_HYPH_APOSTROPHE_BREAKS, // Lithuanian
    MER_LANG_HYPH_REPEATS_HYPHEN,                                   // Slovenian
    0,                                                              // Thai
    0,                                                              // Vietnamese
};

} // namespace quorlex
