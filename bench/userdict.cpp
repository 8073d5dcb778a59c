// User dictionaries: adding words one at a time to word lists of 1,000, 10,000 and 100,000
// words, adding many words in one call, and importing a 100,000-word file, beside Aspell's
// personal word list (adding a word and saving the list), which is looked up at run time so
// that the benchmark runs without it.
#include <benchmark/benchmark.h>

#include "IWordList.h"
#include "LM_FileSpecifier.h"
#include "LM_UniString.h"
#include "core/ProviderManager.h"
#include "userdict/DictionaryManager.h"
#include "userdict/UserDictionary.h"
#include "userdict/WordListFile.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

// The language of the benchmark's dictionaries, en_US in the language table.
constexpr unsigned short kEnglish = 2;

// Read once by Words(). The largest benchmark below asks EnoughWords for 101,000 words, so this
// list has to yield at least 202,000 usable ones or that benchmark is skipped.
const char *const kWordList = "/usr/share/dict/american-english-huge";

// The first call makes the directory and later calls return the same path, so the files of all
// benchmarks end up side by side and need different names.
const std::string &WorkDir() {
    static const std::string dir = [] {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quorlex-bench-userdict-XXXXXX";
        const char *made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

// Words of ASCII letters only (what every checker here takes), shuffled the same way each run.
const std::vector<std::string> &Words() {
    // The file is read and shuffled on the first call only; callers get a reference to the same
    // vector, so an index means the same word throughout the run.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> out;
        std::ifstream in(kWordList);
        std::string line;
        while (std::getline(in, line)) {
            // Drops empty lines, words of 40 bytes or more and, in the loop, anything with another
            // byte than a letter: "don't" fails on its apostrophe, and an accented word on its
            // UTF-8 bytes.
            bool letters = !line.empty() && line.size() < 40;
            for (unsigned char c : line)
                letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
            if (letters)
                out.push_back(line);
        }
        // Shuffling mixes the alphabet over the whole vector, so words taken from its end do not
        // all sort behind the words taken from its front.
        std::shuffle(out.begin(), out.end(), std::mt19937(7));
        return out;
    }();
    return words;
}

// The words a list of size n starts with, and the words added to it afterwards.
std::vector<std::string> FirstWords(std::size_t n) {
    const std::vector<std::string> &words = Words();
    // Gives fewer than n words when the list is shorter, so callers check EnoughWords first.
    return std::vector<std::string>(words.begin(), words.begin() + std::min(n, words.size()));
}

// Counts back from the end of the list and wraps after half of it. With 300,000 words, 0 gives
// index 299,999, 149,999 gives 150,000, and 150,000 starts again at 299,999. The index never falls
// below half the size, so it stays clear of FirstWords(n) once EnoughWords(n) holds. The list
// needs at least two words, or the remainder would divide by zero.
std::string ExtraWord(std::size_t i) {
    const std::vector<std::string> &words = Words();
    return words[words.size() - 1 - (i % (words.size() / 2))];
}

// A user word-list file of the first n words.
std::string ListFile(const std::string &name, std::size_t n) {
    const std::string path = WorkDir() + "/" + name;
    const std::vector<std::string> first = FirstWords(n);
    WriteWordListFile(FileURL(path), WordListEntries(first.begin(), first.end()));
    return path;
}

// Asks for twice n so that the first n words and the half used by ExtraWord cannot overlap. On
// false the state is already marked as skipped, and the caller must return without running its
// loop.
bool EnoughWords(benchmark::State &state, std::size_t n) {
    if (Words().size() >= 2 * n)
        return true;
    state.SkipWithError("the word list is missing or too short (wamerican-huge)");
    return false;
}

void BM_AddWordOneAtATime(benchmark::State &state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    if (!EnoughWords(state, n))
        return;
    const std::string path = ListFile("one-at-a-time.txt", n);
    UserDictionary dictionary(FileURL(path), LM_UniString("Bench"), kEnglish, false);
    IWordList *list = dictionary.GetAddedWords();
    std::size_t i = 0;
    for (auto _ : state) {
        // Building the word falls inside the timed part along with AddWord.
        const LM_UniString word(ExtraWord(i++));
        list->AddWord(word);
        // The word is taken out again off the clock, so each timed AddWord meets a list of the
        // starting size instead of a growing one.
        state.PauseTiming();
        list->RemoveWord(word);
        state.ResumeTiming();
    }
    state.counters["words"] = static_cast<double>(n);
}
BENCHMARK(BM_AddWordOneAtATime)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddWordOneAtATime)->Arg(10000)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddWordOneAtATime)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);

