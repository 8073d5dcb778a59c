// The English thesaurus compiled by mkths from Debian's mythes-en-us and WordNet's exception
// lists, beside MyThes (libmythes-dev) reading the same thesaurus in the same run: open time,
// heap memory after open, and lookups per second of the same headwords (2000 drawn at random,
// and a working set of 50 of them), each lookup reading every meaning with its label and texts
// and every related word, with the heap held after the lookups. The thesaurus file is read in
// place through a map, which the heap figures do not count (the kernel's page cache holds it).
// Two answers are counted rather than timed: how many regular inflected forms of Debian's word
// list (wamerican) lead to their bases, and for how many headwords the word's own meanings hold
// MyThes's words.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/thesaurus/thesaurus.h"

#ifdef QUORLEX_HAVE_MYTHES
#include <mythes.hxx>
#endif

using namespace quorlex;

namespace {

const char kDat[] = "/usr/share/mythes/th_en_US_v2.dat";
const char kIdx[] = "/usr/share/mythes/th_en_US_v2.idx";
const char kWordNet[] = "/usr/share/wordnet";
const char kWords[] = "/usr/share/dict/american-english";

struct Data {
    std::string dir, phon, ths;
    std::vector<std::string> headwords; // the same sample for both readers (ASCII)
    std::vector<std::string> hot;       // its first 50: a working set that stays in the caches
    std::vector<std::string> index;     // every headword of the index, in its order
    bool ok = false;
};

// Builds the thesaurus once per process in a temporary folder, removed at exit.
const Data &GetData() {
    static Data *data = [] {
        auto *d = new Data;
        char tmpl[] = "/tmp/quorlex-bench-thesaurus-XXXXXX";
        d->dir = mkdtemp(tmpl);
        d->phon = d->dir + "/en.phon";
        d->ths = d->dir + "/en.ths";
        const std::string tools = QUORLEX_TOOLS_DIR;
        const std::string cmd = tools + "/mkphon " + QUORLEX_SOURCE_DIR +
                                "/tools/mkphon/english.rules " + d->phon + " > /dev/null && " +
                                tools + "/mkths --phon " + d->phon + " --exceptions " + kWordNet +
                                " --words " + kWords + " " + kDat + " " + d->ths + " > /dev/null";
        d->ok = std::system(cmd.c_str()) == 0;
        d->index = quorlex::bench::MyThesHeadwords(kIdx);
        std::vector<std::string> all = d->index;
        std::mt19937 rng(11);
        std::shuffle(all.begin(), all.end(), rng);
        for (const std::string &w : all)
            if (d->headwords.size() < 2000 && w.size() <= 63)
                d->headwords.push_back(w);
        d->hot.assign(d->headwords.begin(), d->headwords.begin() + 50);
        std::atexit([] {
            std::remove(GetData().phon.c_str());
            std::remove(GetData().ths.c_str());
            rmdir(GetData().dir.c_str());
        });
        return d;
    }();
    return *data;
}

// Heap bytes in use.
double HeapBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return static_cast<double>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

struct Meridian {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_thes *thes = nullptr;
    Meridian(int buffers, int slots) {
        const Data &d = GetData();
        phon = mer_phon_alloc(d.phon.c_str(), 0, nullptr);
        cache = mer_cache_create(buffers, slots);
        thes = mer_thesopen(d.ths.c_str(), 0, cache, phon, nullptr);
    }
    ~Meridian() {
        mer_thesclose(thes);
        mer_cache_free(cache);
        mer_phon_free(phon);
    }
};

// One lookup with everything it gives; the number of related words.
std::size_t LookUp(mer_thes *t, const std::string &word) {
    std::size_t words = 0;
    const std::uint32_t n = mer_thes_lookup(word.c_str(), t);
    for (std::uint32_t i = 1; i <= n; ++i) {
        const char *label, *text, *extra;
        mer_thes_meaning(i, &label, &text, &extra, t);
        benchmark::DoNotOptimize(label);
        for (std::uint32_t k = 0; k < MER_THES_RELATIONS; ++k)
            for (char **l = mer_thes_list(i, k, t); l && *l; ++l)
                ++words;
    }
    return words;
}

void MeridianLookups(benchmark::State &state, int buffers, int slots, bool hot = false) {
    const Data &d = GetData();
    const std::vector<std::string> &words = hot ? d.hot : d.headwords;
    const double before = HeapBytes();
    Meridian m(buffers, slots);
    if (!m.thes) {
        state.SkipWithError("no compiled thesaurus");
        return;
    }
    std::size_t i = 0, related = 0;
    for (auto _ : state) {
        related += LookUp(m.thes, words[i]);
        if (++i == words.size())
            i = 0;
    }
    const mer_cache_stats s = mer_cache_get_stats(m.cache);
    state.counters["related_words"] = static_cast<double>(related) / state.iterations();
    state.counters["cache_hit_rate"] =
        s.hits + s.misses ? static_cast<double>(s.hits) / (s.hits + s.misses) : 0;
    state.counters["lexicon_index_bytes"] = static_cast<double>(mer_lex_index_bytes(m.thes->lex));
    // What the thesaurus, its phonetic data and its cache hold after the lookups.
    state.counters["heap_steady"] = HeapBytes() - before;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_Meridian_Lookup_Cache5x10(benchmark::State &state) { MeridianLookups(state, 5, 10); }
void BM_Meridian_Lookup_Cache300(benchmark::State &state) { MeridianLookups(state, 300, 300); }
void BM_Meridian_LookupHot50_Cache300(benchmark::State &state) {
    MeridianLookups(state, 300, 300, true);
}

// Open time of the thesaurus (its phonetic data loaded before), and the heap it holds.
void BM_Meridian_Open(benchmark::State &state) {
    const Data &d = GetData();
    mer_phon *phon = mer_phon_alloc(d.phon.c_str(), 0, nullptr);
    mer_cache *cache = mer_cache_create(5, 10);
    for (auto _ : state) {
        mer_thes *t = mer_thesopen(d.ths.c_str(), 0, cache, phon, nullptr);
        benchmark::DoNotOptimize(t);
        mer_thesclose(t);
    }
    const double before = HeapBytes();
    mer_thes *t = mer_thesopen(d.ths.c_str(), 0, cache, phon, nullptr);
    state.counters["heap_after_open"] = HeapBytes() - before;
    mer_thesclose(t);
    mer_cache_free(cache);
    // The phonetic data and the cache of 5 blocks, which the thesaurus service holds too.
    const double start = HeapBytes();
    cache = mer_cache_create(5, 10);
    mer_phon *p2 = mer_phon_alloc(d.phon.c_str(), 0, nullptr);
    state.counters["phonetic_and_cache_heap"] = HeapBytes() - start;
    mer_phon_free(p2);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

// The source's headwords with the parts of speech of their meanings ("noun", "verb", ...).
std::map<std::string, std::set<std::string>> SourceParts() {
    std::map<std::string, std::set<std::string>> out;
    std::ifstream in(kDat);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::size_t bar = line.rfind('|');
        if (bar == std::string::npos)
            break;
        auto &parts = out[line.substr(0, bar)];
        const int count = std::atoi(line.c_str() + bar + 1);
        for (int m = 0; m < count && std::getline(in, line); ++m)
            if (line.size() > 2 && line[0] == '(')
                parts.insert(line.substr(1, line.find(')') - 1));
    }
    return out;
}

// The lines of one WordNet exception list: the form and its bases, blanks as "_".
std::vector<std::vector<std::string>> ExceptionLines(const char *list) {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(std::string(kWordNet) + "/" + list);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;)
            fields.push_back(w);
        if (fields.size() >= 2)
            out.push_back(fields);
    }
    return out;
}

