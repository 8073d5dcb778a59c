// A main lexicon opened with its language's own lookup and candidate visit installed (the
// Spanish and Italian enclitic verbs, the Portuguese and Brazilian enclitic pronouns), so that
// the lexicon itself knows no language. These are the opens callers use.
// Concurrency: Opening and closing belong to one thread; the lexicon opened is read-only and shared
// (engine/lexicon/lexicon.h).
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/lexicon/lexicon.h"

namespace quorlex {

// The hooks of a language's main lexicons, or null when the language has none.
const mer_lex_hooks *mer_lex_hooks_for(std::uint32_t language);

// Opens a main lexicon. Status: 0 fine, 1 no memory, 2 cannot open, 3 short read or failed
// seek, 4 wrong phonetic data or block keys out of order, 5 version, 6 language.
mer_lex *mer_u_lexopen(const std::uint16_t *path, std::uint32_t start_block, mer_cache *cache,
                       const mer_phon *phon, std::uint32_t *status);
// The same for an 8-bit (UTF-8) path.
mer_lex *mer_lexopen(const char *path, std::uint32_t start_block, mer_cache *cache,
                     const mer_phon *phon, std::uint32_t *status);
// The same over an open stream, which the lexicon owns from then on (closed on failure too).
mer_lex *mer_lex_open_stream(std::FILE *file, std::uint32_t start_block, mer_cache *cache,
                             const mer_phon *phon, std::uint32_t *status);

} // namespace quorlex
