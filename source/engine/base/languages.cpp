/*
 * Turns language codes and names into numbers, and numbers into table columns or property bits. A
 * text search scans one column at a time over all rows, while a number is checked first and then
 * used as row number - 1. The tables are constant, so calls share no changing state.
 */
#include "engine/base/languages.h"

#include <cstddef>

namespace quorlex {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whole-text equality after ASCII lower-casing of both sides; the field may be unterminated
// at its full width.
bool equals_ignoring_case(const char *text, const char *field, size_t width) {
    size_t i = 0;
    for (; i < width && field[i]; ++i) {
        // Testing for the end of text first keeps a short text from being read past its NUL.
        if (text[i] == 0 || ascii_lower(text[i]) != ascii_lower(field[i]))
            return false;
    }
    // Text must end where the field ends: "engl" agrees with "eng" for three letters, but then has
    // an "l" left and fails.
    return text[i] == 0;
}

// The number of the first language whose name column equals text, 0 when none.
template <size_t N> uint32_t find_in(const char *text, const char (mer_lang_entry::*column)[N]) {
    for (uint32_t i = 0; i < MER_LANG_COUNT; ++i)
        if (equals_ignoring_case(text, mer_lang_table[i].*column, N))
            return i + 1;
    return 0;
}

} // namespace

int mer_lang_valid(uint32_t number) { return number >= 1 && number <= MER_LANG_COUNT; }

int mer_lang_find(const char *text, uint32_t *number) {
    uint32_t found = 0;
    if (text) {
        found = find_in(text, &mer_lang_entry::code);
        // Width 3 ends the comparison before the literal's NUL.
        if (!found && equals_ignoring_case(text, "usa", 3))
            found = MER_ENGLISH;
        if (!found)
            found = find_in(text, &mer_lang_entry::upper_name);
        if (!found)
            found = find_in(text, &mer_lang_entry::display_name);
    }
    if (number)
        *number = found;
    return found ? 1 : 0;
}

uint32_t mer_lang_id(const char *text) {
    uint32_t number = 0;
    mer_lang_find(text, &number);
    return number;
}

const char *mer_lang_name(uint32_t number) {
    // The check must precede the subtraction, as 0 - 1 would wrap to a huge index.
    return mer_lang_valid(number) ? mer_lang_table[number - 1].display_name : "";
}

const char *mer_lang_code(uint32_t number) {
    return mer_lang_valid(number) ? mer_lang_table[number - 1].code : "";
}

const char *mer_lang_upper_name(uint32_t number) {
    return mer_lang_valid(number) ? mer_lang_table[number - 1].upper_name : "";
}

uint32_t mer_lang_codepage(uint32_t number) {
    return mer_lang_valid(number) ? mer_lang_table[number - 1].codepage : 0;
}

int mer_lang_has(uint32_t language, uint32_t property) {
    if (!mer_lang_valid(language))
        return 0;
    // Comparing with the whole mask demands every bit; a mask of 0 holds for any valid language.
    return (mer_lang_properties[language - 1] & property) == property ? 1 : 0;
}

} // namespace quorlex
