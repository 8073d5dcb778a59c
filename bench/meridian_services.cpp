// The cost of the built-in provider's service layer: words checked, suggestions made and words
// hyphenated per second through MeridianSpellingService and MeridianHyphenService, beside the
// same engine calls made directly on a search path of the same dictionaries, on one thread and
// on eight. The dictionaries are built by our tools from Debian's wamerican and hyphen-en-us.
//
// The engine-level figures search the path the service searches: the engine-side copies of
// the user dictionaries (the calling thread's) and the lexicons, the latter opened by each
// engine-level thread for itself (the engine's handles keep lookup state), while the service
// threads share the provider's lexicons, as every host's threads do.
//
//   bench_meridian_services [benchmark options]

#include <benchmark/benchmark.h>

#include "IHyphenWord.h"
#include "ISpellCheckedWord.h"
#include "core/ProviderManager.h"
#include "engine/base/page_cache.h"
#include "engine/correct/correct.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/verify/verify.h"
#include "meridian/MerBackstore.h"
#include "meridian/MerDictionaryBase.h"
#include "meridian/MerNativeWord.h"
#include "meridian/MerSearchList.h"
#include "meridian/MeridianDictionaryService.h"
#include "meridian/MeridianHyphenService.h"
#include "meridian/MeridianProvider.h"
#include "meridian/MeridianSpellingService.h"
#include "userdict/DictionaryManager.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace quorlex;

namespace {

// Dictionaries are built once into a temporary folder, then three pairs of functions are timed,
// one of each pair on the engine and one on a service. main fills a World and publishes it through
// g_world before the benchmarks start, and the timed functions only read it. Each of their threads
// prepares its own engine handles or service and its own copy of the words before its loop, so
// setup is not timed. The loops walk the words by index modulo the list size, which means the
// lists must not be empty.
const char *kWordList = "/usr/share/dict/american-english";

// True only for exit status zero. Standard output is discarded, but a tool's error messages still
// reach the terminal.
bool Run(const std::string &cmd) { return std::system((cmd + " > /dev/null").c_str()) == 0; }
std::string Tool(const std::string &name) { return std::string(QUORLEX_TOOLS_DIR) + "/" + name; }
// Quotes a path for the shell; the path itself must hold no single quote, which would end the
// quoting early.
std::string Q(const std::string &s) { return "'" + s + "'"; }

// The shared data root with the English dictionaries, and a user data folder.
struct World {
    // root stays empty until the temporary folder exists, and the destructor relies on that.
    std::string root, folder;
    std::vector<std::string> words;      // correct and misspelt, mixed
    std::vector<std::string> misspelt;   // for suggestions
    std::vector<std::string> hyphenable; // words of 7 letters or more

    // Returns false at the first step that fails; whatever was already written is left for the
    // destructor to remove.
    bool Build() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/meridian_services.XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        root = tmpl;
        folder = root + "/shared/Providers/Meridian/11.00";
        const std::string src = QUORLEX_SOURCE_DIR;
        // The || chain stops at the first failing command, and its order matters: words.txt is the
        // input for short.txt and usa.lex, and usa.env must exist before mklex reads it.
        if (!Run("mkdir -p " + Q(folder) + " " + Q(root + "/user")) ||
            !Run(Q(Tool("wordfilter")) + " --english-junk " + Q(kWordList) + " " +
                 Q(root + "/words.txt")) ||
            !Run(Q(Tool("wordfilter")) + " --letters-only --lower --lengths 1-7 " +
                 Q(root + "/words.txt") + " " + Q(root + "/short.txt")) ||
            !Run(Q(Tool("mkphon")) + " " + Q(src + "/tools/mkphon/english.rules") + " " +
                 Q(folder + "/usa.env")) ||
            !Run(Q(Tool("mklex")) + " --phon " + Q(folder + "/usa.env") + " " +
                 Q(root + "/words.txt") + " " + Q(folder + "/usa.lex")) ||
            !Run(Q(Tool("mkclx")) + " --language English " + Q(root + "/short.txt") + " " +
                 Q(folder + "/usa.clx")) ||
            !Run(Q(Tool("mkhyp")) + " --lang eng /usr/share/hyphen/hyph_en_US.dic " +
                 Q(folder + "/usa37.hyp")))
            return false;
        std::ifstream in(root + "/words.txt");
        std::string line;
        for (int i = 0; std::getline(in, line); ++i) {
            if (i % 10 != 0 || line.size() < 3)
                continue;
            words.push_back(line);
            std::string wrong = line;
            // For example, "house" becomes "huose". Both forms go into words, one after the other.
            std::swap(wrong[1], wrong[2]);
            words.push_back(wrong);
            if (misspelt.size() < 400)
                misspelt.push_back(wrong);
            if (line.size() >= 7)
                hyphenable.push_back(line);
        }
        // Set before the provider is first asked for here, and before benchmark threads exist,
        // since changing the environment is not thread-safe.
        setenv("XDG_DATA_HOME", (root + "/user").c_str(), 1);
        ProviderManager::GetInstance()->SetRootFolder(FileURL(root + "/shared"));
        return MeridianProvider::GetInstance() != nullptr;
    }
    // Also runs when Build fails halfway, so a partly filled folder is removed too.
    ~World() {
        if (!root.empty())
            Run("rm -rf " + Q(root));
    }
};

