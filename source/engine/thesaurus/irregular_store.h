// The irregular-form store of a thesaurus file: for a word, the pairs (kind, other words) that
// the language's inflection rules read, such as "went" -> (4, "go") and "go" -> (3, "went").
// It is loaded whole at open (a few tens of kilobytes) and read by a bounded decoder of its
// nibble-coded buckets; docs/formats.md gives the layout. Read-only after load: any number of
// threads may look words up at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/thesaurus/bit_reader.h"

namespace quorlex {

// Store formats (inflection header value 0).
constexpr std::uint16_t MER_STORE_EMPTY = 0;
constexpr std::uint16_t MER_STORE_BUCKETS = 1;

// Longest key or stored word.
constexpr std::size_t MER_STORE_WORD_MAX = 63;
// Bits of the filter of a store's keys, made at load, that turns most absent words away.
constexpr std::uint32_t MER_STORE_FILTER_BITS = 1u << 16;

struct mer_thes_store {
    std::uint16_t head[8];          // the inflection header
    std::uint32_t buckets;          // SB
    std::uint32_t bucket_size;      // keys per bucket
    std::uint32_t shift;            // unit of the bucket offsets: 2^shift bytes
    std::uint32_t data_size;        // SC
    std::uint8_t *keys;             // table A: the first key of each bucket
    const std::uint8_t **first_key; // buckets pointers into keys
    std::uint16_t *offsets;         // table B
    std::uint8_t *data;             // block C
    std::uint64_t *filter;          // MER_STORE_FILTER_BITS: two bits set for every key
};

// Reads the inflection header and tables A, B and C from where the reader stands. 1 on
// success; 0 with *status 3 (the file ends), 5 (a bad layout) or 1 (no memory), the store then
// holding nothing.
int mer_thes_store_load(mer_thes_store *store, mer_bits *bits, std::uint32_t *status);
void mer_thes_store_free(mer_thes_store *store);

// The words stored for (word, kind), joined by byte 16 into out (capacity bytes; a word that
// does not fit is left out), and the kind found; kind 255 takes the word's first even kind.
// MER_STORE_NONE (all ones, out empty) when the store holds none.
std::uint32_t mer_thes_store_lookup(const mer_thes_store *store, const char *word,
                                    std::uint32_t kind, char *out, std::size_t capacity);

} // namespace quorlex
