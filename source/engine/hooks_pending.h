// Entry points of verification, compound decomposition, the Spanish and Italian lexicon hooks
// that the lexicon calls. Until those parts of the engine are complete, hooks_pending.cpp gives
// each the least behaviour that lets the lexicon's own paths run.
#pragma once

#include <cstdint>

namespace quorlex {

struct mer_lex;
struct mer_phon_sim;

// The form check of verification: 1 when a stored form value is accepted for a looked-for
// form (both form flag values; only the low five bits of the stored value count).
int mer_form_check(std::uint32_t looked_for, std::uint32_t stored);

// 1 when compound decomposition supports the language.
int mer_compound_supported(std::uint32_t language);

// The checked lookups and candidate visitors of Spanish (4) and Italian (5).
int mer_es_lookup(mer_lex *lex, const std::uint8_t *word, std::uint32_t flags);
void mer_es_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                  mer_lex *lex, mer_phon_sim *sim);
int mer_it_lookup(mer_lex *lex, const std::uint8_t *word, std::uint32_t flags);
void mer_it_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                  mer_lex *lex, mer_phon_sim *sim);

} // namespace quorlex
