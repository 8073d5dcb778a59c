// Correction quality: seeded misspellings of the kinds people make, over a sample of Debian's
// American English word list, corrected with mer_u_correct on the English lexicon built from
// the same list. Reports, by kind of error, the share of cases whose correct word comes first,
// in the first five, in the first ten and anywhere, and the mean list length; then times the
// corrections as a benchmark.
//
//   bench_correct_quality [--sample N] [--seed S] [--core-letters N] [--core-names]
//                          [--core-bands] [--no-filter] [--threshold kept|recomputed|both]
//                          [--min-letters N] [--max-letters N] [--misses K]
//                          [benchmark options]
//
// The dictionaries are built as the demo data is: the word list without its junk entries
// (--no-filter keeps them), the main lexicon from it, and one core lexicon of its lower-case
// words of letters only, up to --core-letters letters (default 7, the most that fit one file;
// --core-names takes capitalised words too). The search paths measured: the main lexicon
// alone, and the core lexicon in front of it, where the near words of the core lexicon fill
// the table first and the threshold handed on to the main lexicon matters. --core-bands also
// measures five core lexicons that together hold every word up to 15 letters, in bands of
// lengths, to show what near words of longer words would add.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/correct/correct.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/verify/verify.h"

using namespace quorlex;

namespace {

const char *kWordList = "/usr/share/dict/american-english";

struct Options {
    std::size_t sample = 2000;
    unsigned seed = 20261227;
    std::size_t core_letters = 7;
    bool core_bands = false; // also measure the banded core lexicons
    bool filter = true;      // leave the word list's junk entries out
    bool core_names = false; // names and abbreviations in the core lexicons too
    std::string threshold = "both";
    std::size_t misses = 0; // misses to print per kind
    std::size_t min_letters = 3, max_letters = 30;
};
Options g_options;

bool Run(const std::string &cmd) { return std::system((cmd + " > /dev/null").c_str()) == 0; }
std::string Tool(const std::string &name) { return std::string(QUORLEX_TOOLS_DIR) + "/" + name; }

std::vector<std::string> ReadLines(const std::string &path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            out.push_back(line);
    return out;
}

bool Lower(const std::string &w) {
    return !w.empty() &&
           std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The bands of word lengths of the banded core lexicons (--core-bands): one core lexicon file
// holds at most 65535 bytes of entries, so the words up to the longest length a core lexicon
// holds are cut into bands that each fit one file.
const std::vector<std::pair<std::size_t, std::size_t>> kCoreBands = {
    {1, 5}, {6, 7}, {8, 8}, {9, 10}, {11, 15}};

// Which core lexicons stand in front of the main lexicon.
enum class Cores { none, one, bands };

// The English dictionaries, built into a temporary folder by our tools the way the demo data
// is built: the word list without its junk entries, the main lexicon from it, and the core
// lexicon of its lower-case words of letters only, up to core_letters letters; with
// --core-bands also the core lexicons of the banded lengths.
struct English {
    std::string dir;
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_lex *lex = nullptr;
    mer_corelex *core = nullptr;
    std::vector<mer_corelex *> bands;

    // One core lexicon of the words of lo to hi letters.
    mer_corelex *Core(const std::string &words, const std::string &name, std::size_t lo,
                      std::size_t hi) {
        const std::string stem = dir + "/" + name;
        if (!Run("'" + Tool("wordfilter") + "' --letters-only " +
                 (g_options.core_names ? "" : "--lower ") + "--lengths " + std::to_string(lo) +
                 "-" + std::to_string(hi) + " '" + words + "' '" + stem + ".txt'") ||
            !Run("'" + Tool("mkclx") + "' --language 1 '" + stem + ".txt' '" + stem + ".clx'"))
            return nullptr;
        std::uint32_t status = 0;
        return mer_corelexopen((stem + ".clx").c_str(), 0, &status);
    }

    bool Build(std::size_t core_letters, bool filter, bool with_bands) {
        char tmpl[] = "/tmp/correct_quality.XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        dir = tmpl;
        const std::string src = QUORLEX_SOURCE_DIR;
        const std::string words = dir + "/words.txt";
        if (!Run("'" + Tool("wordfilter") + "' " + (filter ? "--english-junk " : "") + "'" +
                 kWordList + "' '" + words + "'") ||
            !Run("'" + Tool("mkphon") + "' '" + src + "/tools/mkphon/english.rules' '" + dir +
                 "/en.phn'") ||
            !Run("'" + Tool("mklex") + "' --phon '" + dir + "/en.phn' '" + words + "' '" + dir +
                 "/en.lex'"))
            return false;
        core = Core(words, "core", 1, core_letters);
        if (!core)
            return false;
        for (std::size_t b = 0; with_bands && b < kCoreBands.size(); ++b) {
            mer_corelex *band =
                Core(words, "band" + std::to_string(b), kCoreBands[b].first, kCoreBands[b].second);
            if (!band)
                return false;
            bands.push_back(band);
        }
        std::uint32_t status = 0;
        phon = mer_phon_alloc((dir + "/en.phn").c_str(), 0, &status);
        cache = mer_cache_create(64, 128);
        if (!phon || !cache)
            return false;
        lex = mer_lexopen((dir + "/en.lex").c_str(), 0, cache, phon, &status);
        return lex != nullptr;
    }
    // A search path of the chosen core lexicons in front of the main lexicon.
    mer_searchpath *Path(Cores cores) const {
        mer_searchpath *path = mer_searchpath_create(bands.size() + 2);
        if (cores == Cores::one)
            mer_searchpath_add(core, 0, MER_SEARCH_DEFAULT, path);
        if (cores == Cores::bands)
            for (mer_corelex *c : bands)
                mer_searchpath_add(c, 0, MER_SEARCH_DEFAULT, path);
        mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, path);
        return path;
    }
    ~English() {
        mer_lexclose(lex);
        mer_corelexclose(core);
        for (mer_corelex *c : bands)
            mer_corelexclose(c);
        mer_cache_free(cache);
        mer_phon_free(phon);
        if (!dir.empty())
            Run("rm -rf '" + dir + "'");
    }
};

struct Case {
    std::string kind, typo, target;
};

const char *kLetters = "abcdefghijklmnopqrstuvwxyz";

// Sound-alike spellings: each pair is tried both ways.
const std::vector<std::pair<std::string, std::string>> kSoundAlike = {
    {"ph", "f"},      {"c", "k"},       {"ie", "ei"}, {"ance", "ence"}, {"ant", "ent"},
    {"able", "ible"}, {"tion", "sion"}, {"ck", "k"},  {"ous", "us"},    {"ise", "ize"},
    {"er", "or"},     {"ar", "er"},     {"ee", "ea"}, {"ai", "ay"},     {"s", "c"},
    {"x", "cks"},     {"qu", "kw"},     {"wh", "w"},  {"gh", "f"},      {"y", "ie"},
};

// Makes the misspellings of one word; each kind gets at most one case per word.
void Misspell(const std::string &w, const std::vector<std::string> &sample, std::mt19937 &rng,
              std::vector<Case> &out) {
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const std::size_t n = w.size();
    {
        const std::size_t i = pick(n);
        out.push_back({"omission", w.substr(0, i) + w.substr(i + 1), w});
    }
    {
        const std::size_t i = pick(n + 1);
        out.push_back({"insertion", w.substr(0, i) + kLetters[pick(26)] + w.substr(i), w});
    }
    {
        const std::size_t i = pick(n);
        char c;
        do
            c = kLetters[pick(26)];
        while (c == w[i]);
        std::string t = w;
        t[i] = c;
        out.push_back({"substitution", t, w});
    }
    {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (w[i] != w[i + 1])
                at.push_back(i);
        if (!at.empty()) {
            std::string t = w;
            const std::size_t i = at[pick(at.size())];
            std::swap(t[i], t[i + 1]);
            out.push_back({"transposition", t, w});
        }
    }
    {
        std::vector<std::size_t> doubles, singles;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 1 < n && w[i] == w[i + 1])
                doubles.push_back(i);
            else if ((i == 0 || w[i - 1] != w[i]) && std::strchr("bcdfglmnprstz", w[i]))
                singles.push_back(i);
        }
        if (!doubles.empty()) {
            const std::size_t i = doubles[pick(doubles.size())];
            out.push_back({"undoubled", w.substr(0, i) + w.substr(i + 1), w});
        }
        if (!singles.empty()) {
            const std::size_t i = singles[pick(singles.size())];
            out.push_back({"doubled", w.substr(0, i + 1) + w.substr(i), w});
        }
    }
    {
        std::vector<std::string> options;
        for (const auto &p : kSoundAlike)
            for (int dir = 0; dir < 2; ++dir) {
                const std::string &from = dir ? p.second : p.first, &to = dir ? p.first : p.second;
                for (std::size_t at = w.find(from); at != std::string::npos;
                     at = w.find(from, at + 1))
                    options.push_back(w.substr(0, at) + to + w.substr(at + from.size()));
            }
        if (!options.empty())
            out.push_back({"sound-alike", options[pick(options.size())], w});
    }
    {
        const std::string &other = sample[pick(sample.size())];
        if (w.size() + other.size() < 40)
            out.push_back({"run-together", w + other, w + " " + other});
    }
}

