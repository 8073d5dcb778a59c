// Fixed word tables of the elision, enclitic and pronoun rules (elision_tables.cpp), in the
// code page of their language (code page 1 for all of them).
// Concurrency: Fixed tables: any threads at once.
#pragma once

#include <cstdint>

namespace quorlex {

struct mer_elided_word {
    std::uint8_t code; // French: 1 or 2; Italian: the mask of what may follow
    const char *text;
};

// French elided words, sorted.
extern const mer_elided_word mer_fr_elided[14];
constexpr std::uint32_t MER_FR_ELIDED_COUNT = 14;
// What follows the h of French words with an aspirated h, sorted (unsigned bytes).
extern const char *const mer_fr_aspirated_h[62];
constexpr std::uint32_t MER_FR_ASPIRATED_COUNT = 62;
// Italian elided words with their masks, sorted.
extern const mer_elided_word mer_it_elided[51];
constexpr std::uint32_t MER_IT_ELIDED_COUNT = 51;
// Catalan enclitic endings in fixed 10-byte slots, as written; prepared in place (reversed and
// sorted) before their first use.
constexpr std::uint32_t MER_CA_ENCLITIC_COUNT = 113;
constexpr std::uint32_t MER_CA_ENCLITIC_WIDTH = 10;
extern char mer_ca_enclitics[MER_CA_ENCLITIC_COUNT][MER_CA_ENCLITIC_WIDTH];
// French subject pronouns.
extern const char *const mer_fr_pronouns[5];

// Spanish enclitic endings: 25 slots of 8 bytes, a flag byte (1 for two pronouns) and the
// ending reversed and NUL-terminated, in ascending byte order of the reversed texts. A slot's
// number is its bit in the class masks.
constexpr std::uint32_t MER_ES_CLITIC_COUNT = 25;
constexpr std::uint32_t MER_ES_CLITIC_WIDTH = 8;
extern const char mer_es_clitic_table[MER_ES_CLITIC_COUNT][MER_ES_CLITIC_WIDTH];
// Per word class (low four bits, 0-10): bit i allows ending i.
constexpr std::uint32_t MER_ES_CLASS_COUNT = 11;
extern const std::uint32_t mer_es_clitic_masks[MER_ES_CLASS_COUNT];

} // namespace quorlex
