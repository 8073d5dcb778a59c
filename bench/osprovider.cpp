// The operating system's provider over Orthovane.framework against Hunspell called directly on
// the same Debian dictionary (en_US): checks per second over words of Debian's word list
// (wamerican) and over the same words misspelled, through the provider's spelling service,
// through the framework's entry points, and through Hunspell; then the time one suggestion
// list takes each way. The provider's figures include the library's process-wide framework
// lock, which is why it is also run on four threads.

#include <benchmark/benchmark.h>

#ifdef QUORLEX_ORTHOVANE_FRAMEWORKS

#include "ISpellCheckedWord.h"
#include "LM_DictUseType.h"
#include "LM_UniString.h"
#include "LanguageLocaleTable.h"
#include "Orthovane/Orthovane.h"
#include "SpellingService.h"
#include "core/ProviderManager.h"
#include "platform/Bundle.h"
#include "platform/PrivateFrameworks.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"

#include <hunspell.hxx>
#include <unicode/unistr.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quorlex;

constexpr unsigned short kEnglish = 2; // en_US, "en" for the framework
const char kWordList[] = "/usr/share/dict/american-english";
constexpr std::size_t kWords = 5000;
constexpr std::size_t kSuggestionWords = 20;

struct Words {
    std::vector<std::string> utf8;
    std::vector<LM_UniString> utf16;
};

// Every n-th entry of the word list (the same on every machine), as it is or with two
// neighbouring letters swapped.
Words Load(bool misspelled) {
    std::vector<std::string> all;
    std::ifstream in(kWordList);
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 4 && line.find('\'') == std::string::npos)
            all.push_back(line);
    Words words;
    const std::size_t step = all.size() > kWords ? all.size() / kWords : 1;
    for (std::size_t i = 0; i < all.size() && words.utf8.size() < kWords; i += step) {
        std::string word = all[i];
        if (misspelled)
            std::swap(word[1], word[2]);
        words.utf8.push_back(word);
        icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
        words.utf16.emplace_back(reinterpret_cast<const unsigned short *>(text.getBuffer()),
                                 (unsigned long)text.length());
    }
    return words;
}

const Words &Correct() {
    static const Words words = Load(false);
    return words;
}
const Words &Misspelled() {
    static const Words words = Load(true);
    return words;
}
const Words &Pick(const benchmark::State &state) {
    return state.range(0) ? Misspelled() : Correct();
}

Hunspell &Direct() {
    static Hunspell *hunspell = [] {
        const std::string base = std::string(QUORLEX_ORTHOVANE_DICTIONARIES) + "/en_US";
        return new Hunspell((base + ".aff").c_str(), (base + ".dic").c_str());
    }();
    return *hunspell;
}

SpellingService *Service() {
    thread_local std::unique_ptr<SpellingService> service = [] {
        std::unique_ptr<SpellingService> made(
            OSXBuildinLinguisticServiceProvider::GetInstance()->CreateSpellingService(
                kEnglish, kDictUseMainAndUser));
        // The framework opens its dictionary at the first check, outside the timing.
        if (made)
            made->IsWord(LM_UniString("warm"));
        return made;
    }();
    return service.get();
}

