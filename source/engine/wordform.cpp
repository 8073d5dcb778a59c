/*
 * Normalises no word: both functions return 0 with empty output.
 */
#include "engine/wordform.h"

namespace quorlex {

uint32_t mer_word_normalize(const char *, char *out, size_t capacity, uint32_t) {
    // With capacity 0 there is no room even for the NUL.
    if (out && capacity)
        out[0] = 0;
    return 0;
}
uint32_t mer_form_normalize(const char *, char *out, size_t capacity, uint32_t) {
    if (out && capacity)
        out[0] = 0;
    return 0;
}

} // namespace quorlex
