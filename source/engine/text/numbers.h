#pragma once
// Numbers, ordinal numbers and day numbers: whether a word that begins with digits is written
// the way its language writes numbers, and the right forms for one that is not.
// Concurrency: Fixed tables and functions over the caller's words: any threads at once.

#include <cstddef>
#include <cstdint>

namespace quorlex {

constexpr size_t MER_NUMBER_SLOT = 64;            // bytes of one suggestion slot
constexpr uint32_t MER_NUMBER_NONE = 0xFFFFFFFFu; // no suggestions because of bad input

// Penalties of number suggestions.
constexpr uint32_t MER_NUMBER_RIGHT = 1;          // right as written
constexpr uint32_t MER_NUMBER_RIGHT_SUFFIX = 2;   // the suffix the number needs
constexpr uint32_t MER_NUMBER_OTHER_NUMBER = 3;   // a number that fits the given suffix
constexpr uint32_t MER_NUMBER_ADDED_SUFFIX = 4;   // a suffix added to a bare number
constexpr uint32_t MER_NUMBER_NEAREST_SUFFIX = 5; // the known suffix closest to an unknown one

// 1 when word (8-bit, NUL-terminated, in the language's code page) is a number or ordinal
// number written as the language writes them.
int mer_number_check(uint32_t language, const char *word);

// Suggestions for a number: digits (followed by nothing else) and its suffix (or null) are
// written into out, slots of MER_NUMBER_SLOT bytes, at most max_count; penalties (or null)
// receives one penalty per suggestion. Returns the number written, or MER_NUMBER_NONE for bad
// input (no digits, an invalid language, no output, max_count below 1, a prefix given, or a
// word that would not fit its slot).
uint32_t mer_number_suggest(uint32_t language, const char *prefix, const char *digits,
                            const char *suffix, char *out, uint32_t max_count, uint32_t *penalties);

// The entry of the null-terminated table closest to suffix: an equal entry at once, else the
// one with the most characters in common at its start plus at its end (each compared after one
// leading "-", "'" or "."), ties to the smaller difference in length, then table order. Null
// for an empty table.
const char *mer_suffix_nearest(const char *const *table, const char *suffix);

} // namespace quorlex
