// Thesaurus lookups side by side, each reading everything a lookup gives, on the same headwords
// in one run on the calling thread:
//   - MyThes (libmythes-dev) over Debian's th_en_US_v2 (mythes-en-us): every meaning's
//     definition and every word of it, each string read;
//   - the engine alone over the demo's thesaurus (the same source compiled by the demo's steps
//     with mkths, with its phonetic data and a page cache as the built-in service makes them):
//     every meaning's label and texts and every list of related words, each string read;
//   - the exported interface, LM_LinguisticService::QueryThesaurusWord on the demo's dictionaries
//     through a LinguisticManager with an empty user folder, read as a host reads an
//     IThesaurusWord whole: every meaning's strings (GetMeaning) and the words of every relation
//     (GetRelatedWords) of every meaning, each string read, the word released.
// Each is given the word as it takes it: MyThes its UTF-8 bytes, the engine its 8-bit form, the
// interface a UTF-16 string made before the timing. The headwords: 2000 of MyThes's index drawn
// at random (as bench_thesaurus draws them) and a working set of their first 50. For each:
// lookups per second (the best of --repeat passes of at least --seconds each), the interface's
// speed over MyThes's, and the related words a lookup gives on each side.
//
//   bench_compare_thesaurus [--repeat N] [--seconds S] [--data FOLDER] [--dump FILE]
//     --data FOLDER an existing demo data folder (default: built by scripts/demo-data.d into a
//                   temporary folder)
//     --dump FILE   write every answer of the interface into FILE, to compare two builds: the
//                   meanings and related words of every headword of the index and of every word
//                   of Debian's word list (wamerican), and the thesaurus suggestions for every
//                   tenth of those words
// Options of Google Benchmark (--benchmark_*) are accepted and ignored.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "IProvider.h"
#include "IThesaurusWord.h"
#include "LM_LinguisticService.h"
#include "LM_exception.h"
#include "LinguisticManager.h"
#include "bench_support.h"
#include "core/ServiceTypes.h"

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/base/utf8.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/word.h"
#include "engine/thesaurus/thesaurus.h"

#if QUORLEX_HAVE_MYTHES
#include <mythes.hxx>
#endif

using namespace quorlex;

