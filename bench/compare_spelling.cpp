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
// - false alarms on ordinary English text: the distinct words that occur at least three times
//   in the English text Debian ships in /usr/share/common-licenses and the packages' READMEs
//   (/usr/share/doc/*/README*, compressed ones too), read from the installed files when the
//   benchmark runs; each text is read once, and a README counts as English when a third of its
//   words are among the most common English words (scowl's english-words.10). Every checker's
//   refusals are counted, and set beside each other checker's: the words quorlex refuses that
//   the other accepts, and the other way round;
// - English suggestions on a second list: misspellings made with a seeded generator from the
//   American list (a letter left out, added, changed or two swapped; kept when the list lacks
//   the result), scored the same way, so that a choice made for lintian's list is checked on
//   another;
// - German suggestions: misspellings made with a seeded generator from Debian's German word
//   list (wngerman: a letter, umlaut or sharp s included, left out, added, changed or two
//   swapped; kept when the list lacks the result), scored like lintian's pairs, for the engine
//   on the demo's German dictionaries, Hunspell and Nuspell over hunspell-de-de;
// - suggestions through the exported interface: the same pairs (English and German) through
//   LM_LinguisticService::GetSuggestions of a LinguisticManager over the demo data, with a
//   temporary user folder, beside the engine's rows of the same run;
// - memory after load: the growth of the resident set when the dictionaries are loaded, in a
//   child process made for it before anything else is loaded;
// - the checks through the exported interface, as a host makes them: a LinguisticManager over
//   the demo data with a user folder of its own, LM_LinguisticService::IsWord on the list words
//   and the misspelt words, ISpellingService::CheckText over the licence texts, beside the
//   engine alone and the other checkers.
//
// The engine is run the way a host runs it: from the UTF-8 word to the answer (conversion to
// UTF-16 included); its check of words already in UTF-16 is shown beside it. Speeds are the best
// of --repeat passes over each input. Pin the program to one core (taskset -c N) for
// single-core figures.
//
//   bench_compare_spelling [--pairs N] [--words N] [--misspelt N] [--german N] [--english N]
//                          [--repeat N]
//                          [--seed S] [--data FOLDER] [--only NAME,NAME] [--alarms N]
//                          [--ranks FILE]
//     --pairs N     real misspellings to score (a seeded sample; 0: all of them; default 2000)
//     --german N    German misspellings to score (default 2000; 0: no German block)
//     --english N   misspellings of the American list to score (default 2000; 0: none)
//     --alarms N    false alarms to list for each pair of checkers (default 40)
//     --ranks FILE  writes every pair the engine scores, a line each: the wrong word, the
//                   right word, its rank (-1: not suggested) and the first five suggestions
//     --words N     distinct list words to check (default 100000)
//     --misspelt N  misspelt words to check (default 20000)
//     --data FOLDER an existing demo data folder (default: built by scripts/demo-data.d into a
//                   temporary folder)
//     --only LIST   the checkers to run: quorlex, hunspell, nuspell, aspell
// Options of Google Benchmark (--benchmark_*) are accepted and ignored.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "ISpellCheckedWord.h"
#include "LM_LinguisticService.h"
#include "LM_exception.h"
#include "LinguisticManager.h"
#include "TextConversion.h"
#include "bench_support.h"
#include "data_folder.h"

#include "ISpellingService.h"
#include "ITokenizer.h"
#include "LM_LinguisticService.h"
#include "LM_exception.h"
#include "LinguisticManager.h"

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
const char *kDocs = "/usr/share/doc";
const char *kCommonEnglish = "/usr/share/dict/scowl/english-words.10";
const char *kGermanWordList = "/usr/share/dict/ngerman";
const char *kHunspellGermanAff = "/usr/share/hunspell/de_DE.aff";
const char *kHunspellGermanDic = "/usr/share/hunspell/de_DE.dic";

struct Options {
    std::size_t pairs = 2000, words = 100000, misspelt = 20000, repeat = 3, german = 2000,
                english = 2000, alarms = 40;
    unsigned seed = 20261228;
    std::string data, ranks;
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
    Quorlex(std::string folder, bool hyphenation, std::uint32_t language = MER_ENGLISH)
        : folder_(std::move(folder)), hyphenation_(hyphenation), language_(language) {}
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
        data_.Open(folder_, language_, hyphenation_);
        if (data_.lexicons.empty() || !(path_ = data_.SearchPath()))
            return false;
        std::memset(&verify_, 0, sizeof verify_);
        std::memset(&correct_, 0, sizeof correct_);
        mer_verify_init(path_, 93, language_, &verify_);
        loaded_ = mer_correct_init(path_, MER_CORRECT_ALL, language_, &correct_) != 0;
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
    std::uint32_t language_;
    tools::DataFolder data_;
    mer_searchpath *path_ = nullptr;
    mer_verify_ctx verify_;
    mer_correct_ctx correct_;
    mer_cfconv_token token_ = nullptr;
    bool loaded_ = false;
};

