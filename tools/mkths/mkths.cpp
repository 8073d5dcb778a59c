// mkths: compiles an OpenOffice-style thesaurus (such as Debian's mythes-en-us) and WordNet's
// exception lists into a thesaurus file: a main lexicon of every headword and related term
// (lexicon flag 0x0040), the irregular-form store, and the meanings with their part of speech,
// text and related words by relation (docs/formats.md, "Thesaurus").
//
//   mkths [options] DAT OUTPUT
//     --phon FILE          phonetic data of the language (required)
//     --idx FILE           the thesaurus index to check DAT against (default: DAT with .idx
//                          for .dat, when that file exists); --no-idx checks none
//     --exceptions DIR     WordNet exception lists: DIR/verb.exc, noun.exc, adj.exc, adv.exc
//     --words FILE         a word list (UTF-8, one a line) whose words become entries without
//                          meanings, so that the inflection rules know the inflected forms
//     --name NAME          lexicon name (default: the language's code)
//     --max-meanings N     meanings kept per headword and lookup (1-255, default 255)
//     --kept-references N  related words a reader keeps per meaning (default: the most any
//                          meaning has)
//     --inline             inline meaning lists (default: indexed lists, shared meanings)
//     --group-size N       meanings per group of indexed lists (1-16, default 8)
//
// Part-of-speech names and relations: "(noun)" noun, "(adj)" adjective, "(adv)" adverb,
// "(verb)" verb (and the names of docs/formats.md for the other indexes); untagged terms are
// relation 0, "(generic term)" 1, "(similar term)" 2, "(related term)" 3, "(antonym)" 4.
// The output is written to a temporary file beside OUTPUT and renamed over it at the end.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/status.h"
#include "engine/base/utf8.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "engine/text/wordform.h"
#include "engine/thesaurus/analysis.h"
#include "engine/thesaurus/bit_writer.h"
#include "engine/thesaurus/english.h"
#include "engine/thesaurus/pos_labels.h"
#include "engine/thesaurus/thesaurus.h"
#include "lexwriter/lexwriter.h"
#include "mkths/exceptions.h"
#include "mkths/meaning_layout.h"
#include "mkths/source_thesaurus.h"
#include "mkths/store_writer.h"
#include "mkths/text_code.h"
#include "tool_support.h"

namespace {

using namespace mkths;
using quorlex::mer_phon;

[[noreturn]] void die(const std::string &msg) {
    std::cerr << "mkths: " << msg << "\n";
    std::exit(1);
}

void usage() {
    std::cout
        << "usage: mkths --phon FILE [--idx FILE | --no-idx] [--exceptions DIR] [--words FILE]\n"
           "             [--name NAME] [--max-meanings N] [--kept-references N] [--inline]\n"
           "             [--group-size N] DAT OUTPUT\n"
           "Compiles an OpenOffice-style thesaurus (DAT, with its .idx) and WordNet exception\n"
           "lists (DIR/{verb,noun,adj,adv}.exc) into a thesaurus file.\n"
           "Meaning lines: \"(pos)|term|...\" or \"(pos) text|term|...\"; pos is noun, adj, adv,\n"
           "verb, conj, interj, prep, pron, adj-other, proper-noun, noun-own-plural,\n"
           "verb-own-past or verb-fixed, or \"-\" for none. Tags: (generic term) relation 1,\n"
           "(similar term) 2, (related term) 3, (antonym) 4; untagged terms are relation 0.\n"
           "--words FILE: words (UTF-8, one a line) stored without meanings, for the\n"
           "inflection of related words (\"sprint\" -> \"sprinting\" needs \"sprinting\").\n";
}

// What was cut, counted for the report.
struct Cuts {
    std::size_t long_terms = 0;        // terms of more than 63 bytes
    std::size_t unmappable_terms = 0;  // terms with characters the code page lacks
    std::size_t odd_terms = 0;         // terms that are no engine word (or keep no key)
    std::size_t own_terms = 0;         // terms equal to their headword
    std::size_t long_headwords = 0;    // headwords of more than 63 bytes
    std::size_t skipped_headwords = 0; // headwords the code page cannot hold, or no words
    std::size_t joined_headwords = 0;  // headwords given twice, their meanings joined
    std::size_t meanings = 0;          // meanings beyond the maximum
    std::size_t text_bytes = 0;        // text bytes the code cannot hold
    std::size_t unmappable_texts = 0;  // texts with characters the code page lacks
    std::size_t cut_texts = 0;         // texts cut to 255 coded bytes
};

enum class Conversion { Ok, TooLong, Unmappable };

class Compiler {
public:
    Compiler(const mer_phon *phon, std::uint32_t language)
        : phon_(phon), language_(language), token_(quorlex::mer_cfconv_acquire()) {}
    ~Compiler() { quorlex::mer_cfconv_release(token_); }

