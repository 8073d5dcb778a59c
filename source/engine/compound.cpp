// Compound-word decomposition.
#include "engine/compound.h"

#include <cstring>

namespace quorlex {

// Asks the installer with a null context, so the support answer and the install result cannot
// differ: both are 0 for each language.
int mer_compound_supported(std::uint32_t language) {
    return mer_compound_install(nullptr, language);
}

int mer_compound_install(mer_compound_ctx *, std::uint32_t) { return 0; }

int mer_compound_init_lookup(mer_compound_ctx *ctx, std::uint32_t, void *, mer_part_lookup_fn,
                             const char *) {
    // A null ctx is accepted. A context that is passed in ends up all zero, so nothing from an
    // earlier use stays in it.
    if (ctx)
        std::memset(ctx, 0, sizeof *ctx);
    return 0;
}

int mer_compound_init_find(mer_compound_ctx *ctx, std::int32_t, void *, mer_compound_find_fn,
                           const char *) {
    if (ctx)
        std::memset(ctx, 0, sizeof *ctx);
    return 0;
}

std::uint32_t mer_compound_part_find(const char *, void *, std::uint32_t, std::uint32_t *,
                                     std::uint8_t *) {
    return 0;
}

int mer_compound_check(const char *, mer_compound_ctx *, std::uint32_t *value, std::uint8_t *,
                       std::uint32_t) {
    // Set even though the result is 0, so a caller that reads the value finds 0 and not its own
    // old number.
    if (value)
        *value = 0;
    return 0;
}

std::uint32_t mer_compound_decompose(const char *, mer_compound_ctx *, std::uint8_t *) { return 0; }

int mer_hu_suffix_strip(const char *, std::uint8_t, std::uint32_t *) { return 0; }

} // namespace quorlex
