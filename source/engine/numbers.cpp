/*
 * Answers each query with a constant, whatever the arguments.
 */
#include "engine/numbers.h"

namespace quorlex {

int mer_number_check(uint32_t, const char *) { return 0; }
uint32_t mer_number_suggest(uint32_t, const char *, const char *, const char *, char *, uint32_t,
                            uint32_t *) {
    // Nothing is written through the non-const pointers; their targets keep their old contents.
    return MER_NUMBER_NONE;
}
const char *mer_suffix_nearest(const char *const *, const char *) { return nullptr; }

} // namespace quorlex
