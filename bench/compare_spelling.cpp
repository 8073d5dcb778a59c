// Spelling side by side: the engine on the demo's English dictionaries and the open-source
// checkers users know (Hunspell and Nuspell over Debian's hunspell-en-us, Aspell over aspell-en
// in its "normal" suggestion mode), on the same inputs, in one run, on the calling thread:
//
// - checking correct words: distinct words of Debian's American English list (wamerican);
// - checking running prose: the words of the licence texts in /usr/share/common-licenses;
// - checking misspelt words: one letter of a list word left out, added, changed or two swapped,
//   kept when the list does not hold the result;
// - suggestions on real misspellings: Debian lintian's list of misspellings seen in package
//   descriptions (/usr/share/lintian/data/spelling/corrections, "wrong||right" a line). A pair
//   is scored for a checker only when that checker accepts the right word and rejects the wrong
//   one; the share of scored pairs whose right word comes first, among the first five, the
//   first ten or anywhere is given with the count of scored pairs, also over the pairs that
//   every checker scores. The time of each of those suggestions gives the mean and the 95th
//   percentile;
// - memory after load: the growth of the resident set when the dictionaries are loaded, in a
//   child process made for it before anything else is loaded.
//
// The engine is run the way a host runs it: from the UTF-8 word to the answer (conversion to
// UTF-16 included); its check of words already in UTF-16 is shown beside it. Speeds are the best
// of --repeat passes over each input. Pin the program to one core (taskset -c N) for
// single-core figures.
//
//   bench_compare_spelling [--pairs N] [--words N] [--misspelt N] [--repeat N] [--seed S]
//                          [--data FOLDER] [--only NAME,NAME]
//     --pairs N     real misspellings to score (a seeded sample; 0: all of them; default 2000)
//     --words N     distinct list words to check (default 100000)
//     --misspelt N  misspelt words to check (default 20000)
//     --data FOLDER an existing demo data folder (default: built by scripts/demo-data.d into a
//                   temporary folder)
//     --only LIST   the checkers to run: quorlex, hunspell, nuspell, aspell
// Options of Google Benchmark (--benchmark_*) are accepted and ignored.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "bench_support.h"
#include "data_folder.h"

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/correct/correct.h"
#include "engine/verify/verify.h"

#if QUORLEX_WITH_HUNSPELL
#include <hunspell.hxx>
#endif
#if QUORLEX_WITH_NUSPELL
#include <nuspell/dictionary.hxx>
#endif
#if QUORLEX_WITH_ASPELL
#include <aspell.h>
#endif

using namespace quorlex;