    // UTF-8 text in the code page; a word (`words`) has at most 63 bytes.
    Conversion convert(const std::string &utf8, Bytes &out, bool words = true) const {
        std::uint16_t u[512];
        const std::size_t n = quorlex::mer_utf8_to_u(u, 512, utf8.c_str(), utf8.size(), token_);
        if (!n && !utf8.empty())
            return Conversion::Unmappable;
        char buf[512];
        int cut = 0;
        if (quorlex::mer_u_to_cp(buf, u, sizeof buf, &cut, language_) || cut)
            return Conversion::Unmappable;
        out.assign(buf, buf + std::strlen(buf));
        if (out.size() > 63 && words)
            return Conversion::TooLong;
        return out.empty() ? Conversion::Unmappable : Conversion::Ok;
    }

    // The entry of an exact string, made on first use; -1 when it can be no entry.
    int entry_of(const Bytes &s) {
        const auto it = by_text_.find(s);
        if (it != by_text_.end())
            return it->second;
        Bytes z = s;
        z.push_back(0);
        char normal[256];
        const std::uint32_t form = quorlex::mer_word_normalize(
            reinterpret_cast<const char *>(z.data()), normal, sizeof normal, language_);
        if (!form || std::find(s.begin(), s.end(), 255) != s.end())
            return -1;
        lexwriter::Entry e;
        Bytes text;
        // An all-lower-case plain word is stored as it is; every other string (a phrase, a
        // word with capitals) as a pair: the string lower-cased, byte 8 and the string as it
        // is written (attribute 16).
        const bool plain =
            form == quorlex::MER_FORM_LOWER && z == Bytes(normal, normal + std::strlen(normal) + 1);
        if (plain && key_gives_back(s, e.key)) {
            e.attrs = {1};
        } else {
            // The first part, the string lower-cased, files the entry among the words it is
            // spelled like, where a correction's candidate visit finds it.
            const std::uint8_t *lower = quorlex::mer_cp_lowertab(language_);
            for (std::uint8_t b : s)
                text.push_back(lower ? lower[b] : b);
            text.push_back(quorlex::MER_PAIR_SEPARATOR);
            text.insert(text.end(), s.begin(), s.end());
            e.key = key_of(text);
            e.attrs = {quorlex::MER_FORM_ASIS};
        }
        if (e.key.size() < 3 || e.key.size() > lexwriter::kKeyMax - 40)
            return -1;
        const int id = static_cast<int>(entries_.size());
        entries_.push_back(std::move(e));
        by_text_[s] = id;
        return id;
    }

    // Writes the lexicon: every entry's number in numbers.
    lexwriter::Lexicon write_lexicon(const std::string &name, std::vector<std::uint32_t> &numbers) {
        std::map<Bytes, int> by_key;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (!by_key.emplace(entries_[i].key, static_cast<int>(i)).second)
                die("two entries share a key");
        std::vector<lexwriter::Entry> sorted;
        std::vector<int> ids;
        for (const auto &[k, id] : by_key) {
            sorted.push_back(entries_[id]);
            ids.push_back(id);
        }
        lexwriter::Options options;
        options.language = language_;
        options.name = name;
        options.flags = quorlex::MER_LEX_THESAURUS;
        lexwriter::Lexicon lex;
        try {
            lex = lexwriter::write_lexicon(std::move(sorted), phon_->p, options);
        } catch (const std::exception &e) {
            die(e.what());
        }
        numbers.assign(entries_.size(), 0);
        for (std::size_t i = 0; i < ids.size(); ++i)
            numbers[ids[i]] = lex.numbers[i];
        return lex;
    }

