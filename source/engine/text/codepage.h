#pragma once
// The engine's ten 8-bit code pages and the conversion of words between UTF-16 and the code
// page of an engine language. A UTF-16 unit that has no byte is written as a three-byte
// escape, so that no word is lost.
// Concurrency: Fixed tables and conversions into the caller's buffers: any threads at once.

#include <cstddef>
#include <cstdint>

namespace quorlex {

constexpr uint32_t MER_CP_COUNT = 10;
// Default room of the unbounded conversions (bytes or units, NUL included).
constexpr size_t MER_CONV_MAX = 10240;
// Number of escape characters (the digits of an escape are base 41).
constexpr int MER_ESCAPE_BASE = 41;

// The code point of each of the 256 bytes of a code page (1-10); null for another number.
// Every code page is one to one over all 256 bytes.
const uint16_t *mer_cp_unicode(uint32_t codepage);
// The first byte that maps through the table (bytes below it map to the same code point);
// 0 for an invalid code page.
uint32_t mer_cp_first_mapped(uint32_t codepage);
// The byte of a code point in a code page: 1 and *byte when it has one, else 0.
int mer_cp_byte(uint32_t codepage, uint16_t c, uint8_t *byte);
// The byte of a code point in the code page of a language (1-39); 0 when it has none.
uint8_t mer_lang_cp_byte(uint32_t language, uint16_t c);

// The escape digit (0-40) of an escape character, -1 for every other unit.
int mer_escape_digit(uint16_t c);
// The escape character of a digit 0-40 (0 for another digit).
uint16_t mer_escape_char(int digit);

// UTF-16 word (NUL-terminated) to the code page of a language (1-39) -> number of improper
// characters. The first form writes at most MER_CONV_MAX bytes (NUL included). The bounded
// form writes at most capacity bytes; *truncated (may be null) is set to 1 when the output was
// cut, else 0; a capacity of 0 sets it and returns 0. An invalid language gives an empty
// output and 0.
uint32_t mer_u_to_cp(char *out, const uint16_t *word, uint32_t language);
uint32_t mer_u_to_cp(char *out, const uint16_t *word, size_t capacity, int *truncated,
                     uint32_t language);

// 8-bit word of a language to UTF-16, decoding escapes -> number of improper bytes. Forms and
// limits as above, in UTF-16 units.
uint32_t mer_cp_to_u(uint16_t *out, const char *word, uint32_t language);
uint32_t mer_cp_to_u(uint16_t *out, const char *word, size_t capacity, int *truncated,
                     uint32_t language);

// Rewrites special characters before conversion (typographic spaces to a space, the comma-below
// letters to their cedilla forms, the Catalan middle dot after l and L, ...) into out (capacity
// units, NUL included) -> units written (without the NUL). *truncated (may be null) is set when
// the word did not fit. A lone surrogate is dropped.
size_t mer_u_normalize(uint16_t *out, const uint16_t *word, size_t capacity, int *truncated);
// The same for the words of one language: the capital eth (U+00D0, U+0189) becomes U+0110
// only when the language's code page lacks U+00D0 and has U+0110, so that Icelandic words
// keep their letter. mer_u_normalize is this with no language (always rewritten).
size_t mer_u_normalize_for(uint16_t *out, const uint16_t *word, size_t capacity, int *truncated,
                           uint32_t language);

// Copies a word leaving out the vowel marks of Arabic (31) and Hebrew (34); other languages
// copy unchanged. At most capacity - 1 units and a NUL; *truncated (may be null) is set when
// the word did not fit (a capacity of 0 sets it and returns 0). -> 1 when a mark was removed.
int mer_u_strip_marks(uint16_t *out, const uint16_t *word, size_t capacity, uint32_t language,
                      int *truncated);

} // namespace quorlex
