// Word lists: TRI lookups and FCA corrections over the English word list built by mktri, and
// finds and adds in a clam, with the page cache's hit rate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/wordlists/clam.h"
#include "engine/wordlists/fca.h"
#include "engine/wordlists/tri.h"

using namespace quorlex;

namespace {

// Measures lookups and corrections in files that the mktri tool builds from the word list, and
// finds and adds in a clam file made by a fixture. Benchmarks that need the tool's files call
// MakeTri first, which runs the tool once and remembers whether it worked. Words() and
// Misspellings() supply the queries, and the loops cycle through them by index, whatever the
// iteration count. Counters report found words, candidates per word and the cache hit rate beside
// the times.
const char *const kWordList = "/usr/share/dict/american-english";

// A folder for the benchmark's files, made once.
const std::string &WorkDir() {
    static const std::string dir = [] {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array. If it
        // fails, the files go straight into /tmp.
        char pattern[] = "/tmp/quorlex-bench-wordlists-XXXXXX";
        const char *made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

// ASCII words of the list (what every code page writes the same way).
const std::vector<std::string> &Words() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> out;
        std::ifstream in(kWordList);
        std::string line;
        while (std::getline(in, line)) {
            // Stricter than plain ASCII: only a to z pass, so "Paris" and "cat's" are dropped, as
            // are words of 60 bytes or more. As unsigned char, the bytes of accented UTF-8 letters
            // compare above z.
            bool ascii = !line.empty() && line.size() < 60;
            for (unsigned char c : line)
                ascii = ascii && c >= 'a' && c <= 'z';
            if (ascii)
                out.push_back(line);
        }
        return out;
    }();
    return words;
}

// One-edit misspellings of every seventh word.
const std::vector<std::string> &Misspellings() {
    static const std::vector<std::string> out = [] {
        std::vector<std::string> m;
        // The fixed seed gives the same misspellings on every run over the same list.
        std::mt19937 random(3);
        const std::vector<std::string> &words = Words();
        for (std::size_t i = 0; i < words.size(); i += 7) {
            std::string w = words[i];
            // With "cat" and at 1, the three cases could give "cut", "ct" and "caat". A new letter
            // goes in front of position at, so none lands after the last one. The result is not
            // checked against the list, so the found counter need not be 0 for these words.
            const std::size_t at = random() % w.size();
            switch (random() % 3) {
            case 0:
                w[at] = char('a' + random() % 26);
                break;
            case 1:
                w.erase(at, 1);
                break;
            default:
                w.insert(at, 1, char('a' + random() % 26));
                break;
            }
            // Erasing the one letter of a word such as "a" leaves nothing to look up.
            if (!w.empty())
                m.push_back(w);
        }
        return m;
    }();
    return out;
}

bool MakeTri() {
    // The static keeps a failure too: later calls return false at once and do not run the tool
    // again.
    static const bool made = [] {
        // WorkDir() makes the folder while the command is put together, so it is there when the
        // tool runs. One run writes both the .hsp and the .fca file.
        const std::string command = std::string(QUORLEX_TOOLS_DIR) + "/mktri --language eng " +
                                    "--output " + WorkDir() + "/en.hsp --fca " + WorkDir() +
                                    "/en.fca " + kWordList + " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }();
    return made;
}

// A visitor with an empty body, so BM_FcaCorrection times the search and not the handling of
// candidates.
void Ignore(const std::uint8_t *, std::uint32_t, std::uint32_t, void *, std::uint32_t *) {}

void BM_TriOpen(benchmark::State &state) {
    if (!MakeTri())
        return state.SkipWithError("mktri failed");
    const std::string path = WorkDir() + "/en.hsp";
    for (auto _ : state) {
        std::uint32_t status = 0;
        // Opened without a cache or a lookup function and closed inside the loop, so the figure is
        // for an open and close pair.
        mer_hsp *hsp = mer_hspopen(path.c_str(), 0, nullptr, nullptr, nullptr, &status);
        benchmark::DoNotOptimize(hsp);
        mer_hspclose(hsp);
    }
}
BENCHMARK(BM_TriOpen);

void TriLookups(benchmark::State &state, const std::vector<std::string> &words, bool cached) {
    if (!MakeTri())
        return state.SkipWithError("mktri failed");
    // The null cache is the one difference between BM_TriLookupCorrect and
    // BM_TriLookupThroughCache, which ask for the same words.
    mer_cache *cache = cached ? mer_cache_create(5, 10) : nullptr;
    std::uint32_t status = 0;
    mer_hsp *hsp =
        mer_hspopen((WorkDir() + "/en.hsp").c_str(), 0, cache, nullptr, nullptr, &status);
    if (hsp == nullptr)
        return state.SkipWithError("open failed");
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::uint32_t attribute = 0, variant = 0;
        found += mer_hsp_find(words[i].c_str(), hsp, &attribute, &variant);
        if (++i == words.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["found"] = double(found) / double(state.iterations());
    if (cache != nullptr) {
        // The cache was made for this run, so its totals are used as they stand; BM_ClamFind has
        // to subtract what its fixture added.
        const mer_cache_stats s = mer_cache_get_stats(cache);
        state.counters["cache_hit_rate"] = double(s.hits) / double(s.hits + s.misses);
    }
    // The file was opened on the cache, so it is closed before the cache is freed.
    mer_hspclose(hsp);
    mer_cache_free(cache);
}

void BM_TriLookupCorrect(benchmark::State &state) { TriLookups(state, Words(), false); }
BENCHMARK(BM_TriLookupCorrect);
void BM_TriLookupMisspelt(benchmark::State &state) { TriLookups(state, Misspellings(), false); }
BENCHMARK(BM_TriLookupMisspelt);
void BM_TriLookupThroughCache(benchmark::State &state) { TriLookups(state, Words(), true); }
BENCHMARK(BM_TriLookupThroughCache);

void BM_FcaCorrection(benchmark::State &state) {
    if (!MakeTri())
        return state.SkipWithError("mktri failed");
    std::uint32_t status = 0;
    mer_fca *fca = mer_fcaopen((WorkDir() + "/en.fca").c_str(), 0, &status);
    // The fca handle goes in together with the function that looks words up in it, so the .fca
    // file is opened first and closed last.
    mer_hsp *hsp =
        mer_hspopen((WorkDir() + "/en.hsp").c_str(), 0, nullptr, fca, mer_fca_lookup, &status);
    if (hsp == nullptr || fca == nullptr)
        return state.SkipWithError("open failed");
    const std::vector<std::string> &words = Misspellings();
    std::size_t i = 0, candidates = 0;
    for (auto _ : state) {
        // The return values are summed, and the counter below divides them by the iterations to
        // give the average for one misspelling.
        candidates += mer_hsp_visit(words[i].c_str(), 0, hsp, Ignore, nullptr);
        if (++i == words.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["candidates"] = double(candidates) / double(state.iterations());
    mer_hspclose(hsp);
    mer_fcaclose(fca);
}
BENCHMARK(BM_FcaCorrection)->Unit(benchmark::kMillisecond);

// Owns a clam file with its cache and phonetic table, filled in the constructor. words keeps what
// was added, in order, so BM_ClamFind asks only for words that were handed to mer_clam_add.
struct ClamFixture {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_clam *clam = nullptr;
    std::vector<std::string> words;
    ClamFixture(std::size_t count, int buffers, int slots) {
        std::uint32_t status = 0;
        phon = mer_phon_default(&status);
        phon->language = 1;
        cache = mer_cache_create(buffers, slots);
        const std::string path = WorkDir() + "/bench.clam";
        clam = mer_multi_clamopen(path.c_str(), nullptr, MER_CLAM_CREATE, cache, phon, 0, &status);
        // Takes every third word, so 20,000 entries need a list of at least 59,998; with a shorter
        // list, words ends up below count.
        for (std::size_t i = 0; i < Words().size() && words.size() < count; i += 3) {
            words.push_back(Words()[i]);
            mer_clam_add(Words()[i].c_str(), clam);
        }
    }
    ~ClamFixture() {
        // The clam was opened on the cache and the phonetic table, so it is closed ahead of them.
        mer_clamclose(clam);
        mer_cache_free(cache);
        mer_phon_free(phon);
        // The path is the same for each fixture, so the file is deleted once closed and the next
        // fixture starts without it.
        std::remove((WorkDir() + "/bench.clam").c_str());
    }
};

void BM_ClamFind(benchmark::State &state) {
    ClamFixture f(static_cast<std::size_t>(state.range(0)), 5, 10);
    // Read after the fixture has filled the clam, so that the adds can be subtracted. If hits go
    // from 1,000 to 1,900 and misses from 100 to 200, the rate is 900 / 1,000 = 0.9.
    const mer_cache_stats before = mer_cache_get_stats(f.cache);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::uint32_t value = 0, variant = 0;
        found += mer_clam_find(f.words[i].c_str(), f.clam, &value, &variant);
        if (++i == f.words.size())
            i = 0;
    }
    const mer_cache_stats after = mer_cache_get_stats(f.cache);
    state.SetItemsProcessed(state.iterations());
    state.counters["found"] = double(found) / double(state.iterations());
    state.counters["cache_hit_rate"] =
        double(after.hits - before.hits) /
        double(after.hits - before.hits + after.misses - before.misses);
}
BENCHMARK(BM_ClamFind)->Arg(1000)->Arg(20000);

void BM_ClamAdd(benchmark::State &state) {
    for (auto _ : state) {
        // The timed part is the fixture's whole life: making the cache and the file, the adds,
        // closing and deleting. The items are the adds asked for, 5,000 an iteration.
        ClamFixture f(static_cast<std::size_t>(state.range(0)), 5, 10);
        benchmark::DoNotOptimize(f.clam);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClamAdd)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
