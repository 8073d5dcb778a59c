// The cost of the plug-in provider layer: words per second checked through a plug-in provider's
// spelling service over the demonstration plug-in (Hunspell with Debian's hunspell-en-us, in its
// bundle, reached through the plug-in contract) against the same Hunspell called directly, on 1
// and 8 threads. Each thread has its own service, as hosts use services, and so its own Hunspell.
// The plug-in service runs without user dictionaries (usage 0: the plug-in alone decides) and
// with them (usage 2: the user's excluded and added words asked before and after the plug-in).
//
// The words: Debian's American word list (wamerican), every fifth word misspelled by swapping two
// letters, in a fixed order. User dictionaries and the registry's folders go to a temporary
// folder, never the user's own.

#include <benchmark/benchmark.h>

#if defined(QUORLEX_DEMO_PLUGIN_FOLDER)

#include "FileURL.h"
#include "IProvider.h"
#include "LM_DictUseType.h"
#include "LM_UniString.h"
#include "SpellingService.h"
#include "plugins/PlugInManager.h"
#include "plugins/PlugInProvider.h"

#include <hunspell/hunspell.hxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace quorlex;

const char kWordList[] = "/usr/share/dict/american-english";
const char kAffixFile[] = "/usr/share/hunspell/en_US.aff";
const char kDictionaryFile[] = "/usr/share/hunspell/en_US.dic";
constexpr std::size_t kWords = 20000;

struct Words {
    std::vector<std::string> utf8;
    std::vector<LM_UniString> utf16;
};

const Words &TestWords() {
    static const Words words = [] {
        Words w;
        std::ifstream in(kWordList);
        std::string line;
        for (std::size_t n = 0; w.utf8.size() < kWords && std::getline(in, line); ++n) {
            // Plain ASCII words, so both sides read the same text.
            bool plain = !line.empty();
            for (char c : line)
                plain = plain && static_cast<unsigned char>(c) < 0x80;
            if (!plain)
                continue;
            if (n % 5 == 0 && line.size() > 3)
                std::swap(line[1], line[2]);
            w.utf8.push_back(line);
            w.utf16.push_back(LM_UniString(line));
        }
        return w;
    }();
    return words;
}

// The demonstration plug-in's provider, read from its bundle once; kept for the process.
PlugInProvider *DemoProvider() {
    static std::list<IProvider *> *scanned = [] {
        auto *list = new std::list<IProvider *>;
        PlugInManager::GetInstance()->LoadPlugIns(*list, FileURL(QUORLEX_DEMO_PLUGIN_FOLDER),
                                                  false);
        return list;
    }();
    return scanned->empty() ? nullptr : dynamic_cast<PlugInProvider *>(scanned->front());
}

// Hunspell sets up and tears down a table shared by all its objects without a lock (so does the
// plug-in): objects are made and destroyed one at a time, outside the timed loop.
std::mutex g_hunspellLifetimeLock;

void HunspellDirect(benchmark::State &state) {
    const Words &words = TestWords();
    std::unique_ptr<Hunspell> made;
    {
        std::lock_guard<std::mutex> lifetimeLocker(g_hunspellLifetimeLock);
        made.reset(new Hunspell(kAffixFile, kDictionaryFile));
    }
    Hunspell &hunspell = *made;
    std::size_t i = 0, accepted = 0;
    for (auto _ : state) {
        accepted += hunspell.spell(words.utf8[i]) ? 1 : 0;
        if (++i == words.utf8.size())
            i = 0;
    }
    benchmark::DoNotOptimize(accepted);
    state.SetItemsProcessed(state.iterations());
    std::lock_guard<std::mutex> lifetimeLocker(g_hunspellLifetimeLock);
    made.reset();
}

void PlugInProviderService(benchmark::State &state, unsigned short usage) {
    PlugInProvider *provider = DemoProvider();
    if (!provider) {
        state.SkipWithError("the demonstration plug-in's bundle was not found");
        return;
    }
    const Words &words = TestWords();
    std::unique_ptr<SpellingService> service(provider->CreateSpellingService("en_US", usage));
    std::size_t i = 0, accepted = 0;
    for (auto _ : state) {
        accepted += service->IsWord(words.utf16[i]) ? 1 : 0;
        if (++i == words.utf16.size())
            i = 0;
    }
    benchmark::DoNotOptimize(accepted);
    state.SetItemsProcessed(state.iterations());
}

void PlugInProviderAlone(benchmark::State &state) {
    PlugInProviderService(state, quorlex::kDictUseMainOnly);
}

void PlugInProviderWithUserDictionaries(benchmark::State &state) {
    PlugInProviderService(state, quorlex::kDictUseMainAndUser);
}

BENCHMARK(HunspellDirect)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(PlugInProviderAlone)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(PlugInProviderWithUserDictionaries)->Threads(1)->Threads(8)->UseRealTime();

// The registry's and the user's data folders below a temporary folder of the run.
class PrivateFolders {
public:
    PrivateFolders() {
        char templ[] = "/tmp/quorlex-bench-plugins-XXXXXX";
        if (const char *made = mkdtemp(templ)) {
            folder = made;
            setenv("XDG_DATA_DIRS", (folder + "/system").c_str(), 1);
            setenv("XDG_DATA_HOME", (folder + "/user").c_str(), 1);
        }
    }
    ~PrivateFolders() {
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ec);
    }

private:
    std::string folder;
};

} // namespace

int main(int argc, char **argv) {
    PrivateFolders folders;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#else

int main() {
    // Built without the demonstration plug-in (libhunspell-dev or libhyphen-dev missing).
    return 0;
}

#endif