// Suggestions the way a host asks for them: a LinguisticManager over the demo data folder and
// its LM_LinguisticService for one locale, from the UTF-8 word to the UTF-8 suggestions. The
// user folder is a temporary one of its own, removed with the checker.
class ExportedSuggestions : public Checker {
public:
    ExportedSuggestions(std::string folder, std::string locale)
        : folder_(std::move(folder)), locale_(std::move(locale)) {}
    ~ExportedSuggestions() override {
        if (service_)
            manager_->ReleaseLinguisticService(service_);
        manager_.reset();
        if (!user_.empty())
            std::system(("rm -rf '" + user_ + "'").c_str());
    }
    std::string Name() const override { return "quorlex exported"; }
    bool Load() override {
        char tmpl[] = "/tmp/quorlex-compare-user-XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        user_ = tmpl;
        setenv("XDG_DATA_HOME", user_.c_str(), 1);
        try {
            manager_ = std::make_unique<LinguisticManager>(nullptr, LM_FileSpec(folder_.c_str()));
            service_ = manager_->CreateLinguisticService(nullptr, locale_);
        } catch (const LM_exception &) {
            return false;
        }
        return service_ != nullptr;
    }
    bool Check(const std::string &word) override { return service_->IsWord(LM_UniString(word)); }
    std::vector<std::string> Suggest(const std::string &word) override {
        std::vector<std::string> out;
        ISpellCheckedWord *list = service_->GetSuggestions(LM_UniString(word));
        if (!list)
            return out;
        for (const LM_UniString &s : *list)
            out.push_back(UniCharsToUTF8String(s.c_str()));
        service_->ReleaseSpellCheckedWord(list);
        return out;
    }

private:
    std::string folder_, locale_, user_;
    std::unique_ptr<LinguisticManager> manager_;
    LM_LinguisticService *service_ = nullptr;
};

#if QUORLEX_WITH_HUNSPELL
class HunspellChecker : public Checker {
public:
    HunspellChecker(const char *aff = kHunspellAff, const char *dic = kHunspellDic)
        : aff_(aff), dic_(dic) {}
    std::string Name() const override { return "Hunspell"; }
    bool Load() override {
        if (!std::ifstream(aff_) || !std::ifstream(dic_))
            return false;
        h_ = std::make_unique<Hunspell>(aff_, dic_);
        return true;
    }
    bool Check(const std::string &word) override { return h_->spell(word); }
    std::vector<std::string> Suggest(const std::string &word) override { return h_->suggest(word); }

private:
    const char *aff_;
    const char *dic_;
    std::unique_ptr<Hunspell> h_;
};
#endif

