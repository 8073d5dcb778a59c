// Hyphenation side by side: the engine with Debian's patterns compiled by mkhyp against
// libhyphen with the same pattern files, word for word over Debian's word lists (en_US:
// hyph_en_US.dic over wamerican; de_DE: hyph_de_DE.dic, both of its levels, over wngerman), in
// one run on the calling thread. For each language: the share of words whose breaks are
// identical, with the counts (words of letters only, and every word the engine takes), the speed
// of both (words per second, the best of --repeat passes; each is given the word as it takes it:
// the engine its 8-bit form, libhyphen the lower-cased word in the file's character set) and
// their ratio, and the memory after loading the patterns (the growth of the resident set, in a
// child process).
//
// A second table gives the same words hyphenated the way a host does it, through the exported
// interface on the demo's dictionaries (the same patterns, compiled by the demo's steps) with a
// LinguisticManager and an empty user folder: LM_LinguisticService::Hyphenate and
// IHyphenService::Hyphenate, each given the word as a UTF-16 string made before the timing, every
// point of the result read and the result released. Beside them the engine and libhyphen again
// (from the same passes as the first table), the interface's speed over libhyphen's, and the
// share of words whose points through the interface are libhyphen's breaks.
//
//   bench_compare_hyphenation [--repeat N] [--show N] [--only en_US|de_DE] [--data FOLDER]
//                             [--dump FILE]
//     --show N      print the first N words whose breaks differ, both ways
//     --data FOLDER an existing demo data folder (default: built by scripts/demo-data.d into a
//                   temporary folder)
//     --dump FILE   write every answer into FILE, to compare two builds: the engine's marks with
//                   and without the language rules, and through the interface the points of
//                   every line of the word list (as it stands and between punctuation) with the
//                   two parts of the word cut at each point
// Options of Google Benchmark (--benchmark_*) are accepted and ignored.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include "IHyphenService.h"
#include "IHyphenWord.h"
#include "IProvider.h"
#include "LM_LinguisticService.h"
#include "LM_exception.h"
#include "LinguisticManager.h"
#include "bench_support.h"
#include "core/ServiceTypes.h"

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/text/chartables.h"
#include "engine/text/word.h"

#if QUORLEX_WITH_LIBHYPHEN
#include <hyphen.h>
#endif

using namespace quorlex;

namespace {

struct Language {
    const char *name;
    const char *engine; // the engine language for mkhyp
    std::uint32_t language;
    const char *patterns;
    const char *words;
};
const Language kLanguages[] = {
    {"en_US", "eng", MER_ENGLISH, "/usr/share/hyphen/hyph_en_US.dic",
     "/usr/share/dict/american-english"},
    {"de_DE", "grm", MER_GERMAN, "/usr/share/hyphen/hyph_de_DE.dic", "/usr/share/dict/ngerman"},
};

struct Options {
    std::size_t repeat = 3, show = 0;
    std::string only, data, dump;
};
Options g_options;

using Clock = std::chrono::steady_clock;

// One word in the forms both take, and its breaks (after character i) by each.
struct Word {
    std::string utf8;
    std::string native;  // the engine's 8-bit form
    std::string hyphen;  // lower-cased, in the pattern file's character set
    LM_UniString host;   // the word as a host hands it over
    bool letters = true; // letters only
    std::vector<bool> engine, reference, interface;
};

// The exported interface's services of one language, on the demo's dictionaries.
struct Interface {
    LM_LinguisticService *service = nullptr;
    IHyphenService *hyphen = nullptr;
};

// A row of the second table.
struct InterfaceRow {
    std::string name;
    std::size_t words = 0, identical = 0;
    double engine = 0, service = 0, hyphen = 0, reference = 0;
};
std::vector<InterfaceRow> g_interfaceRows;

// Where --dump writes; null without it.
std::ofstream *g_dump = nullptr;

std::string Hex(const std::uint8_t *marks, const Word &w) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < w.native.size(); ++i) {
        out.push_back(kDigits[marks[i] >> 4]);
        out.push_back(kDigits[marks[i] & 15]);
    }
    return out;
}

