// Fuzzes verification and correction over a fixed search path (a core lexicon and a main
// lexicon of a few English words). The input is taken as a word twice: its bytes as an 8-bit
// word for mer_verify and mer_correct, and its byte pairs as UTF-16 for mer_u_verify and
// mer_u_correct. Every list must be null-terminated within the table's capacity, and the
// UTF-16 list must run parallel to the 8-bit one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/correct/correct.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/verify/verify.h"

using namespace quorlex;

namespace {

struct Path {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_lex *lex = nullptr;
    mer_corelex *core = nullptr;
    mer_searchpath *path = nullptr;
    mer_verify_ctx vctx;
    mer_correct_ctx cctx;

    Path() {
        const std::string dir = QUORLEX_CORRECT_DICTS;
        std::uint32_t status = 0;
        phon = mer_phon_alloc((dir + "/en.phon").c_str(), 0, &status);
        cache = mer_cache_create(4, 8);
        if (phon && cache)
            lex = mer_lexopen((dir + "/main.lex").c_str(), 0, cache, phon, &status);
        core = mer_corelexopen((dir + "/core.clx").c_str(), 0, &status);
        path = mer_searchpath_create(2);
        if (!lex || !core || !path)
            std::abort();
        mer_searchpath_add(core, 0, MER_SEARCH_DEFAULT, path);
        mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, path);
        std::memset(&vctx, 0, sizeof vctx);
        mer_verify_init(path, MER_VERIFY_SPELLING, MER_ENGLISH, &vctx);
        std::memset(&cctx, 0, sizeof cctx);
        if (mer_correct_init(path, MER_CORRECT_ALL, MER_ENGLISH, &cctx) != MER_CORRECT_CAPACITY)
            std::abort();
    }
};

void CheckLists(const mer_correct_ctx &ctx) {
    std::size_t n = 0;
    while (ctx.list[n]) {
        if (!ctx.ulist[n] || std::strlen(ctx.list[n]) >= MER_WORD_NATIVE)
            std::abort();
        if (++n > MER_CORRECT_CAPACITY)
            std::abort();
    }
    if (ctx.ulist[n])
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static Path *p = new Path();
    if (size > 160)
        return 0;
    std::uint32_t detail = 0;
    std::string word(reinterpret_cast<const char *>(data), size);
    word = word.c_str(); // up to the first NUL
    mer_verify(word.c_str(), &p->vctx, &detail);
    char **list = mer_correct(word.c_str(), &p->cctx, size & 1);
    if (word.size() >= MER_WORD_NATIVE ? list != nullptr : list == nullptr)
        std::abort();
    if (list)
        CheckLists(p->cctx);

    std::u16string u;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (!c)
            break;
        u.push_back(c);
    }
    const auto *w = reinterpret_cast<const std::uint16_t *>(u.c_str());
    if (u.size() < 128)
        mer_u_verify(w, &p->vctx, &detail);
    std::uint16_t **ulist = mer_u_correct(w, &p->cctx, 0);
    if (u.size() >= MER_WORD_NATIVE ? ulist != nullptr : ulist == nullptr)
        std::abort();
    if (ulist)
        CheckLists(p->cctx);
    return 0;
}
