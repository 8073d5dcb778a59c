// mklex: builds a main lexicon from a UTF-8 word list.
//
//   mklex [options] WORDS OUTPUT
//     --phon FILE        phonetic data of the language (required)
//     --language LANG    engine language (number, code or name; default: the phonetic data's)
//     --name NAME        lexicon name written into the header (default: the language code)
//     --morph FILE       morphology table description (see below)
//     --fixed-group      store every word under the fixed group instead of its phonetic group
//     --section-bytes N  bytes per block section (17-255, default 127): smaller sections make
//                        lookups faster and the file larger (a block holds at most 8 sections)
//
// WORDS: one word a line, optionally followed by a tab and its attribute values (comma
// separated, 1-127) and another tab and its word class (0-127). Without attributes a word's
// attribute is the form in which it is written (1 lower case, 2 capitalised, 3 capitals, ...);
// the forms of a word written several ways are stored in ascending order, so that its
// lower-case form comes first ("mailer" before "Mailer") whatever the list's order.
//
// Morphology description: lines "suffix TEXT CLASS..." (a suffix of inflected forms and the
// word classes whose stems take it), "ending TEXT" (an ending that may follow a suffix),
// "limits GROUPS CUTS PERCENT MINIMUM" (candidate visit limits).
//
// The file layout is the one of docs/formats.md ("Main lexicon"); this writer builds it from
// that description (through the shared writer of tools/lexwriter) and takes only the phonetic
// keys from the engine.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/codepage.h"
#include "engine/text/wordform.h"
#include "lexwriter/lexwriter.h"
#include "tool_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using lexwriter::kBlock;
using lexwriter::kKeyMax;
using lexwriter::kN6;

[[noreturn]] void die(const std::string &msg) {
    std::cerr << "mklex: " << msg << "\n";
    std::exit(1);
}

using lexwriter::Entry;

bool to_codepage(const std::string &utf8, std::uint32_t language, Bytes &out) {
    std::uint16_t u[256];
    auto token = quorlex::mer_cfconv_acquire();
    const std::size_t n = quorlex::mer_utf8_to_u(u, 256, utf8.c_str(), utf8.size(), token);
    quorlex::mer_cfconv_release(token);
    if (!n && !utf8.empty())
        return false;
    char buf[256];
    int cut = 0;
    if (quorlex::mer_u_to_cp(buf, u, sizeof buf, &cut, language) || cut)
        return false;
    out.assign(buf, buf + std::strlen(buf));
    return true;
}

// Builds the key of a text; empty when it has no key.
Bytes key_of(const Bytes &text, bool fixed, const quorlex::mer_phon *phon) {
    Bytes z = text;
    z.push_back(0);
    std::uint8_t key[kKeyMax + 2];
    const std::size_t n = quorlex::mer_phon_key(z.data(), key, sizeof key, fixed, phon);
    return Bytes(key, key + n);
}

