// The compound lookup of a main lexicon: the compound decomposition run over the lexicon's
// words, with its morphology table's stem lookup when it has one.
// Concurrency: Any threads at once on one lexicon: each lookup walks a cursor of its own.
#pragma once

#include <cstdint>

namespace quorlex {

// Search-path compound lookup (handle: a main lexicon): 1 when the word is a compound of the
// lexicon's words; its split marks in marks (room bytes).
int mer_lex_compound(const std::uint8_t *word, void *handle, std::uint32_t *value,
                     std::uint8_t *marks, std::uint32_t room);

} // namespace quorlex