bool Ends(const std::string &w, const std::string &s) {
    return w.size() >= s.size() && w.compare(w.size() - s.size(), s.size(), s) == 0;
}
bool Vowel(char c) { return std::strchr("aeiou", c) != nullptr; }

// The ways a regular ending may be spelled on a base: as it is, after a final "e" is dropped or
// a final "y" becomes "i", and after a doubled final consonant.
std::vector<std::string> Spellings(const std::string &b, const std::string &ending) {
    std::vector<std::string> out = {b + ending};
    const char x = b.back();
    if (x == 'e' && ending[0] == 'e')
        out.push_back(b + ending.substr(1));
    if (x == 'e' && ending == "ing" && !Ends(b, "ee") && !Ends(b, "ye") && !Ends(b, "oe"))
        out.push_back(b.substr(0, b.size() - 1) + ending);
    if (Ends(b, "ie") && ending == "ing")
        out.push_back(b.substr(0, b.size() - 2) + "ying");
    if (x == 'y' && b.size() > 1 && !Vowel(b[b.size() - 2]) && ending != "ing")
        out.push_back(b.substr(0, b.size() - 1) + (ending == "s" ? "ies" : "i" + ending));
    if (ending == "s" && (std::strchr("sxzo", x) || Ends(b, "ch") || Ends(b, "sh")))
        out.push_back(b + "es");
    if (ending != "s" && b.size() >= 3 && !Vowel(x) && x != 'w' && x != 'x' && x != 'y' &&
        Vowel(b[b.size() - 2]) && !Vowel(b[b.size() - 3]))
        out.push_back(b + x + ending);
    return out;
}

