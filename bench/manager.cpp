// The cost of the library's front door: making a LinguisticManager in a process whose providers
// have not loaded yet (cold, each run in a fresh child process) and in one where they have
// (warm); the time from a manager's construction to the first checked word, cold and warm; and
// words checked per second through LM_LinguisticService::IsWord beside the built-in provider's
// spelling service alone on the same dictionaries (the front door's share of a check).
//
// The dictionaries are the demo's US English ones (scripts/demo-data.d/lexicon: wamerican
// through our tools), built into a temporary folder when the program starts.
//
//   bench_manager [benchmark options]

#include <benchmark/benchmark.h>

#include "LM_LinguisticService.h"
#include "LinguisticManager.h"
#include "SpellingService.h"
#include "bench_support.h"
#include "core/ProviderManager.h"
#include "meridian/MeridianProvider.h"
#include "userdict/DictionaryManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

const char kWordList[] = "/usr/share/dict/american-english";

std::string Quoted(const std::string &text) { return "'" + text + "'"; }

// The shared data root with the demo's English dictionaries, a user data folder, and the words
// to check: every tenth word of the list and a misspelling of it (two letters swapped).
struct World {
    std::string root, shared;
    std::vector<LM_UniString> words;

    bool Build() {
        char folder[] = "/tmp/bench_manager.XXXXXX";
        if (!mkdtemp(folder))
            return false;
        root = folder;
        shared = root + "/shared";
        const std::string make =
            Quoted(std::string(QUORLEX_SOURCE_DIR) + "/scripts/demo-data.d/lexicon") + " " +
            Quoted(QUORLEX_BINARY_DIR) + " " + Quoted(shared);
        if (std::system((make + " > /dev/null").c_str()) != 0)
            return false;
        std::ifstream in(kWordList);
        std::string line;
        for (int i = 0; std::getline(in, line); ++i) {
            if (i % 10 != 0 || line.size() < 3)
                continue;
            words.emplace_back(line);
            std::swap(line[1], line[2]);
            words.emplace_back(line);
        }
        setenv("XDG_DATA_HOME", (root + "/user").c_str(), 1);
        return !words.empty();
    }
    ~World() {
        if (!root.empty())
            std::system(("rm -rf " + Quoted(root)).c_str());
    }
    LM_FileSpec Root() const { return LM_FileSpec(shared.c_str()); }
};

World *g_world = nullptr;
// Set once a benchmark of this process loaded the providers; the cold runs need a process that
// has not.
bool g_warm = false;

using Clock = std::chrono::steady_clock;

// Runs step in a child process made from this one (whose providers have not loaded) and
// returns the seconds the child measured, or a negative number when it failed.
template <class Step> double InFreshChild(Step step) { return bench::MeasureInChild(step); }

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A manager made and its providers listed.
double ConstructAndList() {
    const Clock::time_point start = Clock::now();
    LinguisticManager manager(nullptr, g_world->Root());
    const bool loaded = !manager.GetProviderList().empty();
    const double seconds = Seconds(start);
    return loaded ? seconds : -1;
}

// A manager made, a service for English made and one word checked.
double FirstCheckedWord() {
    const Clock::time_point start = Clock::now();
    LinguisticManager manager(nullptr, g_world->Root());
    LM_LinguisticService *service = manager.CreateLinguisticService(nullptr, "en_US");
    const bool right = service->IsWord(LM_UniString("house"));
    const double seconds = Seconds(start);
    manager.ReleaseLinguisticService(service);
    return right ? seconds : -1;
}

template <double (*Measure)()> void Cold(benchmark::State &state) {
    if (g_warm) {
        state.SkipWithError("the providers of this process are loaded already");
        return;
    }
    for (auto _ : state) {
        const double seconds = InFreshChild(Measure);
        if (seconds < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

template <double (*Measure)()> void Warm(benchmark::State &state) {
    g_warm = true;
    if (Measure() < 0) {
        state.SkipWithError("no English spelling");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(Measure());
}

void ManagerConstructionCold(benchmark::State &state) { Cold<ConstructAndList>(state); }
void ManagerConstructionWarm(benchmark::State &state) { Warm<ConstructAndList>(state); }
void FirstCheckedWordCold(benchmark::State &state) { Cold<FirstCheckedWord>(state); }
void FirstCheckedWordWarm(benchmark::State &state) { Warm<FirstCheckedWord>(state); }

// The two ways of checking a word, made once and kept, so that both are measured on the same
// state of the library: the manager's per-language service, and the built-in provider's spelling
// service alone on the dictionaries the manager's service uses.
struct Checkers {
    LinguisticManager manager{nullptr, g_world->Root()};
    LM_LinguisticService *service = manager.CreateLinguisticService(nullptr, "en_US");
    std::unique_ptr<SpellingService> provider{
        MeridianProvider::GetInstance()->CreateSpellingService(2, 2)};
    ~Checkers() { manager.ReleaseLinguisticService(service); }
};
std::unique_ptr<Checkers> g_checkers;

template <class Check> void WordsPerSecond(benchmark::State &state, Check check) {
    g_warm = true;
    if (!g_checkers)
        g_checkers = std::make_unique<Checkers>();
    const std::vector<LM_UniString> &words = g_world->words;
    std::size_t i = 0, accepted = 0;
    for (auto _ : state)
        accepted += check(*g_checkers, words[i++ % words.size()]);
    benchmark::DoNotOptimize(accepted);
    state.SetItemsProcessed(state.iterations());
}

void ManagerIsWord(benchmark::State &state) {
    WordsPerSecond(state, [](Checkers &c, const LM_UniString &w) { return c.service->IsWord(w); });
}

void ProviderIsWord(benchmark::State &state) {
    WordsPerSecond(state, [](Checkers &c, const LM_UniString &w) { return c.provider->IsWord(w); });
}

} // namespace

// The cold runs first, while this process has loaded nothing; the checks per second before the
// warm runs, which make and release many services.
BENCHMARK(ManagerConstructionCold)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstCheckedWordCold)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ProviderIsWord);
BENCHMARK(ManagerIsWord);
BENCHMARK(ManagerConstructionWarm)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstCheckedWordWarm)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    World world;
    if (!world.Build()) {
        std::fprintf(stderr, "bench_manager: could not build the dictionaries\n");
        return 1;
    }
    g_world = &world;
    benchmark::RunSpecifiedBenchmarks();
    g_checkers.reset();
    DictionaryManager::Terminate();
    ProviderManager::Reset();
    g_world = nullptr;
    return 0;
}
