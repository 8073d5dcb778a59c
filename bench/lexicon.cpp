// The English main lexicon built by mklex from Debian's American English word list: word
// lookups per second (correct and misspelt words), its open time, the memory it holds and the
// page cache's hit rate.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/base/utf8.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/morphology.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/text/codepage.h"
#include "engine/text/wordform.h"

using namespace quorlex;

namespace {

// Measures lookups in a lexicon that is built once per process and then opened afresh by each
// benchmark run. GetData() compiles the phonetic data and two versions of the lexicon, and draws
// the word samples; Open bundles the handles needed to search one version through a page cache of
// a chosen size. Most lookup benchmarks are thin calls of Lookups() that differ in sample, cache
// size and section size. The others time the steps before the search, opening, the section search
// and the candidate visit.
struct Data {
    std::string dir;
    std::string phon, lex, lex_small_sections;
    std::vector<std::string> correct, misspelt;
    std::vector<std::string> text; // words as often as in running text (Zipf's law)
};

std::string ToCp(const std::string &utf8) {
    std::uint16_t u[256];
    auto token = mer_cfconv_acquire();
    mer_utf8_to_u(u, 256, utf8.c_str(), utf8.size(), token);
    mer_cfconv_release(token);
    char out[256];
    int cut = 0;
    // A nonzero result or a set cut flag gives an empty string, so a word is never passed on
    // truncated.
    if (mer_u_to_cp(out, u, sizeof out, &cut, MER_ENGLISH) || cut)
        return "";
    return out;
}

// Builds the data once per process in a temporary folder, removed at exit.
const Data &GetData() {
    // The data is allocated and never deleted, so its path strings are still valid when the exit
    // handler reads them.
    static Data *data = [] {
        auto *d = new Data;
        char tmpl[] = "/tmp/quorlex-bench-lexicon-XXXXXX";
        d->dir = mkdtemp(tmpl);
        d->phon = d->dir + "/en.phon";
        d->lex = d->dir + "/en.lex";
        d->lex_small_sections = d->dir + "/en-64.lex";
        const std::string tools = QUORLEX_TOOLS_DIR;
        // The phonetic file comes first because both mklex runs read it. Joined by &&, the
        // commands stop at the first failure, and the whole line then returns nonzero.
        const std::string cmd =
            tools + "/mkphon " + QUORLEX_SOURCE_DIR + "/tools/mkphon/english.rules " + d->phon +
            " > /dev/null && " + tools + "/mklex --phon " + d->phon +
            " /usr/share/dict/american-english " + d->lex + " > /dev/null && " + tools +
            "/mklex --section-bytes 64 --phon " + d->phon + " /usr/share/dict/american-english " +
            d->lex_small_sections + " > /dev/null";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "cannot build the English lexicon\n");
            std::exit(1);
        }
        std::ifstream in("/usr/share/dict/american-english");
        std::string line;
        std::vector<std::string> all;
        while (std::getline(in, line))
            if (!line.empty())
                all.push_back(ToCp(line));
        // The fixed seed makes the raw draws, and so the correct and misspelt samples, the same on
        // each run over the same word list.
        std::mt19937 rng(7);
        for (int i = 0; i < 100000; ++i) {
            d->correct.push_back(all[rng() % all.size()]);
            std::string w = all[rng() % all.size()];
            // One letter is replaced in words of three letters or more, then a q is put before an
            // existing letter. For example, house with an a at position 1 becomes hause, and a q
            // at position 3 makes it hauqse.
            if (w.size() > 2)
                w[rng() % w.size()] = static_cast<char>('a' + rng() % 26);
            w.insert(w.begin() + rng() % w.size(), 'q'); // rarely a word afterwards
            d->misspelt.push_back(w);
        }
        // Running text: word ranks drawn with weight 1 / rank over a shuffled list.
        std::vector<std::string> ranked = all;
        // Without the shuffle the most frequent words would be neighbours at the start of the
        // list, and their lookups would stay close together in the lexicon.
        std::shuffle(ranked.begin(), ranked.end(), rng);
        std::vector<double> weights(ranked.size());
        // The first word gets weight 1, the second 0.5 and the tenth 0.1, so the first is drawn
        // about ten times as often as the tenth.
        for (std::size_t r = 0; r < weights.size(); ++r)
            weights[r] = 1.0 / static_cast<double>(r + 1);
        std::discrete_distribution<std::size_t> zipf(weights.begin(), weights.end());
        for (int i = 0; i < 100000; ++i)
            d->text.push_back(ranked[zipf(rng)]);
        std::atexit([] {
            std::remove(GetData().phon.c_str());
            std::remove(GetData().lex.c_str());
            std::remove(GetData().lex_small_sections.c_str());
            rmdir(GetData().dir.c_str());
        });
        return d;
    }();
    return *data;
}

