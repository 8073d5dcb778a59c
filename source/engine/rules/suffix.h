// Searches of word endings: tables of fixed-width entries whose texts are stored reversed and
// sorted in ascending byte order, so that the endings of a word are found by reading it from
// its last byte. The language rules (elisions, enclitics, compounds, hyphenation endings)
// share them.
// Concurrency: Fixed tables and functions over the caller's words: any threads at once.
#pragma once

#include <cstdint>

namespace quorlex {

// No entry of a list matched.
constexpr std::uint32_t MER_SUFFIX_NONE = 0xFFFFFFFFu;

// The entry of the table (count entries of width bytes; the NUL-terminated reversed text of
// an entry starts at byte offset) whose ending ends word, or null. Without longest the first
// matching entry is returned, with it the last one, the longest of those that share a
// reversed prefix. An ending may be all of word.
const char *mer_suffix_find(const char *word, const void *table, std::uint32_t count,
                            std::uint32_t width, std::uint32_t offset, int longest);

// The same search over a null-terminated list of pointers to reversed texts (each read from
// byte offset): the index of the matching entry, or MER_SUFFIX_NONE.
std::uint32_t mer_suffix_find_list(const char *word, const char *const *list, std::uint32_t offset,
                                   int longest);

// Prepares a table of count fixed-width entries in place: each entry is composed from its
// ASCII mnemonics for the language, reversed when reverse is set, written back NUL-terminated,
// and the entries are then sorted in ascending byte order. Callers prepare a table once.
void mer_suffix_table_prepare(void *table, std::uint32_t count, std::uint32_t width,
                              std::uint32_t language, int reverse);

} // namespace quorlex
