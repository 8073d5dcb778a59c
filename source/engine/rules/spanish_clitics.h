// Spanish verbs with enclitic pronouns (dámelo, comérselo, diciéndolo): the checked lookup of
// a Spanish main lexicon, which finds the verb and the written accent that the pronouns make
// necessary, and its candidate visitor for correction.
// Concurrency: Any threads at once, each with its own cursor.
#pragma once

#include <cstdint>

namespace quorlex {

struct mer_lex;
struct mer_lex_cursor;
struct mer_phon_sim;

// 1 (or 2 through the accent-tolerant retry) when the lower-cased word is accepted under its
// form flags; the handle then holds the attribute string and class of the entry that carried
// the acceptance.
int mer_es_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags);

// Candidate visit of the word's phonetic group: every entry is scored as it is and, for a verb
// whose class allows an enclitic ending of the word, joined with that ending.
void mer_es_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                  mer_lex_cursor *cur, mer_phon_sim *sim);

} // namespace quorlex
