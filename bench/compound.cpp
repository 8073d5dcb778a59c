// Compound decomposition: words decomposed per second through mer_compound_init_find over a
// hash set of the lower-case words (3 letters and more) of Debian's American English list,
// with the Swedish rules (linking s and vowels). Compounds are two to four list words joined,
// sometimes with a linking s; non-compounds are two list words joined with one letter changed
// to q. Also the ending search of the glued-word rules.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/rules/compound.h"
#include "engine/rules/elision.h"

using namespace quorlex;

namespace {

// The set answers lookups, while the list holds the same words in file order so that a random
// index can pick one.
struct Words {
    std::unordered_set<std::string> set;
    std::vector<std::string> list;
    std::vector<std::string> compounds, non_compounds;
};

// Built once, on the first call, and shared by the benchmarks; decompose calls it before its timed
// loop, so loading the words is not measured.
const Words &words() {
    static const Words w = [] {
        Words w;
        std::ifstream in("/usr/share/dict/american-english");
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() < 3 || line.size() > 12)
                continue;
            bool plain = true;
            for (char c : line)
                plain = plain && c >= 'a' && c <= 'z';
            // insert reports false for a word already present, which keeps repeated lines out of
            // the list.
            if (plain && w.set.insert(line).second)
                w.list.push_back(line);
        }
        // The fixed seed gives the same inputs on every run with the same word list.
        std::mt19937 rng(42);
        // If the file cannot be read the list is empty; the check then avoids a modulo by zero and
        // leaves the inputs empty, which decompose reports.
        while (w.compounds.size() < 2000 && !w.list.empty()) {
            std::string c;
            const int parts = 2 + static_cast<int>(rng() % 3);
            for (int i = 0; i < parts; ++i) {
                if (i && rng() % 4 == 0)
                    c += 's';
                c += w.list[rng() % w.list.size()];
            }
            // Four 12-letter words with three linking letters would make 51 characters; anything
            // over 40 is dropped and drawn again.
            if (c.size() <= 40)
                w.compounds.push_back(c);
        }
        while (w.non_compounds.size() < 2000 && !w.list.empty()) {
            std::string c = w.list[rng() % w.list.size()] + w.list[rng() % w.list.size()];
            c[rng() % c.size()] = 'q';
            w.non_compounds.push_back(c);
        }
        return w;
    }();
    return w;
}

// Lookup callback: context is the word set given to mer_compound_init_find. Each call builds a
// temporary std::string from text, a cost that is part of the measured time.
std::uint32_t find(const char *text, void *context) {
    const auto *set = static_cast<const std::unordered_set<std::string> *>(context);
    return set->count(text) ? 1 : 0;
}

void decompose(benchmark::State &state, const std::vector<std::string> &input) {
    const Words &w = words();
    if (input.empty()) {
        state.SkipWithError("no word list");
        return;
    }
    std::size_t i = 0, accepted = 0;
    for (auto _ : state) {
        mer_compound_ctx ctx;
        // The context is set up anew for each word, so the timing covers initialisation as well as
        // the check. The const_cast is only for passing the set; find reads it as const.
        mer_compound_init_find(&ctx, 7, const_cast<std::unordered_set<std::string> *>(&w.set), find,
                               nullptr);
        std::uint8_t marks[MER_COMPOUND_MARKS];
        std::uint32_t value = 0;
        accepted += mer_compound_check(input[i].c_str(), &ctx, &value, marks, sizeof marks);
        benchmark::DoNotOptimize(value);
        i = (i + 1) % input.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    // Mean result of mer_compound_check per iteration; the divisor falls back to 1 when there were
    // no iterations.
    state.counters["accepted"] =
        benchmark::Counter(static_cast<double>(accepted) /
                           static_cast<double>(state.iterations() ? state.iterations() : 1));
}

void BM_DecomposeCompounds(benchmark::State &state) { decompose(state, words().compounds); }
void BM_DecomposeNonCompounds(benchmark::State &state) { decompose(state, words().non_compounds); }

void BM_WordCore(benchmark::State &state) {
    const char *const samples[] = {"dog's",     "l'homme", "menjar-lo",   "compra'l",
                                   "dell'anno", "house",   "rock'n'roll", "l'hache"};
    // Paired with samples by index, so both arrays and the modulo 8 below must change together.
    const std::uint32_t languages[] = {1, 3, 17, 17, 5, 1, 1, 3};
    std::size_t i = 0;
    for (auto _ : state) {
        std::uint32_t start = 0, end = 0;
        benchmark::DoNotOptimize(mer_word_core(samples[i], languages[i], &start, &end));
        i = (i + 1) % 8;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

} // namespace

BENCHMARK(BM_DecomposeCompounds);
BENCHMARK(BM_DecomposeNonCompounds);
BENCHMARK(BM_WordCore);
BENCHMARK_MAIN();
