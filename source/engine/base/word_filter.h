// The word filter of a word list that changes: the signatures of the words added to it, kept
// as bits that a lookup tests without taking the list's lock. A test of a word's signature
// answers "maybe" for every word added since the filter was cleared (and, rarely, for others)
// and "no" for the rest, so that a lookup that can only fail is not made. Deleting a word
// leaves its bits: the filter then answers "maybe" where the list would say no. A filter that
// is not complete (a list read from a file whose words it has not seen) answers "maybe" to
// everything.
// Concurrency: any threads at once. Adds and clears come from the list's owner under the
// list's lock; tests read the bits as they stand, so a test that runs alongside an add may
// answer as before it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace quorlex {

struct mer_word_filter {
    static constexpr std::size_t kWords = 256; // 16,384 bits
    std::atomic<std::uint64_t> bits[kWords];
    // Signatures added since the last clear.
    std::atomic<std::uint64_t> added;
    // 0: the filter does not know the list's words and answers "maybe" to everything.
    std::atomic<int> complete;
};

// Empties the filter: it knows that the list holds no word (complete), or nothing about it.
void mer_filter_clear(mer_word_filter *filter, bool complete);
void mer_filter_add(mer_word_filter *filter, std::uint64_t signature);
// 1 unless the filter knows that no word of this signature was added.
int mer_filter_may_hold(const mer_word_filter *filter, std::uint64_t signature);
// 1 when the filter knows that the list holds no word at all.
int mer_filter_knows_empty(const mer_word_filter *filter);

// The signature of a word's bytes, mixed with a seed (the namespace of the words: a language,
// or 0 for UTF-8 text).
std::uint64_t mer_filter_signature(const unsigned char *bytes, std::size_t length,
                                   std::uint32_t seed);

} // namespace quorlex
