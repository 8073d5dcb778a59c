#pragma once
// The ordinal suffixes of the languages that write them (numbers_tables.cpp), as UTF-8 text:
// each group is one string of entries separated by single spaces.
// Concurrency: Fixed tables: any threads at once.

#include <cstdint>

namespace quorlex::numbers {

// The table of a language (English, French, Spanish and Italian, Bulgarian, Polish, Romanian,
// Greek, Turkish, Hungarian, Estonian, Lithuanian), null for the others.
const char *const *suffixGroups(uint32_t language);

} // namespace quorlex::numbers