// Every answer of the interface for every line of the word list, as it stands and between
// punctuation: the points and the parts of the word cut at each.
void DumpInterface(const Language &lang, const Interface &api) {
    std::ifstream in(lang.words);
    for (std::string line; std::getline(in, line);) {
        for (const std::string &text : {line, "(\"" + line + "\"),"}) {
            *g_dump << lang.name << " interface " << text << ":";
            try {
                IHyphenWord *result = api.service->Hyphenate(LM_UniString(text));
                for (auto p = result->begin(); p != result->end(); ++p) {
                    *g_dump << " " << p->position << "/" << int(p->kind) << "/" << int(p->value)
                            << "/" << p->flag;
                    LM_UniString prefix("<"), suffix(">");
                    const bool cut = result->CutWord(p, prefix, suffix);
                    *g_dump << "=" << cut << ":" << prefix << "|" << suffix;
                }
                api.service->ReleaseHyphenWord(result);
            } catch (const LM_exception &e) {
                *g_dump << " exception " << e.ErrorCode();
            }
            *g_dump << "\n";
        }
    }
}

// Reads every point of a result: what a host does with it.
std::size_t ReadPoints(const IHyphenWord *word) {
    std::size_t sum = 0;
    for (auto p = word->begin(); p != word->end(); ++p)
        sum += static_cast<std::size_t>(p->position) + p->kind + p->value + p->flag;
    return sum + word->GetPointCount();
}

// Words per second of one way to hyphenate every word, the best of --repeat passes.
template <typename Hyphenate> double Rate(const std::vector<Word> &words, Hyphenate hyphenate) {
    double rate = 0;
    for (std::size_t pass = 0; pass < g_options.repeat; ++pass) {
        std::size_t sum = 0;
        const auto t0 = Clock::now();
        for (const Word &w : words)
            sum += hyphenate(w);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(sum);
        rate = std::max(rate, s > 0 ? words.size() / s : 0.0);
    }
    return rate;
}

std::string Charset(const char *patterns) {
    std::ifstream in(patterns);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    if (line.rfind("ISO8859", 0) == 0)
        line = "ISO-8859" + line.substr(7);
    return line;
}

std::string Shown(const std::string &utf8, const std::vector<bool> &breaks) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8), out;
    for (int i = 0; i < u.length(); ++i) {
        out.append(u.charAt(i));
        if (i + 1 < u.length() && i < static_cast<int>(breaks.size()) && breaks[i])
            out.append(UChar('-'));
    }
    std::string s;
    out.toUTF8String(s);
    return s;
}

