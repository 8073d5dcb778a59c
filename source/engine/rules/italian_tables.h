// Fixed tables of the Italian lexicon hooks (italian_tables.cpp).
// Concurrency: Fixed tables: any threads at once.
#pragma once

#include <cstdint>

namespace quorlex {

struct mer_it_ending_source {
    std::uint8_t pair; // 1 for a combined pair of pronouns
    const char *text;  // written forwards
};
constexpr std::uint32_t MER_IT_ENDING_SOURCES = 78;
extern const mer_it_ending_source mer_it_ending_sources[MER_IT_ENDING_SOURCES];

// Kinds of endings a class row may allow.
constexpr std::uint32_t MER_IT_SINGLE = 1;         // la, le, ne, ci, li, mi, si, ti, vi, lo
constexpr std::uint32_t MER_IT_SINGLE_DOUBLED = 2; // lla, lle, nne, cci, lli, mmi, tti, llo
constexpr std::uint32_t MER_IT_PAIR = 4;           // cela, mela, sela, ... without doubling
constexpr std::uint32_t MER_IT_PAIR_DOUBLED = 8;   // ccela, mmela, ttela, ...
constexpr std::uint32_t MER_IT_GLI = 16;           // gli, gliela, gliele, gliene, glieli, glielo
constexpr std::uint32_t MER_IT_SE_PAIR = 32;       // sela, sele, sene, seli, selo

struct mer_it_class_row {
    std::uint8_t word_class;
    std::uint32_t kinds;
};
constexpr std::uint32_t MER_IT_CLASS_ROWS = 8;
extern const mer_it_class_row mer_it_class_rows[MER_IT_CLASS_ROWS];

} // namespace quorlex