void put16(Bytes &b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

struct Morph {
    std::vector<std::pair<Bytes, std::vector<int>>> suffixes;
    std::vector<Bytes> endings;
    std::uint8_t groups = 8, cuts = 2, percent = 50, minimum = 3;
};

Morph read_morph(const std::string &path, std::uint32_t language) {
    std::ifstream in(path);
    if (!in)
        die("cannot read " + path);
    Morph m;
    std::string line;
    while (std::getline(in, line)) {
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream ls(line);
        std::string cmd, text;
        if (!(ls >> cmd))
            continue;
        if (cmd == "suffix" || cmd == "ending") {
            ls >> text;
            Bytes b;
            if (!to_codepage(text, language, b) || b.empty())
                die("bad " + cmd + " " + text);
            if (cmd == "ending") {
                m.endings.push_back(b);
                continue;
            }
            std::vector<int> classes;
            int c;
            while (ls >> c) {
                if (c < 1 || c > 63)
                    die("word classes of suffixes are 1 to 63");
                classes.push_back(c);
            }
            m.suffixes.push_back({b, classes});
        } else if (cmd == "limits") {
            int g, c, pc, mn;
            ls >> g >> c >> pc >> mn;
            m.groups = static_cast<std::uint8_t>(g);
            m.cuts = static_cast<std::uint8_t>(c);
            m.percent = static_cast<std::uint8_t>(pc);
            m.minimum = static_cast<std::uint8_t>(mn);
        } else {
            die("unknown morphology line " + cmd);
        }
    }
    return m;
}

// The morphology table: a 16-byte head, then its data (class rows, suffixes, their codes,
// endings, their codes), sorted by the reversed text so that suffixes sharing an end lie
// together.
Bytes morph_table(Morph m, const quorlex::mer_phon *phon) {
    auto rev_less = [](const Bytes &a, const Bytes &b) {
        return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
    };
    std::stable_sort(m.suffixes.begin(), m.suffixes.end(),
                     [&](const auto &a, const auto &b) { return rev_less(a.first, b.first); });
    std::stable_sort(m.endings.begin(), m.endings.end(), rev_less);
    int rows = 1;
    for (auto &s : m.suffixes)
        for (int c : s.second)
            rows = std::max(rows, c + 1);
    const std::size_t width = (m.suffixes.size() + 7) / 8 ? (m.suffixes.size() + 7) / 8 : 1;
    Bytes data(rows * width, 0);
    for (std::size_t i = 0; i < m.suffixes.size(); ++i)
        for (int c : m.suffixes[i].second)
            data[c * width + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    auto codes = [&](const Bytes &text) {
        Bytes k = key_of(text, false, phon);
        if (k.size() < 2)
            die("a suffix without letter codes");
        return Bytes(k.begin() + 2, k.end());
    };
    for (auto &s : m.suffixes) {
        data.insert(data.end(), s.first.begin(), s.first.end());
        data.push_back(0);
    }
    for (auto &s : m.suffixes) {
        Bytes c = codes(s.first);
        data.insert(data.end(), c.begin(), c.end());
        data.push_back(0);
    }
    for (auto &e : m.endings) {
        data.insert(data.end(), e.begin(), e.end());
        data.push_back(0);
    }
    for (auto &e : m.endings) {
        Bytes c = codes(e);
        data.insert(data.end(), c.begin(), c.end());
        data.push_back(0);
    }
    if (data.size() > 65535 || m.suffixes.size() > 65535 || rows > 255 || width > 255)
        die("the morphology table is too large");
    Bytes head(16, 0);
    head[1] = 16;
    put16(head, 2, static_cast<std::uint32_t>(data.size()));
    put16(head, 4, static_cast<std::uint32_t>(m.suffixes.size()));
    put16(head, 6, static_cast<std::uint32_t>(m.endings.size()));
    head[8] = static_cast<std::uint8_t>(rows);
    head[9] = static_cast<std::uint8_t>(width);
    head[10] = m.groups;
    head[11] = m.cuts;
    head[14] = m.percent;
    head[15] = m.minimum;
    head.insert(head.end(), data.begin(), data.end());
    return head;
}

void usage() {
    std::cout << "usage: mklex --phon FILE [--language LANG] [--name NAME] [--morph FILE]\n"
                 "             [--fixed-group] [--section-bytes N] WORDS OUTPUT\n"
                 "Builds a main lexicon from a UTF-8 word list.\n"
                 "WORDS: one word a line, optionally TAB attribute values (comma separated,\n"
                 "1-127; default: the form the word is written in) and TAB a word class (0-127).\n"
                 "--morph FILE: lines \"suffix TEXT CLASS...\", \"ending TEXT\" and\n"
                 "\"limits GROUPS CUTS PERCENT MINIMUM\" describe a morphology table.\n"
                 "--section-bytes N: bytes per block section (17-255, default 127).\n";
}

} // namespace

int main(int argc, char **argv) {
    std::string phon_path, lang_name, name, morph_path;
    std::size_t section_target = 127;
    bool fixed = false;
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
        } else if (a == "--language") {
            lang_name = value();
        } else if (a == "--name") {
            name = value();
        } else if (a == "--morph") {
            morph_path = value();
        } else if (a == "--section-bytes") {
            section_target = static_cast<std::size_t>(std::atoi(value().c_str()));
            if (section_target < kN6 + 1 || section_target > 255)
                die("--section-bytes is 17 to 255");
        } else if (a == "--fixed-group") {
            fixed = true;
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2 || phon_path.empty()) {
        usage();
        return 2;
    }
    std::uint32_t status = 0;
    quorlex::mer_phon *phon = quorlex::mer_phon_alloc(phon_path.c_str(), 0, &status);
    if (!phon)
        die("cannot load the phonetic data " + phon_path + ": " + std::to_string(status));
    std::uint32_t language = phon->language;
    if (!lang_name.empty()) {
        language = static_cast<std::uint32_t>(std::atoi(lang_name.c_str()));
        if (!language)
            language = quorlex::mer_lang_id(lang_name.c_str());
        if (language != phon->language)
            die("the phonetic data is not of language " + lang_name);
    }
    if (name.empty())
        name = quorlex::mer_lang_code(language);

    // Words.
    std::ifstream in(args[0]);
    if (!in)
        die("cannot read " + args[0]);
    std::map<Bytes, Entry> by_key;
    std::set<Bytes> explicit_attrs; // keys whose attributes the list gives
    std::size_t skipped = 0, lines = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        ++lines;
        std::string word = line, attr_text, class_text;
        const auto tab = line.find('\t');
        if (tab != std::string::npos) {
            word = line.substr(0, tab);
            std::string rest = line.substr(tab + 1);
            const auto tab2 = rest.find('\t');
            attr_text = rest.substr(0, tab2);
            if (tab2 != std::string::npos)
                class_text = rest.substr(tab2 + 1);
        }
        Bytes w;
        if (!to_codepage(word, language, w) || w.empty() || w.size() > 63) {
            ++skipped;
            continue;
        }
        w.push_back(0);
        char normal[256];
        const std::uint32_t form = quorlex::mer_word_normalize(
            reinterpret_cast<const char *>(w.data()), normal, sizeof normal, language);
        if (!form) {
            ++skipped;
            continue;
        }
        Bytes nb(normal, normal + std::strlen(normal));
        Bytes key = key_of(nb, fixed, phon);
        // The key must give the word back; a word with letters outside the phonetic data
        // cannot be stored.
        std::uint8_t back[256];
        key.push_back(0);
        quorlex::mer_phon_key_word(key.data(), back, sizeof back, phon);
        key.pop_back();
        if (key.size() < 3 || key.size() > kKeyMax - 40 ||
            Bytes(back, back + std::strlen(reinterpret_cast<char *>(back))) != nb) {
            ++skipped;
            continue;
        }
        Bytes attrs;
        if (!attr_text.empty()) {
            std::istringstream as(attr_text);
            std::string v;
            while (std::getline(as, v, ',')) {
                const int n = std::atoi(v.c_str());
                if (n < 1 || n > 127)
                    die("attribute values are 1 to 127: " + line);
                attrs.push_back(static_cast<std::uint8_t>(n));
            }
        } else {
            attrs.push_back(static_cast<std::uint8_t>(form));
        }
        int cls = class_text.empty() ? -1 : std::atoi(class_text.c_str());
        if (cls < -1 || cls > 127)
            die("word classes are 0 to 127: " + line);
        Entry &e = by_key[key];
        e.key = key;
        if (!attr_text.empty())
            explicit_attrs.insert(key);
        for (std::uint8_t a : attrs)
            if (std::find(e.attrs.begin(), e.attrs.end(), a) == e.attrs.end() &&
                e.attrs.size() < 16)
                e.attrs.push_back(a);
        if (cls >= 0 && !e.has_class) {
            e.word_class = static_cast<std::uint8_t>(cls);
            e.has_class = true;
        }
    }
    if (by_key.empty())
        die("no words");

    std::vector<Entry> entries;
    entries.reserve(by_key.size());
    for (auto &[k, e] : by_key) {
        if (!explicit_attrs.count(k))
            std::sort(e.attrs.begin(), e.attrs.end());
        entries.push_back(std::move(e));
    }

    lexwriter::Options options;
    options.language = language;
    options.name = name;
    if (fixed)
        options.flags |= 0x0002;
    if (!morph_path.empty())
        options.flags |= 0x0800;
    options.section_target = section_target;
    lexwriter::Lexicon lexicon;
    try {
        lexicon = lexwriter::write_lexicon(std::move(entries), phon->p, options);
    } catch (const std::exception &e) {
        die(e.what());
    }
    Bytes &out = lexicon.bytes;
    if (!morph_path.empty()) {
        Bytes m = morph_table(read_morph(morph_path, language), phon);
        out.insert(out.end(), m.begin(), m.end());
        out.resize((out.size() + kBlock - 1) / kBlock * kBlock, 0);
    }

    std::string error;
    if (!quorlex::tools::WriteFileWhole(args[1], out, error))
        die(error);
    std::cout << "mklex: " << lexicon.numbers.size() << " entries from " << lines << " lines ("
              << skipped << " skipped), " << lexicon.blocks << " blocks, " << lexicon.fragments
              << " fragments, " << lexicon.digrams << " digrams, " << out.size() << " bytes"
              << std::endl;
    quorlex::mer_phon_free(phon);
    return 0;
}