void Compare(const Language &lang, const std::string &hyp_path, double engine_memory,
             double reference_memory, const Interface &api) {
    std::uint32_t status = 0;
    mer_hyph *h = mer_hyphopen(hyp_path.c_str(), 0, &status);
    if (!h) {
        std::printf("| %s | the compiled patterns do not open (status %u) |\n", lang.name, status);
        return;
    }
    const std::string charset = Charset(lang.patterns);
    UErrorCode err = U_ZERO_ERROR;
    UConverter *conv = ucnv_open(charset.c_str(), &err);
    const std::uint8_t *classes = mer_cp_classtab(lang.language);
    std::vector<Word> words;
    {
        std::ifstream in(lang.words);
        mer_cfconv_token token = mer_cfconv_acquire();
        for (std::string line; std::getline(in, line);) {
            std::uint16_t buf[128];
            if (line.empty() || !mer_utf8_to_u(buf, 128, line.data(), line.size(), token))
                continue;
            mer_word record;
            if (mer_u_word_set(buf, &record, lang.language) != 2)
                continue;
            Word w;
            w.utf8 = line;
            w.native = record.native;
            for (unsigned char c : w.native)
                w.letters = w.letters && (classes[c] & MER_CL_LETTER);
            icu::UnicodeString u = icu::UnicodeString::fromUTF8(line);
            u.toLower(icu::Locale::getRoot());
            if (u.length() != static_cast<int>(w.native.size()))
                continue; // the lower-case form changes length: no like-for-like comparison
            char out[512];
            err = U_ZERO_ERROR;
            const int32_t n =
                ucnv_fromUChars(conv, out, sizeof out, u.getBuffer(), u.length(), &err);
            if (U_FAILURE(err))
                continue;
            w.hyphen.assign(out, static_cast<std::size_t>(n));
            w.host = LM_UniString(line);
            words.push_back(std::move(w));
        }
        mer_cfconv_release(token);
    }
    ucnv_close(conv);

    // The engine: breaks and speed.
    double engine_rate = 0;
    for (std::size_t pass = 0; pass < g_options.repeat; ++pass) {
        std::uint8_t marks[MER_HYPH_MARKS];
        std::size_t breaks = 0;
        const auto t0 = Clock::now();
        for (const Word &w : words)
            breaks += static_cast<std::size_t>(mer_hyphenate(w.native.c_str(), marks, h));
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(breaks);
        engine_rate = std::max(engine_rate, s > 0 ? words.size() / s : 0.0);
    }
    for (Word &w : words) {
        std::uint8_t marks[MER_HYPH_MARKS] = {};
        const int count = mer_hyphenate(w.native.c_str(), marks, h);
        w.engine.assign(w.native.size(), false);
        for (std::size_t i = 0; i + 1 < w.native.size(); ++i)
            w.engine[i] = marks[i] != 0;
        if (g_dump) {
            *g_dump << lang.name << " engine " << w.utf8 << " " << count << " " << Hex(marks, w)
                    << " ";
            mer_hyph_rules(w.native.c_str(), marks, h);
            *g_dump << Hex(marks, w) << "\n";
        }
    }
    mer_hyphclose(h);

    double reference_rate = 0;
    bool have_reference = false;
#if QUORLEX_WITH_LIBHYPHEN
    if (HyphenDict *dict = hnj_hyphen_load(lang.patterns)) {
        have_reference = true;
        std::vector<char> hyphens(600);
        // libhyphen allocates the arrays of non-standard breaks when a pattern needs them.
        auto hyphenate = [&](const std::string &word) {
            char **rep = nullptr;
            int *pos = nullptr, *cut = nullptr;
            hnj_hyphen_hyphenate2(dict, word.c_str(), static_cast<int>(word.size()), hyphens.data(),
                                  nullptr, &rep, &pos, &cut);
            if (rep) {
                for (std::size_t i = 0; i < word.size(); ++i)
                    std::free(rep[i]);
                std::free(rep);
                std::free(pos);
                std::free(cut);
            }
        };
        for (std::size_t pass = 0; pass < g_options.repeat; ++pass) {
            std::size_t sum = 0;
            const auto t0 = Clock::now();
            for (const Word &w : words) {
                hyphenate(w.hyphen);
                sum += static_cast<unsigned char>(hyphens[0]);
            }
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            benchmark::DoNotOptimize(sum);
            reference_rate = std::max(reference_rate, s > 0 ? words.size() / s : 0.0);
        }
        for (Word &w : words) {
            std::fill(hyphens.begin(), hyphens.end(), 0);
            hyphenate(w.hyphen);
            // hyphens holds one digit per character (the UTF-8 files' per character too).
            w.reference.assign(w.native.size(), false);
            for (std::size_t i = 0; i + 1 < w.native.size(); ++i)
                w.reference[i] = (hyphens[i] & 1) != 0;
        }
        hnj_hyphen_free(dict);
    }
#endif

    // The exported interface: speed, and the breaks of its points (the position of a point is
    // the last unit before its break).
    InterfaceRow row;
    row.name = lang.name;
    row.words = words.size();
    row.engine = engine_rate;
    row.reference = reference_rate;
    if (api.service && api.hyphen) {
        try {
            row.service = Rate(words, [&](const Word &w) {
                IHyphenWord *result = api.service->Hyphenate(w.host);
                const std::size_t sum = ReadPoints(result);
                api.service->ReleaseHyphenWord(result);
                return sum;
            });
            row.hyphen = Rate(words, [&](const Word &w) {
                IHyphenWord *result = api.hyphen->Hyphenate(w.host);
                const std::size_t sum = ReadPoints(result);
                result->Release();
                return sum;
            });
            for (Word &w : words) {
                IHyphenWord *result = api.service->Hyphenate(w.host);
                w.interface.assign(w.native.size(), false);
                for (auto p = result->begin(); p != result->end(); ++p)
                    if (p->position >= 0 && p->position + 1 < static_cast<int>(w.native.size()))
                        w.interface[static_cast<std::size_t>(p->position)] = true;
                api.service->ReleaseHyphenWord(result);
                row.identical += have_reference && w.interface == w.reference;
            }
        } catch (const LM_exception &e) {
            std::printf("| %s | the interface fails: %d %s |\n", lang.name, e.ErrorCode(),
                        e.what());
            row.service = row.hyphen = 0;
        }
    }
    g_interfaceRows.push_back(row);

    std::size_t letters = 0, letters_same = 0, same = 0, shown = 0;
    for (const Word &w : words) {
        const bool identical = w.engine == w.reference;
        same += identical;
        if (w.letters) {
            ++letters;
            letters_same += identical;
        }
        if (!identical && have_reference && shown < g_options.show) {
            ++shown;
            std::printf("  %s: quorlex %s, libhyphen %s\n", w.utf8.c_str(),
                        Shown(w.utf8, w.engine).c_str(), Shown(w.utf8, w.reference).c_str());
        }
    }
    auto pct = [](std::size_t a, std::size_t b) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f%% (%zu of %zu)", b ? 100.0 * a / b : 0.0, a, b);
        return std::string(buf);
    };
    auto mb = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, v < 0 ? "-" : "+%.2f MB", v / 1e6);
        return std::string(buf);
    };
    char ratio[32] = "-";
    if (reference_rate > 0)
        std::snprintf(ratio, sizeof ratio, "%.2fx", engine_rate / reference_rate);
    std::printf("| %s | %zu | %s | %s | %.2f M/s | %.2f M/s | %s | %s | %s |\n", lang.name, letters,
                have_reference ? pct(letters_same, letters).c_str() : "-",
                have_reference ? pct(same, words.size()).c_str() : "-", engine_rate / 1e6,
                reference_rate / 1e6, ratio, mb(engine_memory).c_str(),
                mb(reference_memory).c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--repeat")
            g_options.repeat = std::max<std::size_t>(1, std::stoul(next()));
        else if (a == "--show")
            g_options.show = std::stoul(next());
        else if (a == "--only")
            g_options.only = next();
        else if (a == "--data")
            g_options.data = next();
        else if (a == "--dump")
            g_options.dump = next();
        else if (a.rfind("--benchmark_", 0) != 0) {
            std::cerr << "compare_hyphenation: unknown option " << a << "\n";
            return 2;
        }
    }
    char tmpl[] = "/tmp/quorlex-compare-hyph-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string dir = tmpl;
    std::printf("| patterns | words of letters | identical | identical, all words | quorlex | "
                "libhyphen | speed ratio | quorlex memory | libhyphen memory |\n"
                "| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    // The patterns compiled, and the memory of loading each side measured in children of this
    // process before it has loaded anything (freed memory would be reused and not counted).
    struct Prepared {
        const Language *lang;
        std::string hyp;
        double engine_memory = -1, reference_memory = -1;
    };
    std::vector<Prepared> prepared;
    for (const Language &lang : kLanguages) {
        if (!g_options.only.empty() && g_options.only != lang.name)
            continue;
        if (!std::ifstream(lang.patterns) || !std::ifstream(lang.words)) {
            std::printf("| %s | %s or %s is not installed |\n", lang.name, lang.patterns,
                        lang.words);
            continue;
        }
        const std::string hyp = dir + "/" + lang.name + ".hyp";
        const std::string cmd = std::string("'") + QUORLEX_TOOLS_DIR + "/mkhyp' --lang " +
                                lang.engine + " '" + lang.patterns + "' '" + hyp + "' > /dev/null";
        if (std::system(cmd.c_str()) != 0) {
            std::printf("| %s | mkhyp fails on %s |\n", lang.name, lang.patterns);
            continue;
        }
        prepared.push_back({&lang, hyp});
    }
    for (Prepared &p : prepared) {
        p.engine_memory = bench::LoadMemory([&] {
            std::uint32_t s = 0;
            return mer_hyphopen(p.hyp.c_str(), 0, &s) != nullptr;
        });
#if QUORLEX_WITH_LIBHYPHEN
        p.reference_memory =
            bench::LoadMemory([&] { return hnj_hyphen_load(p.lang->patterns) != nullptr; });
#endif
    }
    std::ofstream dump;
    if (!g_options.dump.empty()) {
        dump.open(g_options.dump);
        g_dump = &dump;
    }
    // The exported interface on the demo's dictionaries, with a user folder of its own.
    bench::DemoData demo;
    if (g_options.data.empty() && !prepared.empty()) {
        if (demo.Build(QUORLEX_BINARY_DIR, QUORLEX_SOURCE_DIR))
            g_options.data = demo.folder;
        else
            std::cerr << "compare_hyphenation: cannot build the demo data\n";
    }
    std::unique_ptr<LinguisticManager> manager;
    if (!g_options.data.empty() && bench::DemoData::UseUserFolder(dir))
        manager = std::make_unique<LinguisticManager>(nullptr, LM_FileSpec(g_options.data.c_str()));
    for (const Prepared &p : prepared) {
        Interface api;
        if (manager) {
            try {
                IProvider *provider =
                    manager->GetDefaultProvider(p.lang->name, kServiceTypeHyphenation);
                api.service = manager->CreateLinguisticService(provider, p.lang->name);
                api.hyphen = IHyphenService::createInstance(provider, p.lang->name);
            } catch (const LM_exception &e) {
                std::printf("| %s | no hyphenation through the interface: %d %s |\n", p.lang->name,
                            e.ErrorCode(), e.what());
            }
        }
        Compare(*p.lang, p.hyp, p.engine_memory, p.reference_memory, api);
        if (g_dump && api.service)
            DumpInterface(*p.lang, api);
        if (api.hyphen)
            api.hyphen->Release();
        if (api.service)
            manager->ReleaseLinguisticService(api.service);
        std::remove(p.hyp.c_str());
    }
    auto rate = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, v > 0 ? "%.2f M/s" : "-", v / 1e6);
        return std::string(buf);
    };
    auto ratio = [](double a, double b) {
        char buf[32];
        std::snprintf(buf, sizeof buf, a > 0 && b > 0 ? "%.2fx" : "-", a / b);
        return std::string(buf);
    };
    std::printf("\n| patterns | words | quorlex engine | LM_LinguisticService::Hyphenate | "
                "IHyphenService::Hyphenate | libhyphen | interface / libhyphen | "
                "interface identical |\n"
                "| --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (const InterfaceRow &r : g_interfaceRows) {
        char same[64] = "-";
        if (r.service > 0 && r.reference > 0)
            std::snprintf(same, sizeof same, "%.2f%% (%zu of %zu)",
                          r.words ? 100.0 * r.identical / r.words : 0.0, r.identical, r.words);
        std::printf("| %s | %zu | %s | %s | %s | %s | %s | %s |\n", r.name.c_str(), r.words,
                    rate(r.engine).c_str(), rate(r.service).c_str(), rate(r.hyphen).c_str(),
                    rate(r.reference).c_str(), ratio(r.service, r.reference).c_str(), same);
    }
    manager.reset();
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
