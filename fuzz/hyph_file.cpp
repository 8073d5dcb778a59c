// Fuzzes the hyphenation pattern-file reader with arbitrary bytes as a pattern file. A file
// that opens is then used: a few fixed words are hyphenated, graded by the language rules and
// split at every mark.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/hyphenation/hyphenation.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    uint32_t status = 0;
    mer_hyph *h = mer_hyphopen_memory(data, size, 0, &status);
    if (!h)
        return 0;
    static const char *const words[] = {"hyphenation",
                                        "well-known",
                                        "Zucker",
                                        "asszony",
                                        "knie\x89n",
                                        "co\xcalecci\xa2",
                                        "dell'anno",
                                        "-abc",
                                        "PKO-wi",
                                        ("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstu"
                                         "vwxyzabcdefghij")};
    for (const char *w : words) {
        uint8_t marks[MER_HYPH_MARKS + 8] = {};
        mer_hyphenate(w, marks, h);
        mer_hyph_rules(w, marks, h);
        char first[MER_HYPH_PART], second[MER_HYPH_PART];
        for (size_t i = 0; i < std::strlen(w) && i < MER_HYPH_MARKS; ++i)
            if (marks[i])
                mer_hyph_split(w, marks, marks + i, first, second);
    }
    mer_hyphclose(h);
    return 0;
}
