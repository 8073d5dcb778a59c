/*
 * Empties the caller's buffer and returns it.
 */
#include "engine/written_form.h"

namespace quorlex {

char *mer_written_form(const char *, uint32_t, char *out, size_t capacity, uint32_t) {
    // Zero capacity leaves no room even for the terminator.
    if (out && capacity)
        out[0] = 0;
    return out;
}

} // namespace quorlex