    std::size_t entry_count() const { return entries_.size(); }

    // True when the string is a plain word of the lexicon (what the lexicon check accepts).
    bool is_word(const Bytes &s) const {
        const auto it = by_text_.find(s);
        return it != by_text_.end() && entries_[it->second].attrs == std::vector<std::uint8_t>{1};
    }

private:
    Bytes key_of(const Bytes &text) const {
        Bytes z = text;
        z.push_back(0);
        std::uint8_t key[lexwriter::kKeyMax + 2];
        const std::size_t n = quorlex::mer_phon_key(z.data(), key, sizeof key, 0, phon_);
        return Bytes(key, key + n);
    }
    // The key of a plain word, when the key gives the word back.
    bool key_gives_back(const Bytes &s, Bytes &key) const {
        key = key_of(s);
        Bytes z = key;
        z.push_back(0);
        std::uint8_t back[256];
        quorlex::mer_phon_key_word(z.data(), back, sizeof back, phon_);
        return Bytes(back, back + std::strlen(reinterpret_cast<char *>(back))) == s;
    }

    const mer_phon *phon_;
    std::uint32_t language_;
    quorlex::mer_cfconv_token token_;
    std::vector<lexwriter::Entry> entries_;
    std::map<Bytes, int> by_text_;
};

// The forms that the English rules make from a base over the lexicon's words, without the
// irregular-form store: what a lookup would take as the base's regular form of a kind.
class RegularForms {
public:
    RegularForms(const Compiler &c, std::uint32_t language) : c_(c), language_(language) {}

