// The user-dictionary plug-in on a user list of 100,000 words from Debian's word list: adds and
// spell checks per second in its word table and through its COM-style objects (UTF-16 words),
// beside a std::unordered_set of the same words as the floor.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "TextConversion.h"
#include "VemoUDPlugin/VemoUDEngine.h"
#include "VemoUDPlugin/VemoUDPluginEntryPoints.h"
#include "plugin-api/PlugInInterfaces.h"
#include "plugins/PlugInUserDictionary.h"

using QVUDPlugin::VemoUDEngine;

namespace {

const char *const kWordList = "/usr/share/dict/american-english";
constexpr std::size_t kUserWords = 100000;

// The first 100,000 words of the list.
const std::vector<std::string> &Words() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> out;
        std::ifstream in(kWordList);
        std::string line;
        // Blank lines are skipped and do not count toward the limit. A file that cannot be opened
        // gives an empty vector, and a short one gives fewer than kUserWords entries; HaveWords
        // tells both from a full list by the size alone.
        while (out.size() < kUserWords && std::getline(in, line))
            if (!line.empty())
                out.push_back(line);
        return out;
    }();
    return words;
}

// Words of the same lengths and letters that are not in the list: each word with its last
// byte pushed along.
const std::vector<std::string> &Misses() {
    // The list is read once, on the first call, and kept for the whole run. HaveWords makes that
    // call before a benchmark reaches its timed loop, so file reading is not measured.
    static const std::vector<std::string> misses = [] {
        std::vector<std::string> out;
        // Taken by value because the loop changes the word: "cat" becomes "catqz", while the
        // shared list behind Words() stays as it was. Each query is thus two bytes longer than the
        // word it comes from.
        for (std::string w : Words()) {
            w += "qz";
            out.push_back(w);
        }
        return out;
    }();
    return misses;
}

// The words as the host passes them, UTF-16 with a 0 unit.
std::vector<std::vector<UniChar>> ToUTF16(const std::vector<std::string> &words) {
    std::vector<std::vector<UniChar>> out;
    for (const std::string &w : words) {
        // The converted buffer is the library's, so its units are copied into a vector and the
        // buffer goes back through DeleteUniChars. The copy stops at the first 0 unit and then
        // gets a 0 of its own: "cat" gives a vector of size 4.
        UniChar *units = quorlex::CStringToUniChars(w.c_str(), quorlex::kTextEncodingUTF8);
        std::vector<UniChar> copy;
        for (const UniChar *p = units; *p; ++p)
            copy.push_back(*p);
        copy.push_back(0);
        quorlex::DeleteUniChars(units);
        out.push_back(copy);
    }
    return out;
}

// Every benchmark calls this first and returns when it is false. The item counts are computed from
// kUserWords, so a shorter list would give wrong rates; the run is marked as an error instead.
bool HaveWords(benchmark::State &state) {
    if (Words().size() == kUserWords)
        return true;
    state.SkipWithError("the word list /usr/share/dict/american-english (wamerican) is missing");
    return false;
}