struct Tally {
    std::size_t cases = 0, top1 = 0, top5 = 0, top10 = 0, any = 0, length = 0;
    std::vector<std::string> misses;
};

std::u16string U(const std::string &a) { return std::u16string(a.begin(), a.end()); }

std::vector<std::string> Suggest(mer_correct_ctx *ctx, const std::string &typo) {
    const std::u16string u = U(typo);
    std::uint16_t **list =
        mer_u_correct(reinterpret_cast<const std::uint16_t *>(u.c_str()), ctx, 0);
    std::vector<std::string> out;
    for (; list && *list; ++list) {
        std::string s;
        for (const std::uint16_t *p = *list; *p; ++p)
            s.push_back(*p < 128 ? static_cast<char>(*p) : '?');
        out.push_back(s);
    }
    return out;
}

struct Config {
    std::string name;
    Cores cores;
    std::uint32_t threshold_mode;
};

std::map<std::string, Tally> Measure(English &en, const Config &cfg,
                                     const std::vector<Case> &cases) {
    mer_searchpath *path = en.Path(cfg.cores);
    mer_correct_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    mer_correct_init(path, MER_CORRECT_ALL, MER_ENGLISH, &ctx);
    ctx.threshold_mode = cfg.threshold_mode;
    std::map<std::string, Tally> by_kind;
    for (const Case &c : cases) {
        const auto list = Suggest(&ctx, c.typo);
        const auto it = std::find(list.begin(), list.end(), c.target);
        const std::size_t rank = it == list.end() ? SIZE_MAX : std::size_t(it - list.begin());
        const std::string size = c.target.size() <= 5 ? "all, 3-5 letters" : "all, 6+ letters";
        for (const std::string &k : {c.kind, std::string("all"), size}) {
            Tally &t = by_kind[k];
            ++t.cases;
            t.top1 += rank < 1;
            t.top5 += rank < 5;
            t.top10 += rank < 10;
            t.any += rank != SIZE_MAX;
            t.length += list.size();
            if (rank != 0 && k == c.kind && t.misses.size() < g_options.misses)
                t.misses.push_back(c.typo + " -> " + (list.empty() ? "(none)" : list[0]) +
                                   " (want " + c.target + ")");
        }
    }
    mer_correct_free(&ctx);
    mer_searchpath_free(path);
    return by_kind;
}