// The regular forms of a base by group: "s" (plural or third person), "ed", "ing", "er", "est".
struct Group {
    const char *name;
    const char *ending;
    const char *part; // the part of speech the base must have
    std::set<std::uint8_t> kinds;
};
const Group kGroups[] = {
    {"plural", "s", "noun", {7, 27}},      {"third_person", "s", "verb", {7, 21}},
    {"past", "ed", "verb", {1, 3, 5, 25}}, {"present_participle", "ing", "verb", {23}},
    {"comparative", "er", "adj", {11}},    {"superlative", "est", "adj", {13}},
};

// True when looking `form` up reaches `base` through an inflection of one of `kinds`.
bool Reaches(mer_thes *t, const std::string &form, const std::string &base,
             const std::set<std::uint8_t> &kinds) {
    if (!mer_thes_lookup(form.c_str(), t))
        return false;
    for (std::size_t j = 0; t->candidates[j]; ++j)
        if (base == t->candidates[j] && kinds.count(t->candidate_records[j]->kind))
            return true;
    return false;
}

// How many regular inflected forms of the word list lead to their bases. A form is regular when
// it is a headword's ending in one of its usual spellings, the headword has the part of speech
// the ending needs, and no exception list names the form; counted once per form, base and
// ending. Reported beside it: the regular plurals of bases that an exception list gives a
// variant plural ("brothers" beside "brethren"), and the American single-l and British double-l
// forms of verbs whose double-l form an exception list names ("canceled", "cancelled").
void BM_Meridian_RegularFormsFound(benchmark::State &state) {
    Meridian m(300, 300);
    if (!m.thes) {
        state.SkipWithError("no compiled thesaurus");
        return;
    }
    std::set<std::string> words;
    {
        std::ifstream in(kWords);
        for (std::string w; std::getline(in, w);)
            words.insert(w);
    }
    const auto parts = SourceParts();
    std::set<std::string> listed; // forms that an exception list names
    std::vector<std::vector<std::string>> nouns = ExceptionLines("noun.exc"),
                                          verbs = ExceptionLines("verb.exc");
    for (const char *list : {"noun.exc", "verb.exc", "adj.exc", "adv.exc"})
        for (const auto &line : ExceptionLines(list))
            listed.insert(line[0]);
    auto has = [&](const std::string &b, const char *part) {
        const auto it = parts.find(b);
        return it != parts.end() && it->second.count(part);
    };
    std::map<std::string, std::pair<std::size_t, std::size_t>> counts; // found, cases
    auto count = [&](const std::string &name, bool found) {
        auto &c = counts[name];
        c.first += found;
        ++c.second;
    };
    for (auto _ : state) {
        counts.clear();
        for (const auto &[b, p] : parts) {
            if (b.size() < 2 ||
                !std::all_of(b.begin(), b.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                continue;
            for (const Group &g : kGroups) {
                if (!p.count(g.part))
                    continue;
                std::set<std::string> forms;
                for (const std::string &f : Spellings(b, g.ending))
                    if (f != b && words.count(f) && !listed.count(f))
                        forms.insert(f);
                for (const std::string &f : forms) {
                    const bool found = Reaches(m.thes, f, b, g.kinds);
                    count(g.name, found);
                    count("all", found);
                }
            }
        }
        std::set<std::pair<std::string, std::string>> plurals;
        for (const auto &line : nouns)
            for (std::size_t i = 1; i < line.size(); ++i)
                for (const std::string &f : Spellings(line[i], "s"))
                    if (f != line[0] && words.count(f) && has(line[i], "noun"))
                        plurals.insert({f, line[i]});
        for (const auto &[f, b] : plurals)
            count("variant_plural_bases", Reaches(m.thes, f, b, {7, 27}));
        std::set<std::pair<std::string, std::string>> single, doubled;
        for (const auto &line : verbs)
            for (std::size_t i = 1; i < line.size(); ++i) {
                const std::string &b = line[i], &f = line[0];
                if (!Ends(b, "l") || Ends(b, "ll") || f.size() <= b.size() + 1 ||
                    f.compare(0, b.size() + 1, b + "l") != 0)
                    continue;
                const std::string ending = f.substr(b.size() + 1);
                if (ending != "ed" && ending != "ing")
                    continue;
                if (words.count(b + ending))
                    single.insert({b + ending, b});
                if (words.count(f))
                    doubled.insert({f, b});
            }
        for (const auto *set : {&single, &doubled})
            for (const auto &[f, b] : *set)
                count(set == &single ? "single_l" : "double_l",
                      Reaches(m.thes, f, b,
                              Ends(f, "ing") ? std::set<std::uint8_t>{23}
                                             : std::set<std::uint8_t>{1, 3, 5, 25}));
    }
    for (const auto &[name, c] : counts) {
        state.counters[name + "_found"] = static_cast<double>(c.first);
        state.counters[name + "_forms"] = static_cast<double>(c.second);
    }
}
BENCHMARK(BM_Meridian_RegularFormsFound)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef QUORLEX_HAVE_MYTHES
void BM_MyThes_Open(benchmark::State &state) {
    for (auto _ : state) {
        MyThes th(kIdx, kDat);
        benchmark::DoNotOptimize(&th);
    }
    const double before = HeapBytes();
    auto *th = new MyThes(kIdx, kDat);
    state.counters["heap_after_open"] = HeapBytes() - before;
    delete th;
}

void MyThesLookups(benchmark::State &state, bool hot) {
    const Data &d = GetData();
    const std::vector<std::string> &sample = hot ? d.hot : d.headwords;
    MyThes th(kIdx, kDat);
    std::size_t i = 0, words = 0;
    for (auto _ : state) {
        const std::string &w = sample[i];
        mentry *me = nullptr;
        const int n = th.Lookup(w.c_str(), static_cast<int>(w.size()), &me);
        for (int k = 0; k < n; ++k) {
            benchmark::DoNotOptimize(me[k].defn);
            for (int s = 0; s < me[k].count; ++s)
                benchmark::DoNotOptimize(me[k].psyns[s]);
            words += static_cast<std::size_t>(me[k].count);
        }
        th.CleanUpAfterLookup(&me, n);
        if (++i == sample.size())
            i = 0;
    }
    state.counters["related_words"] = static_cast<double>(words) / state.iterations();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
void BM_MyThes_Lookup(benchmark::State &state) { MyThesLookups(state, false); }
void BM_MyThes_LookupHot50(benchmark::State &state) { MyThesLookups(state, true); }
BENCHMARK(BM_MyThes_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MyThes_Lookup);
BENCHMARK(BM_MyThes_LookupHot50);

// The related words of each of MyThes's meanings, the relation tags removed, without the
// headword itself and words of more than 63 bytes (which the compiled thesaurus leaves out).
std::vector<std::set<std::string>> MyThesWords(MyThes &th, const std::string &w) {
    static const char *const kTags[] = {" (generic term)", " (similar term)", " (related term)",
                                        " (antonym)"};
    std::vector<std::set<std::string>> out;
    mentry *me = nullptr;
    const int n = th.Lookup(w.c_str(), static_cast<int>(w.size()), &me);
    for (int k = 0; k < n; ++k) {
        std::set<std::string> set;
        for (int s = 0; s < me[k].count; ++s) {
            std::string t = me[k].psyns[s];
            for (const char *tag : kTags)
                if (Ends(t, tag)) {
                    t.erase(t.size() - std::strlen(tag));
                    break;
                }
            if (t != w && t.size() <= 63)
                set.insert(t);
        }
        out.push_back(set);
    }
    th.CleanUpAfterLookup(&me, n);
    return out;
}

// For how many of the index's headwords the word's own meanings hold, meaning by meaning, the
// words MyThes gives.
void BM_MyThes_WordSetsAgree(benchmark::State &state) {
    Meridian m(300, 300);
    if (!m.thes) {
        state.SkipWithError("no compiled thesaurus");
        return;
    }
    MyThes th(kIdx, kDat);
    const std::vector<std::string> &headwords = GetData().index;
    std::size_t agree = 0;
    for (auto _ : state) {
        agree = 0;
        for (const std::string &w : headwords) {
            const std::vector<std::set<std::string>> theirs = MyThesWords(th, w);
            std::vector<std::set<std::string>> ours;
            mer_thes_lookup(w.c_str(), m.thes);
            const std::uint32_t own = mer_thes_own_meanings(m.thes);
            for (std::uint32_t i = 1; i <= own; ++i) {
                std::set<std::string> set;
                for (std::uint32_t k = 0; k < MER_THES_RELATIONS; ++k)
                    for (char **l = mer_thes_list(i, k, m.thes); l && *l; ++l)
                        set.insert(*l);
                ours.push_back(set);
            }
            agree += ours == theirs;
        }
    }
    state.counters["headwords"] = static_cast<double>(headwords.size());
    state.counters["agreeing"] = static_cast<double>(agree);
}
BENCHMARK(BM_MyThes_WordSetsAgree)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK(BM_Meridian_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Meridian_Lookup_Cache5x10);
BENCHMARK(BM_Meridian_Lookup_Cache300);
BENCHMARK(BM_Meridian_LookupHot50_Cache300);

BENCHMARK_MAIN();
