#pragma once
// The suffixes that may follow a number in a word of each language (word_tests_tables.cpp).
// Concurrency: Fixed tables: any threads at once.

#include <cstdint>

namespace quorlex::wordtests {

constexpr uint8_t kSuffixAccept = 1;
constexpr uint8_t kSuffixOrdinal = 2; // accepted: an ordinal suffix
constexpr uint8_t kSuffixReject = 4;

struct SuffixEntry {
    uint8_t flag;
    const char *trailing; // the digits the number must end with ("" for any)
    const char *suffix;   // in the language's code page; null ends a list
    bool whole = false;   // the number must be exactly the trailing digits
};

// The entries of a language in the order they are tried; null when it has none.
const SuffixEntry *suffix_entries(uint32_t language);

} // namespace quorlex::wordtests
