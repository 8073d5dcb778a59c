// Fuzzes the FCA lexicon reader and the FCA lookup: the input is an FCA file, loaded from
// memory and asked for corrections over a small fixed trie.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/wordlists/fca.h"
#include "engine/wordlists/tri.h"

using namespace quorlex;

namespace {
void Ignore(const std::uint8_t *, std::uint32_t, std::uint32_t, void *, std::uint32_t *) {}

// A TRI1 lexicon of the words "ab" and "b" (the layout is described in the TRI tests).
std::uint8_t kTrie[] = {'T',  'R', 'I', '1',  0,    0,    0,   0,    1,    0,   0,   0,
                        36,   0,   0,   0,    32,   0,    1,   0,    34,   0,   1,   0,
                        0,    0,   1,   0,    0,    0,    0,   0,    41,   0,   0,   0xA0,
                        0xFA, 'a', 0,   0x00, 0x2C, 0xE0, 'b', 0x00, 0xE0, 'b', 0x00};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::uint32_t status = 0;
    mer_fca *fca = mer_fca_load_bytes(data, size, &status);
    if (fca == nullptr)
        return 0;
    std::FILE *f = fmemopen(kTrie, sizeof kTrie, "rb");
    mer_hsp *hsp = mer_hsp_open_stream(f, 0, nullptr, fca, mer_fca_lookup, &status);
    if (hsp != nullptr) {
        static const char *const kWords[] = {"a", "ab", "b", "ba", "abb", "xab", "\xe9t\xe9"};
        for (const char *w : kWords)
            mer_hsp_visit(w, 0, hsp, Ignore, nullptr);
    }
    mer_hspclose(hsp);
    mer_fcaclose(fca);
    return 0;
}
