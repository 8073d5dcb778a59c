// Speed of the engine's spelling check on the English lexicon built from Debian's American
// English list: words verified per second (correct words and misspelt words) and the time of
// one correction (mean, 95th percentile and maximum over a seeded set of misspellings), all on
// the calling thread.
//
//   bench_verify_speed [--corrections N] [benchmark options]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_support.h"

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/correct/correct.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/verify/verify.h"

using namespace quorlex;

namespace {

// Builds a phonetic table and a lexicon in a temporary folder with the mkphon and mklex tools,
// opens them as a search path, and measures verification and correction against it. main fills
// g_english, g_correct and g_misspelt before any benchmark runs, and the benchmark functions read
// those globals. The misspellings are edited list words that mer_verify rejects, so the search
// path must be open before they can be made. CorrectionTimes clocks single calls to get a
// percentile and a maximum, which the benchmark loops do not keep.
const char *kWordList = "/usr/share/dict/american-english";

// std::system returns 0 only when the shell ran and the command succeeded. Standard output alone
// is dropped, so a tool's error messages still reach the terminal.
bool Run(const std::string &cmd) { return std::system((cmd + " > /dev/null").c_str()) == 0; }
std::string Tool(const std::string &name) { return std::string(QUORLEX_TOOLS_DIR) + "/" + name; }

// Owns the temporary folder and the engine objects opened on its files. Build sets dir before the
// first tool runs, so the destructor removes the folder even when a later step failed.
struct English {
    std::string dir;
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_lex *lex = nullptr;
    mer_searchpath *path = nullptr;

    bool Build() {
        char tmpl[] = "/tmp/verify_speed.XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        dir = tmpl;
        const std::string src = QUORLEX_SOURCE_DIR;
        // The order matters: mklex reads the en.phn that mkphon has just written, and || stops at
        // the first tool that fails. The single quotes keep a path with spaces together as one
        // shell argument.
        if (!Run("'" + Tool("mkphon") + "' '" + src + "/tools/mkphon/english.rules' '" + dir +
                 "/en.phn'") ||
            !Run("'" + Tool("mklex") + "' --phon '" + dir + "/en.phn' '" + kWordList + "' '" + dir +
                 "/en.lex'"))
            return false;
        std::uint32_t status = 0;
        phon = mer_phon_alloc((dir + "/en.phn").c_str(), 0, &status);
        cache = mer_cache_create(64, 128);
        if (!phon || !cache)
            return false;
        // The lexicon is opened on the cache and the phonetic table, so both have to exist first.
        lex = mer_lexopen((dir + "/en.lex").c_str(), 0, cache, phon, &status);
        path = mer_searchpath_create(1);
        // Evaluated left to right, so the lexicon is added to the path only when both were made.
        return lex && path && mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, path);
    }
    ~English() {
        // Teardown runs against the order of Build: the path refers to the lexicon, and the
        // lexicon was given the cache and the phonetic table. The files are removed last, after
        // they have been closed.
        mer_searchpath_free(path);
        mer_lexclose(lex);
        mer_cache_free(cache);
        mer_phon_free(phon);
        if (!dir.empty())
            Run("rm -rf '" + dir + "'");
    }
};

English *g_english = nullptr;
std::vector<std::string> g_correct, g_misspelt;

// The misspellings: one letter left out, added, changed or two swapped, kept when they do not
// verify.
std::vector<std::string> Misspellings(const std::vector<std::string> &words, std::size_t count,
                                      mer_verify_ctx *vctx) {
    // The fixed seed makes a run on the same list draw the same edits.
    std::mt19937 rng(4242);
    std::vector<std::string> out;
    // The guard allows 20 tries for each word wanted, 400,000 for the 20,000 that main asks for,
    // so the result can be shorter than count. Words under three bytes use up a try as well. words
    // must not be empty, as its size is the divisor below.
    for (std::size_t guard = 0; out.size() < count && guard < 20 * count; ++guard) {
        std::string w = words[rng() % words.size()];
        if (w.size() < 3)
            continue;
        bench::OneEdit(w, rng);
        std::uint32_t detail = 0;
        // One edit can turn a word into another real one, such as "cat" into "cut"; if the lexicon
        // accepts it, it is dropped here. Duplicates are kept.
        if (!mer_verify(w.c_str(), vctx, &detail))
            out.push_back(w);
    }
    return out;
}