namespace {

const char kDat[] = "/usr/share/mythes/th_en_US_v2.dat";
const char kIdx[] = "/usr/share/mythes/th_en_US_v2.idx";
const char kFolder[] = "/Providers/Meridian/11.00";

struct Options {
    std::size_t repeat = 5;
    double seconds = 0.2;
    std::string data, dump;
};
Options g_options;

using Clock = std::chrono::steady_clock;

// One headword in the forms each side takes.
struct Word {
    std::string utf8;
    std::string native; // the engine's 8-bit form
    LM_UniString host;  // the word as a host hands it over
};

// The same sample as bench_thesaurus: 2000 headwords of at most 63 bytes of the index drawn at
// random, of which the engine takes every one.
std::vector<Word> Sample() {
    std::vector<std::string> index = bench::MyThesHeadwords(kIdx);
    std::mt19937 rng(11);
    std::shuffle(index.begin(), index.end(), rng);
    std::vector<Word> out;
    mer_cfconv_token token = mer_cfconv_acquire();
    for (const std::string &w : index) {
        if (out.size() == 2000)
            break;
        std::uint16_t units[128];
        mer_word record;
        if (w.size() > 63 || !mer_utf8_to_u(units, 128, w.data(), w.size(), token) ||
            mer_u_word_set(units, &record, MER_ENGLISH) != MER_WORD_COMPLETE)
            continue;
        out.push_back({w, record.native, LM_UniString(w)});
    }
    mer_cfconv_release(token);
    return out;
}

// Lookups per second of one way to look every word of the sample up, the best of --repeat
// passes, each going round the sample for at least --seconds; the related words per lookup.
struct Rate {
    double rate = 0, related = 0;
};
template <typename LookUp> Rate Measure(const std::vector<Word> &words, LookUp lookUp) {
    Rate best;
    for (std::size_t pass = 0; pass < g_options.repeat; ++pass) {
        std::size_t lookups = 0, related = 0, read = 0;
        const auto t0 = Clock::now();
        double s = 0;
        do {
            for (const Word &w : words)
                related += lookUp(w, read);
            lookups += words.size();
            s = std::chrono::duration<double>(Clock::now() - t0).count();
        } while (s < g_options.seconds);
        benchmark::DoNotOptimize(read);
        if (s > 0 && lookups / s > best.rate) {
            best.rate = lookups / s;
            best.related = static_cast<double>(related) / lookups;
        }
    }
    return best;
}

// The engine alone, opened as the built-in service opens it.
struct Engine {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_thes *thes = nullptr;
    explicit Engine(const std::string &data) {
        const std::string folder = data + kFolder;
        phon = mer_phon_alloc((folder + "/usa.env").c_str(), 0, nullptr);
        cache = mer_cache_create(5, 10);
        if (phon && cache)
            thes = mer_thesopen((folder + "/usa.ths").c_str(), 0, cache, phon, nullptr);
    }
    ~Engine() {
        mer_thesclose(thes);
        mer_cache_free(cache);
        mer_phon_free(phon);
    }
    // Every meaning with its label and texts and every list; the related words.
    std::size_t LookUp(const Word &w, std::size_t &read) {
        std::size_t related = 0;
        const std::uint32_t n = mer_thes_lookup(w.native.c_str(), thes);
        for (std::uint32_t i = 1; i <= n; ++i) {
            const char *label, *text, *extra;
            mer_thes_meaning(i, &label, &text, &extra, thes);
            for (const char *s : {label, text, extra})
                read += s ? std::strlen(s) : 0;
            for (std::uint32_t k = 0; k < MER_THES_RELATIONS; ++k)
                for (char **l = mer_thes_list(i, k, thes); l && *l; ++l) {
                    read += std::strlen(*l);
                    ++related;
                }
        }
        return related;
    }
};

// Every meaning's strings and the words of every relation of every meaning; the related words.
std::size_t InterfaceLookUp(LM_LinguisticService *service, const Word &w, std::size_t &read) {
    IThesaurusWord *word = service->QueryThesaurusWord(w.host);
    if (!word)
        return 0;
    std::size_t related = 0;
    std::vector<LM_UniString> list;
    for (ThesaurusMeaningIterator m = word->begin(); m != word->end(); ++m) {
        const ThesaurusMeaningStrings *strings =
            word->GetMeaning(static_cast<unsigned short>(m.index));
        read += strings->first.length() + strings->second.length() + strings->third.length();
        for (unsigned short relation = 0; relation < MER_THES_RELATIONS; ++relation) {
            word->GetRelatedWords(m, relation, list);
            for (const LM_UniString &s : list)
                read += s.length();
            related += list.size();
        }
    }
    service->ReleaseThesaurusWord(word);
    return related;
}

// Every answer of the interface for the index's headwords and the word list's words.
void Dump(LM_LinguisticService *service, const std::string &file) {
    std::ofstream out(file);
    std::vector<std::string> words = bench::MyThesHeadwords(kIdx);
    {
        std::ifstream list("/usr/share/dict/american-english");
        for (std::string line; std::getline(list, line);)
            words.push_back(line);
    }
    std::vector<LM_UniString> related;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &w = words[i];
        out << w << ":";
        try {
            IThesaurusWord *word = service->QueryThesaurusWord(LM_UniString(w));
            if (word) {
                out << " " << word->GetMeaningCount();
                for (ThesaurusMeaningIterator m = word->begin(); m != word->end(); ++m) {
                    const ThesaurusMeaningStrings *strings =
                        word->GetMeaning(static_cast<unsigned short>(m.index));
                    out << "\n  [" << strings->first << "|" << strings->second << "|"
                        << strings->third << "]";
                    for (unsigned short relation = 0; relation <= MER_THES_RELATIONS; ++relation) {
                        word->GetRelatedWords(m, relation, related);
                        out << " " << relation << ":";
                        for (const LM_UniString &r : related)
                            out << r << ",";
                    }
                }
                service->ReleaseThesaurusWord(word);
            }
            if (i % 10 == 0) {
                service->GetThesaurusSuggestions(LM_UniString(w), related);
                out << "\n  suggestions:";
                for (const LM_UniString &r : related)
                    out << " " << r;
            }
        } catch (const LM_exception &e) {
            out << " exception " << e.ErrorCode();
        }
        out << "\n";
    }
}

std::string Rated(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, v > 0 ? "%.3f M/s" : "-", v / 1e6);
    return buf;
}