World *g_world = nullptr;

// One engine-level thread's dictionaries and contexts, as the service would search them.
struct EnginePath {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_corelex *core = nullptr;
    mer_lex *lex = nullptr;
    mer_searchpath *path = nullptr;
    mer_verify_ctx verify;
    mer_correct_ctx correct;
    // Held for as long as the path, which contains handles taken from this service's stores.
    boost::shared_ptr<MeridianDictionaryService> user;

    EnginePath() {
        std::memset(&verify, 0, sizeof verify);
        std::memset(&correct, 0, sizeof correct);
        std::uint32_t status = 0;
        const std::string folder = g_world->folder;
        phon = mer_phon_alloc((folder + "/usa.env").c_str(), 0, &status);
        cache = mer_cache_create(5, 10);
        core = mer_corelexopen((folder + "/usa.clx").c_str(), 0, &status);
        lex = mer_lexopen((folder + "/usa.lex").c_str(), 0, cache, phon, &status);
        user = boost::dynamic_pointer_cast<MeridianDictionaryService>(
            DictionaryManager::GetInstance()->GetDictionaryService(MeridianProvider::GetInstance(),
                                                                   2));
        const MerSearchList &stores = user->GetSearchList();
        // Two places more than the user stores need, for the core lexicon and the main lexicon
        // added last.
        path = mer_searchpath_create(stores.size() + 2);
        std::uint32_t front = stores.GetFrontCount();
        for (MerDictionaryBase *store : stores) {
            // The first GetFrontCount stores go to the front with falling numbers, the rest get 0
            // and the default place. With a front count of 2 and three stores, the numbers are 2,
            // 1 and 0. The flag is read before front changes, so both arguments agree whatever
            // order they are evaluated in.
            const bool excluding = front > 0;
            mer_searchpath_add(store->GetHandle(), excluding ? front-- : 0,
                               excluding ? MER_SEARCH_FRONT : MER_SEARCH_DEFAULT, path);
        }
        mer_searchpath_add(core, 0, MER_SEARCH_DEFAULT, path);
        mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, path);
        // The service's flags for a case-sensitive check with compounds.
        mer_verify_init(path, 93, 1, &verify);
        mer_correct_init(path, MER_CORRECT_ALL, 1, &correct);
    }
    // Users go before what they use: the correction context, then the path, then the lexicons, and
    // last the cache and phonetic table that the main lexicon was opened with. The user stores'
    // handles are not closed here, because this object did not open them.
    ~EnginePath() {
        mer_correct_free(&correct);
        mer_searchpath_free(path);
        mer_lexclose(lex);
        mer_corelexclose(core);
        mer_cache_free(cache);
        mer_phon_free(phon);
    }
};

std::unique_ptr<SpellingService> NewSpeller() {
    return std::unique_ptr<SpellingService>(
        MeridianProvider::GetInstance()->CreateSpellingService(2, 2));
}

void EngineCheck(benchmark::State &state) {
    EnginePath engine;
    std::vector<LM_UniString> words(g_world->words.begin(), g_world->words.end());
    std::size_t i = 0, correct = 0;
    for (auto _ : state) {
        char native[kMerNativeBufferSize];
        std::uint32_t detail = 0;
        const LM_UniString &w = words[i++ % words.size()];
        // Zero means the word fits the native encoding and takes the byte-string check; other
        // words are checked as UTF-16.
        if (MerBackstore::EncodeWord(native, w.c_str(), 1) == 0)
            correct += mer_verify(native, &engine.verify, &detail);
        else
            correct += mer_u_verify(w.c_str(), &engine.verify, &detail);
    }
    // Keeps the compiler from treating the tally, and the work behind it, as unused.
    benchmark::DoNotOptimize(correct);
    state.SetItemsProcessed(state.iterations());
}

