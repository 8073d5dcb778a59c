// Sharing user dictionaries between processes: the time from a change in one process to its
// replay in another (median and 99th percentile over 1,000 changes), and the changes per
// second that 1, 4 and 8 processes writing one shared list reach, with the words each run
// kept; beside Aspell's personal word list written by as many processes (Aspell is looked up
// at run time, so that the benchmark runs without it). The lists live on the disk of the
// temporary folder and, for comparison, in memory (/dev/shm); the runtime folder in memory, as
// /run/user is.
//
// The other processes are copies of this program started with --sharing-bench-child.
#include <benchmark/benchmark.h>

#include "LanguageLocaleTable.h"
#include "SharedDictionaryPump.h"
#include "UserDictionaryService.h"
#include "userdict/CustomWordList.h"
#include "userdict/IStitch.h"

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

using namespace quorlex;

namespace {

const char kChildSwitch[] = "--sharing-bench-child";
constexpr int kLatencyChanges = 1000;
constexpr int kWordsPerWriter = 200;
constexpr int kAnswerTimeoutMs = 120000;

uint64_t NowNs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

std::string MakeFolder(const std::string &base, const char *name) {
    std::string pattern = base + "/quorlex-bench-sharing-" + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return ::mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

bool HaveMemoryFolder() {
    struct stat st;
    return ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0;
}

// The folders of one run: the list's folder on the chosen file system, the private runtime
// folder in memory. Removed when the run ends.
struct RunFolders {
    explicit RunFolders(bool onDisk) {
        const char *tmp = std::getenv("TMPDIR");
        const std::string disk = tmp && *tmp ? tmp : "/tmp";
        const std::string memory = HaveMemoryFolder() ? "/dev/shm" : disk;
        lists = MakeFolder(onDisk ? disk : memory, "lists");
        runtime = MakeFolder(memory, "run");
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~RunFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(lists, ignored);
        std::filesystem::remove_all(runtime, ignored);
    }
    std::string lists, runtime;
};

// A child process of this program, spoken to through its standard input and output.
class Child {
public:
    explicit Child(const std::vector<std::string> &args) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        std::vector<std::string> all = {"/proc/self/exe", kChildSwitch};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &arg : all)
            argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toChild = in[1];
        fromChild = out[0];
    }
    ~Child() {
        ::close(toChild);
        ::close(fromChild);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
    }
    void Send(const std::string &line) {
        const std::string out = line + "\n";
        if (::write(toChild, out.data(), out.size()) < 0)
            pid = pid > 0 ? pid : -1;
    }
    std::string Answer() {
        for (;;) {
            const std::string::size_type end = pending.find('\n');
            if (end != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                return line;
            }
            pollfd p = {fromChild, POLLIN, 0};
            if (::poll(&p, 1, kAnswerTimeoutMs) <= 0)
                return std::string();
            char buffer[4096];
            const ssize_t n = ::read(fromChild, buffer, sizeof buffer);
            if (n <= 0)
                return std::string();
            pending.append(buffer, static_cast<size_t>(n));
        }
    }
    bool Started() const { return pid > 0; }

private:
    pid_t pid = -1;
    int toChild = -1, fromChild = -1;
    std::string pending;
};

// An engine-side copy that writes the time of every word it is given to standard output.
class TimingCopy : public UserDictionaryService {
public:
    TimingCopy() : UserDictionaryService(nullptr) {}
    void Open(FileURL const &, bool) override {}
    void Close() override {}
    void AddWords(std::vector<LM_UniString> const &, unsigned) override { Tell(); }
    void AddWordList(std::set<LM_UniString> const &, unsigned) override { Tell(); }
    void AddWord(LM_UniString const &, unsigned) override { Tell(); }
    void RemoveWord(LM_UniString const &, unsigned) override {}
    void Clear(unsigned) override {}
    void AddWordPair(LM_UniString const &, LM_UniString const &) override {}

private:
    void Tell() {
        const std::string line = std::to_string(NowNs()) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0)
            std::exit(1);
    }
};

// A copy that keeps nothing, for the writers.
class NullCopy : public UserDictionaryService {
public:
    NullCopy() : UserDictionaryService(nullptr) {}
    void Open(FileURL const &, bool) override {}
    void Close() override {}
    void AddWords(std::vector<LM_UniString> const &, unsigned) override {}
    void AddWordList(std::set<LM_UniString> const &, unsigned) override {}
    void AddWord(LM_UniString const &, unsigned) override {}
    void RemoveWord(LM_UniString const &, unsigned) override {}
    void Clear(unsigned) override {}
    void AddWordPair(LM_UniString const &, LM_UniString const &) override {}
};

