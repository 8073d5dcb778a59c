#pragma once
// Word tests used by spelling and the parser: Roman numerals, numbers with suffixes and the
// accent-letter checkers of the tolerant lookups.
// Concurrency: Fixed tables and functions over the caller's words: any threads at once.

#include <cstdint>

namespace quorlex {

// 1 when word (8-bit, NUL-terminated) is a well-formed Roman numeral written in one case
// ("XIV", "mcm"); "IIII", "XXXX", "XLX", "VV", "IM" and mixed case are not.
int mer_is_roman(const char *word, uint32_t language);

// 1 when word is digits followed by a suffix the language accepts after a number ("21st",
// "10KB", "1:a"), or for Portuguese and Brazilian a currency prefix followed by digits.
int mer_number_suffix_ok(const char *word, uint32_t language);

// An accent checker: 1 when the word holds a letter that the accent-tolerant lookups may
// vary, under the form flags of the looked-for word.
typedef int (*mer_letter_checker)(const char *word, uint32_t flags);

// The accent checker of a language, null when it has none (or outside 1-39).
mer_letter_checker mer_lang_letter_check(uint32_t language);

} // namespace quorlex
