// Fuzzes word verification: the first input byte picks the language (its low bits index a
// list of languages with their own analysis, plus Arabic and an invalid number's neighbours),
// the second the verification flags; the rest is the word, as 8-bit text for mer_verify and as
// UTF-16 byte pairs for mer_u_verify. The search path holds a word cache of the language, an
// Italian main lexicon with verb classes, and a compound lookup that splits anywhere, so the
// hyphen, elision, pronoun, possessive and compound marks are all written. Beyond memory
// errors it checks that verification leaves the word as it was given and that a number is
// reported exactly as one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/base/word_cache.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/verify/verify.h"

using namespace quorlex;

namespace {

constexpr std::uint32_t kLanguages[] = {1, 2, 3, 5, 17, 18, 28, 31, 10, 13, 22, 34, 4, 7, 23, 29};

// A compound lookup that accepts every word of 4 to 20 bytes, split in the middle.
int split_anywhere(const std::uint8_t *word, void *, std::uint32_t *value, std::uint8_t *marks,
                   std::uint32_t room) {
    const std::size_t n = std::strlen(reinterpret_cast<const char *>(word));
    *value = n & 7;
    if (n < 4 || n > 20 || room < n)
        return 0;
    std::memset(marks, 0, n);
    marks[0] = 1;
    marks[n / 2] = 1;
    return 1;
}

struct Dicts {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_lex *lex = nullptr;
    mer_wordcache *words[sizeof kLanguages / sizeof kLanguages[0]] = {};
    mer_searchpath *paths[sizeof kLanguages / sizeof kLanguages[0]] = {};

    Dicts() {
        const std::string dir = QUORLEX_VERIFY_DICTS;
        std::uint32_t status = 0;
        phon = mer_phon_alloc((dir + "/it.phon").c_str(), 0, &status);
        cache = mer_cache_create(4, 8);
        if (phon && cache)
            lex = mer_lexopen((dir + "/it.lex").c_str(), 0, cache, phon, &status);
        if (!lex)
            std::abort();
        const char *plain[] = {"dog",  "dogs",   "well", "known", "homme", "va",
                               "home", "menjar", "haus", "abc",   "x"};
        for (std::size_t i = 0; i < sizeof kLanguages / sizeof kLanguages[0]; ++i) {
            words[i] = mer_wordcache_create(1024, 0, kLanguages[i]);
            for (const char *w : plain)
                if (!mer_wordcache_find(w, words[i]))
                    mer_wordcache_add(w, words[i]);
            paths[i] = mer_searchpath_create(3);
            mer_searchpath_add(words[i], 1, MER_SEARCH_FRONT, paths[i]);
            mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, paths[i]);
            // The word cache again as a back item whose compound lookup splits anywhere.
            mer_searchpath_add(words[i], 0, MER_SEARCH_DEFAULT, paths[i]);
            paths[i]->items[2].compound = split_anywhere;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static Dicts *d = new Dicts();
    if (size < 2 || size > 300)
        return 0;
    const std::size_t li = data[0] % (sizeof kLanguages / sizeof kLanguages[0]);
    const std::uint32_t language = kLanguages[li];
    const std::uint32_t flags = data[1] & 127;
    mer_verify_ctx ctx;
    std::memset(&ctx, 0xA5, sizeof ctx); // a context is set up by mer_verify_init alone
    mer_verify_init(d->paths[li], flags, language, &ctx);

    std::string word(reinterpret_cast<const char *>(data + 2), size - 2);
    word = word.c_str(); // up to the first NUL
    std::uint32_t detail = 7;
    const int ok = mer_verify(word.c_str(), &ctx, &detail);
    if (ok && word.size() < MER_WORD_NATIVE && std::strcmp(ctx.word.native, word.c_str()) != 0 &&
        !(ctx.result & MER_RESULT_NOCASE))
        std::abort();
    // A number is reported as one alone (the case-insensitive comparison may add its own bit).
    if (ok && (ctx.result & MER_RESULT_NUMBER) &&
        (ctx.result & ~MER_RESULT_NOCASE) != MER_RESULT_NUMBER)
        std::abort();
    if (detail > 1 && detail != 7)
        std::abort();

    std::vector<std::uint16_t> text((size - 2) / 2 + 1, 0);
    for (std::size_t i = 0; i + 1 < size - 2; i += 2)
        text[i / 2] = static_cast<std::uint16_t>(data[2 + i] | (data[3 + i] << 8));
    text.back() = 0;
    mer_u_verify(text.data(), &ctx, &detail);
    return 0;
}
