// The English thesaurus compiled by mkths from Debian's mythes-en-us and WordNet's exception
// lists, beside MyThes (libmythes-dev) reading the same thesaurus in the same run: open time,
// heap memory after open, and lookups per second of the same headwords (2000 drawn at random,
// and a working set of 50 of them), each lookup reading every meaning with its label and texts
// and every related word, with the heap held after the lookups. The thesaurus file is read in
// place through a map, which the heap figures do not count (the kernel's page cache holds it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/thesaurus/thesaurus.h"

#ifdef QUORLEX_HAVE_MYTHES
#include <mythes.hxx>
#endif

using namespace quorlex;

namespace {

const char kDat[] = "/usr/share/mythes/th_en_US_v2.dat";
const char kIdx[] = "/usr/share/mythes/th_en_US_v2.idx";

struct Data {
    std::string dir, phon, ths;
    std::vector<std::string> headwords; // the same sample for both readers (ASCII)
    std::vector<std::string> hot;       // its first 50: a working set that stays in the caches
    bool ok = false;
};

// Builds the thesaurus once per process in a temporary folder, removed at exit.
const Data &GetData() {
    static Data *data = [] {
        auto *d = new Data;
        char tmpl[] = "/tmp/quorlex-bench-thesaurus-XXXXXX";
        d->dir = mkdtemp(tmpl);
        d->phon = d->dir + "/en.phon";
        d->ths = d->dir + "/en.ths";
        const std::string tools = QUORLEX_TOOLS_DIR;
        const std::string cmd = tools + "/mkphon " + QUORLEX_SOURCE_DIR +
                                "/tools/mkphon/english.rules " + d->phon + " > /dev/null && " +
                                tools + "/mkths --phon " + d->phon +
                                " --exceptions /usr/share/wordnet --words "
                                "/usr/share/dict/american-english " +
                                kDat + " " + d->ths + " > /dev/null";
        d->ok = std::system(cmd.c_str()) == 0;
        std::ifstream in(kIdx);
        std::string line;
        std::getline(in, line);
        std::getline(in, line);
        std::vector<std::string> all;
        while (std::getline(in, line))
            all.push_back(line.substr(0, line.rfind('|')));
        std::mt19937 rng(11);
        std::shuffle(all.begin(), all.end(), rng);
        for (const std::string &w : all)
            if (d->headwords.size() < 2000 && w.size() <= 63)
                d->headwords.push_back(w);
        d->hot.assign(d->headwords.begin(), d->headwords.begin() + 50);
        std::atexit([] {
            std::remove(GetData().phon.c_str());
            std::remove(GetData().ths.c_str());
            rmdir(GetData().dir.c_str());
        });
        return d;
    }();
    return *data;
}

// Heap bytes in use.
double HeapBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return static_cast<double>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

struct Meridian {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_thes *thes = nullptr;
    Meridian(int buffers, int slots) {
        const Data &d = GetData();
        phon = mer_phon_alloc(d.phon.c_str(), 0, nullptr);
        cache = mer_cache_create(buffers, slots);
        thes = mer_thesopen(d.ths.c_str(), 0, cache, phon, nullptr);
    }
    ~Meridian() {
        mer_thesclose(thes);
        mer_cache_free(cache);
        mer_phon_free(phon);
    }
};

// One lookup with everything it gives; the number of related words.
std::size_t LookUp(mer_thes *t, const std::string &word) {
    std::size_t words = 0;
    const std::uint32_t n = mer_thes_lookup(word.c_str(), t);
    for (std::uint32_t i = 1; i <= n; ++i) {
        const char *label, *text, *extra;
        mer_thes_meaning(i, &label, &text, &extra, t);
        benchmark::DoNotOptimize(label);
        for (std::uint32_t k = 0; k < MER_THES_RELATIONS; ++k)
            for (char **l = mer_thes_list(i, k, t); l && *l; ++l)
                ++words;
    }
    return words;
}

void MeridianLookups(benchmark::State &state, int buffers, int slots, bool hot = false) {
    const Data &d = GetData();
    const std::vector<std::string> &words = hot ? d.hot : d.headwords;
    const double before = HeapBytes();
    Meridian m(buffers, slots);
    if (!m.thes) {
        state.SkipWithError("no compiled thesaurus");
        return;
    }
    std::size_t i = 0, related = 0;
    for (auto _ : state) {
        related += LookUp(m.thes, words[i]);
        if (++i == words.size())
            i = 0;
    }
    const mer_cache_stats s = mer_cache_get_stats(m.cache);
    state.counters["related_words"] = static_cast<double>(related) / state.iterations();
    state.counters["cache_hit_rate"] =
        s.hits + s.misses ? static_cast<double>(s.hits) / (s.hits + s.misses) : 0;
    state.counters["lexicon_index_bytes"] = static_cast<double>(mer_lex_index_bytes(m.thes->lex));
    // What the thesaurus, its phonetic data and its cache hold after the lookups.
    state.counters["heap_steady"] = HeapBytes() - before;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_Meridian_Lookup_Cache5x10(benchmark::State &state) { MeridianLookups(state, 5, 10); }
void BM_Meridian_Lookup_Cache300(benchmark::State &state) { MeridianLookups(state, 300, 300); }
void BM_Meridian_LookupHot50_Cache300(benchmark::State &state) {
    MeridianLookups(state, 300, 300, true);
}

// Open time of the thesaurus (its phonetic data loaded before), and the heap it holds.
void BM_Meridian_Open(benchmark::State &state) {
    const Data &d = GetData();
    mer_phon *phon = mer_phon_alloc(d.phon.c_str(), 0, nullptr);
    mer_cache *cache = mer_cache_create(5, 10);
    for (auto _ : state) {
        mer_thes *t = mer_thesopen(d.ths.c_str(), 0, cache, phon, nullptr);
        benchmark::DoNotOptimize(t);
        mer_thesclose(t);
    }
    const double before = HeapBytes();
    mer_thes *t = mer_thesopen(d.ths.c_str(), 0, cache, phon, nullptr);
    state.counters["heap_after_open"] = HeapBytes() - before;
    mer_thesclose(t);
    mer_cache_free(cache);
    // The phonetic data and the cache of 5 blocks, which the thesaurus service holds too.
    const double start = HeapBytes();
    cache = mer_cache_create(5, 10);
    mer_phon *p2 = mer_phon_alloc(d.phon.c_str(), 0, nullptr);
    state.counters["phonetic_and_cache_heap"] = HeapBytes() - start;
    mer_phon_free(p2);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

#ifdef QUORLEX_HAVE_MYTHES
void BM_MyThes_Open(benchmark::State &state) {
    for (auto _ : state) {
        MyThes th(kIdx, kDat);
        benchmark::DoNotOptimize(&th);
    }
    const double before = HeapBytes();
    auto *th = new MyThes(kIdx, kDat);
    state.counters["heap_after_open"] = HeapBytes() - before;
    delete th;
}

void MyThesLookups(benchmark::State &state, bool hot) {
    const Data &d = GetData();
    const std::vector<std::string> &sample = hot ? d.hot : d.headwords;
    MyThes th(kIdx, kDat);
    std::size_t i = 0, words = 0;
    for (auto _ : state) {
        const std::string &w = sample[i];
        mentry *me = nullptr;
        const int n = th.Lookup(w.c_str(), static_cast<int>(w.size()), &me);
        for (int k = 0; k < n; ++k) {
            benchmark::DoNotOptimize(me[k].defn);
            for (int s = 0; s < me[k].count; ++s)
                benchmark::DoNotOptimize(me[k].psyns[s]);
            words += static_cast<std::size_t>(me[k].count);
        }
        th.CleanUpAfterLookup(&me, n);
        if (++i == sample.size())
            i = 0;
    }
    state.counters["related_words"] = static_cast<double>(words) / state.iterations();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
void BM_MyThes_Lookup(benchmark::State &state) { MyThesLookups(state, false); }
void BM_MyThes_LookupHot50(benchmark::State &state) { MyThesLookups(state, true); }
BENCHMARK(BM_MyThes_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MyThes_Lookup);
BENCHMARK(BM_MyThes_LookupHot50);
#endif

} // namespace

BENCHMARK(BM_Meridian_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Meridian_Lookup_Cache5x10);
BENCHMARK(BM_Meridian_Lookup_Cache300);
BENCHMARK(BM_Meridian_LookupHot50_Cache300);

BENCHMARK_MAIN();
