// How spelling checks scale with threads that share one set of dictionaries: the demo's
// English main and core lexicons, one page cache (the provider's size: 5 buffers, 10 slots)
// and one search path, each thread with its own verification context. Reports checks per
// second over all threads, for 1 to 8 threads, over the words of Debian's American English
// list and one-letter changes of them. The same words through the exported interface: one
// LinguisticManager over the same data (a user folder of its own), each thread checking
// through an LM_LinguisticService of its own. Last, block reads through a page cache on a
// thread that used 0, 1,000 or 100,000 caches before.
//
//   bench_threads [benchmark options]

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "LM_LinguisticService.h"
#include "LinguisticManager.h"
#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/verify/verify.h"

using namespace quorlex;

namespace {

// Shared::Build reads its test words from here. If the file cannot be opened, the read loop ends
// at once, the word list stays empty and Build returns false.
const char *kWordList = "/usr/share/dict/american-english";

struct Shared {
    std::string dir;
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_lex *lex = nullptr;
    mer_corelex *core = nullptr;
    mer_searchpath *path = nullptr;
    std::vector<std::string> words;
    std::vector<LM_UniString> words16;
    std::string user;

    bool Build() {
        char tmpl[] = "/tmp/bench_threads.XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        dir = tmpl;
        const std::string tools = QUORLEX_TOOLS_DIR;
        const std::string build = tools.substr(0, tools.rfind('/'));
        const std::string step = std::string(QUORLEX_SOURCE_DIR) + "/scripts/demo-data.d/lexicon";
        if (std::system(("'" + step + "' '" + build + "' '" + dir + "' > /dev/null").c_str()) != 0)
            return false;
        const std::string folder = dir + "/Providers/Meridian/11.00";
        std::uint32_t status = 0;
        phon = mer_phon_alloc((folder + "/usa.env").c_str(), 0, &status);
        cache = mer_cache_create(5, 10);
        if (!phon || !cache)
            return false;
        lex = mer_lexopen((folder + "/usa.lex").c_str(), 0, cache, phon, &status);
        core = mer_corelexopen((folder + "/usa.clx").c_str(), 0, &status);
        path = mer_searchpath_create(2);
        if (!lex || !core || !path || !mer_searchpath_add(core, 0, MER_SEARCH_DEFAULT, path) ||
            !mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, path))
            return false;
        if (!mkdtemp(&(user = dir + "/user.XXXXXX")[0]) ||
            setenv("XDG_DATA_HOME", user.c_str(), 1) != 0)
            return false;
        std::ifstream in(kWordList);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line.size() >= 60 || static_cast<unsigned char>(line[0]) >= 128)
                continue;
            words.push_back(line);
            if (words.size() % 5 == 0) {
                std::string w = line;
                w[w.size() / 2] = w[w.size() / 2] == 'e' ? 'a' : 'e';
                words.push_back(w);
            }
        }
        words16.assign(words.begin(), words.end());
        return !words.empty();
    }
    ~Shared() {
        mer_searchpath_free(path);
        mer_corelexclose(core);
        mer_lexclose(lex);
        mer_cache_free(cache);
        mer_phon_free(phon);
        if (!dir.empty())
            std::system(("rm -rf '" + dir + "'").c_str());
    }
};

Shared *g_shared = nullptr;

// Runs once in each thread. With 4 threads and 100,000 words, thread 2 starts at word 50,000.
void BM_SharedChecks(benchmark::State &state) {
    mer_verify_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    mer_verify_init(g_shared->path, MER_VERIFY_SPELLING, MER_ENGLISH, &ctx);
    const auto &words = g_shared->words;
    // Each thread starts elsewhere in the list.
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * words.size() /
                    static_cast<std::size_t>(state.threads());
    std::size_t found = 0;
    for (auto _ : state) {
        std::uint32_t detail = 0;
        // The comparison binds first, so this adds 1 for a nonzero result and 0 otherwise.
        found += mer_verify(words[i].c_str(), &ctx, &detail) != 0;
        if (++i == words.size())
            i = 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
// Real time makes the rate count the time threads spend waiting, which CPU time would leave out.
BENCHMARK(BM_SharedChecks)->DenseThreadRange(1, 8)->UseRealTime();

LinguisticManager *g_manager = nullptr;

// Each thread checks through a service of its own, made through the one manager.
void BM_ManagerChecks(benchmark::State &state) {
    LM_LinguisticService *service = g_manager->CreateLinguisticService(nullptr, "en_US");
    const auto &words = g_shared->words16;
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * words.size() /
                    static_cast<std::size_t>(state.threads());
    std::size_t found = 0;
    for (auto _ : state) {
        found += service->IsWord(words[i]);
        if (++i == words.size())
            i = 0;
    }
    g_manager->ReleaseLinguisticService(service);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ManagerChecks)->DenseThreadRange(1, 8)->UseRealTime();

// Block reads on a fresh thread that first made, read from and freed range(0) page caches (as
// services, user-dictionary stores and thesaurus services each make one): a read costs the same
// however many caches the thread has used. The count of caches the thread still keeps a record
// of is shown beside it.
void BM_BlockReadAfterCaches(benchmark::State &state) {
    constexpr std::uint32_t kBlocks = 8;
    constexpr std::size_t kReads = 2000000;
    std::FILE *file = std::tmpfile();
    if (!file) {
        state.SkipWithError("no temporary file");
        return;
    }
    const std::vector<char> block(1024, 'q');
    for (std::uint32_t b = 0; b < kBlocks; ++b)
        std::fwrite(block.data(), 1, block.size(), file);
    std::fflush(file);
    const std::int64_t used = state.range(0);
    for (auto _ : state) {
        double seconds = 0;
        std::size_t records = 0, bytes = 0;
        std::thread reader([&] {
            for (std::int64_t n = 0; n < used; ++n) {
                mer_cache *before = mer_cache_create(1, 4);
                if (before && mer_cache_get_block(before, 0, file, MER_CACHE_READ))
                    mer_cache_release(before);
                mer_cache_free(before);
            }
            mer_cache *cache = mer_cache_create(5, 10);
            const auto t0 = std::chrono::steady_clock::now();
            for (std::size_t i = 0; i < kReads; ++i) {
                if (const std::uint8_t *buffer = mer_cache_get_block(
                        cache, std::uint32_t(i % kBlocks), file, MER_CACHE_READ))
                    bytes += buffer[0];
                mer_cache_release(cache);
            }
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            records = mer_cache_thread_records();
            mer_cache_free(cache);
        });
        reader.join();
        benchmark::DoNotOptimize(bytes);
        state.SetIterationTime(seconds);
        state.counters["thread_records"] = static_cast<double>(records);
    }
    std::fclose(file);
    state.SetItemsProcessed(static_cast<std::int64_t>(kReads) * state.iterations());
}
BENCHMARK(BM_BlockReadAfterCaches)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    Shared shared;
    if (!shared.Build()) {
        std::cerr << "bench_threads: cannot build the English dictionaries\n";
        return 1;
    }
    g_shared = &shared;
    LinguisticManager manager(nullptr, LM_FileSpec(shared.dir.c_str()));
    g_manager = &manager;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_manager = nullptr;
    return 0;
}