struct Open {
    mer_phon *phon;
    mer_cache *cache;
    mer_lex *lex;
    // The phonetic data and the cache are made first because mer_lexopen takes both.
    Open(int buffers, int slots, bool small_sections = false) {
        const Data &d = GetData();
        phon = mer_phon_alloc(d.phon.c_str(), 0, nullptr);
        cache = mer_cache_create(buffers, slots);
        std::uint32_t status = 0;
        lex = mer_lexopen((small_sections ? d.lex_small_sections : d.lex).c_str(), 0, cache, phon,
                          &status);
    }
    // The lexicon is closed before the cache and the phonetic data it was opened with.
    ~Open() {
        mer_lexclose(lex);
        mer_cache_free(cache);
        mer_phon_free(phon);
    }
};

// Each call opens its own lexicon and cache, so a run never starts with pages left by an earlier
// one. The sample is cycled when the iterations outnumber its words.
void Lookups(benchmark::State &state, const std::vector<std::string> &words, int buffers, int slots,
             bool small_sections = false) {
    Open o(buffers, slots, small_sections);
    // The statistics are read before and after the loop, so accesses made while opening are left
    // out of the hit rate.
    const mer_cache_stats before = mer_cache_get_stats(o.cache);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::uint32_t attr = 0, variant = 0;
        found += mer_lex_find(reinterpret_cast<const std::uint8_t *>(words[i].c_str()), o.lex,
                              &attr, &variant);
        if (++i == words.size())
            i = 0;
    }
    const mer_cache_stats after = mer_cache_get_stats(o.cache);
    const double hits = static_cast<double>(after.hits - before.hits);
    const double misses = static_cast<double>(after.misses - before.misses);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    // With 90 hits and 10 misses the rate is 0.9; a run without cache accesses reports 0 instead
    // of dividing by zero.
    state.counters["cache_hit_rate"] = hits + misses > 0 ? hits / (hits + misses) : 0;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_LookupCorrect_Cache5x10(benchmark::State &state) {
    Lookups(state, GetData().correct, 5, 10);
}
void BM_LookupMisspelt_Cache5x10(benchmark::State &state) {
    Lookups(state, GetData().misspelt, 5, 10);
}
void BM_LookupText_Cache5x10(benchmark::State &state) { Lookups(state, GetData().text, 5, 10); }
void BM_LookupCorrect_Cache300(benchmark::State &state) {
    Lookups(state, GetData().correct, 300, 300);
}
void BM_LookupMisspelt_Cache300(benchmark::State &state) {
    Lookups(state, GetData().misspelt, 300, 300);
}

// The only difference from the plain lexicon in how it was built is the 64-byte section setting;
// the cache here has 600 buffers instead of 300.
void BM_LookupCorrect_Sections64_Cache600(benchmark::State &state) {
    Lookups(state, GetData().correct, 600, 600, true);
}
void BM_LookupMisspelt_Sections64_Cache600(benchmark::State &state) {
    Lookups(state, GetData().misspelt, 600, 600, true);
}