#if QUORLEX_WITH_NUSPELL
class NuspellChecker : public Checker {
public:
    explicit NuspellChecker(const char *aff = kHunspellAff) : aff_(aff) {}
    std::string Name() const override { return "Nuspell"; }
    bool Load() override {
        try {
            d_.load_aff_dic(aff_);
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
    const char *aff_;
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

// The checkers that --only keeps.
std::vector<std::unique_ptr<Checker>> Chosen(std::vector<std::unique_ptr<Checker>> all) {
    if (g_options.only.empty())
        return all;
    std::vector<std::unique_ptr<Checker>> kept;
    for (auto &c : all) {
        // "quorlex" names the engine and the exported path alike.
        std::string lower = c->Name().substr(0, c->Name().find(' '));
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        if (g_options.only.count(lower))
            kept.push_back(std::move(c));
    }
    return kept;
}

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
    return Chosen(std::move(out));
}

// The German checkers: the engine on the demo's German dictionaries, Hunspell and Nuspell over
// hunspell-de-de.
std::vector<std::unique_ptr<Checker>> MakeGermanCheckers(const std::string &data) {
    std::vector<std::unique_ptr<Checker>> out;
    out.push_back(std::make_unique<Quorlex>(data, false, MER_GERMAN));
    out.push_back(std::make_unique<ExportedSuggestions>(data, "de_DE"));
#if QUORLEX_WITH_HUNSPELL
    out.push_back(std::make_unique<HunspellChecker>(kHunspellGermanAff, kHunspellGermanDic));
#endif
#if QUORLEX_WITH_NUSPELL
    out.push_back(std::make_unique<NuspellChecker>(kHunspellGermanAff));
#endif
    return Chosen(std::move(out));
}

// The growth of the resident set when checker `index` loads (with the engine's hyphenation
// file when asked), measured in a child process.
double CheckerMemory(const std::string &data, std::size_t index, bool hyphenation) {
    return bench::LoadMemory([&] { return MakeCheckers(data, hyphenation); },
                             [&](std::vector<std::unique_ptr<Checker>> &checkers) {
                                 return index < checkers.size() && checkers[index]->Load();
                             });
}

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

// Every licence text once (the folder holds links to the same files), in name order.
std::vector<std::string> LicenceTexts() {
    std::vector<std::string> texts;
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
        texts.push_back(ss.str());
    }
    return texts;
}

// The words of every licence text.
std::vector<std::string> ProseWords() {
    std::vector<std::string> words;
    for (const std::string &text : LicenceTexts())
        SplitWords(text, words);
    return words;
}

struct Pair {
    std::string wrong, right;
};

// The text of a file, through gzip for a compressed one; empty when it cannot be read.
std::string FileText(const std::string &path) {
    std::string text;
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0) {
        std::string quoted = "'";
        for (char c : path)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "'";
        if (FILE *in = popen(("gzip -dc -- " + quoted + " 2>/dev/null").c_str(), "r")) {
            char buf[65536];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
                text.append(buf, n);
            pclose(in);
        }
        return text;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Ordinary English text: the licence texts and the packages' READMEs that are English, and
// the distinct words occurring at least three times in them.
struct OrdinaryText {
    std::size_t licences = 0, readmes = 0, tokens = 0;
    std::vector<std::string> words; // in byte order
};

OrdinaryText OrdinaryEnglish() {
    std::unordered_set<std::string> common;
    for (const auto &w : ReadLines(kCommonEnglish))
        common.insert(w);
    std::vector<std::pair<std::string, bool>> files; // path, a licence
    for (const auto &n : bench::SortedNames(kLicences))
        files.push_back({std::string(kLicences) + "/" + n, true});
    for (const auto &package : bench::SortedNames(kDocs))
        for (const auto &n : bench::SortedNames(std::string(kDocs) + "/" + package))
            if (n.rfind("README", 0) == 0)
                files.push_back({std::string(kDocs) + "/" + package + "/" + n, false});
    OrdinaryText out;
    std::set<std::string> seenPaths;
    std::unordered_set<std::size_t> seenTexts; // the same text shipped twice counts once
    std::map<std::string, std::size_t> counts;
    for (const auto &[path, licence] : files) {
        char real[4096];
        struct stat st;
        if (!realpath(path.c_str(), real) || stat(real, &st) != 0 || !S_ISREG(st.st_mode) ||
            !seenPaths.insert(real).second)
            continue;
        const std::string text = FileText(real);
        if (text.empty() || text.find('\0') != std::string::npos ||
            !seenTexts.insert(std::hash<std::string>()(text)).second)
            continue;
        std::vector<std::string> words;
        SplitWords(text, words);
        if (!licence && !common.empty()) {
            std::size_t english = 0;
            for (const auto &w : words) {
                std::string lower = w;
                std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                english += common.count(lower);
            }
            if (words.empty() || 3 * english < words.size())
                continue;
        }
        ++(licence ? out.licences : out.readmes);
        out.tokens += words.size();
        for (const auto &w : words)
            ++counts[w];
    }
    for (const auto &[w, n] : counts)
        if (n >= 3)
            out.words.push_back(w);
    return out;
}

// The characters of a UTF-8 word.
std::vector<std::string> Characters(const std::string &w) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < w.size();) {
        const auto c = static_cast<unsigned char>(w[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(w.substr(i, n));
        i += n;
    }
    return out;
}

// Misspellings of the list's words of letters only (at least three): a letter of the
// alphabet left out, added, changed or two swapped, drawn from a seeded generator, kept when
// the list lacks the result. A capitalised word keeps its capital: typists rarely miss it.
std::vector<Pair> SeededMisspellings(const std::vector<std::string> &words,
                                     const std::unordered_set<std::string> &known,
                                     std::size_t count, const std::vector<std::string> &lower,
                                     const std::vector<std::string> &upper, unsigned seed) {
    const auto letter = [&](const std::string &c) {
        if (c.size() == 1 && std::isalpha(static_cast<unsigned char>(c[0])))
            return true;
        return std::find(lower.begin(), lower.end(), c) != lower.end() ||
               std::find(upper.begin(), upper.end(), c) != upper.end();
    };
    std::mt19937 rng(seed);
    std::vector<Pair> out;
    std::set<std::string> made;
    for (std::size_t guard = 0; out.size() < count && guard < 50 * count && !words.empty();
         ++guard) {
        const std::string &right = words[rng() % words.size()];
        std::vector<std::string> c = Characters(right);
        if (c.size() < 3 || !std::all_of(c.begin(), c.end(), letter))
            continue;
        const bool capital = std::isupper(static_cast<unsigned char>(c[0][0])) ||
                             std::find(upper.begin(), upper.end(), c[0]) != upper.end();
        const std::size_t from = capital ? 1 : 0;
        const std::size_t i = from + rng() % (c.size() - 1 - from);
        switch (rng() % 4) {
        case 0:
            c.erase(c.begin() + static_cast<long>(i));
            break;
        case 1:
            c.insert(c.begin() + static_cast<long>(i), lower[rng() % lower.size()]);
            break;
        case 2:
            c[i] = lower[rng() % lower.size()];
            break;
        default:
            std::swap(c[i], c[i + 1]);
        }
        std::string wrong;
        for (const auto &x : c)
            wrong += x;
        if (!known.count(wrong) && made.insert(wrong).second)
            out.push_back({wrong, right});
    }
    return out;
}

const std::vector<std::string> kEnglishLower = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                                "s", "t", "u", "v", "w", "x", "y", "z"};

// German misspellings: the German alphabet with its umlauts and sharp s.
std::vector<Pair> GermanMisspellings(const std::vector<std::string> &words,
                                     const std::unordered_set<std::string> &known,
                                     std::size_t count) {
    std::vector<std::string> lower = kEnglishLower;
    for (const char *g : {"\u00e4", "\u00f6", "\u00fc", "\u00df"})
        lower.push_back(g);
    return SeededMisspellings(words, known, count, lower, {"\u00c4", "\u00d6", "\u00dc"},
                              g_options.seed + 2);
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

// Each pair scored for the checker: -2 when it is not (the checker refuses the right word or
// accepts the wrong one), else the rank of the right word among the suggestions (-1: none),
// and the times of the suggestions; each scored pair is written to `ranks` when given.
void RankPairs(Checker &c, const std::vector<Pair> &pairs, Results &r, std::FILE *ranks = nullptr) {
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
        if (ranks) {
            std::fprintf(ranks, "%s\t%s\t%d\t", p.wrong.c_str(), p.right.c_str(), r.rank.back());
            for (std::size_t k = 0; k < list_of.size() && k < 5; ++k)
                std::fprintf(ranks, "%s%s", k ? ", " : "", list_of[k].c_str());
            std::fprintf(ranks, "\n");
        }
    }
    if (!times.empty()) {
        double sum = 0;
        for (double t : times)
            sum += t;
        r.suggest_mean = sum / times.size();
        std::sort(times.begin(), times.end());
        r.suggest_p95 = times[times.size() * 95 / 100];
    }
}

// The pairs that every checker that loaded scores.
std::vector<bool> CommonPairs(const std::vector<Results> &results, std::size_t pairs) {
    std::vector<bool> common(pairs, true);
    for (const Results &r : results)
        if (r.loaded)
            for (std::size_t i = 0; i < pairs; ++i)
                common[i] = common[i] && r.rank[i] != -2;
    return common;
}

// The cells of one row: what f gives for each checker that loaded.
std::vector<std::string> Cells(const std::vector<Results> &results,
                               const std::function<std::string(const Results &)> &f) {
    std::vector<std::string> out;
    for (const Results &r : results)
        out.push_back(r.loaded ? f(r) : "(not loaded)");
    return out;
}

// The rows of suggestion quality: over every pair each checker scores, then over the pairs
// every checker scores.
void QualityRows(const std::vector<Results> &results, std::size_t pairs,
                 const std::vector<bool> &common) {
    for (int common_only = 0; common_only < 2; ++common_only) {
        const std::vector<bool> *filter = common_only ? &common : nullptr;
        const std::string over = common_only ? ", pairs every checker scores" : "";
        const auto quality = [&](const std::function<std::size_t(const Quality &)> &f) {
            return Cells(results, [&](const Results &r) {
                const Quality q = Score(r, filter);
                return Pct(f(q), q.scored);
            });
        };
        Row("scored pairs" + over, Cells(results, [&](const Results &r) {
                return std::to_string(Score(r, filter).scored) + " of " + std::to_string(pairs);
            }));
        Row("right word first" + over, quality([](const Quality &q) { return q.first; }));
        Row("among the first five" + over, quality([](const Quality &q) { return q.five; }));
        Row("among the first ten" + over, quality([](const Quality &q) { return q.ten; }));
        Row("anywhere" + over, quality([](const Quality &q) { return q.any; }));
    }
}

// ----- Checking through the exported interface -----------------------------------------------
//
// The library as a host runs it: a LinguisticManager over the demo data, with a user data
// folder of its own (XDG_DATA_HOME, a temporary folder made by main), words checked through
// LM_LinguisticService::IsWord and running prose through ISpellingService::CheckText with the
// library's tokenizer for "en_US". A host holds its text in UTF-16: the words and texts are
// made LM_UniStrings before the clock starts (the check from UTF-8, conversion included, is
// shown beside it).

// A temporary folder for the users' data of this process, removed at the end.
struct UserDataFolder {
    std::string folder;
    bool Make() {
        char tmpl[] = "/tmp/quorlex-compare-user-XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        folder = tmpl;
        return setenv("XDG_DATA_HOME", folder.c_str(), 1) == 0;
    }
    ~UserDataFolder() {
        if (!folder.empty())
            std::system(("rm -rf '" + folder + "'").c_str());
    }
};

class ExportedSpelling {
public:
    ~ExportedSpelling() {
        if (tokenizer_)
            tokenizer_->Release();
        if (text_)
            text_->Release();
        if (service_)
            manager_->ReleaseLinguisticService(service_);
    }
    bool Load(const std::string &data) {
        try {
            manager_ = std::make_unique<LinguisticManager>(nullptr, LM_FileSpec(data.c_str()));
            service_ = manager_->CreateLinguisticService(nullptr, "en_US");
            text_ =
                ISpellingService::createInstance(manager_->GetDefaultProvider("en_US", 0), "en_US");
            tokenizer_ = ITokenizer::createInstance("en_US");
            return service_ && text_ && tokenizer_ && service_->IsWord(LM_UniString("house"));
        } catch (const LM_exception &e) {
            std::fprintf(stderr, "compare_spelling: the exported path does not load: %d %s\n",
                         e.ErrorCode(), e.what());
            return false;
        }
    }
    bool IsWord(const LM_UniString &word) { return service_->IsWord(word); }
    // The tokens the tokenizer finds in the text (what CheckText checks).
    std::size_t Tokens(const LM_UniString &text) {
        tokenizer_->SetText(text.c_str(), static_cast<unsigned>(text.length()));
        std::size_t n = 0;
        for (TokenRange range; tokenizer_->NextToken(range);)
            ++n;
        return n;
    }
    // The tokens refused in the text.
    std::size_t CheckText(const LM_UniString &text) {
        tokenizer_->SetText(text.c_str(), static_cast<unsigned>(text.length()));
        refused_.clear();
        text_->CheckText(tokenizer_, refused_);
        return refused_.size();
    }

private:
    std::unique_ptr<LinguisticManager> manager_;
    LM_LinguisticService *service_ = nullptr;
    ISpellingService *text_ = nullptr;
    ITokenizer *tokenizer_ = nullptr;
    std::vector<TokenRange> refused_;
};

// The growth of the resident set when the exported path loads, in a child process.
double ExportedMemory(const std::string &data) {
    return bench::LoadMemory([] { return std::make_unique<ExportedSpelling>(); },
                             [&](std::unique_ptr<ExportedSpelling> &e) { return e->Load(data); });
}

struct ExportedResults {
    bool loaded = false;
    double memory = -1, load_ms = 0;
    double correct = 0, correct_utf8 = 0, misspelt = 0, prose = 0;
    std::size_t correct_ok = 0, misspelt_ok = 0, tokens = 0, refused = 0;
};

// Words per second of the best of the passes of IsWord over the words.
double IsWordRate(ExportedSpelling &e, const std::vector<LM_UniString> &words,
                  std::size_t *accepted) {
    double best = 0;
    for (std::size_t pass = 0; pass < g_options.repeat; ++pass) {
        std::size_t yes = 0;
        const auto t0 = Clock::now();
        for (const auto &w : words)
            yes += e.IsWord(w);
        const double s = Seconds(t0, Clock::now());
        benchmark::DoNotOptimize(yes);
        *accepted = yes;
        best = std::max(best, s > 0 ? words.size() / s : 0.0);
    }
    return best;
}

ExportedResults MeasureExported(const std::string &data, double memory,
                                const std::vector<std::string> &correct,
                                const std::vector<std::string> &misspelt) {
    ExportedResults r;
    r.memory = memory;
    ExportedSpelling e;
    const auto t0 = Clock::now();
    r.loaded = e.Load(data);
    r.load_ms = 1000 * Seconds(t0, Clock::now());
    if (!r.loaded)
        return r;
    const std::vector<LM_UniString> correct16(correct.begin(), correct.end());
    const std::vector<LM_UniString> misspelt16(misspelt.begin(), misspelt.end());
    r.correct = IsWordRate(e, correct16, &r.correct_ok);
    r.misspelt = IsWordRate(e, misspelt16, &r.misspelt_ok);
    r.correct_utf8 = Rate(correct, [&](const std::string &w) { return e.IsWord(LM_UniString(w)); });
    std::vector<LM_UniString> texts;
    for (const std::string &t : LicenceTexts())
        texts.emplace_back(t);
    for (const auto &t : texts)
        r.tokens += e.Tokens(t);
    for (std::size_t pass = 0; pass < g_options.repeat; ++pass) {
        std::size_t refused = 0;
        const auto s0 = Clock::now();
        for (const auto &t : texts)
            refused += e.CheckText(t);
        const double s = Seconds(s0, Clock::now());
        r.refused = refused;
        r.prose = std::max(r.prose, s > 0 ? r.tokens / s : 0.0);
    }
    std::fprintf(stderr, "compare_spelling: the exported path measured\n");
    return r;
}

// The exported path beside the engine and the other checkers, and its ratios to each of them.
void ExportedRows(const ExportedResults &x, const std::vector<Results> &results,
                  std::size_t correct, std::size_t prose, std::size_t misspelt) {
    std::printf("\nThrough the exported interface (LinguisticManager over the demo data, a user "
                "folder of its own): LM_LinguisticService::IsWord on words held in UTF-16, "
                "ISpellingService::CheckText over the licence texts (%zu tokens)\n\n",
                x.tokens);
    if (!x.loaded) {
        std::printf("(the exported path did not load)\n");
        return;
    }
    const auto mps = [](double v) { return Fixed(v / 1e6, 2) + " M/s"; };
    std::vector<std::string> head = {"quorlex, exported"};
    for (const Results &r : results)
        head.push_back(r.name == "quorlex" ? "quorlex, engine alone" : r.name);
    Row("job", head);
    Row("---", std::vector<std::string>(head.size(), "---"));
    const auto row = [&](const std::string &job, const std::string &ours,
                         const std::function<std::string(const Results &)> &f) {
        std::vector<std::string> cells = {ours};
        for (const std::string &c : Cells(results, f))
            cells.push_back(c);
        Row(job, cells);
    };
    row("check correct words (" + std::to_string(correct) + " distinct list words)",
        mps(x.correct) + " (" + mps(x.correct_utf8) + " from UTF-8)",
        [&](const Results &r) { return mps(r.correct); });
    row("check misspelt words (" + std::to_string(misspelt) + ")", mps(x.misspelt),
        [&](const Results &r) { return mps(r.misspelt); });
    row("check running prose (CheckText, " + std::to_string(x.tokens) + " tokens; the others " +
            std::to_string(prose) + " words)",
        mps(x.prose), [&](const Results &r) { return mps(r.prose); });
    row("memory after load", Mb(x.memory), [&](const Results &r) { return Mb(r.memory); });
    row("load time", Fixed(x.load_ms, 1) + " ms",
        [&](const Results &r) { return Fixed(r.load_ms, 1) + " ms"; });
    row("accepted: list words / misspelt; prose tokens refused",
        Pct(x.correct_ok, correct) + " / " + Pct(x.misspelt_ok, misspelt) + "; " +
            std::to_string(x.refused),
        [&](const Results &r) {
            return Pct(r.correct_ok, correct) + " / " + Pct(r.misspelt_ok, misspelt);
        });
    std::printf("\nquorlex through the exported interface against each (above 1: faster)\n\n");
    std::vector<std::string> others;
    for (const Results &r : results)
        others.push_back(r.name == "quorlex" ? "quorlex, engine alone" : r.name);
    Row("ratio", others);
    Row("---", std::vector<std::string>(others.size(), "---"));
    Row("check correct words",
        Cells(results, [&](const Results &r) { return Ratio(x.correct, r.correct); }));
    Row("check misspelt words",
        Cells(results, [&](const Results &r) { return Ratio(x.misspelt, r.misspelt); }));
    Row("check running prose",
        Cells(results, [&](const Results &r) { return Ratio(x.prose, r.prose); }));
}

// False alarms on ordinary English text: each loaded checker's refusals of the distinct words,
// and beside each other checker's, with the words themselves (at most --alarms of each).
void FalseAlarms(std::vector<std::unique_ptr<Checker>> &checkers,
                 const std::vector<Results> &results) {
    const OrdinaryText text = OrdinaryEnglish();
    std::printf("\nFalse alarms on ordinary English text: %zu distinct words that occur at "
                "least three times in %zu licence texts of %s and %zu English READMEs of %s "
                "(%zu words)\n\n",
                text.words.size(), text.licences, kLicences, text.readmes, kDocs, text.tokens);
    std::vector<std::set<std::string>> refused(checkers.size());
    for (std::size_t i = 0; i < checkers.size(); ++i)
        if (results[i].loaded)
            for (const auto &w : text.words)
                if (!checkers[i]->Check(w))
                    refused[i].insert(w);
    std::vector<std::string> head;
    for (const Results &r : results)
        head.push_back(r.name);
    Row("false alarms", head);
    Row("---", std::vector<std::string>(results.size(), "---"));
    Row("words refused", Cells(results, [&](const Results &r) {
            const std::size_t i = static_cast<std::size_t>(&r - results.data());
            return std::to_string(refused[i].size()) + " (" +
                   Pct(refused[i].size(), text.words.size()) + ")";
        }));
    const auto only = [&](std::size_t a, std::size_t b) {
        std::vector<std::string> out;
        for (const auto &w : refused[a])
            if (!refused[b].count(w))
                out.push_back(w);
        return out;
    };
    for (std::size_t j = 0; j < results.size(); ++j)
        Row("refused, and " + results[j].name + " accepts them",
            Cells(results, [&](const Results &r) {
                const std::size_t i = static_cast<std::size_t>(&r - results.data());
                return i == j || !results[j].loaded ? std::string("-")
                                                    : std::to_string(only(i, j).size());
            }));
    for (std::size_t i = 0; i < results.size(); ++i)
        for (std::size_t j = 0; j < results.size(); ++j) {
            if (i == j || !results[i].loaded || !results[j].loaded ||
                (i != 0 && j != 0)) // quorlex beside each other checker
                continue;
            const std::vector<std::string> words = only(i, j);
            std::printf("\n%s refuses, %s accepts (%zu):", results[i].name.c_str(),
                        results[j].name.c_str(), words.size());
            for (std::size_t k = 0; k < words.size() && k < g_options.alarms; ++k)
                std::printf(" %s", words[k].c_str());
            std::printf(words.size() > g_options.alarms ? " ...\n" : "\n");
        }
}

// A table of suggestion times and quality, a column a checker.
void SuggestionTable(const std::string &title, const std::vector<Results> &results,
                     std::size_t pairs) {
    std::vector<std::string> head;
    for (const Results &x : results)
        head.push_back(x.name);
    Row(title, head);
    Row("---", std::vector<std::string>(results.size(), "---"));
    Row("suggest, mean / p95 per word", Cells(results, [&](const Results &x) {
            return Fixed(x.suggest_mean, 2) + " / " + Fixed(x.suggest_p95, 2) + " ms";
        }));
    QualityRows(results, pairs, CommonPairs(results, pairs));
}

// Suggestions through the exported interface on lintian's pairs, in a table of their own: the
// engine's column of this run, the exported path's, then the other checkers' again.
void ExportedSuggestionRows(const std::string &data, const std::vector<Pair> &pairs,
                            const std::vector<Results> &measured) {
    ExportedSuggestions exported(data, "en_US");
    Results r;
    r.name = exported.Name();
    const auto t0 = Clock::now();
    r.loaded = exported.Load();
    r.load_ms = 1000 * Seconds(t0, Clock::now());
    if (r.loaded)
        RankPairs(exported, pairs, r);
    else
        std::fprintf(stderr, "compare_spelling: the exported en_US service does not load\n");
    std::vector<Results> results;
    for (const Results &m : measured)
        results.push_back(m);
    if (!results.empty() && results[0].name == "quorlex")
        results[0].name = "quorlex engine";
    results.insert(results.begin() + (results.empty() ? 0 : 1), std::move(r));
    std::printf(
        "\nSuggestions through the exported interface (LM_LinguisticService::GetSuggestions "
        "of a LinguisticManager over the demo data), %zu pairs of %s\n\n",
        pairs.size(), kCorrections);
    SuggestionTable("suggestions", results, pairs.size());
}

// Suggestions on seeded misspellings of the American list, a second list beside lintian's (a
// choice made for one is checked on the other): the engine, the exported path and the other
// checkers, each already loaded.
void SeededEnglishRows(std::vector<std::unique_ptr<Checker>> &checkers,
                       const std::vector<Results> &measured, const std::string &data,
                       const std::vector<std::string> &list,
                       const std::unordered_set<std::string> &known) {
    const std::vector<Pair> pairs =
        SeededMisspellings(list, known, g_options.english, kEnglishLower, {}, g_options.seed + 3);
    std::printf("\nEnglish: %zu misspellings made from the %zu words of %s (seed %u)\n\n",
                pairs.size(), list.size(), kWordList, g_options.seed + 3);
    std::vector<Results> results;
    for (std::size_t i = 0; i < checkers.size(); ++i) {
        Results r;
        r.name = measured[i].name == "quorlex" ? "quorlex engine" : measured[i].name;
        r.loaded = measured[i].loaded;
        if (r.loaded)
            RankPairs(*checkers[i], pairs, r);
        results.push_back(std::move(r));
    }
    ExportedSuggestions exported(data, "en_US");
    Results r;
    r.name = exported.Name();
    r.loaded = exported.Load();
    if (r.loaded)
        RankPairs(exported, pairs, r);
    results.insert(results.begin() + (results.empty() ? 0 : 1), std::move(r));
    SuggestionTable("English", results, pairs.size());
}

// German suggestions on seeded misspellings of the German word list, scored like lintian's
// pairs, for the engine on the demo's German dictionaries, Hunspell and Nuspell.
void German(const std::string &data) {
    std::vector<std::string> list;
    for (const auto &w : ReadLines(kGermanWordList))
        if (w.size() < 64)
            list.push_back(w);
    const std::unordered_set<std::string> known(list.begin(), list.end());
    const std::vector<Pair> pairs = GermanMisspellings(list, known, g_options.german);
    std::printf("\nGerman: %zu misspellings made from the %zu words of %s (seed %u)\n\n",
                pairs.size(), list.size(), kGermanWordList, g_options.seed + 2);
    auto checkers = MakeGermanCheckers(data);
    std::vector<Results> results;
    for (auto &c : checkers) {
        Results r;
        r.name = c->Name();
        const auto t0 = Clock::now();
        r.loaded = c->Load();
        r.load_ms = 1000 * Seconds(t0, Clock::now());
        if (r.loaded)
            RankPairs(*c, pairs, r);
        else
            std::fprintf(stderr, "compare_spelling: German %s does not load\n", r.name.c_str());
        results.push_back(std::move(r));
    }
    SuggestionTable("German", results, pairs.size());
    Row("load time", Cells(results, [&](const Results &r) { return Fixed(r.load_ms, 1) + " ms"; }));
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
        else if (a == "--german")
            g_options.german = std::stoul(next());
        else if (a == "--english")
            g_options.english = std::stoul(next());
        else if (a == "--alarms")
            g_options.alarms = std::stoul(next());
        else if (a == "--repeat")
            g_options.repeat = std::max<std::size_t>(1, std::stoul(next()));
        else if (a == "--seed")
            g_options.seed = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--data")
            g_options.data = next();
        else if (a == "--ranks")
            g_options.ranks = next();
        else if (a == "--only") {
            std::stringstream list(next());
            for (std::string n; std::getline(list, n, ',');)
                g_options.only.insert(n);
        } else if (a.rfind("--benchmark_", 0) != 0) {
            std::cerr << "compare_spelling: unknown option " << a << "\n";
            return 2;
        }
    }
    bench::DemoData demo;
    if (g_options.data.empty()) {
        if (!demo.Build(QUORLEX_BINARY_DIR, QUORLEX_SOURCE_DIR)) {
            std::cerr << "compare_spelling: cannot build the demo data\n";
            return 1;
        }
        g_options.data = demo.folder;
    }

