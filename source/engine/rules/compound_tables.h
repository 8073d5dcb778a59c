// Word tables of the compound rules (compound_tables.cpp). The prepared tables are written in
// ASCII mnemonics ("u:" u with diaeresis, "s@" sharp s, "a>" a acute, "o=" o double acute) and
// composed, reversed where they are matched from a word's end, and sorted once before use.
// Concurrency: Fixed tables: any threads at once.
#pragma once

#include <cstdint>

namespace quorlex {

// German prefixes (not reversed).
constexpr std::uint32_t MER_DE_PREFIX_COUNT = 131, MER_DE_PREFIX_WIDTH = 14;
extern char mer_de_prefixes[MER_DE_PREFIX_COUNT][MER_DE_PREFIX_WIDTH];
// German endings after which a linking letter is needed (reversed).
constexpr std::uint32_t MER_DE_LINK_ENDING_COUNT = 8, MER_DE_LINK_ENDING_WIDTH = 7;
extern char mer_de_link_endings[MER_DE_LINK_ENDING_COUNT][MER_DE_LINK_ENDING_WIDTH];
// German participle endings (reversed).
constexpr std::uint32_t MER_DE_PARTICIPLE_COUNT = 6, MER_DE_PARTICIPLE_WIDTH = 5;
extern char mer_de_participles[MER_DE_PARTICIPLE_COUNT][MER_DE_PARTICIPLE_WIDTH];
// German function words that may not end a compound, sorted, code page 1.
constexpr std::uint32_t MER_DE_FUNCTION_WORD_COUNT = 69;
extern const char *const mer_de_function_words[MER_DE_FUNCTION_WORD_COUNT];
// Dutch prefixes, sorted, as they are.
constexpr std::uint32_t MER_NL_PREFIX_COUNT = 15, MER_NL_PREFIX_WIDTH = 12;
extern char mer_nl_prefixes[MER_NL_PREFIX_COUNT][MER_NL_PREFIX_WIDTH];
// Hungarian endings (reversed) and prefixes (not reversed).
constexpr std::uint32_t MER_HU_ENDING_COUNT = 95, MER_HU_ENDING_WIDTH = 7;
extern char mer_hu_endings[MER_HU_ENDING_COUNT][MER_HU_ENDING_WIDTH];
constexpr std::uint32_t MER_HU_PREFIX_COUNT = 63, MER_HU_PREFIX_WIDTH = 11;
extern char mer_hu_prefixes[MER_HU_PREFIX_COUNT][MER_HU_PREFIX_WIDTH];

// Letters that may follow a part's first letter (code page 1).
struct mer_part_start_row {
    unsigned char first;
    const char *second;
};
constexpr std::uint32_t MER_NL_START_ROWS = 26;
extern const mer_part_start_row mer_nl_part_start[MER_NL_START_ROWS];
constexpr std::uint32_t MER_DE_START_ROWS = 29;
extern const mer_part_start_row mer_de_part_start[MER_DE_START_ROWS];

} // namespace quorlex
