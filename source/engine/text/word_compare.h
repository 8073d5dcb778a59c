#pragma once
// Letter-level helpers of correction and word analysis: the case pattern of a word, the
// near-equal comparisons that count base-equal letters as equal, and the French capitals rule.
// Concurrency: Functions over the caller's words: any threads at once.

#include <cstdint>

namespace quorlex {

// Case pattern of word: 3 when some letter is upper case and none lower case; 2 when the first
// letter is upper case and the later cased letters (at least one) are lower case; 1 when no
// letter is upper case; 0 for mixed case after the first letter, no letters, or a byte that is
// neither a letter, an apostrophe, a hyphen nor, in code page 1, the middle dot 0xFA. lower
// (room for the word and its NUL, or null) receives the lower-cased copy.
uint32_t mer_case_pattern(const char *word, char *lower, uint32_t language);

// 1 when b is a with at most budget of a's letters left out; letters with the same base
// letter (base map) count as equal and each such pair is added to *base_pairs (may be null).
int mer_near_omit(const char *a, const char *b, const uint8_t *basetab, uint32_t budget,
                  uint32_t *base_pairs);

// Kinds of nearness: those that mer_near_equal reports, and the two of words of another length
// that the near-word visits report (engine/lexicon/near_words.h).
constexpr uint32_t MER_NEAR_SAME = 0;              // equal up to base-equal letters
constexpr uint32_t MER_NEAR_TRANSPOSED = 1;        // one transposition of neighbouring letters
constexpr uint32_t MER_NEAR_LETTER_LEFT_OUT = 2;   // the entry is the word with a letter left out
constexpr uint32_t MER_NEAR_LETTER_ADDED = 3;      // the entry is the word with a letter added
constexpr uint32_t MER_NEAR_SUBSTITUTED = 4;       // one substituted letter
constexpr uint32_t MER_NEAR_SUBSTITUTED_FIRST = 5; // ... and it is the first letter

// 1 when a and b differ at most by one transposition of neighbouring letters or one
// substituted letter, the kind in *kind (may be null); base-equal letters count as equal and
// each such pair is added to *base_pairs (may be null).
int mer_near_equal(const char *a, const char *b, const uint8_t *basetab, uint32_t *kind,
                   uint32_t *base_pairs);

// French capitals: for language 3, when every upper-case letter of looked (other than U+00C7)
// is its own base letter, the upper-case letters of candidate are replaced in place by their
// base letters, provided every byte of candidate is a word character of the language. Returns
// 1 when candidate was changed.
int mer_french_capitals(const char *looked, char *candidate, uint32_t language);

} // namespace quorlex