void BM_ProviderIsWord(benchmark::State &state) {
    const Words &words = Pick(state);
    SpellingService *service = Service();
    if (!service) {
        state.SkipWithError("no spelling service");
        return;
    }
    std::size_t i = 0, accepted = 0;
    for (auto _ : state) {
        accepted += service->IsWord(words.utf16[i]);
        i = (i + 1) % words.utf16.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["accepted"] = benchmark::Counter(double(accepted) / double(state.iterations()),
                                                    benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_ProviderIsWord)->Arg(0)->Arg(1)->ArgName("misspelled");
BENCHMARK(BM_ProviderIsWord)->Arg(0)->ArgName("misspelled")->Threads(4)->UseRealTime();

void BM_FrameworkCheck(benchmark::State &state) {
    const Words &words = Pick(state);
    static std::shared_ptr<platform::Bundle> bundle =
        platform::Bundle::Open(std::string(QUORLEX_ORTHOVANE_FRAMEWORKS) + "/Orthovane.framework");
    auto setLanguage = reinterpret_cast<OrthovaneSetLanguageFunction>(
        bundle ? bundle->FunctionPointerForName("SetLanguage") : nullptr);
    auto check = reinterpret_cast<OrthovaneCheckSpellingOfStringFunction>(
        bundle ? bundle->FunctionPointerForName("CheckSpellingOfString") : nullptr);
    if (!setLanguage || !check) {
        state.SkipWithError("no framework");
        return;
    }
    const OrthovaneString en = OrthovaneStringBorrow(reinterpret_cast<const uint16_t *>(u"en"), 2);
    setLanguage(&en); // opens the dictionary, outside the timing
    std::size_t i = 0, accepted = 0;
    for (auto _ : state) {
        const LM_UniString &word = words.utf16[i];
        const OrthovaneString text =
            OrthovaneStringBorrow(word.data(), OrthovaneIndex(word.length()));
        setLanguage(&en);
        accepted += check(&text, 0).length == 0;
        i = (i + 1) % words.utf16.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["accepted"] = benchmark::Counter(double(accepted) / double(state.iterations()),
                                                    benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_FrameworkCheck)->Arg(0)->Arg(1)->ArgName("misspelled");

void BM_HunspellSpell(benchmark::State &state) {
    const Words &words = Pick(state);
    Hunspell &hunspell = Direct();
    std::size_t i = 0, accepted = 0;
    for (auto _ : state) {
        accepted += hunspell.spell(words.utf8[i]);
        i = (i + 1) % words.utf8.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["accepted"] = benchmark::Counter(double(accepted) / double(state.iterations()),
                                                    benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_HunspellSpell)->Arg(0)->Arg(1)->ArgName("misspelled");

// One iteration asks for the suggestions of every word of a fixed set of misspellings; the
// items are suggestion lists.
void BM_ProviderSuggestions(benchmark::State &state) {
    const Words &words = Misspelled();
    SpellingService *service = Service();
    if (!service) {
        state.SkipWithError("no spelling service");
        return;
    }
    std::size_t total = 0;
    for (auto _ : state)
        for (std::size_t i = 0; i < kSuggestionWords; ++i) {
            std::unique_ptr<ISpellCheckedWord> list(service->GetSuggestions(words.utf16[i]));
            total += list ? list->size() : 0;
        }
    const double lists = double(state.iterations()) * double(kSuggestionWords);
    state.SetItemsProcessed(std::int64_t(lists));
    state.counters["suggestions"] = benchmark::Counter(double(total) / lists);
}
BENCHMARK(BM_ProviderSuggestions)->Unit(benchmark::kMillisecond);

void BM_HunspellSuggest(benchmark::State &state) {
    const Words &words = Misspelled();
    Hunspell &hunspell = Direct();
    std::size_t total = 0;
    for (auto _ : state)
        for (std::size_t i = 0; i < kSuggestionWords; ++i)
            total += hunspell.suggest(words.utf8[i]).size();
    const double lists = double(state.iterations()) * double(kSuggestionWords);
    state.SetItemsProcessed(std::int64_t(lists));
    state.counters["suggestions"] = benchmark::Counter(double(total) / lists);
}
BENCHMARK(BM_HunspellSuggest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // The user-dictionary folders the provider's services touch go to a folder of the run's
    // own, removed afterwards.
    char folder[] = "/tmp/quorlex-bench-osprovider-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("HOME", folder, 1);
    platform::SetPrivateFrameworksFolderForTesting(QUORLEX_ORTHOVANE_FRAMEWORKS);
    // The built-in provider names the languages in a full installation.
    ProviderManager::GetInstance()->RegisterLanguage(LanguageIdToLocale(kEnglish));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

#else

BENCHMARK_MAIN();

#endif