void VerifyWords(benchmark::State &state, const std::vector<std::string> &words) {
    mer_verify_ctx ctx;
    // The context is zeroed before mer_verify_init sets it up, and then serves the whole loop.
    std::memset(&ctx, 0, sizeof ctx);
    mer_verify_init(g_english->path, MER_VERIFY_SPELLING, MER_ENGLISH, &ctx);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::uint32_t detail = 0;
        found += mer_verify(words[i].c_str(), &ctx, &detail) != 0;
        // Wraps to the start, so the list can be shorter than the iteration count; it must hold at
        // least one word.
        if (++i == words.size())
            i = 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

void BM_VerifyCorrectWords(benchmark::State &state) { VerifyWords(state, g_correct); }
void BM_VerifyMisspeltWords(benchmark::State &state) { VerifyWords(state, g_misspelt); }
BENCHMARK(BM_VerifyCorrectWords);
BENCHMARK(BM_VerifyMisspeltWords);

void BM_CorrectWord(benchmark::State &state) {
    mer_correct_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    // The benchmark argument is the methods mask itself: 7 sets the three lowest bits, 2 just one
    // of them.
    mer_correct_init(g_english->path, static_cast<std::uint32_t>(state.range(0)), MER_ENGLISH,
                     &ctx);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mer_correct(g_misspelt[i].c_str(), &ctx, 0));
        if (++i == g_misspelt.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    // Set up once before the loop and freed after it, so neither step is part of a correction's
    // time.
    mer_correct_free(&ctx);
}
// By the methods mask: all four, without the run-together split, the dictionary visits alone.
BENCHMARK(BM_CorrectWord)->ArgName("methods")->Arg(MER_CORRECT_ALL)->Arg(7)->Arg(2);

// Mean, 95th percentile and maximum of single corrections.
void CorrectionTimes(std::size_t count) {
    mer_correct_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    mer_correct_init(g_english->path, MER_CORRECT_ALL, MER_ENGLISH, &ctx);
    std::vector<double> us;
    // Limited to the misspellings at hand: --corrections 50000 with 20,000 of them times 20,000.
    const std::size_t n = std::min(count, g_misspelt.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(mer_correct(g_misspelt[i].c_str(), &ctx, 0));
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    mer_correct_free(&ctx);
    // With --corrections 0 there is nothing to average, and the division and us.back() below need
    // at least one value.
    if (us.empty())
        return;
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double u : us)
        sum += u;
    // The sorted times give the percentile by index: for 2,000 of them 2000 * 95 / 100 is 1900,
    // the 1,901st smallest. The index stays below size() for any list that is not empty.
    std::printf("Correction time over %zu misspellings: mean %.1f us, p95 %.1f us, max %.1f us\n\n",
                us.size(), sum / us.size(), us[us.size() * 95 / 100], us.back());
}

} // namespace

int main(int argc, char **argv) {
    std::size_t corrections = 2000;
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        // Option and value are taken out here, and the rest goes to the benchmark library behind
        // argv[0]. A --corrections with nothing after it is passed on as well.
        if (std::string(argv[i]) == "--corrections" && i + 1 < argc)
            corrections = std::stoul(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    English en;
    if (!en.Build()) {
        std::cerr << "verify_speed: cannot build the English lexicon\n";
        return 1;
    }
    // en lives until main returns, so the pointer stays valid while the benchmarks run.
    g_english = &en;
    std::vector<std::string> words;
    {
        std::ifstream in(kWordList);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line.size() < 64)
                words.push_back(line);
    }
    std::mt19937 rng(99);
    // Shuffled so that a run covering only part of the list meets words from across it, not just
    // the start of the alphabet.
    std::shuffle(words.begin(), words.end(), rng);
    g_correct = words;
    mer_verify_ctx vctx;
    std::memset(&vctx, 0, sizeof vctx);
    mer_verify_init(en.path, MER_VERIFY_SPELLING, MER_ENGLISH, &vctx);
    g_misspelt = Misspellings(words, 20000, &vctx);
    std::size_t known = 0;
    // g_correct is the raw list, not only what the lexicon accepts, so the words that do verify
    // are counted and printed beside the total.
    for (const auto &w : g_correct) {
        std::uint32_t detail = 0;
        known += mer_verify(w.c_str(), &vctx, &detail) != 0;
    }
    std::printf("%zu words of the list, %zu of them verified; %zu misspellings\n", g_correct.size(),
                known, g_misspelt.size());
    CorrectionTimes(corrections);
    // Pushes the report out before the benchmark library starts printing its own.
    std::fflush(stdout);

    int bargc = static_cast<int>(rest.size());
    benchmark::Initialize(&bargc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
