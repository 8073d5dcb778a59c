// The Italian hooks of the main lexicon: the lookup and the candidate visitor that know verbs
// with enclitic pronouns, and the table of those pronoun endings.
// Concurrency: The ending table is prepared once, under a once-flag; the hooks run on any threads,
// each with its own cursor.
#pragma once

#include <cstdint>

namespace quorlex {

struct mer_lex;
struct mer_lex_cursor;
struct mer_phon_sim;

int mer_it_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags);
void mer_it_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                  mer_lex_cursor *cur, mer_phon_sim *sim);

// Italian pronoun endings: 78 entries, reversed and sorted; flag 1 for a combined pair.
struct mer_it_ending {
    std::uint8_t pair;
    char text[7]; // reversed, NUL-terminated
};
constexpr std::uint32_t MER_IT_ENDINGS = 78;
// The ending table (prepared on first use).
const mer_it_ending *mer_it_endings();
// 1 when a word of the lexicon class (its top bit dropped) may take the ending of that index.
int mer_it_class_allows(std::uint32_t word_class, std::uint32_t ending);
// The ending of the word found by the finder: mode 1 the longest, mode 2 the first (shortest)
// match; MER_IT_ENDINGS when none.
std::uint32_t mer_it_ending_find(const char *word, int mode);

} // namespace quorlex
