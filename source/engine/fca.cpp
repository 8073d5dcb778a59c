/*
 * Answers every open or load with null and, through the optional status pointer, a nonzero code.
 */
#include "engine/fca.h"

namespace quorlex {

mer_fca *mer_u_fcaopen(const std::uint16_t *, std::uint32_t, std::uint32_t *status) {
    if (status)
        *status = 2;
    return nullptr;
}
mer_fca *mer_fcaopen(const char *, std::uint32_t, std::uint32_t *status) {
    if (status)
        *status = 2;
    return nullptr;
}
// Status 3 sets this apart from the 2 of both opens.
mer_fca *mer_fca_load_bytes(const std::uint8_t *, std::size_t, std::uint32_t *status) {
    if (status)
        *status = 3;
    return nullptr;
}
void mer_fcaclose(mer_fca *) {}
// Returns 0 without calling the score function.
int mer_fca_lookup(mer_fca *, mer_hsp *, mer_score_fn, const std::uint8_t *, void *) { return 0; }

} // namespace quorlex
