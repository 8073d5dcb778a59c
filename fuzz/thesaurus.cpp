// Fuzzes the thesaurus reader. The input is phonetic data followed by a thesaurus file (the
// phonetic data's own header gives its length). The thesaurus is read twice: through a memory
// stream and a small page cache, and from a real file (a memory file), which the reader maps
// in place as it maps installed thesaurus files; words are looked up with their meanings,
// related words and suggestions.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/thesaurus/thesaurus.h"
#include "memory_file.h"
#include "phonetic_input.h"

using namespace quorlex;

namespace {

void LookUp(mer_thes *t) {
    static const char *const kWords[] = {
        "dog",   "dogs",   "hound",   "sprinting", "ran",       "DOG", "Dog",        "domestic dog",
        "thing", "cities", "happier", "looked up", "movements", "are", "admissible", "zzz"};
    for (const char *w : kWords) {
        const std::uint32_t n = mer_thes_lookup(w, t);
        for (std::uint32_t i = 0; i <= n + 1 && i < 64; ++i) {
            const char *label, *text, *extra;
            mer_thes_meaning(i, &label, &text, &extra, t);
            for (std::uint32_t k = 0; k <= MER_THES_RELATIONS; ++k)
                for (char **l = mer_thes_list(i, k, t); l && *l; ++l) {
                }
        }
    }
    mer_thes_suggest("doog", t);
    char word[64];
    for (std::uint32_t n = 0; n < 2048; n += 37)
        mer_thes_headword(t, n, word, sizeof word);
}

// Opens the stream as a thesaurus (the stream is the reader's from then on), looks words up
// and closes it.
void Exercise(std::FILE *f, const mer_phon *phon) {
    mer_cache *cache = mer_cache_create(2, 3);
    std::uint32_t status = 0;
    mer_thes *t = f && cache ? mer_thes_open_stream(f, 0, cache, phon, &status) : nullptr;
    if (!t && f && !cache)
        std::fclose(f);
    if (t)
        LookUp(t);
    mer_thesclose(t);
    mer_cache_free(cache);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    mer_phon *phon = nullptr;
    std::FILE *f = nullptr;
    if (!fuzz::OpenPhoneticInput(data, size, &phon, &f))
        return 0;
    Exercise(f, phon);
    // The same thesaurus from a file, which the reader maps.
    const std::size_t psize = fuzz::PhoneticSize(data, size);
    const int file = fuzz::MemoryFileOf("thesaurus", data + psize, size - psize);
    if (file >= 0) {
        const int copy = dup(file);
        std::FILE *mapped = copy >= 0 ? fdopen(copy, "rb") : nullptr;
        if (copy >= 0 && !mapped)
            close(copy);
        if (mapped)
            Exercise(mapped, phon);
    }
    mer_phon_free(phon);
    return 0;
}