namespace {

const char *kWordList = "/usr/share/dict/american-english";
const char *kLicences = "/usr/share/common-licenses";
const char *kCorrections = "/usr/share/lintian/data/spelling/corrections";
const char *kHunspellAff = "/usr/share/hunspell/en_US.aff";
const char *kHunspellDic = "/usr/share/hunspell/en_US.dic";

struct Options {
    std::size_t pairs = 2000, words = 100000, misspelt = 20000, repeat = 3;
    unsigned seed = 20261228;
    std::string data;
    std::set<std::string> only;
};
Options g_options;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// One checker under test: load once, then check and suggest UTF-8 words.
class Checker {
public:
    virtual ~Checker() = default;
    virtual std::string Name() const = 0;
    virtual bool Load() = 0;
    virtual bool Check(const std::string &word) = 0;
    virtual std::vector<std::string> Suggest(const std::string &word) = 0;
};

// The engine on the demo data: core lexicon(s) in front of the main lexicon, the verification
// flags and correction methods of checktext.
class Quorlex : public Checker {
public:
    Quorlex(std::string folder, bool hyphenation)
        : folder_(std::move(folder)), hyphenation_(hyphenation) {}
    ~Quorlex() override {
        if (loaded_)
            mer_correct_free(&correct_);
        mer_searchpath_free(path_);
        if (token_)
            mer_cfconv_release(token_);
    }
    std::string Name() const override { return "quorlex"; }
    bool Load() override {
        token_ = mer_cfconv_acquire();
        data_.Open(folder_, MER_ENGLISH, hyphenation_);
        if (data_.lexicons.empty() || !(path_ = data_.SearchPath()))
            return false;
        std::memset(&verify_, 0, sizeof verify_);
        std::memset(&correct_, 0, sizeof correct_);
        mer_verify_init(path_, 93, MER_ENGLISH, &verify_);
        loaded_ = mer_correct_init(path_, MER_CORRECT_ALL, MER_ENGLISH, &correct_) != 0;
        return loaded_;
    }
    // UTF-8 to UTF-16 (false for a word the engine cannot hold).
    bool ToUtf16(const std::string &word, std::u16string &out) {
        std::uint16_t units[4 * MER_WORD_UNICODE];
        const std::size_t n =
            mer_utf8_to_u(units, sizeof units / sizeof units[0], word.data(), word.size(), token_);
        if (n == 0 || n >= MER_WORD_UNICODE)
            return false;
        out.assign(units, units + n);
        return true;
    }
    bool Check(const std::string &word) override {
        std::u16string u;
        return ToUtf16(word, u) && Check16(u);
    }
    bool Check16(const std::u16string &u) {
        std::uint32_t detail = 0;
        return mer_u_verify(reinterpret_cast<const std::uint16_t *>(u.c_str()), &verify_,
                            &detail) != 0;
    }
    std::vector<std::string> Suggest(const std::string &word) override {
        std::vector<std::string> out;
        std::u16string u;
        if (!ToUtf16(word, u))
            return out;
        std::uint16_t **list =
            mer_u_correct(reinterpret_cast<const std::uint16_t *>(u.c_str()), &correct_, 0);
        for (; list && *list; ++list) {
            char text[4 * MER_WORD_UNICODE];
            mer_u_to_utf8(text, sizeof text, *list, token_);
            out.emplace_back(text);
        }
        return out;
    }

private:
    std::string folder_;
    bool hyphenation_;
    tools::DataFolder data_;
    mer_searchpath *path_ = nullptr;
    mer_verify_ctx verify_;
    mer_correct_ctx correct_;
    mer_cfconv_token token_ = nullptr;
    bool loaded_ = false;
};

#if QUORLEX_WITH_HUNSPELL
class HunspellChecker : public Checker {
public:
    std::string Name() const override { return "Hunspell"; }
    bool Load() override {
        if (!std::ifstream(kHunspellAff) || !std::ifstream(kHunspellDic))
            return false;
        h_ = std::make_unique<Hunspell>(kHunspellAff, kHunspellDic);
        return true;
    }
    bool Check(const std::string &word) override { return h_->spell(word); }
    std::vector<std::string> Suggest(const std::string &word) override { return h_->suggest(word); }

private:
    std::unique_ptr<Hunspell> h_;
};
#endif

#if QUORLEX_WITH_NUSPELL
class NuspellChecker : public Checker {
public:
    std::string Name() const override { return "Nuspell"; }
    bool Load() override {
        try {
            d_.load_aff_dic(kHunspellAff);
        } catch (const std::exception &) {
            return false;
        }
        return true;
    }
    bool Check(const std::string &word) override { return d_.spell(word); }
    std::vector<std::string> Suggest(const std::string &word) override {
        std::vector<std::string> out;
        d_.suggest(word, out);
        return out;
    }

private:
    nuspell::Dictionary d_;
};
#endif

#if QUORLEX_WITH_ASPELL
class AspellChecker : public Checker {
public:
    ~AspellChecker() override {
        if (speller_)
            delete_aspell_speller(speller_);
    }
    std::string Name() const override { return "Aspell"; }
    bool Load() override {
        AspellConfig *config = new_aspell_config();
        aspell_config_replace(config, "lang", "en_US");
        aspell_config_replace(config, "encoding", "utf-8");
        aspell_config_replace(config, "sug-mode", "normal");
        AspellCanHaveError *made = new_aspell_speller(config);
        delete_aspell_config(config);
        if (aspell_error_number(made) != 0) {
            delete_aspell_can_have_error(made);
            return false;
        }
        speller_ = to_aspell_speller(made);
        return true;
    }
    bool Check(const std::string &word) override {
        return aspell_speller_check(speller_, word.data(), static_cast<int>(word.size())) == 1;
    }
    std::vector<std::string> Suggest(const std::string &word) override {
        std::vector<std::string> out;
        const AspellWordList *list =
            aspell_speller_suggest(speller_, word.data(), static_cast<int>(word.size()));
        AspellStringEnumeration *e = aspell_word_list_elements(list);
        while (const char *s = aspell_string_enumeration_next(e))
            out.emplace_back(s);
        delete_aspell_string_enumeration(e);
        return out;
    }

private:
    AspellSpeller *speller_ = nullptr;
};
#endif

// The checkers of this build in table order, each made fresh; `hyphenation` adds the engine's
// hyphenation file to its load (for the memory row).
std::vector<std::unique_ptr<Checker>> MakeCheckers(const std::string &data, bool hyphenation) {
    std::vector<std::unique_ptr<Checker>> out;
    out.push_back(std::make_unique<Quorlex>(data, hyphenation));
#if QUORLEX_WITH_HUNSPELL
    out.push_back(std::make_unique<HunspellChecker>());
#endif
#if QUORLEX_WITH_NUSPELL
    out.push_back(std::make_unique<NuspellChecker>());
#endif
#if QUORLEX_WITH_ASPELL
    out.push_back(std::make_unique<AspellChecker>());
#endif
    if (!g_options.only.empty()) {
        std::vector<std::unique_ptr<Checker>> kept;
        for (auto &c : out) {
            std::string lower = c->Name();
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            if (g_options.only.count(lower))
                kept.push_back(std::move(c));
        }
        out.swap(kept);
    }
    return out;
}

// The growth of the resident set when checker `index` loads (with the engine's hyphenation
// file when asked), measured in a child process.
double CheckerMemory(const std::string &data, std::size_t index, bool hyphenation) {
    return bench::LoadMemory([&] { return MakeCheckers(data, hyphenation); },
                             [&](std::vector<std::unique_ptr<Checker>> &checkers) {
                                 return index < checkers.size() && checkers[index]->Load();
                             });
}

// The demo data, built by the demo's own steps into a temporary folder.
struct DemoData {
    std::string folder;
    bool made = false;
    bool Build() {
        char tmpl[] = "/tmp/quorlex-compare-XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        folder = tmpl;
        made = true;
        const std::string steps = std::string(QUORLEX_SOURCE_DIR) + "/scripts/demo-data.d";
        for (const auto &n : bench::SortedNames(steps)) {
            const std::string step = steps + "/" + n;
            if (access(step.c_str(), X_OK) != 0)
                continue;
            const std::string cmd =
                "'" + step + "' '" + QUORLEX_BINARY_DIR + "' '" + folder + "' > /dev/null";
            if (std::system(cmd.c_str()) != 0)
                return false;
        }
        return true;
    }
    ~DemoData() {
        if (made)
            std::system(("rm -rf '" + folder + "'").c_str());
    }
};

std::vector<std::string> ReadLines(const std::string &path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

bool IsLetterByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// The words of a text: runs of letters (any non-ASCII character counts as one), with an
// apostrophe between two letters kept.
void SplitWords(const std::string &text, std::vector<std::string> &out) {
    std::string cur;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (c && IsLetterByte(c)) {
            cur.push_back(static_cast<char>(c));
        } else if (c == '\'' && !cur.empty() && i + 1 < text.size() &&
                   IsLetterByte(static_cast<unsigned char>(text[i + 1]))) {
            cur.push_back('\'');
        } else {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        }
    }
}

// Every licence text once (the folder holds links to the same files).
std::vector<std::string> ProseWords() {
    std::vector<std::string> words;
    std::set<std::string> seen;
    for (const auto &n : bench::SortedNames(kLicences)) {
        const std::string path = std::string(kLicences) + "/" + n;
        char real[4096];
        struct stat st;
        if (!realpath(path.c_str(), real) || stat(real, &st) != 0 || !S_ISREG(st.st_mode) ||
            !seen.insert(real).second)
            continue;
        std::ifstream in(real, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        SplitWords(ss.str(), words);
    }
    return words;
}

std::vector<std::string> Misspellings(const std::vector<std::string> &words,
                                      const std::unordered_set<std::string> &known,
                                      std::size_t count) {
    std::mt19937 rng(g_options.seed + 1);
    std::vector<std::string> out;
    for (std::size_t guard = 0; out.size() < count && guard < 20 * count; ++guard) {
        std::string w = words[rng() % words.size()];
        if (w.size() < 3 || !std::all_of(w.begin(), w.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80 && c != '\'';
            }))
            continue;
        bench::OneEdit(w, rng);
        if (!known.count(w))
            out.push_back(w);
    }
    return out;
}

struct Pair {
    std::string wrong, right;
};

std::vector<Pair> Corrections() {
    std::vector<Pair> out;
    for (const auto &line : ReadLines(kCorrections)) {
        if (line[0] == '#')
            continue;
        const auto bar = line.find("||");
        if (bar == std::string::npos || bar == 0 || bar + 2 >= line.size())
            continue;
        out.push_back({line.substr(0, bar), line.substr(bar + 2)});
    }
    std::mt19937 rng(g_options.seed);
    std::shuffle(out.begin(), out.end(), rng);
    if (g_options.pairs && out.size() > g_options.pairs)
        out.resize(g_options.pairs);
    return out;
}

// Words per second of the best of the passes over the words.
double Rate(const std::vector<std::string> &words,
            const std::function<bool(const std::string &)> &check,
            std::size_t *accepted = nullptr) {
    double best = 0;
    for (std::size_t pass = 0; pass < g_options.repeat; ++pass) {
        std::size_t yes = 0;
        const auto t0 = Clock::now();
        for (const auto &w : words)
            yes += check(w);
        const double s = Seconds(t0, Clock::now());
        benchmark::DoNotOptimize(yes);
        if (accepted)
            *accepted = yes;
        best = std::max(best, s > 0 ? words.size() / s : 0.0);
    }
    return best;
}

struct Results {
    std::string name;
    bool loaded = false;
    double load_ms = 0, memory = -1, memory_with_hyph = -1;
    double correct = 0, correct16 = 0, prose = 0, misspelt = 0;
    std::size_t correct_ok = 0, prose_ok = 0, misspelt_ok = 0;
    double suggest_mean = 0, suggest_p95 = 0;
    std::vector<int> rank; // per pair: -2 not scored, -1 not suggested, else the rank
    std::size_t scored = 0;
};

struct Quality {
    std::size_t scored = 0, first = 0, five = 0, ten = 0, any = 0;
};
Quality Score(const Results &r, const std::vector<bool> *common) {
    Quality q;
    for (std::size_t i = 0; i < r.rank.size(); ++i) {
        if (r.rank[i] == -2 || (common && !(*common)[i]))
            continue;
        ++q.scored;
        const int k = r.rank[i];
        q.first += k == 0;
        q.five += k >= 0 && k < 5;
        q.ten += k >= 0 && k < 10;
        q.any += k >= 0;
    }
    return q;
}

std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}
std::string Pct(std::size_t a, std::size_t b) { return b ? Fixed(100.0 * a / b, 1) + "%" : "-"; }
std::string Mb(double bytes) { return bytes < 0 ? "-" : "+" + Fixed(bytes / 1e6, 1) + " MB"; }
std::string Ratio(double ours, double theirs) {
    return ours > 0 && theirs > 0 ? Fixed(ours / theirs, 2) + "x" : "-";
}