void Report(const Config &cfg, const std::map<std::string, Tally> &by_kind) {
    std::printf("\n%s\n", cfg.name.c_str());
    std::printf("  %-14s %6s %7s %7s %7s %9s %8s\n", "kind", "cases", "top1%", "top5%", "top10%",
                "anywhere%", "mean len");
    auto pct = [](std::size_t a, std::size_t b) { return b ? 100.0 * a / b : 0.0; };
    for (const auto &kv : by_kind) {
        const Tally &t = kv.second;
        std::printf("  %-14s %6zu %7.1f %7.1f %7.1f %9.1f %8.2f\n", kv.first.c_str(), t.cases,
                    pct(t.top1, t.cases), pct(t.top5, t.cases), pct(t.top10, t.cases),
                    pct(t.any, t.cases), t.cases ? double(t.length) / t.cases : 0.0);
        for (const auto &m : t.misses)
            std::printf("      miss: %s\n", m.c_str());
    }
}

English *g_english = nullptr;
std::vector<Case> *g_cases = nullptr;

void BM_CorrectMisspellings(benchmark::State &state) {
    mer_searchpath *path = g_english->Path(static_cast<Cores>(state.range(0)));
    mer_correct_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    mer_correct_init(path, MER_CORRECT_ALL, MER_ENGLISH, &ctx);
    std::vector<std::u16string> words;
    for (const Case &c : *g_cases)
        words.push_back(U(c.typo));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &w = words[i++ % words.size()];
        benchmark::DoNotOptimize(
            mer_u_correct(reinterpret_cast<const std::uint16_t *>(w.c_str()), &ctx, 0));
    }
    state.SetItemsProcessed(state.iterations());
    mer_correct_free(&ctx);
    mer_searchpath_free(path);
}
// core: 0 none, 1 the core lexicon of short words, 2 the banded core lexicons (--core-bands).
BENCHMARK(BM_CorrectMisspellings)->Arg(0)->Arg(1)->Arg(2)->ArgName("core");

} // namespace