// A shared list of the folder, as a user dictionary of the user-dictionary folder has it.
std::unique_ptr<CustomWordList> SharedList(std::vector<UserDictionaryService *> &copies,
                                           const std::string &folder) {
    return std::unique_ptr<CustomWordList>(
        new CustomWordList(IStitch::GetInstance()->CreateAddedWordsStore(&copies, FileURL(folder),
                                                                         kLanguageNeutral, false)));
}

// Aspell's personal word list through its C interface, found at run time.
class AspellList {
public:
    AspellList() {
        void *library = dlopen("libaspell.so.15", RTLD_NOW);
        if (!library)
            return;
        const char *const names[] = {"new_aspell_config",
                                     "aspell_config_replace",
                                     "new_aspell_speller",
                                     "aspell_error_number",
                                     "to_aspell_speller",
                                     "aspell_speller_add_to_personal",
                                     "aspell_speller_save_all_word_lists"};
        void *found[7];
        for (int i = 0; i < 7; ++i)
            if (!(found[i] = dlsym(library, names[i])))
                return;
        void *config = reinterpret_cast<void *(*)()>(found[0])();
        auto replace = reinterpret_cast<int (*)(void *, const char *, const char *)>(found[1]);
        replace(config, "lang", "en_US");
        addToPersonal = reinterpret_cast<int (*)(void *, const char *, int)>(found[5]);
        saveAll = reinterpret_cast<int (*)(void *)>(found[6]);
        configuration = config;
        newSpeller = reinterpret_cast<void *(*)(void *)>(found[2]);
        errorNumber = reinterpret_cast<int (*)(const void *)>(found[3]);
        toSpeller = reinterpret_cast<void *(*)(void *)>(found[4]);
        replaceOption = replace;
    }
    // Opens the personal list of the file; false without Aspell or its English dictionary.
    bool Open(const std::string &file) {
        if (!configuration)
            return false;
        replaceOption(configuration, "personal", file.c_str());
        void *made = newSpeller(configuration);
        if (errorNumber(made) != 0)
            return false;
        speller = toSpeller(made);
        return true;
    }
    // Adds the word and saves the list, as a user's "add to dictionary" does.
    void Add(const std::string &word) {
        addToPersonal(speller, word.c_str(), static_cast<int>(word.size()));
        saveAll(speller);
    }

private:
    void *configuration = nullptr;
    void *speller = nullptr;
    void *(*newSpeller)(void *) = nullptr;
    int (*errorNumber)(const void *) = nullptr;
    void *(*toSpeller)(void *) = nullptr;
    int (*replaceOption)(void *, const char *, const char *) = nullptr;
    int (*addToPersonal)(void *, const char *, int) = nullptr;
    int (*saveAll)(void *) = nullptr;
};

// A number in letters (a, b, ..., z, ba, ...): Aspell takes no digits in a word.
std::string Letters(int n) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('a' + n % 26));
        n /= 26;
    } while (n > 0);
    return text;
}

// The word that writer id adds as its i-th.
std::string WriterWord(const std::string &id, int i) {
    return "w" + Letters(std::atoi(id.c_str())) + "x" + Letters(i);
}

void Reply(const std::string &line) {
    const std::string out = line + "\n";
    if (::write(STDOUT_FILENO, out.data(), out.size()) < 0)
        std::exit(1);
}

// --- The children -----------------------------------------------------------------------

