// Speed of the engine's word conversions and of the word cache, over the words of the Debian
// American English word list (wamerican) converted to UTF-16.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/base/word_cache.h"
#include "engine/text/codepage.h"
#include "engine/text/word.h"

using namespace quorlex;

namespace {

// Times three engine calls over one shared word list. The list is filled by words() on first use,
// ahead of the timed loops, and kept for the rest of the process. An entry is held twice at the
// same index: as UTF-16 for BM_UWordSet, and in the 8-bit form that mer_u_word_set produced for
// the other two benchmarks. If the list cannot be read, both vectors stay empty and the benchmarks
// skip themselves with an error.
struct Words {
    std::vector<std::basic_string<uint16_t>> unicode;
    std::vector<std::string> native;
};

const Words &words() {
    static const Words w = [] {
        Words out;
        std::ifstream in("/usr/share/dict/american-english");
        std::string line;
        mer_cfconv_token token = mer_cfconv_acquire();
        while (std::getline(in, line) && out.unicode.size() < 50000) {
            uint16_t buf[128];
            if (!mer_utf8_to_u(buf, 128, line.data(), line.size(), token))
                continue;
            mer_word word;
            // A word is kept only when the call returns 2; any other result drops it from both
            // vectors, which keeps their indexes in step.
            if (mer_u_word_set(buf, &word, MER_ENGLISH) != 2)
                continue;
            out.unicode.emplace_back(buf);
            out.native.emplace_back(word.native);
        }
        mer_cfconv_release(token);
        return out;
    }();
    return w;
}

void BM_UWordSet(benchmark::State &state) {
    const auto &w = words();
    if (w.unicode.empty()) {
        state.SkipWithError("no word list");
        return;
    }
    size_t i = 0;
    mer_word word;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mer_u_word_set(w.unicode[i].c_str(), &word, MER_ENGLISH));
        if (++i == w.unicode.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UWordSet);

void BM_CpToU(benchmark::State &state) {
    const auto &w = words();
    if (w.native.empty()) {
        state.SkipWithError("no word list");
        return;
    }
    size_t i = 0;
    uint16_t out[129];
    for (auto _ : state) {
        benchmark::DoNotOptimize(mer_cp_to_u(out, w.native[i].c_str(), 129, nullptr, MER_ENGLISH));
        if (++i == w.native.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CpToU);

void BM_WordCacheFind(benchmark::State &state) {
    const auto &w = words();
    if (w.native.empty()) {
        state.SkipWithError("no word list");
        return;
    }
    mer_wordcache *cache = mer_wordcache_create(1 << 16, 1, MER_ENGLISH);
    mer_wordcache_setgrow(1 << 16, cache);
    // The lookup before the add keeps a word that occurs twice in the list from being added twice.
    for (const auto &s : w.native)
        if (!mer_wordcache_find(s.c_str(), cache))
            mer_wordcache_add(s.c_str(), cache);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mer_wordcache_find(w.native[i].c_str(), cache));
        // The prime stride visits words out of the order they were added in. With 50000 words the
        // index runs 0, 7919 and so on to 47514, then wraps to 5433, and meets each word once
        // before repeating.
        i = (i + 7919) % w.native.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["words"] = static_cast<double>(cache->count);
    mer_wordcache_free(cache);
}
BENCHMARK(BM_WordCacheFind);

} // namespace

BENCHMARK_MAIN();
