#pragma once
// Fixed tables of the language rules of hyphenation (hyph_rules_tables.cpp).
// Concurrency: Fixed tables and functions over the caller's marks: any threads at once.

#include <cstddef>

namespace quorlex {

// Word fragments after or before which no break may stand at a word's edge (NUL-terminated
// list of texts).
extern const char *const mer_hyph_fragments_fr[]; // French, Canadian French
extern const char *const mer_hyph_fragments_pt[]; // Portuguese, Brazilian

// Consonants that start a final "le", "les" or "led" syllable in English.
extern const char mer_hyph_le_consonants[];
extern const char *const mer_hyph_le_endings[];

// Hungarian long double consonants: the doubled letter and the letter after it, as pairs.
extern const char mer_hyph_hu_digraphs[][2];
extern const size_t mer_hyph_hu_digraph_count;

// Dutch letters with a diaeresis (code page 1) that the variant rules move to the next line.
extern const unsigned char mer_hyph_nl_diaereses[];
extern const size_t mer_hyph_nl_diaeresis_count;

// Mark bytes of the Dutch variant rule by the record's first data byte (3 to 9; 0: none).
extern const unsigned char mer_hyph_nl_tje_marks[10];

} // namespace quorlex
