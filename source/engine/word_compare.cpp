/*
 * Answers 0 to every comparison without reading the words.
 */
#include "engine/word_compare.h"

namespace quorlex {

uint32_t mer_case_pattern(const char *, char *lower, uint32_t) {
    // A null lower is allowed; otherwise the caller gets an empty string, not stale bytes.
    if (lower)
        lower[0] = 0;
    return 0;
}
int mer_near_omit(const char *, const char *, const uint8_t *, uint32_t, uint32_t *) { return 0; }
int mer_near_equal(const char *, const char *, const uint8_t *, uint32_t *, uint32_t *) {
    return 0;
}
int mer_french_capitals(const char *, char *, uint32_t) { return 0; }

} // namespace quorlex