// 1,000 new words in one call: one read and one write of the file.
void BM_AddThousandWordsInOneCall(benchmark::State &state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    // Counting the 1,000 additions too keeps them clear of the first n words and keeps ExtraWord
    // from wrapping: for n = 1,000 the list must hold 4,000 words, so at least 2,000 indexes come
    // before a repeat.
    if (!EnoughWords(state, n + 1000))
        return;
    std::vector<LM_UniString> adding;
    for (std::size_t i = 0; i < 1000; ++i)
        adding.emplace_back(ExtraWord(i));
    for (auto _ : state) {
        // One call changes the list for good, so every iteration writes a new file of n words and
        // opens a new dictionary on it, all untimed.
        state.PauseTiming();
        const std::string path = ListFile("bulk.txt", n);
        std::unique_ptr<UserDictionary> dictionary(
            new UserDictionary(FileURL(path), LM_UniString("Bench"), kEnglish, false));
        IWordList *list = dictionary->GetAddedWords();
        state.ResumeTiming();
        list->AddWords(adding);
        state.PauseTiming();
        // Destroyed while the clock is stopped, and before the next iteration writes the same path
        // again.
        dictionary.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddThousandWordsInOneCall)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The manager of the benchmark: a user-dictionary folder of its own and the language en_US.
DictionaryManager *Manager() {
    static DictionaryManager *manager = [] {
        const std::string user = WorkDir() + "/user";
        // Set before the first DictionaryManager::GetInstance() here, so that the manager starts
        // with the benchmark's folder in its environment.
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        ProviderManager::GetInstance()->RegisterLanguage("en_US");
        return DictionaryManager::GetInstance();
    }();
    return manager;
}

void BM_ImportUserDictionary(benchmark::State &state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    if (!EnoughWords(state, n))
        return;
    // Unsorted, as files written by hand are: the import leaves the file as it is.
    const std::string path = WorkDir() + "/import.txt";
    {
        // Binary mode keeps the "\r\n" endings exactly as written below.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string &word : FirstWords(n))
            out << word << "\r\n";
    }
    for (auto _ : state) {
        IDictionary *imported = Manager()->ImportUserDictionary(LM_FileSpec(path.c_str()),
                                                                LM_UniString("Imported"), "en_US");
        if (!imported) {
            state.SkipWithError("import failed");
            return;
        }
        // Deleting the import untimed lets the next iteration import the same file under the same
        // name again.
        state.PauseTiming();
        Manager()->DeleteUserDictionary(imported);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportUserDictionary)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// Aspell's personal word list through its C interface, found at run time.
struct Aspell {
    // Aspell's objects are all handled as void pointers, so its header is not needed to build.
    // dlsym gives untyped addresses, so nothing checks these signatures against the library; they
    // must match its C interface.
    typedef void *(*NewConfig)();
    typedef int (*ConfigReplace)(void *, const char *, const char *);
    typedef void *(*NewSpeller)(void *);
    typedef int (*ErrorNumber)(const void *);
    typedef void *(*ToSpeller)(void *);
    typedef int (*AddToPersonal)(void *, const char *, int);
    typedef int (*SaveAll)(void *);
    typedef void (*Delete)(void *);

    // Null when the library is absent. It is initialised before the constructor body runs, which
    // then returns early and leaves every function pointer null.
    void *library = dlopen("libaspell.so.15", RTLD_NOW);
    NewConfig newConfig = nullptr;
    ConfigReplace configReplace = nullptr;
    NewSpeller newSpeller = nullptr;
    ErrorNumber errorNumber = nullptr;
    ToSpeller toSpeller = nullptr;
    AddToPersonal addToPersonal = nullptr;
    SaveAll saveAll = nullptr;
    Delete deleteConfig = nullptr, deleteSpeller = nullptr, deleteCanHaveError = nullptr;

    Aspell() {
        if (!library)
            return;
        newConfig = reinterpret_cast<NewConfig>(dlsym(library, "new_aspell_config"));
        configReplace = reinterpret_cast<ConfigReplace>(dlsym(library, "aspell_config_replace"));
        newSpeller = reinterpret_cast<NewSpeller>(dlsym(library, "new_aspell_speller"));
        errorNumber = reinterpret_cast<ErrorNumber>(dlsym(library, "aspell_error_number"));
        toSpeller = reinterpret_cast<ToSpeller>(dlsym(library, "to_aspell_speller"));
        addToPersonal =
            reinterpret_cast<AddToPersonal>(dlsym(library, "aspell_speller_add_to_personal"));
        saveAll = reinterpret_cast<SaveAll>(dlsym(library, "aspell_speller_save_all_word_lists"));
        deleteConfig = reinterpret_cast<Delete>(dlsym(library, "delete_aspell_config"));
        deleteSpeller = reinterpret_cast<Delete>(dlsym(library, "delete_aspell_speller"));
        deleteCanHaveError =
            reinterpret_cast<Delete>(dlsym(library, "delete_aspell_can_have_error"));
    }
    bool Usable() const {
        // dlsym gives null for a name it cannot find, so a single missing function is enough to
        // have the benchmark skipped.
        return newConfig && configReplace && newSpeller && errorNumber && toSpeller &&
               addToPersonal && saveAll && deleteConfig && deleteSpeller && deleteCanHaveError;
    }
    // A speller whose personal list is the file; null when Aspell cannot make one.
    void *Speller(const std::string &personal) {
        void *config = newConfig();
        configReplace(config, "lang", "en_US");
        configReplace(config, "personal", personal.c_str());
        // Points Aspell's home directory at the work folder, away from the personal files of
        // whoever runs the benchmark.
        configReplace(config, "home-dir", WorkDir().c_str());
        void *made = newSpeller(config);
        deleteConfig(config);
        // new_aspell_speller returns an object that is either a speller or an error. An error is
        // freed here with its own delete function; a speller is converted and belongs to the
        // caller, who frees it with deleteSpeller.
        if (errorNumber(made) != 0) {
            deleteCanHaveError(made);
            return nullptr;
        }
        return toSpeller(made);
    }
};

void BM_AspellAddToPersonalAndSave(benchmark::State &state) {
    // Static, so the library is looked up once and not again for each list size.
    static Aspell aspell;
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    if (!aspell.Usable()) {
        state.SkipWithError("libaspell not found");
        return;
    }
    if (!EnoughWords(state, n))
        return;
    const std::string personal = WorkDir() + "/aspell-" + std::to_string(n) + ".pws";
    // Removes a list left by an earlier pass with the same n, which Aspell would otherwise load as
    // the starting content.
    unlink(personal.c_str());
    void *speller = aspell.Speller(personal);
    if (!speller) {
        state.SkipWithError("no English dictionary for Aspell");
        return;
    }
    for (const std::string &word : FirstWords(n))
        aspell.addToPersonal(speller, word.c_str(), static_cast<int>(word.size()));
    // Filling the list and this first save happen before the loop and are not timed.
    aspell.saveAll(speller);
    std::size_t i = 0;
    // Nothing is removed here, unlike in BM_AddWordOneAtATime, so the list grows during the run:
    // 200 iterations take 1,000 words to about 1,200. The "words" counter reports the starting
    // size.
    for (auto _ : state) {
        const std::string word = ExtraWord(i++);
        aspell.addToPersonal(speller, word.c_str(), static_cast<int>(word.size()));
        aspell.saveAll(speller);
    }
    aspell.deleteSpeller(speller);
    state.counters["words"] = static_cast<double>(n);
}
BENCHMARK(BM_AspellAddToPersonalAndSave)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AspellAddToPersonalAndSave)
    ->Arg(10000)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AspellAddToPersonalAndSave)
    ->Arg(100000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes after the last benchmark, because Manager() keeps its pointer in a static that is not
    // fetched again.
    DictionaryManager::Terminate();
    ProviderManager::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(WorkDir(), ignored);
    return 0;
}
