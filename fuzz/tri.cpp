// Fuzzes the TRI lexicon reader: the input is a TRI file read through a memory stream and a
// small page cache; words are looked up, split into compound parts and the trie is walked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/base/page_cache.h"
#include "engine/wordlists/tri.h"

using namespace quorlex;

namespace {
struct Counter : mer_hsp_visitor {
    long nodes = 0;
    bool enter(std::uint16_t, int) override { return ++nodes < 200000; }
    void word(std::uint32_t, int) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static std::uint8_t copy[1 << 20];
    if (size == 0 || size > sizeof copy)
        return 0;
    std::memcpy(copy, data, size);
    std::FILE *f = fmemopen(copy, size, "rb");
    if (f == nullptr)
        return 0;
    mer_cache *cache = mer_cache_create(2, 3);
    std::uint32_t status = 0;
    mer_hsp *hsp = mer_hsp_open_stream(f, 0, size % 2 ? cache : nullptr, nullptr, nullptr, &status);
    if (hsp != nullptr) {
        static const char *const kWords[] = {"a",     "ab",   "b",         "cat",     "cats",
                                             "Paris", "NASA", "sunflower", "zzzzzzzz"};
        for (const char *w : kWords) {
            std::uint32_t attribute = 0, variant = 0;
            mer_hsp_find(w, hsp, &attribute, &variant);
            std::uint32_t numbers[MER_HSP_MAX_PARTS];
            std::size_t count = 0;
            mer_hsp_compound_parts(w, hsp, numbers, MER_HSP_MAX_PARTS, &count);
        }
        Counter counter;
        mer_hsp_walk(hsp, counter);
    }
    mer_hspclose(hsp);
    mer_cache_free(cache);
    return 0;
}