std::string Ratio(double a, double b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, a > 0 && b > 0 ? "%.2fx" : "-", a / b);
    return buf;
}

std::string Related(const Rate &r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, r.rate > 0 ? "%.2f" : "-", r.related);
    return buf;
}

} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--repeat")
            g_options.repeat = std::max<std::size_t>(1, std::stoul(next()));
        else if (a == "--seconds")
            g_options.seconds = std::stod(next());
        else if (a == "--data")
            g_options.data = next();
        else if (a == "--dump")
            g_options.dump = next();
        else if (a.rfind("--benchmark_", 0) != 0) {
            std::cerr << "compare_thesaurus: unknown option " << a << "\n";
            return 2;
        }
    }
    if (!std::ifstream(kIdx) || !std::ifstream(kDat)) {
        std::printf("| %s or %s is not installed (mythes-en-us) |\n", kIdx, kDat);
        return 0;
    }
    bench::DemoData demo;
    if (g_options.data.empty()) {
        if (!demo.Build(QUORLEX_BINARY_DIR, QUORLEX_SOURCE_DIR)) {
            std::cerr << "compare_thesaurus: cannot build the demo data\n";
            return 1;
        }
        g_options.data = demo.folder;
    }
    char tmpl[] = "/tmp/quorlex-compare-thes-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string user = tmpl;
    if (!bench::DemoData::UseUserFolder(user))
        return 1;

    const std::vector<Word> all = Sample();
    const std::vector<Word> hot(all.begin(), all.begin() + std::min<std::size_t>(50, all.size()));
    struct Row {
        const char *name;
        const std::vector<Word> *words;
        Rate mythes, engine, api;
    };
    Row rows[] = {{"2000 headwords at random", &all, {}, {}, {}},
                  {"a working set of 50", &hot, {}, {}, {}}};

#if QUORLEX_HAVE_MYTHES
    {
        MyThes th(kIdx, kDat);
        for (Row &r : rows)
            r.mythes = Measure(*r.words, [&](const Word &w, std::size_t &read) {
                mentry *me = nullptr;
                const int n = th.Lookup(w.utf8.c_str(), static_cast<int>(w.utf8.size()), &me);
                std::size_t related = 0;
                for (int k = 0; k < n; ++k) {
                    read += me[k].defn ? std::strlen(me[k].defn) : 0;
                    for (int s = 0; s < me[k].count; ++s)
                        read += std::strlen(me[k].psyns[s]);
                    related += static_cast<std::size_t>(me[k].count);
                }
                th.CleanUpAfterLookup(&me, n);
                return related;
            });
    }
#endif
    {
        Engine engine(g_options.data);
        if (engine.thes)
            for (Row &r : rows)
                r.engine = Measure(*r.words, [&](const Word &w, std::size_t &read) {
                    return engine.LookUp(w, read);
                });
        else
            std::printf("| the demo's thesaurus does not open |\n");
    }
    {
        LinguisticManager manager(nullptr, LM_FileSpec(g_options.data.c_str()));
        try {
            IProvider *provider = manager.GetDefaultProvider("en_US", kServiceTypeThesaurus);
            LM_LinguisticService *service = manager.CreateLinguisticService(provider, "en_US");
            if (!g_options.dump.empty())
                Dump(service, g_options.dump);
            for (Row &r : rows)
                r.api = Measure(*r.words, [&](const Word &w, std::size_t &read) {
                    return InterfaceLookUp(service, w, read);
                });
            manager.ReleaseLinguisticService(service);
        } catch (const LM_exception &e) {
            std::printf("| no thesaurus through the interface: %d %s |\n", e.ErrorCode(), e.what());
        }
    }

    std::printf(
        "| headwords | MyThes | quorlex engine | LM_LinguisticService::QueryThesaurusWord | "
        "interface / MyThes | related words: MyThes | engine | interface |\n"
        "| --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (const Row &r : rows)
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", r.name,
                    Rated(r.mythes.rate).c_str(), Rated(r.engine.rate).c_str(),
                    Rated(r.api.rate).c_str(), Ratio(r.api.rate, r.mythes.rate).c_str(),
                    Related(r.mythes).c_str(), Related(r.engine).c_str(), Related(r.api).c_str());
    std::system(("rm -rf '" + user + "'").c_str());
    return 0;
}
