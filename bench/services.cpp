// Cost of each layer of text spell checking over a long English text (the licence texts of
// /usr/share/common-licenses): the tokenizer alone, the provider's spelling service alone over
// the same tokens, the text-level service's CheckText, and the per-language service's IsWord
// per token; then the service factories. The layers that may log run with usage logging off
// and on (through the recording stand-in of the framework, when the build made it).
//
// The provider is the test suite's fake provider, compiled into this program, accepting the
// words of the Debian word list (wamerican): the figures show the cost of the library's own
// layers over a provider whose lookup is a set search.

#include "../tests/support/FakeProvider.cpp"
#include "../tests/support/FakeProvider.h"

#include "IHyphenService.h"
#include "ISpellingService.h"
#include "ITokenizer.h"
#include "LM_SpellingService.h"
#include "LM_exception.h"
#include "SpellingService.h"
#include "core/LinguisticServiceImp.h"
#include "core/UsageLogger.h"

#include <benchmark/benchmark.h>
#include <unicode/unistr.h>

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quorlex;

const char kLocale[] = "en_US";

std::vector<UniChar> LicenceText() {
    const std::string folder = "/usr/share/common-licenses";
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end()); // the same text on every machine
    std::string text;
    for (const std::string &name : names) {
        std::ifstream in(folder + "/" + name);
        std::stringstream content;
        content << in.rdbuf();
        text += content.str() + "\n";
    }
    if (text.empty())
        text = "The quick brown fox jumps over the lazy dog.";
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
    return std::vector<UniChar>(units.getBuffer(), units.getBuffer() + units.length());
}

const std::vector<UniChar> &Text() {
    static const std::vector<UniChar> text = LicenceText();
    return text;
}

test::FakeProvider &Provider() {
    static test::FakeProvider *provider = [] {
        auto *p = new test::FakeProvider("Fake");
        for (unsigned short type : {0, 1}) {
            p->AddService(type);
            p->AddLanguage(kLocale, type, 0);
        }
        std::vector<std::string> words;
        std::ifstream in("/usr/share/dict/american-english");
        for (std::string word; std::getline(in, word);)
            words.push_back(word);
        p->AcceptWords(words);
        return p;
    }();
    return *provider;
}

struct TokenizerDeleter {
    void operator()(ITokenizer *t) const { t->Release(); }
};
using TokenizerPtr = std::unique_ptr<ITokenizer, TokenizerDeleter>;

TokenizerPtr TextTokenizer() {
    TokenizerPtr tokenizer(ITokenizer::createInstance(kLocale));
    tokenizer->SetText(Text().data(), unsigned(Text().size()));
    return tokenizer;
}

// The tokens of the text, as the text check hands them to the spelling service.
const std::vector<LM_UniString> &Tokens() {
    static const std::vector<LM_UniString> tokens = [] {
        std::vector<LM_UniString> out;
        TokenizerPtr tokenizer = TextTokenizer();
        TokenRange range;
        while (tokenizer->NextToken(range))
            out.push_back(tokenizer->GetTokenText(range));
        return out;
    }();
    return tokens;
}

void CountWords(benchmark::State &state) {
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Tokens().size()));
}

// Usage logging for one benchmark: on through the stand-in framework, or off.
class Logging {
public:
    explicit Logging(benchmark::State &state, bool on) {
        if (!on)
            return;
        const std::string folder =
            std::string(QUORLEX_TOOLS_DIR) + "/../tests/fakes/tallyweave/full";
        const std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
        try {
            logger->Initialize("bench", folder, "quorlex bench", "1", 0);
        } catch (const LM_exception &) {
        }
        if (!logger->IsEnabled()) {
            state.SkipWithError("the usage-logging stand-in was not built (tests/fakes)");
            return;
        }
        // The stand-in keeps every call; it is cleared now and then.
        framework =
            dlopen((folder + "/Tallyweave.framework/Tallyweave").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (framework)
            reset = reinterpret_cast<void (*)()>(dlsym(framework, "FakeTallyweaveReset"));
    }
    ~Logging() {
        UsageLogger::ShutdownInstance();
        if (framework) {
            Clear();
            dlclose(framework);
        }
    }
    void Clear() const {
        if (reset)
            reset();
    }

private:
    void *framework = nullptr;
    void (*reset)() = nullptr;
};

void TokenizerAlone(benchmark::State &state) {
    TokenizerPtr tokenizer = TextTokenizer();
    for (auto _ : state) {
        tokenizer->Reset();
        TokenRange range;
        while (tokenizer->NextToken(range))
            benchmark::DoNotOptimize(tokenizer->GetTokenText(range));
    }
    CountWords(state);
}

void SpellingServiceAlone(benchmark::State &state) {
    std::unique_ptr<SpellingService> service(Provider().CreateSpellingService(kLocale, 2));
    std::size_t misspelled = 0;
    for (auto _ : state)
        for (const LM_UniString &token : Tokens())
            misspelled += service->IsWord(token) ? 0 : 1;
    CountWords(state);
    state.counters["misspelled"] = double(misspelled) / double(state.iterations());
}

void CheckText(benchmark::State &state, bool logging) {
    Logging on(state, logging);
    std::unique_ptr<ISpellingService, void (*)(ISpellingService *)> service(
        ISpellingService::createInstance(&Provider(), kLocale),
        [](ISpellingService *s) { s->Release(); });
    TokenizerPtr tokenizer = TextTokenizer();
    std::vector<TokenRange> out;
    for (auto _ : state) {
        out.clear();
        service->CheckText(tokenizer.get(), out);
    }
    CountWords(state);
    state.counters["misspelled"] = double(out.size());
}

void LinguisticServiceIsWord(benchmark::State &state, bool logging) {
    Logging on(state, logging);
    LinguisticServiceImp service(
        &Provider(), ProviderManager::GetInstance()->RegisterLanguage(kLocale), kLocale, 2);
    for (auto _ : state)
        for (const LM_UniString &token : Tokens())
            benchmark::DoNotOptimize(service.IsWord(token));
    CountWords(state);
}

// One spelling and one hyphenation service made and released per iteration.
void Factories(benchmark::State &state, bool logging) {
    Logging on(state, logging);
    std::size_t made = 0;
    for (auto _ : state) {
        ISpellingService::createInstance(&Provider(), kLocale)->Release();
        IHyphenService::createInstance(&Provider(), kLocale)->Release();
        if (++made % 4096 == 0) {
            state.PauseTiming();
            on.Clear();
            state.ResumeTiming();
        }
    }
}

BENCHMARK(TokenizerAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(SpellingServiceAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckText, logging_off, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckText, logging_on, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinguisticServiceIsWord, logging_off, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinguisticServiceIsWord, logging_on, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Factories, logging_off, false);
BENCHMARK_CAPTURE(Factories, logging_on, true);

} // namespace

BENCHMARK_MAIN();