void Row(const std::string &job, const std::vector<std::string> &cells) {
    std::printf("| %s |", job.c_str());
    for (const auto &c : cells)
        std::printf(" %s |", c.c_str());
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--pairs")
            g_options.pairs = std::stoul(next());
        else if (a == "--words")
            g_options.words = std::stoul(next());
        else if (a == "--misspelt")
            g_options.misspelt = std::stoul(next());
        else if (a == "--repeat")
            g_options.repeat = std::max<std::size_t>(1, std::stoul(next()));
        else if (a == "--seed")
            g_options.seed = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--data")
            g_options.data = next();
        else if (a == "--only") {
            std::stringstream list(next());
            for (std::string n; std::getline(list, n, ',');)
                g_options.only.insert(n);
        } else if (a.rfind("--benchmark_", 0) != 0) {
            std::cerr << "compare_spelling: unknown option " << a << "\n";
            return 2;
        }
    }
    DemoData demo;
    if (g_options.data.empty()) {
        if (!demo.Build()) {
            std::cerr << "compare_spelling: cannot build the demo data\n";
            return 1;
        }
        g_options.data = demo.folder;
    }

    // Memory first, in children of a process that has loaded nothing yet.
    std::vector<Results> results;
    {
        auto checkers = MakeCheckers(g_options.data, false);
        for (std::size_t i = 0; i < checkers.size(); ++i) {
            Results r;
            r.name = checkers[i]->Name();
            r.memory = CheckerMemory(g_options.data, i, false);
            if (i == 0)
                r.memory_with_hyph = CheckerMemory(g_options.data, i, true);
            results.push_back(r);
        }
    }

    // The inputs.
    std::vector<std::string> list;
    for (const auto &w : ReadLines(kWordList))
        if (w.size() < 64)
            list.push_back(w);
    const std::unordered_set<std::string> known(list.begin(), list.end());
    std::vector<std::string> correct(known.begin(), known.end());
    std::sort(correct.begin(), correct.end());
    std::mt19937 rng(g_options.seed);
    std::shuffle(correct.begin(), correct.end(), rng);
    if (correct.size() > g_options.words)
        correct.resize(g_options.words);
    const std::vector<std::string> prose = ProseWords();
    const std::vector<std::string> misspelt = Misspellings(list, known, g_options.misspelt);
    const std::vector<Pair> pairs = Corrections();
    std::printf("Inputs: %zu distinct words of %s; %zu words of running prose from %s; %zu "
                "misspelt words; %zu pairs of %s\n\n",
                correct.size(), kWordList, prose.size(), kLicences, misspelt.size(), pairs.size(),
                kCorrections);

    auto checkers = MakeCheckers(g_options.data, false);
    for (std::size_t i = 0; i < checkers.size(); ++i) {
        Checker &c = *checkers[i];
        Results &r = results[i];
        const auto t0 = Clock::now();
        r.loaded = c.Load();
        r.load_ms = 1000 * Seconds(t0, Clock::now());
        if (!r.loaded) {
            std::fprintf(stderr, "compare_spelling: %s does not load\n", r.name.c_str());
            continue;
        }
        auto check = [&](const std::string &w) { return c.Check(w); };
        r.correct = Rate(correct, check, &r.correct_ok);
        r.prose = Rate(prose, check, &r.prose_ok);
        r.misspelt = Rate(misspelt, check, &r.misspelt_ok);
        if (auto *q = dynamic_cast<Quorlex *>(&c)) {
            std::vector<std::u16string> units;
            for (const auto &w : correct) {
                std::u16string u;
                q->ToUtf16(w, u);
                units.push_back(u);
            }
            double best = 0;
            for (std::size_t pass = 0; pass < g_options.repeat; ++pass) {
                std::size_t yes = 0;
                const auto s0 = Clock::now();
                for (const auto &u : units)
                    yes += !u.empty() && q->Check16(u);
                const double s = Seconds(s0, Clock::now());
                benchmark::DoNotOptimize(yes);
                best = std::max(best, s > 0 ? units.size() / s : 0.0);
            }
            r.correct16 = best;
        }
        std::vector<double> times;
        for (const Pair &p : pairs) {
            if (!c.Check(p.right) || c.Check(p.wrong)) {
                r.rank.push_back(-2);
                continue;
            }
            const auto s0 = Clock::now();
            const auto list_of = c.Suggest(p.wrong);
            times.push_back(1000 * Seconds(s0, Clock::now()));
            const auto at = std::find(list_of.begin(), list_of.end(), p.right);
            r.rank.push_back(at == list_of.end() ? -1 : static_cast<int>(at - list_of.begin()));
        }
        if (!times.empty()) {
            double sum = 0;
            for (double t : times)
                sum += t;
            r.suggest_mean = sum / times.size();
            std::sort(times.begin(), times.end());
            r.suggest_p95 = times[times.size() * 95 / 100];
        }
        std::fprintf(stderr, "compare_spelling: %s measured\n", r.name.c_str());
    }

    // Pairs that every checker that loaded scores.
    std::vector<bool> common(pairs.size(), true);
    for (const Results &r : results)
        if (r.loaded)
            for (std::size_t i = 0; i < pairs.size(); ++i)
                common[i] = common[i] && r.rank[i] != -2;

    std::vector<std::string> head;
    for (const Results &r : results)
        head.push_back(r.name);
    Row("job", head);
    Row("---", std::vector<std::string>(results.size(), "---"));
    auto cells = [&](const std::function<std::string(const Results &)> &f) {
        std::vector<std::string> out;
        for (const Results &r : results)
            out.push_back(r.loaded ? f(r) : "(not loaded)");
        return out;
    };
    const auto mps = [](double v) { return Fixed(v / 1e6, 2) + " M/s"; };
    Row("check correct words (" + std::to_string(correct.size()) + " distinct list words)",
        cells([&](const Results &r) {
            return mps(r.correct) +
                   (r.correct16 > 0 ? " (" + mps(r.correct16) + " already in UTF-16)" : "");
        }));
    Row("check running prose (" + std::to_string(prose.size()) + " words)",
        cells([&](const Results &r) { return mps(r.prose); }));
    Row("check misspelt words (" + std::to_string(misspelt.size()) + ")",
        cells([&](const Results &r) { return mps(r.misspelt); }));
    Row("suggest, mean / p95 per word", cells([&](const Results &r) {
            return Fixed(r.suggest_mean, 2) + " / " + Fixed(r.suggest_p95, 2) + " ms";
        }));
    for (int common_only = 0; common_only < 2; ++common_only) {
        const std::vector<bool> *filter = common_only ? &common : nullptr;
        const std::string over = common_only ? ", pairs every checker scores" : "";
        Row("scored pairs" + over, cells([&](const Results &r) {
                return std::to_string(Score(r, filter).scored) + " of " +
                       std::to_string(pairs.size());
            }));
        Row("right word first" + over, cells([&](const Results &r) {
                const Quality q = Score(r, filter);
                return Pct(q.first, q.scored);
            }));
        Row("among the first five" + over, cells([&](const Results &r) {
                const Quality q = Score(r, filter);
                return Pct(q.five, q.scored);
            }));
        Row("among the first ten" + over, cells([&](const Results &r) {
                const Quality q = Score(r, filter);
                return Pct(q.ten, q.scored);
            }));
        Row("anywhere" + over, cells([&](const Results &r) {
                const Quality q = Score(r, filter);
                return Pct(q.any, q.scored);
            }));
    }
    Row("memory after load", cells([&](const Results &r) {
            return Mb(r.memory) + (r.memory_with_hyph >= 0 ? " (" + Mb(r.memory_with_hyph) +
                                                                 " with the hyphenation file)"
                                                           : "");
        }));
    Row("load time", cells([&](const Results &r) { return Fixed(r.load_ms, 1) + " ms"; }));
    Row("accepted: list words / prose / misspelt", cells([&](const Results &r) {
            return Pct(r.correct_ok, correct.size()) + " / " + Pct(r.prose_ok, prose.size()) +
                   " / " + Pct(r.misspelt_ok, misspelt.size());
        }));

    // Ratios: quorlex against each other checker; above 1 quorlex is faster, smaller or better.
    if (results.size() > 1 && results[0].name == "quorlex" && results[0].loaded) {
        const Results &q = results[0];
        std::printf("\nquorlex against each checker (above 1: quorlex faster, smaller or "
                    "better)\n\n");
        std::vector<std::string> others;
        for (std::size_t i = 1; i < results.size(); ++i)
            others.push_back(results[i].name);
        Row("ratio", others);
        Row("---", std::vector<std::string>(others.size(), "---"));
        auto ratios = [&](const std::function<std::string(const Results &)> &f) {
            std::vector<std::string> out;
            for (std::size_t i = 1; i < results.size(); ++i)
                out.push_back(results[i].loaded ? f(results[i]) : "-");
            return out;
        };
        Row("check correct words",
            ratios([&](const Results &r) { return Ratio(q.correct, r.correct); }));
        Row("check running prose",
            ratios([&](const Results &r) { return Ratio(q.prose, r.prose); }));
        Row("check misspelt words",
            ratios([&](const Results &r) { return Ratio(q.misspelt, r.misspelt); }));
        Row("suggest, mean",
            ratios([&](const Results &r) { return Ratio(r.suggest_mean, q.suggest_mean); }));
        Row("suggest, p95",
            ratios([&](const Results &r) { return Ratio(r.suggest_p95, q.suggest_p95); }));
        const Quality qc = Score(q, &common);
        Row("right word first (common pairs)", ratios([&](const Results &r) {
                const Quality o = Score(r, &common);
                return Ratio(qc.scored ? double(qc.first) / qc.scored : 0,
                             o.scored ? double(o.first) / o.scored : 0);
            }));
        Row("among the first five (common pairs)", ratios([&](const Results &r) {
                const Quality o = Score(r, &common);
                return Ratio(qc.scored ? double(qc.five) / qc.scored : 0,
                             o.scored ? double(o.five) / o.scored : 0);
            }));
        Row("memory after load",
            ratios([&](const Results &r) { return Ratio(r.memory, q.memory); }));
    }
    return 0;
}
