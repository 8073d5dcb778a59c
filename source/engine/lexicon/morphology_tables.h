// Fixed tables of the Portuguese and Brazilian enclitic lookup (morphology_tables.cpp).
// Concurrency: Fixed tables: any threads at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlex {

constexpr std::size_t MER_PT_FORM_COUNT = 79;
constexpr std::size_t MER_PT_COMBINED_COUNT = 9;

// The pronoun forms and the combined endings, forwards, in code page 1.
extern const char *const mer_pt_forms[MER_PT_FORM_COUNT];
extern const char *const mer_pt_combined[MER_PT_COMBINED_COUNT];

// 1 when a verb of the word class (with or without its top bit) takes pronoun form `form`.
int mer_pt_class_allows(std::uint32_t word_class, std::uint32_t form);

} // namespace quorlex