void ServiceCheck(benchmark::State &state) {
    std::unique_ptr<SpellingService> speller = NewSpeller();
    std::vector<LM_UniString> words(g_world->words.begin(), g_world->words.end());
    std::size_t i = 0, correct = 0;
    for (auto _ : state)
        correct += speller->IsWord(words[i++ % words.size()]);
    benchmark::DoNotOptimize(correct);
    state.SetItemsProcessed(state.iterations());
}

void EngineSuggest(benchmark::State &state) {
    EnginePath engine;
    std::vector<LM_UniString> words(g_world->misspelt.begin(), g_world->misspelt.end());
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::uint16_t **list = mer_u_correct(words[i++ % words.size()].c_str(), &engine.correct, 0);
        // Adds at most 1 for a word, when the list has a first entry. ServiceSuggest adds whole
        // list sizes, so the two tallies are not comparable.
        found += list && list[0];
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

void ServiceSuggest(benchmark::State &state) {
    std::unique_ptr<SpellingService> speller = NewSpeller();
    std::vector<LM_UniString> words(g_world->misspelt.begin(), g_world->misspelt.end());
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        ISpellCheckedWord *list = speller->GetSuggestions(words[i++ % words.size()]);
        found += list->size();
        // The caller gives each list back, so the service figure includes the cost of releasing
        // it.
        list->Release();
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

void EngineHyphenate(benchmark::State &state) {
    std::uint32_t status = 0;
    mer_hyph *hyph = mer_hyphopen((g_world->folder + "/usa37.hyp").c_str(), 0, &status);
    std::vector<std::string> natives;
    // Words are encoded before the loop, so this figure leaves out the conversion;
    // ServiceHyphenate passes UTF-16 words instead.
    for (const std::string &w : g_world->hyphenable)
        natives.push_back(MerNativeWord(LM_UniString(w), 1, false).text());
    std::size_t i = 0, points = 0;
    for (auto _ : state) {
        // Cleared for every word, so no marks carry over from the previous one.
        std::uint8_t marks[MER_HYPH_MARKS] = {};
        const std::string &w = natives[i++ % natives.size()];
        // The rules pass runs only when the first call reports a positive result. points therefore
        // counts words with a result, not single hyphenation points.
        if (mer_hyphenate(w.c_str(), marks, hyph) > 0) {
            mer_hyph_rules(w.c_str(), marks, hyph);
            ++points;
        }
    }
    mer_hyphclose(hyph);
    benchmark::DoNotOptimize(points);
    state.SetItemsProcessed(state.iterations());
}

void ServiceHyphenate(benchmark::State &state) {
    std::unique_ptr<HyphenService> hyphenator(
        MeridianProvider::GetInstance()->CreateHyphenationService("en_US", 2));
    std::vector<LM_UniString> words(g_world->hyphenable.begin(), g_world->hyphenable.end());
    std::size_t i = 0, points = 0;
    // Kept outside the loop so that its storage can be reused from word to word.
    std::vector<HyphenPoint> out;
    for (auto _ : state) {
        hyphenator->GetHyphenationPoints(words[i++ % words.size()], out);
        points += out.size();
    }
    benchmark::DoNotOptimize(points);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Wall-clock time is used so that the eight-thread rates show the throughput of all threads
// together.
BENCHMARK(EngineCheck)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(ServiceCheck)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(EngineSuggest)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(ServiceSuggest)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(EngineHyphenate)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(ServiceHyphenate)->Threads(1)->Threads(8)->UseRealTime();

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    World world;
    if (!world.Build()) {
        std::fprintf(stderr, "bench_meridian_services: could not build the dictionaries\n");
        // g_world is still null here and no benchmark has run; returning destroys world, which
        // deletes its folder.
        return 1;
    }
    g_world = &world;
    benchmark::RunSpecifiedBenchmarks();
    // Both managers are shut down while the dictionary folder still exists, as world is destroyed
    // only when main returns.
    DictionaryManager::Terminate();
    ProviderManager::Reset();
    g_world = nullptr;
    return 0;
}
