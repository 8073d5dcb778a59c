// Glued short words: elided articles and pronouns in front of a word (l'homme, dell'anno,
// l'estiu), possessives and enclitic pronouns behind it (dog's, menjar-lo), and the French
// subject pronoun after a hyphen (va-t-il). The rules find such parts and judge whether the
// rest of the word may carry them; looking the core up is left to the caller.
// Concurrency: The tables are prepared once, under a once-flag; the finders then run on any threads
// at once.
#pragma once

#include <cstdint>

namespace quorlex {

// Leading finder: 1 when the word starts with a known elided part; *position is the index of
// the apostrophe that ends it and *code the part's code.
typedef int (*mer_lead_find_fn)(const char *word, std::uint32_t *position, std::uint32_t *code);
// Leading check: 1 when rest (the word after the apostrophe) may follow the part of code.
typedef int (*mer_lead_check_fn)(const char *rest, std::uint32_t code);
// Trailing finder: 1 when the word ends with a known glued part; *position is the index of its
// first byte and *code the part's code.
typedef int (*mer_trail_find_fn)(const char *word, std::uint32_t *position, std::uint32_t *code);
// Trailing check: last points at the last byte before the glued part; 1 when the word may
// carry the part of code.
typedef int (*mer_trail_check_fn)(const char *last, std::uint32_t code);

// The split callbacks of a language: 1 when it has any (English and the languages that share
// its possessive, French, Italian, Catalan), else 0 with all four outputs null. Any output
// pointer may be null.
int mer_split_funcs_select(std::uint32_t language, mer_lead_find_fn *lead_find,
                           mer_lead_check_fn *lead_check, mer_trail_find_fn *trail_find,
                           mer_trail_check_fn *trail_check);

// The core of a word: 1 when the language's callbacks split something off and the bytes from
// *start up to *end (end > start) remain. A final full stop stays outside the core.
int mer_word_core(const char *word, std::uint32_t language, std::uint32_t *start,
                  std::uint32_t *end);

// English possessive (English, British, Danish, Dutch, Canadian English): code 0 a final
// apostrophe, 1 an apostrophe and "s".
int mer_en_possessive_find(const char *word, std::uint32_t *position, std::uint32_t *code);
int mer_en_possessive_check(const char *last, std::uint32_t code);

// French elided words (code 1 single letters and "qu", 2 the longer conjunctions).
int mer_fr_elision_find(const char *word, std::uint32_t *position, std::uint32_t *code);
int mer_fr_elision_check(const char *rest, std::uint32_t code);

// Italian elided words; the code is the mask of what may follow the apostrophe.
int mer_it_elision_find(const char *word, std::uint32_t *position, std::uint32_t *code);
int mer_it_elision_check(const char *rest, std::uint32_t code);

// Catalan elided articles and pronouns, and enclitic pronouns (code: the ending's first
// character, apostrophe or hyphen).
int mer_ca_elision_find(const char *word, std::uint32_t *position, std::uint32_t *code);
int mer_ca_elision_check(const char *rest, std::uint32_t code);
int mer_ca_enclitic_find(const char *word, std::uint32_t *position, std::uint32_t *code);
int mer_ca_enclitic_check(const char *last, std::uint32_t code);

// French subject pronoun after a hyphen: 1 when the word ends with "-il", "-elle", "-on" and
// their plurals (with or without a euphonic "-t"); *position is the hyphen that begins the
// ending, *elision 2 when the word starts with a one-letter elision, 3 with "qu'", else 0.
int mer_fr_pronoun_find(const char *word, std::uint32_t *elision, std::uint32_t *position);

} // namespace quorlex
