// Fuzzes the core lexicon loader and the decoding of every entry.
#include <cstddef>
#include <cstdint>

#include "engine/lexicon/core_lexicon.h"

using namespace quorlex;

namespace {
// The counter runs on across all entries of one input, so calls 1 to 99999 return 1 and every call
// from the 100000th on returns 0, in later entries too.
int Count(const std::uint8_t *, std::size_t, std::uint32_t, void *context) {
    return ++*static_cast<std::size_t *>(context) < 100000;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    mer_corelex *lex = mer_corelex_load_bytes(data, size, nullptr);
    if (!lex)
        return 0;
    std::size_t words = 0;
    for (std::uint32_t i = 0; i < lex->entry_count; ++i)
        mer_corelex_entry_walk(lex, i, Count, &words);
    mer_corelexclose(lex);
    return 0;
}