int main(int argc, char **argv) {
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--sample")
            g_options.sample = std::stoul(next());
        else if (a == "--seed")
            g_options.seed = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--core-letters")
            g_options.core_letters = std::stoul(next());
        else if (a == "--core-names")
            g_options.core_names = true;
        else if (a == "--core-bands")
            g_options.core_bands = true;
        else if (a == "--no-filter")
            g_options.filter = false;
        else if (a == "--threshold")
            g_options.threshold = next();
        else if (a == "--min-letters")
            g_options.min_letters = std::stoul(next());
        else if (a == "--max-letters")
            g_options.max_letters = std::stoul(next());
        else if (a == "--misses")
            g_options.misses = std::stoul(next());
        else
            rest.push_back(argv[i]);
    }
    English en;
    if (!en.Build(g_options.core_letters, g_options.filter, g_options.core_bands)) {
        std::cerr << "correct_quality: cannot build the English dictionaries\n";
        return 1;
    }
    // The sample: lower-case words of the chosen lengths.
    std::vector<std::string> words;
    for (const auto &w : ReadLines(kWordList))
        if (Lower(w) && w.size() >= g_options.min_letters && w.size() <= g_options.max_letters)
            words.push_back(w);
    std::mt19937 rng(g_options.seed);
    std::shuffle(words.begin(), words.end(), rng);
    if (words.size() > g_options.sample)
        words.resize(g_options.sample);

    // Misspellings that are words themselves are no misspellings.
    mer_searchpath *path = en.Path(Cores::one);
    mer_verify_ctx vctx;
    std::memset(&vctx, 0, sizeof vctx);
    mer_verify_init(path, MER_VERIFY_SPELLING, MER_ENGLISH, &vctx);
    std::vector<Case> all, cases;
    for (const auto &w : words)
        Misspell(w, words, rng, all);
    for (const Case &c : all) {
        std::uint32_t detail = 0;
        if (c.typo.size() < 64 && !mer_verify(c.typo.c_str(), &vctx, &detail))
            cases.push_back(c);
    }
    mer_searchpath_free(path);
    std::printf("Correction quality over %zu words of %s (seed %u): %zu misspellings\n",
                words.size(), kWordList, g_options.seed, cases.size());

    std::vector<Config> configs;
    const bool kept = g_options.threshold != "recomputed",
               recomputed = g_options.threshold != "kept";
    configs.push_back({"main lexicon", Cores::none, MER_THRESHOLD_KEPT});
    const std::string core = "core lexicon (<= " + std::to_string(g_options.core_letters) +
                             " letters) + main lexicon, threshold ";
    if (kept)
        configs.push_back({core + "kept after re-scoring", Cores::one, MER_THRESHOLD_KEPT});
    if (recomputed)
        configs.push_back(
            {core + "recomputed after re-scoring", Cores::one, MER_THRESHOLD_RECOMPUTED});
    if (g_options.core_bands)
        configs.push_back({"core lexicons in bands (<= 15 letters) + main lexicon, threshold kept",
                           Cores::bands, MER_THRESHOLD_KEPT});
    for (const Config &cfg : configs)
        Report(cfg, Measure(en, cfg, cases));
    std::printf("\n");
    std::fflush(stdout);

    g_english = &en;
    g_cases = &cases;
    int bargc = static_cast<int>(rest.size());
    benchmark::Initialize(&bargc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