void BM_VemoUDEngine_Add(benchmark::State &state) {
    if (!HaveWords(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs an empty table, or from the second one on the loop would add words
        // that are already there. Building and destroying the table happen with the timer paused,
        // so only the adds are measured.
        auto table = std::make_unique<VemoUDEngine>();
        state.ResumeTiming();
        for (const std::string &w : Words())
            benchmark::DoNotOptimize(table->add(w.c_str()));
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    // Items are words, not iterations: 3 iterations report 300,000 adds, from which the library
    // derives the rate per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kUserWords));
}
BENCHMARK(BM_VemoUDEngine_Add)->Unit(benchmark::kMillisecond);

void BM_UnorderedSet_Add(benchmark::State &state) {
    if (!HaveWords(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        // Same shape as the engine's benchmark, with a fresh set built and freed outside the
        // timing, so that the two results can be compared. The insert does include copying the
        // string into the set.
        auto set = std::make_unique<std::unordered_set<std::string>>();
        state.ResumeTiming();
        for (const std::string &w : Words())
            benchmark::DoNotOptimize(set->insert(w));
        state.PauseTiming();
        set.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kUserWords));
}
BENCHMARK(BM_UnorderedSet_Add)->Unit(benchmark::kMillisecond);

// Arg 1: the words of the table; arg 0: words it does not hold.
void BM_VemoUDEngine_Spellcheck(benchmark::State &state) {
    if (!HaveWords(state))
        return;
    // Filled before the timed loop and only queried inside it, so one table serves all iterations.
    VemoUDEngine table;
    for (const std::string &w : Words())
        table.add(w.c_str());
    // Both lists have one entry per word, so the runs with argument 1 and 0 make the same number
    // of lookups. Choosing here also builds the Misses() list before the timing starts.
    const std::vector<std::string> &queries = state.range(0) ? Words() : Misses();
    for (auto _ : state)
        for (const std::string &w : queries)
            benchmark::DoNotOptimize(table.spellcheck(w.c_str()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_VemoUDEngine_Spellcheck)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_UnorderedSet_Spellcheck(benchmark::State &state) {
    if (!HaveWords(state))
        return;
    // Built once, outside the timing, and const, so the loop can only look words up.
    const std::unordered_set<std::string> set(Words().begin(), Words().end());
    const std::vector<std::string> &queries = state.range(0) ? Words() : Misses();
    for (auto _ : state)
        for (const std::string &w : queries)
            benchmark::DoNotOptimize(set.count(w));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_UnorderedSet_Spellcheck)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A provider object of the compiled-in plug-in with one user-dictionary object.
struct PlugIn {
    // The same out variable receives each interface in turn and is cast at once to the type that
    // was asked for. The dictionary must exist and be initialized before the checker gets it as
    // its one-entry search path.
    PlugIn() {
        void *out = nullptr;
        VemoUDPluginGetClassObject(IID_IQVPProvider, &out);
        provider = static_cast<IQVPProvider *>(out);
        provider->QueryInterface(IID_IQVPUserDictionary, &out);
        dictionary = static_cast<IQVPUserDictionary *>(out);
        dictionary->Initialize("en_US", "/nonexistent/scratch");
        provider->QueryInterface(IID_IQVPWordBasedSpellChecker, &out);
        checker = static_cast<IQVPWordBasedSpellChecker *>(out);
        checker->ReInitialiseSearchPath(&dictionary, 1, nullptr, 0);
    }
    ~PlugIn() {
        // Gives back the three references the constructor obtained, in reverse order, so the
        // checker goes before the dictionary on its search path.
        checker->Release();
        dictionary->Release();
        provider->Release();
    }
    // All words, in AddWords calls of at most kMaxWordsPerAddWords (the count is a signed
    // 16-bit value).
    void AddAll(std::vector<UniChar *> &words) {
        // The last call takes what is left. With a limit of 32,767, for example, 100,000 words
        // would go in three full calls and one of 1,699. An empty vector makes no call.
        for (std::size_t at = 0; at < words.size(); at += quorlex::kMaxWordsPerAddWords) {
            const std::size_t n =
                std::min<std::size_t>(quorlex::kMaxWordsPerAddWords, words.size() - at);
            dictionary->AddWords(static_cast<short>(n), words.data() + at);
        }
    }
    IQVPProvider *provider = nullptr;
    IQVPUserDictionary *dictionary = nullptr;
    IQVPWordBasedSpellChecker *checker = nullptr;
};

// The pointers lead into the inner vectors' own storage, so the words must outlive the result and
// must not be resized while it is in use.
std::vector<UniChar *> Pointers(std::vector<std::vector<UniChar>> &words) {
    std::vector<UniChar *> out;
    for (std::vector<UniChar> &w : words)
        out.push_back(w.data());
    return out;
}

void BM_PlugIn_AddWords(benchmark::State &state) {
    if (!HaveWords(state))
        return;
    // Conversion to UTF-16 is done once, ahead of the loop, so the timing covers the AddWords
    // calls and not the preparation of their input.
    std::vector<std::vector<UniChar>> words = ToUTF16(Words());
    std::vector<UniChar *> pointers = Pointers(words);
    for (auto _ : state) {
        state.PauseTiming();
        // A new provider and dictionary for each iteration, made and released with the timer
        // paused, so every pass adds to a dictionary that this benchmark has not filled before.
        auto plugIn = std::make_unique<PlugIn>();
        state.ResumeTiming();
        plugIn->AddAll(pointers);
        state.PauseTiming();
        plugIn.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kUserWords));
}
BENCHMARK(BM_PlugIn_AddWords)->Unit(benchmark::kMillisecond);

void BM_PlugIn_IsWord(benchmark::State &state) {
    if (!HaveWords(state))
        return;
    std::vector<std::vector<UniChar>> words = ToUTF16(Words());
    std::vector<UniChar *> pointers = Pointers(words);
    std::vector<std::vector<UniChar>> queries = ToUTF16(state.range(0) ? Words() : Misses());
    PlugIn plugIn;
    plugIn.AddAll(pointers);
    for (auto _ : state) {
        for (std::vector<UniChar> &w : queries) {
            // Set anew for each word, so no verdict carries over from the word before. The length
            // passed leaves out the closing 0 unit: "cat" is stored as 4 units and passed as 3.
            unsigned result = 1;
            plugIn.checker->IsWord(w.data(), static_cast<unsigned>(w.size() - 1), &result);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_PlugIn_IsWord)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