    UserDataFolder user;
    if (!user.Make()) {
        std::cerr << "compare_spelling: cannot make a user data folder\n";
        return 1;
    }

    // Memory first, in children of a process that has loaded nothing yet.
    const double exportedMemory = ExportedMemory(g_options.data);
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
        std::FILE *ranks = nullptr;
        if (i == 0 && !g_options.ranks.empty() &&
            !(ranks = std::fopen(g_options.ranks.c_str(), "w")))
            std::fprintf(stderr, "compare_spelling: cannot write %s\n", g_options.ranks.c_str());
        RankPairs(c, pairs, r, ranks);
        if (ranks)
            std::fclose(ranks);
        std::fprintf(stderr, "compare_spelling: %s measured\n", r.name.c_str());
    }

    const ExportedResults exported =
        MeasureExported(g_options.data, exportedMemory, correct, misspelt);

    const std::vector<bool> common = CommonPairs(results, pairs.size());

    std::vector<std::string> head;
    for (const Results &r : results)
        head.push_back(r.name);
    Row("job", head);
    Row("---", std::vector<std::string>(results.size(), "---"));
    auto cells = [&](const std::function<std::string(const Results &)> &f) {
        return Cells(results, f);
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
    QualityRows(results, pairs.size(), common);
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
    ExportedRows(exported, results, correct.size(), prose.size(), misspelt.size());
    FalseAlarms(checkers, results);
    ExportedSuggestionRows(g_options.data, pairs, results);
    if (g_options.english)
        SeededEnglishRows(checkers, results, g_options.data, list, known);
    if (g_options.german)
        German(g_options.data);
    return 0;
}
