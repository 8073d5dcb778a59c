// Fuzzes the main lexicon reader. The input is phonetic data followed by a lexicon (the
// phonetic data's own header gives its length); the lexicon is read through a memory stream
// and a small page cache, looked up, walked and visited.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/base/page_cache.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "phonetic_input.h"

using namespace quorlex;

namespace {
void Ignore(const std::uint8_t *, std::uint32_t, std::uint32_t, void *, std::uint32_t *) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    mer_phon *phon = nullptr;
    std::FILE *f = nullptr;
    if (!fuzz::OpenPhoneticInput(data, size, &phon, &f))
        return 0;
    mer_cache *cache = mer_cache_create(2, 3);
    std::uint32_t status = 0;
    mer_lex *lex = f && cache ? mer_lex_open_stream(f, 0, cache, phon, &status) : nullptr;
    if (!lex && f && !cache)
        std::fclose(f);
    if (lex) {
        mer_lex_cursor cur;
        mer_lex_cursor_init(&cur, lex);
        static const char *const kWords[] = {"a",       "the",  "ship",    "walks", "cat's",
                                             "caf\x82", "NASA", "x\x08Xy", "ecole", "zzzz"};
        for (const char *w : kWords) {
            const auto *word = reinterpret_cast<const std::uint8_t *>(w);
            for (std::uint32_t flags = 1; flags <= 3; ++flags)
                mer_lex_checked_lookup(&cur, word, flags, MER_LOOKUP_ACCENT_RETRY);
            std::uint32_t attr = 0, variant = 1;
            mer_lex_find(word, lex, &attr, &variant);
            mer_lex_visit(word, 1, lex, Ignore, nullptr);
        }
        const std::uint8_t start[] = {1, 0};
        mer_lex_search(&cur, start, 1);
        for (int steps = 0; steps < 20000 && mer_lex_next(&cur); ++steps) {
        }
        std::uint8_t word[64];
        for (std::uint32_t b = 0; b < lex->nb && b < 4; ++b)
            for (std::uint32_t o = 0; o < 600; o += 37)
                mer_lex_entry(lex, b, o, word, sizeof word);
    }
    mer_lexclose(lex);
    mer_cache_free(cache);
    mer_phon_free(phon);
    return 0;
}
