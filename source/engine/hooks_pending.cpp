// The least behaviour of the language hooks that the lexicon calls: the plain word lookup and
// group visit for Spanish.
#include "engine/hooks_pending.h"

#include "engine/lexicon.h"

namespace quorlex {

#define QUORLEX_PENDING __attribute__((weak))

QUORLEX_PENDING int mer_es_lookup(mer_lex *lex, const std::uint8_t *word, std::uint32_t flags) {
    return mer_lex_lookup(lex, word, flags);
}

QUORLEX_PENDING void mer_es_visit(const std::uint8_t *, std::uint32_t, const std::uint8_t group[2],
                                  mer_lex *lex, mer_phon_sim *sim) {
    mer_lex_visit_group(lex, group, sim);
}

} // namespace quorlex
