// Fuzzes the clam reader and writer: the input is a clam file in a memory stream that may be
// read and written within its length; words are found, listed, added and deleted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/wordlists/clam.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // Writes go to this copy, since libFuzzer does not allow the input itself to be changed; being
    // static, the 1 MiB buffer stays off the stack.
    static std::uint8_t copy[1 << 20];
    if (size == 0 || size > sizeof copy)
        return 0;
    std::memcpy(copy, data, size);
    std::FILE *f = fmemopen(copy, size, "r+b");
    if (f == nullptr)
        return 0;
    std::uint32_t status = 0;
    mer_phon *phon = mer_phon_default(&status);
    mer_cache *cache = mer_cache_create(2, 4);
    if (phon == nullptr || cache == nullptr) {
        std::fclose(f);
        mer_phon_free(phon);
        mer_cache_free(cache);
        return 0;
    }
    // The second byte picks the language when it lies in 1 to 39: 7 gives 7, while 0 and 40 give
    // 1.
    phon->language = copy[1] >= 1 && copy[1] <= 39 ? copy[1] : 1;
    // Whole blocks only: the division drops a partial block at the end.
    mer_clam_file holder{f, static_cast<std::uint32_t>(size / MER_BLOCK_SIZE)};
    mer_clam *clam = mer_multi_clamopen(nullptr, &holder, 0, cache, phon, 0, &status);
    if (clam != nullptr) {
        // A \x escape runs on through every hex digit after it, so a word whose next letter is a
        // to f needs its literal split there.
        static const char *const kWords[] = {"a",          "house",  "Paris",    "ba\x04nana",
                                             "teh\x08the", "zzzzzz", "\xe9t\xe9"};
        char out[256];
        for (const char *w : kWords) {
            std::uint32_t value = 0, variant = 1;
            if (mer_clam_find(w, clam, &value, &variant))
                mer_clam_getentry(clam, out, sizeof out);
            mer_clam_find_pair(w, clam, out, sizeof out);
        }
        // Capped because the bytes are arbitrary and the listing might run very long.
        for (int i = 0; i < 5000 && mer_clam_next(out, sizeof out, clam); ++i) {
        }
        for (const char *w : kWords)
            mer_clam_add(w, clam);
        mer_clam_rewind(clam);
        for (int i = 0; i < 5000 && mer_clam_next(out, sizeof out, clam); ++i) {
        }
        for (const char *w : kWords)
            mer_clam_delete(w, clam);
    }
    // Closed before the cache, the file and the phon it was opened with.
    mer_clamclose(clam);
    mer_cache_free(cache);
    std::fclose(f);
    mer_phon_free(phon);
    return 0;
}
