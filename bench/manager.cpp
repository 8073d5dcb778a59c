// The cost of the library's front door: making a LinguisticManager in a process whose providers
// have not loaded yet (cold, each run in a fresh child process) and in one where they have
// (warm); the time from a manager's construction to the first checked word, cold and warm; and
// words checked per second through LM_LinguisticService::IsWord beside the built-in provider's
// spelling service alone on the same dictionaries (the front door's share of a check); and the
// first service of a thread made and released through the manager, on a thread that keeps
// living (one service after the other) and on a new thread each time, with the files the
// library creates and writes meanwhile (counted with inotify in the process's temporary folder
// and the user data folder).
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
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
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

// ----- The first service of a thread ----------------------------------------------------------

// Counts the files created and the files written (closed after writing) in the process's
// temporary folder and below the user data folder while it watches.
class FileWatch {
public:
    FileWatch() : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd < 0)
            return;
        const std::string temp = "/tmp/vemo." + std::to_string(getpid());
        Watch(temp);
        WatchTree(g_world->root + "/user");
    }
    ~FileWatch() {
        if (fd >= 0)
            close(fd);
    }
    bool Ready() const { return fd >= 0; }
    // The events since the last call.
    void Drain(std::size_t &created, std::size_t &written) {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                if (!(e->mask & IN_ISDIR)) {
                    created += (e->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
                    written += (e->mask & IN_CLOSE_WRITE) != 0;
                }
                p += sizeof(inotify_event) + e->len;
            }
        }
    }

private:
    void Watch(const std::string &folder) {
        inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    void WatchTree(const std::string &folder) {
        Watch(folder);
        if (DIR *d = opendir(folder.c_str())) {
            while (dirent *e = readdir(d)) {
                const std::string name = e->d_name;
                if (e->d_type == DT_DIR && name != "." && name != "..")
                    WatchTree(folder + "/" + name);
            }
            closedir(d);
        }
    }
    int fd;
};

// A thread that runs the jobs it is given, one at a time, and lives until it is destroyed.
class Worker {
public:
    Worker() : thread([this] { Loop(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> guard(lock);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
    // Runs the job on the worker and waits for it.
    void Run(const std::function<void()> &what) {
        std::unique_lock<std::mutex> guard(lock);
        job = &what;
        wake.notify_all();
        wake.wait(guard, [&] { return job == nullptr; });
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [&] { return stop || job != nullptr; });
            if (stop)
                return;
            (*job)();
            job = nullptr;
            wake.notify_all();
        }
    }
    std::mutex lock;
    std::condition_variable wake;
    const std::function<void()> *job = nullptr;
    bool stop = false;
    std::thread thread;
};

// One service for English made through the manager and released; the seconds it took, negative
// when it failed.
double MakeAndReleaseService(LinguisticManager &manager) {
    const Clock::time_point start = Clock::now();
    LM_LinguisticService *service = manager.CreateLinguisticService(nullptr, "en_US");
    if (!service)
        return -1;
    manager.ReleaseLinguisticService(service);
    return Seconds(start);
}

// The first service of a thread: on the worker, which keeps living (`fresh` false), or on a
// new thread for each round (its start and end are not counted).
void FirstServiceOfThread(benchmark::State &state, bool fresh) {
    g_warm = true;
    LinguisticManager manager(nullptr, g_world->Root());
    std::unique_ptr<Worker> worker = fresh ? nullptr : std::make_unique<Worker>();
    double seconds = 0;
    const std::function<void()> round = [&] { seconds = MakeAndReleaseService(manager); };
    const auto once = [&] {
        if (fresh)
            std::thread(round).join();
        else
            worker->Run(round);
        return seconds;
    };
    // A first round outside the count makes what lives as long as the process (the user
    // dictionary folders, the temporary folder).
    if (once() < 0) {
        state.SkipWithError("no English spelling");
        return;
    }
    FileWatch watch;
    if (!watch.Ready()) {
        state.SkipWithError("inotify is not available");
        return;
    }
    std::size_t created = 0, written = 0;
    watch.Drain(created, written);
    created = written = 0;
    for (auto _ : state) {
        state.SetIterationTime(once());
    }
    watch.Drain(created, written);
    const double rounds = static_cast<double>(state.iterations());
    state.counters["files_created"] = static_cast<double>(created) / rounds;
    state.counters["files_written"] = static_cast<double>(written) / rounds;
}

void FirstServiceOfLivingThread(benchmark::State &state) { FirstServiceOfThread(state, false); }
void FirstServiceOfNewThread(benchmark::State &state) { FirstServiceOfThread(state, true); }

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
BENCHMARK(FirstServiceOfLivingThread)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstServiceOfNewThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
