// Fuzzes the unidict reader and writer: the input is a unidict file in a memory stream that
// may be read and written within its length; the UTF-8 clam and two language clams are
// opened, searched, listed and changed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/lexicon/phonetic.h"
#include "engine/wordlists/unidict.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static std::uint8_t copy[1 << 20];
    if (size == 0 || size > sizeof copy)
        return 0;
    std::memcpy(copy, data, size);
    std::FILE *f = fmemopen(copy, size, "r+b");
    if (f == nullptr)
        return 0;
    std::uint32_t status = 0;
    mer_unidict *u = mer_unidict_open_stream(f, 0, false, &status);
    if (u == nullptr)
        return 0;
    unidict_clam8open(0, u, &status);
    for (std::uint8_t language : {1, 2}) {
        mer_phon *phon = mer_phon_default(&status);
        if (phon == nullptr)
            continue;
        phon->language = language;
        // The clam owns the phonetic data (and frees it when its open fails).
        mer_unidict_clamopen_with_phon(phon, MER_CLAM_OWNS_PHON, u, &status);
    }
    static const char *const kWords[] = {"a", "house", "colour", "teh\x08the", "\xe9t\xe9"};
    for (std::uint32_t language : {0u, 1u, 2u}) {
        if (!mer_unidict_select(u, language))
            continue;
        std::uint16_t out[MER_UNIDICT_NEXT_UNITS];
        mer_unidict_rewind(u);
        for (int i = 0; i < 5000 && mer_unidict_next(u, out, MER_UNIDICT_NEXT_UNITS); ++i) {
        }
        for (const char *w : kWords) {
            mer_word word;
            mer_word_set(w, &word, language == 0 ? 1 : language);
            std::uint32_t value = 0, variant = 0;
            if (mer_unidict_find(&word, u, &value, &variant, language))
                mer_unidict_getentry(u, &word);
            mer_unidict_add(u, &word);
            mer_unidict_delete(u, &word);
        }
    }
    mer_unidictclose(u);
    return 0;
}
