#pragma once
// A token's place in a text, as tokenizers report it and text checks return it.

#include <cstdint>

namespace quorlex {

// Start and length in UTF-16 units of the text given to the tokenizer.
struct TokenRange {
    int64_t start = 0;
    int64_t length = 0;
};

inline bool operator==(const TokenRange &a, const TokenRange &b) {
    return a.start == b.start && a.length == b.length;
}

inline bool operator!=(const TokenRange &a, const TokenRange &b) { return !(a == b); }

} // namespace quorlex