// The part of a lookup before the lexicon is searched: normal form and phonetic key.
void BM_NormalFormAndKey(benchmark::State &state) {
    Open o(5, 10);
    const auto &words = GetData().correct;
    std::size_t i = 0;
    for (auto _ : state) {
        char normal[256];
        // The key is computed from the normal form, as the two steps depend on each other; of the
        // opened handles only the phonetic data is used.
        mer_word_normalize(words[i].c_str(), normal, sizeof normal, MER_ENGLISH);
        std::uint8_t key[256];
        benchmark::DoNotOptimize(mer_phon_key(reinterpret_cast<const std::uint8_t *>(normal), key,
                                              sizeof key, 0, o.phon));
        if (++i == words.size())
            i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_Open(benchmark::State &state) {
    // This call builds the data before the loop, so the first Open does not include the time the
    // tools take.
    GetData();
    for (auto _ : state) {
        // The object is destroyed at the end of each iteration, so the time covers loading the
        // phonetic data, creating the cache, opening the lexicon and releasing all three.
        Open o(5, 10);
        benchmark::DoNotOptimize(o.lex);
    }
    Open o(5, 10);
    // Memory the open lexicon holds beyond the cache: handle, tables, block keys.
    const mer_lex *l = o.lex;
    const double bytes =
        sizeof(mer_lex) + l->nf + 2.0 * l->nd + l->ns + sizeof(void *) * (l->nf + l->nb);
    state.counters["lexicon_bytes"] = bytes;
    // Counts 1024 bytes for each of the five buffers requested above, 5120 in all; a change to the
    // buffer count must be made here too.
    state.counters["cache_bytes"] = 5 * 1024.0;
    // The phonetic data: its tables and the 65536-entry pair-to-code table.
    const mer_phon *p = o.phon;
    state.counters["phonetic_bytes"] = sizeof(mer_phon) + 65536.0 + p->group_block_size +
                                       sizeof(void *) * p->ng + 2.0 * p->p + 4 * 512.0 +
                                       3.0 * p->tl + p->repl_size;
    state.counters["blocks"] = l->nb;
    // The block indexes once every block has been searched.
    for (const std::string &w : GetData().correct) {
        std::uint32_t attr = 0, variant = 0;
        mer_lex_find(reinterpret_cast<const std::uint8_t *>(w.c_str()), o.lex, &attr, &variant);
    }
    // This is read after the lookups because the indexes grow as blocks are searched; asked
    // earlier, it would leave out their part.
    state.counters["index_bytes"] = static_cast<double>(mer_lex_index_bytes(l));
}

// The plain section-by-section block search, for comparison with the indexed one.
void BM_LookupCorrect_SectionSearch_Cache300(benchmark::State &state) {
    Open o(300, 300);
    // The switch is set on this run's own handle before the first lookup, so other benchmarks keep
    // the indexed search. Sample and cache size match BM_LookupCorrect_Cache300, which makes the
    // two directly comparable.
    o.lex->section_search = 1;
    const auto &words = GetData().correct;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::uint32_t attr = 0, variant = 0;
        found += mer_lex_find(reinterpret_cast<const std::uint8_t *>(words[i].c_str()), o.lex,
                              &attr, &variant);
        if (++i == words.size())
            i = 0;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_CandidateVisit(benchmark::State &state) {
    Open o(300, 300);
    const auto &words = GetData().misspelt;
    std::size_t i = 0, offered = 0;
    // The callback only counts: the pointer passed as context is the address of offered, which
    // keeps growing across words. Three words with 4, 0 and 2 candidates report an average of 2.
    auto count = [](const std::uint8_t *, std::uint32_t, std::uint32_t, void *c, std::uint32_t *) {
        ++*static_cast<std::size_t *>(c);
    };
    for (auto _ : state) {
        mer_lex_visit(reinterpret_cast<const std::uint8_t *>(words[i].c_str()), 1, o.lex, count,
                      &offered);
        if (++i == words.size())
            i = 0;
    }
    state.counters["offered"] = static_cast<double>(offered) / state.iterations();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

} // namespace

BENCHMARK(BM_LookupCorrect_Cache5x10);
BENCHMARK(BM_LookupMisspelt_Cache5x10);
BENCHMARK(BM_LookupText_Cache5x10);
BENCHMARK(BM_LookupCorrect_Cache300);
BENCHMARK(BM_LookupMisspelt_Cache300);
BENCHMARK(BM_LookupCorrect_SectionSearch_Cache300);
BENCHMARK(BM_LookupCorrect_Sections64_Cache600);
BENCHMARK(BM_LookupMisspelt_Sections64_Cache600);
BENCHMARK(BM_NormalFormAndKey);
BENCHMARK(BM_Open);
BENCHMARK(BM_CandidateVisit);

BENCHMARK_MAIN();
