#pragma once
// Word-form classification: brings an 8-bit word to the form under which dictionaries store
// it (lower case, full stops removed) and reports in form flags how it was written.
// Concurrency: Functions over the caller's words: any threads at once.

#include <cstddef>
#include <cstdint>

namespace quorlex {

// Form flags of a word.
constexpr uint32_t MER_FORM_LOWER = 1;   // all letters lower case (or without case)
constexpr uint32_t MER_FORM_CAPITAL = 2; // first letter upper case, the others lower case
constexpr uint32_t MER_FORM_UPPER = 3;   // all letters upper case
constexpr uint32_t MER_FORM_CASE_MASK = 3;
constexpr uint32_t MER_FORM_STOP = 4;       // a full stop ends the word
constexpr uint32_t MER_FORM_EVERY_STOP = 8; // a full stop follows every letter (U.S.A.)
constexpr uint32_t MER_FORM_ASIS = 16;      // kept as written
// Bits that travel with the language argument of the written-form restoration (Dutch).
constexpr uint32_t MER_FORM_LIG_IJ = 0x100;         // write i j as the ligature U+0133
constexpr uint32_t MER_FORM_LIG_IJ_CAPITAL = 0x200; // write I J as the ligature U+0132

// The form check: 1 when a dictionary's stored form value admits the form in which a word was
// looked for (case and full stops; form_check.cpp).
int mer_form_check(std::uint32_t looked_for, std::uint32_t stored);

// Byte that separates the two parts of a two-part normal form (and the parts of a pair).
constexpr uint8_t MER_PAIR_SEPARATOR = 8;

// Form flags of word (NUL-terminated 8-bit text in the language's code page) with its normal
// form in out (capacity bytes, NUL included). 0 when the word is empty, longer than 63 bytes,
// holds byte 8 or a hyphenation mark 4, 5 or 6, or its normal form does not fit.
uint32_t mer_word_normalize(const char *word, char *out, size_t capacity, uint32_t language);
// The same without the plain-word test: leading mark bytes 4 to 7 are kept. 0 when the word
// holds byte 8 after its marks or the normal form does not fit into capacity - 1 bytes. For a
// language outside 1-39 the word is copied (cut to capacity - 1 bytes) and the result is 1.
uint32_t mer_form_normalize(const char *word, char *out, size_t capacity, uint32_t language);

} // namespace quorlex
