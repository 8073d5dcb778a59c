// Speed of pattern hyphenation: words hyphenated per second over the whole Debian American
// English word list (wamerican) with Debian's en_US patterns (hyphen-en-us) compiled by mkhyp,
// with and without the language rules that grade the breaks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/text/word.h"

using namespace quorlex;

namespace {

// Measures hyphenation with one pattern handle and one word list, both prepared by setup() on
// first use and shared by the two variants of the benchmark. The patterns are compiled into a
// temporary folder, opened, and the folder is removed again before any timing starts. A failed
// compile leaves the handle null and an unreadable list leaves the words empty; BM_Hyphenate
// checks for both and skips.
struct Setup {
    mer_hyph *handle = nullptr;
    std::vector<std::string> words; // 8-bit, code page of English
};

const Setup &setup() {
    static const Setup s = [] {
        Setup out;
        // A writable array is needed because mkdtemp replaces the X characters in place.
        char dir[] = "/tmp/quorlex-bench-hyph-XXXXXX";
        if (!mkdtemp(dir))
            return out;
        const std::string hyp = std::string(dir) + "/en_US.hyp";
        const std::string cmd = std::string(QUORLEX_TOOLS_DIR) +
                                "/mkhyp --lang eng /usr/share/hyphen/hyph_en_US.dic " + hyp +
                                " > /dev/null";
        if (std::system(cmd.c_str()) == 0) {
            uint32_t status = 0;
            out.handle = mer_hyphopen(hyp.c_str(), 0, &status);
        }
        // The file is removed even when the compile failed, since rmdir succeeds only on an empty
        // folder.
        std::remove(hyp.c_str());
        rmdir(dir);

        std::ifstream in("/usr/share/dict/american-english");
        mer_cfconv_token token = mer_cfconv_acquire();
        for (std::string line; std::getline(in, line);) {
            uint16_t buf[128];
            if (!mer_utf8_to_u(buf, 128, line.data(), line.size(), token))
                continue;
            mer_word word;
            if (mer_u_word_set(buf, &word, MER_ENGLISH) == 2)
                out.words.emplace_back(word.native);
        }
        mer_cfconv_release(token);
        return out;
    }();
    return s;
}

void BM_Hyphenate(benchmark::State &state) {
    const Setup &s = setup();
    if (!s.handle || s.words.empty()) {
        state.SkipWithError("no compiled en_US patterns or no word list");
        return;
    }
    const bool rules = state.range(0) != 0;
    uint8_t marks[MER_HYPH_MARKS];
    size_t breaks = 0;
    for (auto _ : state) {
        for (const auto &w : s.words) {
            breaks += static_cast<size_t>(mer_hyphenate(w.c_str(), marks, s.handle));
            // The rules work on the marks that mer_hyphenate has just written for the same word,
            // so they must come second.
            if (rules)
                mer_hyph_rules(w.c_str(), marks, s.handle);
            benchmark::DoNotOptimize(marks);
        }
    }
    benchmark::DoNotOptimize(breaks);
    // One iteration covers the whole list, so 10 iterations over 1000 words count as 10000 items,
    // while the reported time is per pass.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.words.size()));
    state.counters["words"] = static_cast<double>(s.words.size());
}
BENCHMARK(BM_Hyphenate)->Arg(0)->Arg(1)->ArgName("rules")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