    // True when the rules make a form of `kind` from `base` whose every alternative is a word
    // of the lexicon other than the base ("brothers" from "brother"; not "more good").
    bool made(const Bytes &base, std::uint8_t kind) const {
        const quorlex::mer_thes_hooks *hooks = quorlex::mer_thes_language_hooks(language_);
        const quorlex::mer_infl_record *record = quorlex::mer_en_record_by_kind(kind + 1u);
        if (!hooks || !record || base.empty() || base.size() > 63)
            return false;
        quorlex::mer_thes_analysis a{};
        a.check = check;
        a.check_context = const_cast<Compiler *>(&c_);
        const std::string word(base.begin(), base.end());
        char out[256];
        const std::uint32_t code =
            kind == quorlex::MER_EN_PLURAL ? quorlex::MER_POS_CODE_NOUN
            : kind == quorlex::MER_EN_COMPARATIVE || kind == quorlex::MER_EN_SUPERLATIVE
                ? quorlex::MER_POS_CODE_OTHER
                : quorlex::MER_POS_CODE_VERB;
        if (!hooks->inflect(word.c_str(), 1, out, sizeof out, code, record, &a))
            return false;
        // Each alternative (joined by byte 16 or "/") must be a word.
        bool all = true;
        std::size_t start = 0;
        const std::string form = out;
        for (std::size_t i = 0; i <= form.size(); ++i) {
            if (i < form.size() && form[i] != static_cast<char>(quorlex::MER_ALTERNATIVE) &&
                form[i] != '/')
                continue;
            const Bytes alt(form.begin() + static_cast<std::ptrdiff_t>(start),
                            form.begin() + static_cast<std::ptrdiff_t>(i));
            all = all && alt != base && c_.is_word(alt);
            start = i + 1;
        }
        return all;
    }

private:
    static int check(const char *word, std::uint32_t, void *context) {
        const std::string w = word;
        return static_cast<const Compiler *>(context)->is_word(Bytes(w.begin(), w.end()));
    }
    const Compiler &c_;
    std::uint32_t language_;
};

void put16(Bytes &b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

// Writes the file whole and durably (a failed run leaves the old file, or none).
void write_aside(const std::string &path, const Bytes &bytes) {
    std::string error;
    if (!quorlex::tools::WriteFileWhole(path, bytes, error))
        die(error);
}

bool file_exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::size_t number_option(const std::string &opt, const std::string &v, std::size_t lo,
                          std::size_t hi) {
    char *end = nullptr;
    const unsigned long n = std::strtoul(v.c_str(), &end, 10);
    if (v.empty() || *end || n < lo || n > hi)
        die(opt + " is " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}

} // namespace

int main(int argc, char **argv) {
    std::string phon_path, idx_path, exc_dir, name, words_path;
    bool no_idx = false, inline_lists = false;
    std::size_t max_meanings = 255, kept_references = 0, group_size = 8;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                die(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--phon") {
            phon_path = value();
        } else if (a == "--idx") {
            idx_path = value();
        } else if (a == "--no-idx") {
            no_idx = true;
        } else if (a == "--exceptions") {
            exc_dir = value();
        } else if (a == "--words") {
            words_path = value();
        } else if (a == "--name") {
            name = value();
        } else if (a == "--max-meanings") {
            max_meanings = number_option(a, value(), 1, 255);
        } else if (a == "--kept-references") {
            kept_references = number_option(a, value(), 1, 65535);
        } else if (a == "--inline") {
            inline_lists = true;
        } else if (a == "--group-size") {
            group_size = number_option(a, value(), 1, 16);
        } else if (!a.empty() && a[0] == '-') {
            die("unknown option " + a + " (--help lists them)");
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2 || phon_path.empty()) {
        usage();
        return 2;
    }
    const std::string &dat = args[0], &output = args[1];
    std::uint32_t status = 0;
    mer_phon *phon = quorlex::mer_phon_alloc(phon_path.c_str(), 0, &status);
    if (!phon)
        die("cannot load the phonetic data " + phon_path + ": " +
            quorlex::mer_error_message(status));
    const std::uint32_t language = phon->language;
    if (name.empty())
        name = quorlex::mer_lang_code(language);
    if (idx_path.empty() && !no_idx && dat.size() > 4 &&
        dat.compare(dat.size() - 4, 4, ".dat") == 0 &&
        file_exists(dat.substr(0, dat.size() - 4) + ".idx"))
        idx_path = dat.substr(0, dat.size() - 4) + ".idx";
    if (no_idx)
        idx_path.clear();

    Compiler c(phon, language);
    Cuts cuts;
    std::vector<SourceHeadword> source;
    Exceptions exceptions;
    try {
        std::vector<std::uint64_t> offsets;
        source = read_thesaurus(dat, &offsets);
        if (!idx_path.empty())
            check_index(idx_path, source, offsets);
        if (!exc_dir.empty()) {
            const Converter convert = [&](const std::string &s, Bytes &b) {
                return c.convert(s, b) == Conversion::Ok;
            };
            const std::pair<const char *, ExceptionList> lists[] = {
                {"verb.exc", ExceptionList::Verbs},
                {"noun.exc", ExceptionList::Nouns},
                {"adj.exc", ExceptionList::Adjectives},
                {"adv.exc", ExceptionList::Adverbs},
            };
            for (const auto &[file, list] : lists)
                if (file_exists(exc_dir + "/" + file))
                    read_exceptions(exc_dir + "/" + file, list, convert, exceptions);
        }
    } catch (const std::exception &e) {
        die(e.what());
    }

    // Headwords and terms become entries; the meanings keep the terms' entry ids for now.
    struct Pending {
        std::uint32_t pos;
        Bytes text;
        std::array<std::vector<int>, 5> relations;
    };
    std::map<int, std::vector<Pending>> meanings;
    std::size_t source_meanings = 0, source_terms = 0;
    std::vector<Bytes> texts;
    std::set<Bytes> verbs; // headwords with a verb sense
    for (const SourceHeadword &h : source) {
        source_meanings += h.meanings.size();
        Bytes hb;
        const Conversion hconv = c.convert(h.word, hb);
        const int hid = hconv == Conversion::Ok ? c.entry_of(hb) : -1;
        if (hid < 0) {
            ++(hconv == Conversion::TooLong ? cuts.long_headwords : cuts.skipped_headwords);
            continue;
        }
        auto &list = meanings[hid];
        if (!list.empty() && !h.meanings.empty())
            ++cuts.joined_headwords;
        for (const SourceMeaning &m : h.meanings) {
            source_terms += m.terms.size();
            if (m.pos == quorlex::MER_POS_VERB || m.pos == quorlex::MER_POS_VERB_OWN_PAST ||
                m.pos == quorlex::MER_POS_VERB_FIXED)
                verbs.insert(hb);
            if (list.size() >= max_meanings) {
                ++cuts.meanings;
                continue;
            }
            Pending p;
            p.pos = m.pos;
            if (!m.text.empty() && c.convert(m.text, p.text, false) == Conversion::Unmappable) {
                p.text.clear();
                ++cuts.unmappable_texts;
            }
            for (const SourceTerm &t : m.terms) {
                Bytes tb;
                const Conversion conv = c.convert(t.text, tb);
                if (conv == Conversion::TooLong) {
                    ++cuts.long_terms;
                    continue;
                }
                if (conv == Conversion::Unmappable) {
                    ++cuts.unmappable_terms;
                    continue;
                }
                const int tid = c.entry_of(tb);
                if (tid < 0) {
                    ++cuts.odd_terms;
                    continue;
                }
                if (tid == hid) {
                    ++cuts.own_terms;
                    continue;
                }
                p.relations[t.relation].push_back(tid);
            }
            if (!p.text.empty())
                texts.push_back(p.text);
            list.push_back(std::move(p));
        }
    }
    // The word list's words: entries without meanings.
    std::size_t list_words = 0, list_skipped = 0;
    if (!words_path.empty()) {
        std::ifstream in(words_path);
        if (!in)
            die("cannot read " + words_path);
        std::size_t number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                continue;
            if (has_control_character(line))
                die(words_path + ":" + std::to_string(number) +
                    ": a control character inside a word");
            Bytes b;
            if (c.convert(line, b) == Conversion::Ok && c.entry_of(b) >= 0)
                ++list_words;
            else
                ++list_skipped;
        }
    }
    if (c.entry_count() == 0)
        die("no headwords");
    // The store, now that the words are known: which listed forms stand beside regular ones.
    const RegularForms regular(c, language);
    ExceptionWords known;
    known.regular = [&](const Bytes &base, std::uint8_t kind) { return regular.made(base, kind); };
    known.verb = [&](const Bytes &base) { return verbs.count(base) != 0; };
    finish_exceptions(exceptions, known);

    std::vector<std::uint32_t> numbers;
    lexwriter::Lexicon lexicon = c.write_lexicon(name, numbers);

    // The meanings by entry number, their texts coded.
    const bool coded = !texts.empty();
    const TextCode code(texts);
    std::map<std::uint32_t, std::vector<Meaning>> by_number;
    for (auto &[hid, list] : meanings) {
        auto &out = by_number[numbers[hid]];
        for (const Pending &p : list) {
            Meaning m;
            m.pos = p.pos;
            if (coded) {
                bool cut = false;
                m.text = code.encode(p.text, &cuts.text_bytes, &cut);
                cuts.cut_texts += cut;
            }
            for (int r = 0; r < kRelations; ++r)
                for (int tid : p.relations[r])
                    m.relations[r].push_back(numbers[tid]);
            out.push_back(std::move(m));
        }
    }
    LayoutOptions lo;
    lo.indexed = !inline_lists;
    lo.coded = coded;
    lo.group_size = group_size;
    lo.blocks = static_cast<std::uint32_t>(lexicon.blocks);
    Layout layout;
    Bytes store;
    try {
        layout = lay_out(by_number, lo);
        store = write_store(exceptions.store);
    } catch (const std::exception &e) {
        die(e.what());
    }
    if (!kept_references)
        kept_references =
            std::min<std::size_t>(std::max<std::size_t>(layout.most_references, 1), 65535);

    // The thesaurus data after the lexicon's blocks.
    Bytes file = std::move(lexicon.bytes);
    file.insert(file.end(), store.begin(), store.end());
    put16(file, quorlex::MER_THES_HEADER_SIZE);
    std::uint16_t w[16] = {};
    w[quorlex::MER_THES_W_MEANINGS] =
        static_cast<std::uint16_t>(quorlex::MER_THES_FORMAT | max_meanings);
    w[quorlex::MER_THES_W_FLAGS] = static_cast<std::uint16_t>(
        (coded ? quorlex::MER_THES_CODED_TEXTS : 0) | (lo.indexed ? quorlex::MER_THES_INDEXED : 0));
    w[quorlex::MER_THES_W_AREAS] = static_cast<std::uint16_t>(layout.area_low.size());
    w[quorlex::MER_THES_W_AREA_STEPS] = static_cast<std::uint16_t>(layout.area_steps.size());
    w[quorlex::MER_THES_W_GROUPS] = static_cast<std::uint16_t>(layout.group_low.size());
    w[quorlex::MER_THES_W_GROUP_STEPS] = static_cast<std::uint16_t>(layout.group_steps.size());
    const Bytes word_list = code.word_list();
    if (coded) {
        w[quorlex::MER_THES_W_CODE_LENGTHS] = static_cast<std::uint16_t>(code.counts().size());
        w[quorlex::MER_THES_W_SYMBOLS] = static_cast<std::uint16_t>(code.symbols().size());
        w[quorlex::MER_THES_W_WORDS] = static_cast<std::uint16_t>(code.word_count());
        w[quorlex::MER_THES_W_WORD_BYTES] = static_cast<std::uint16_t>(word_list.size());
    }
    w[quorlex::MER_THES_W_REFERENCES] = static_cast<std::uint16_t>(kept_references);
    w[quorlex::MER_THES_W_REFERENCE_BITS] = static_cast<std::uint16_t>(layout.reference_bits);
    w[quorlex::MER_THES_W_HEADER_BITS] = 8;
    w[quorlex::MER_THES_W_POINTER_BITS] = static_cast<std::uint16_t>(layout.pointer_bits);
    for (std::uint16_t v : w)
        put16(file, v);
    for (const auto *table :
         {&layout.area_low, &layout.area_steps, &layout.group_low, &layout.group_steps})
        for (std::uint16_t v : *table)
            put16(file, v);
    if (coded) {
        file.insert(file.end(), code.counts().begin(), code.counts().end());
        file.insert(file.end(), code.symbols().begin(), code.symbols().end());
        file.insert(file.end(), word_list.begin(), word_list.end());
    }
    file.insert(file.end(), layout.data.begin(), layout.data.end());
    file.resize((file.size() + lexwriter::kBlock - 1) / lexwriter::kBlock * lexwriter::kBlock, 0);
    write_aside(output, file);

    std::size_t kept = 0;
    for (const auto &[n, list] : by_number)
        kept += list.size();
    std::cout << "mkths: " << source.size() << " headwords, " << source_meanings << " meanings, "
              << source_terms << " terms read; " << c.entry_count() << " entries ("
              << by_number.size() << " headwords), " << kept << " meanings in " << layout.stored
              << " stored (" << layout.shared << " shared), " << (lo.indexed ? "indexed" : "inline")
              << " lists, " << lexicon.blocks << " lexicon blocks, " << exceptions.store.size()
              << " irregular forms from " << exceptions.counts.lines << " exception lines ("
              << exceptions.counts.variants << " variants beside a regular form), " << list_words
              << " words of the word list (" << list_skipped << " skipped), " << file.size()
              << " bytes\n";
    std::cout << "mkths: cut: " << cuts.long_terms << " terms over 63 bytes, "
              << cuts.long_headwords << " headwords over 63 bytes, " << cuts.unmappable_terms
              << " terms and " << cuts.skipped_headwords
              << " headwords the code page lacks characters of or that are no words, "
              << cuts.odd_terms << " other terms that are no words, " << cuts.own_terms
              << " terms equal to their headword, " << cuts.meanings
              << " meanings beyond the maximum of " << max_meanings << ", "
              << exceptions.counts.skipped << " exception lines, " << cuts.unmappable_texts
              << " texts with characters the code page lacks, " << cuts.text_bytes
              << " text bytes the code cannot hold, " << cuts.cut_texts << " texts cut; "
              << cuts.joined_headwords << " headwords given twice (meanings joined)\n";
    if (layout.most_references > kept_references)
        std::cout << "mkths: readers keep " << kept_references
                  << " related words per meaning; the longest meaning has "
                  << layout.most_references << "\n";
    quorlex::mer_phon_free(phon);
    return 0;
}
