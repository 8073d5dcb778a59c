// The core lexicon (handle kind 2): a small table-driven word list loaded whole at open. Its
// words are stored by length in nibble-coded entries (see mer_corelex_entry_walk).
// Concurrency: A core lexicon is read-only after its open: any threads may search it at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/lexicon/near_words.h"

namespace quorlex {

constexpr std::uint8_t MER_KIND_CORE_LEXICON = 2;
constexpr std::size_t MER_CORELEX_MAX_WORD = 15;

struct mer_corelex {
    std::uint8_t kind; // 2
    std::uint8_t language;
    std::uint8_t *letters; // A: letter code -> 8-bit byte
    std::uint32_t letters_size;
    std::uint8_t *entries; // C: the entries
    std::uint32_t entries_size;
    std::uint16_t *offsets;        // B: k + 1 offsets into C
    std::uint32_t entry_count;     // k
    std::uint16_t *by_length;      // D: first entry number by word length
    std::uint32_t by_length_count; // t
    std::uint8_t *values;          // E: value index -> stored form value
    std::uint32_t values_size;
    // The first word of every entry, MER_CORELEX_MAX_WORD bytes each, decoded at open so that
    // searches compare with them directly; null when an entry cannot be decoded (a damaged
    // file is then searched through the entries as they are, and answers "not found").
    std::uint8_t *first_words;
    // Every word decoded at open, by length: the words of n letters are word_count[n] records
    // of n letters and their stored value byte, from byte word_at[n] on, in ascending order.
    // Null when an entry cannot be decoded or the words of one length do not strictly ascend
    // across their entries: searches then decode the entries as they are. words_from[n * 257 +
    // b]: the first record of the words of n letters whose first letter is not below byte b.
    std::uint8_t *words;
    std::uint32_t word_at[MER_CORELEX_MAX_WORD + 1];
    std::uint32_t word_count[MER_CORELEX_MAX_WORD + 1];
    std::uint32_t *words_from;
};

// Opens a core lexicon at a start byte offset. Status: 0 fine, 1 no memory, 2 cannot open,
// 3 short read, 4 tables that do not fit together, 5 version, 6 language.
mer_corelex *mer_u_corelexopen(const std::uint16_t *path, std::uint32_t start,
                               std::uint32_t *status);
mer_corelex *mer_corelexopen(const char *path, std::uint32_t start, std::uint32_t *status);
mer_corelex *mer_corelex_load_bytes(const std::uint8_t *data, std::size_t size,
                                    std::uint32_t *status);
void mer_corelexclose(mer_corelex *lex);

// Core lexicon search (clx_search.cpp): the search-path find, the stored value of a
// lower-cased word of n letters (n <= 15, 0 when absent), and the near-word visit.
int mer_clx_find(const char *word, void *handle, std::uint32_t *value, std::uint32_t *variant);
std::uint32_t mer_clx_search(const void *handle, const char *word, std::size_t n);
void mer_clx_visit(const char *word, void *handle, mer_near_enter_fn enter, void *context);

// Decodes entry `index` word by word: calls `visit` with each word (NUL-terminated 8-bit
// text), its length and its stored value until it returns 0. Returns 0 when the entry is bad
// (a letter code outside A, a word longer than 15 letters, a value index outside E), else 1.
typedef int (*mer_corelex_visit_fn)(const std::uint8_t *word, std::size_t length,
                                    std::uint32_t value, void *context);
int mer_corelex_entry_walk(const mer_corelex *lex, std::uint32_t index, mer_corelex_visit_fn visit,
                           void *context);
// The same for an entry whose words have `n` letters (1 to 15), as the search knows them. Every
// offset and index is checked against the table sizes, so a damaged handle answers 0.
int mer_corelex_walk_words(const mer_corelex *lex, std::uint32_t index, std::size_t n,
                           mer_corelex_visit_fn visit, void *context);
// The first word of entry `index` (its `n` letters, no NUL) into `out`; 0 when it is damaged.
int mer_corelex_first_word(const mer_corelex *lex, std::uint32_t index, std::size_t n,
                           std::uint8_t *out);
// The first word of entry `index` as decoded at open (MER_CORELEX_MAX_WORD bytes, its letters
// first), or null when the lexicon has no such table.
inline const std::uint8_t *mer_corelex_first_of(const mer_corelex *lex, std::uint32_t index) {
    return lex->first_words && index < lex->entry_count
               ? lex->first_words + std::size_t(index) * MER_CORELEX_MAX_WORD
               : nullptr;
}

} // namespace quorlex