// receiver <folder>: answers "ready", then replays until its input closes, writing the time
// of every word that reaches its copy.
int RunReceiver(const std::string &folder) {
    TimingCopy copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    std::unique_ptr<CustomWordList> list = SharedList(copies, folder);
    const int descriptor = GetSharedDictionaryChangeDescriptor();
    Reply("ready");
    pollfd watch[2] = {{descriptor, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        if (::poll(watch, 2, -1) < 0)
            continue;
        if (watch[1].revents)
            break;
        PumpSharedDictionaryChanges();
    }
    return 0;
}

// writer <folder> <id> <n>: answers "ready", waits for "go", adds its n words one by one,
// pumping after each, and answers "done".
int RunWriter(const std::string &folder, const std::string &id, int n) {
    NullCopy copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    std::unique_ptr<CustomWordList> list = SharedList(copies, folder);
    Reply("ready");
    std::string line;
    std::getline(std::cin, line);
    for (int i = 0; i < n; ++i) {
        list->AddWord(LM_UniString(WriterWord(id, i)));
        PumpSharedDictionaryChanges();
    }
    Reply("done");
    std::getline(std::cin, line);
    return 0;
}

// aspell <file> <id> <n>: the same with Aspell's personal list; "none" without Aspell.
int RunAspellWriter(const std::string &file, const std::string &id, int n) {
    AspellList aspell;
    if (!aspell.Open(file)) {
        Reply("none");
        return 0;
    }
    Reply("ready");
    std::string line;
    std::getline(std::cin, line);
    for (int i = 0; i < n; ++i)
        aspell.Add(WriterWord(id, i));
    Reply("done");
    std::getline(std::cin, line);
    return 0;
}

int RunChild(int argc, char **argv) {
    const std::string role = argc > 2 ? argv[2] : "";
    if (role == "receiver" && argc > 3)
        return RunReceiver(argv[3]);
    if (role == "writer" && argc > 5)
        return RunWriter(argv[3], argv[4], std::atoi(argv[5]));
    if (role == "aspell" && argc > 5)
        return RunAspellWriter(argv[3], argv[4], std::atoi(argv[5]));
    return 2;
}

// --- The benchmarks -----------------------------------------------------------------------

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

// This process adds words one by one to a shared list; another process, waiting on its
// descriptor, replays each and tells when the word reached its copy.
void BM_ChangeToReplayInAnotherProcess(benchmark::State &state) {
    const bool onDisk = state.range(0) != 0;
    RunFolders folders(onDisk);
    NullCopy copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    std::unique_ptr<CustomWordList> list = SharedList(copies, folders.lists);
    Child receiver({"receiver", folders.lists});
    if (!receiver.Started() || receiver.Answer() != "ready") {
        state.SkipWithError("the receiving process did not start");
        return;
    }
    std::vector<double> latencies, writes;
    int word = 0;
    for (auto _ : state) {
        for (int i = 0; i < kLatencyChanges; ++i) {
            const uint64_t start = NowNs();
            list->AddWord(LM_UniString("latency" + Letters(word++)));
            const uint64_t written = NowNs();
            const std::string replayed = receiver.Answer();
            if (replayed.empty()) {
                state.SkipWithError("the receiving process went silent");
                return;
            }
            latencies.push_back(static_cast<double>(std::stoull(replayed) - start) / 1000.0);
            writes.push_back(static_cast<double>(written - start) / 1000.0);
        }
    }
    state.counters["median_us"] = Percentile(latencies, 0.5);
    state.counters["p99_us"] = Percentile(latencies, 0.99);
    state.counters["write_median_us"] = Percentile(writes, 0.5);
    state.SetLabel(onDisk ? "list on disk" : "list in memory");
    list.reset();
}
BENCHMARK(BM_ChangeToReplayInAnotherProcess)
    ->ArgName("disk")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Writers, each adding its own words to one shared list at the same time; then the words the
// list kept.
template <bool kAspell> void Writers(benchmark::State &state) {
    const int writers = static_cast<int>(state.range(0));
    const bool onDisk = state.range(1) != 0;
    RunFolders folders(onDisk);
    const std::string target = kAspell ? folders.lists + "/personal.pws" : folders.lists;
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < writers; ++i) {
        children.emplace_back(new Child({kAspell ? "aspell" : "writer", target, std::to_string(i),
                                         std::to_string(kWordsPerWriter)}));
        const std::string answer = children.back()->Answer();
        if (answer == "none") {
            state.SkipWithError("Aspell or its English dictionary not found");
            return;
        }
        if (answer != "ready") {
            state.SkipWithError("a writing process did not start");
            return;
        }
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (auto &child : children)
            child->Send("go");
        for (auto &child : children)
            if (child->Answer() != "done")
                state.SkipWithError("a writing process failed");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    for (auto &child : children)
        child->Send("quit");
    // The words the list holds now: one per line for both (Aspell's first line is a header).
    std::ifstream in(kAspell ? target : folders.lists + "/added.txt");
    std::string line;
    size_t kept = 0;
    while (std::getline(in, line))
        kept += line.rfind("w", 0) == 0 ? 1 : 0;
    const double changes = static_cast<double>(writers * kWordsPerWriter);
    state.counters["changes_per_s"] = seconds > 0 ? changes / seconds : 0;
    state.counters["expected"] = changes;
    state.counters["kept"] = static_cast<double>(kept);
    state.SetLabel(onDisk ? "list on disk" : "list in memory");
}

void BM_SharedListWriters(benchmark::State &state) { Writers<false>(state); }
void BM_AspellPersonalListWriters(benchmark::State &state) { Writers<true>(state); }

BENCHMARK(BM_SharedListWriters)
    ->ArgNames({"writers", "disk"})
    ->ArgsProduct({{1, 4, 8}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AspellPersonalListWriters)
    ->ArgNames({"writers", "disk"})
    ->ArgsProduct({{1, 4, 8}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], kChildSwitch) == 0)
        return RunChild(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    IStitch::Terminate();
    return 0;
}
