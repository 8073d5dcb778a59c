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
// attribute is the form in which it is written (1 lower case, 2 capitalised, 3 capitals, ...).
//
// Morphology description: lines "suffix TEXT CLASS..." (a suffix of inflected forms and the
// word classes whose stems take it), "ending TEXT" (an ending that may follow a suffix),
// "limits GROUPS CUTS PERCENT MINIMUM" (candidate visit limits).
//
// The file layout is the one of docs/formats.md ("Main lexicon"); this writer builds it from
// that description and takes only the phonetic keys from the engine.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/codepage.h"
#include "engine/text/wordform.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBlock = 1024;
constexpr std::size_t kKeyMax = 219;
constexpr std::uint16_t kN6 = 16;

[[noreturn]] void die(const std::string &msg) {
    std::cerr << "mklex: " << msg << "\n";
    std::exit(1);
}

struct Entry {
    Bytes key;   // phonetic key
    Bytes attrs; // attribute values in order
    std::uint8_t word_class = 0;
    bool has_class = false; // class 0 is a class of its own
    Bytes full;             // key + attribute units
    std::size_t run = 0;    // index of the literal run's code 4, 0 when none
};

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

std::size_t lcp(const Bytes &a, const Bytes &b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

void put16(Bytes &b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

struct Encoder {
    std::uint32_t p = 0;
    std::uint32_t c0 = 0, c1 = 0;
    std::vector<std::pair<std::uint8_t, Bytes>> frags; // (cut, string)
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::uint8_t> digrams;

    // Codes that append full[from..] to a key: letters, digrams, literal runs, units.
    void tail(const Entry &e, std::size_t from, Bytes &out) const {
        const Bytes &f = e.full;
        std::size_t i = from;
        const std::size_t units = e.key.size();
        while (i < f.size()) {
            if (i >= units) { // attribute units: 255 and a value
                out.push_back(f[i]);
                out.push_back(f[i + 1]);
                i += 2;
                continue;
            }
            if (e.run && i > e.run) { // inside the literal run: bytes as they are
                out.push_back(f[i++]);
                continue;
            }
            if (f[i] == quorlex::MER_KEY_RUN) {
                out.push_back(f[i++]);
                continue;
            }
            if (i + 1 < units && !(e.run && i + 1 >= e.run)) {
                auto it = digrams.find({f[i], f[i + 1]});
                if (it != digrams.end()) {
                    out.push_back(static_cast<std::uint8_t>(c1 + it->second));
                    i += 2;
                    continue;
                }
            }
            out.push_back(f[i++]);
        }
    }

    // The prefix of `prev` an entry may keep: never past a literal run's code 4.
    static std::size_t keep(const Entry &prev, const Entry &cur) {
        std::size_t c = lcp(prev.full, cur.full);
        if (prev.run && c > prev.run)
            c = prev.run;
        if (cur.run && c > cur.run)
            c = cur.run;
        if (c > cur.key.size())
            c = cur.key.size();
        if (c > prev.key.size())
            c = prev.key.size();
        return c;
    }

    // Codes of an entry after `prev`.
    Bytes relative(const Entry &prev, const Entry &cur) const {
        Bytes out;
        const std::size_t c = keep(prev, cur);
        const std::size_t cut = prev.full.size() - c;
        std::size_t from = c;
        // A fragment: same removal and a string that starts the appended letters.
        int best = -1;
        for (std::size_t f = 0; f < frags.size(); ++f) {
            const auto &[fc, fs] = frags[f];
            if (fc != cut || c + fs.size() > cur.key.size())
                continue;
            if (cur.run && c + fs.size() > cur.run)
                continue;
            if (!std::equal(fs.begin(), fs.end(), cur.full.begin() + c))
                continue;
            if (best < 0 || fs.size() > frags[best].second.size())
                best = static_cast<int>(f);
        }
        if (best >= 0) {
            out.push_back(static_cast<std::uint8_t>(c0 + best));
            from = c + frags[best].second.size();
        } else if (cut < 15) {
            out.push_back(static_cast<std::uint8_t>(p + cut));
        } else {
            if (cut - 15 + p > 255)
                die("an entry removes too much of its predecessor");
            out.push_back(static_cast<std::uint8_t>(p + 15));
            out.push_back(static_cast<std::uint8_t>(p + cut - 15));
        }
        tail(cur, from, out);
        return out;
    }

    Bytes whole(const Entry &cur) const {
        Bytes out;
        tail(cur, 0, out);
        return out;
    }
};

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
        for (std::size_t i = 2; i < e.key.size(); ++i)
            if (e.key[i] == quorlex::MER_KEY_RUN) {
                e.run = i;
                break;
            }
        e.full = e.key;
        // Units are read from the last to the first: write them reversed.
        const bool plain = e.attrs.size() == 1 && e.attrs[0] == 1 && !e.has_class && !e.run;
        if (!plain) {
            if (e.has_class) {
                e.full.push_back(255);
                e.full.push_back(static_cast<std::uint8_t>(128 | e.word_class));
            }
            for (std::size_t i = e.attrs.size(); i-- > 0;) {
                e.full.push_back(255);
                e.full.push_back(e.attrs[i]);
            }
        }
        entries.push_back(std::move(e));
    }

    // Fragments and digrams from the letters that entries append.
    Encoder enc;
    enc.p = phon->p;
    const std::uint32_t room = 255 - (enc.p + 16); // codes left for fragments and digrams
    const std::size_t nf = std::min<std::size_t>(room / 3, 64);
    {
        std::map<std::pair<std::uint8_t, Bytes>, std::size_t> gain;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const std::size_t c = Encoder::keep(entries[i - 1], entries[i]);
            const std::size_t cut = entries[i - 1].full.size() - c;
            if (cut > 255)
                continue;
            std::size_t end = entries[i].run ? entries[i].run : entries[i].key.size();
            for (std::size_t j = 1; j <= 4 && c + j <= end; ++j)
                gain[{static_cast<std::uint8_t>(cut),
                      Bytes(entries[i].full.begin() + c, entries[i].full.begin() + c + j)}] +=
                    j + (cut >= 15 ? 1 : 0);
        }
        std::vector<std::pair<std::size_t, std::pair<std::uint8_t, Bytes>>> ranked;
        for (auto &[k, g] : gain)
            if (g > 8)
                ranked.push_back({g, k});
        std::sort(ranked.begin(), ranked.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
        for (std::size_t i = 0; i < ranked.size() && enc.frags.size() < nf; ++i)
            enc.frags.push_back(ranked[i].second);
    }
    enc.c0 = enc.p + 16;
    enc.c1 = enc.c0 + static_cast<std::uint32_t>(enc.frags.size());
    {
        const std::size_t nd_max = 255 - enc.c1;
        std::map<std::pair<std::uint8_t, std::uint8_t>, std::size_t> count;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            Bytes codes = enc.relative(entries[i - 1], entries[i]);
            (void)codes;
            const std::size_t c = Encoder::keep(entries[i - 1], entries[i]);
            const Entry &e = entries[i];
            const std::size_t end = e.run ? e.run : e.key.size();
            for (std::size_t j = c; j + 1 < end; ++j)
                count[{e.full[j], e.full[j + 1]}]++;
        }
        std::vector<std::pair<std::size_t, std::pair<std::uint8_t, std::uint8_t>>> ranked;
        for (auto &[k, n] : count)
            if (n > 4 && k.first != quorlex::MER_KEY_RUN && k.second != quorlex::MER_KEY_RUN)
                ranked.push_back({n, k});
        std::sort(ranked.begin(), ranked.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
        for (std::size_t i = 0; i < ranked.size() && enc.digrams.size() < nd_max; ++i)
            enc.digrams[ranked[i].second] = static_cast<std::uint8_t>(enc.digrams.size());
    }

    // Blocks. Each block starts with its block key (kept in the header); sections of about
    // section_target bytes begin with a whole key.
    std::vector<Bytes> blocks;
    std::vector<Bytes> block_keys;
    {
        std::size_t i = 0;
        while (i < entries.size()) {
            Bytes block(kBlock, 0);
            block_keys.push_back(entries[i].full);
            std::size_t pos = 7, section_start = 0;
            int section = 0;
            std::size_t j = i + 1;
            // Ordinals stay below 512 (9 bits) within a block.
            for (; j < entries.size() && j - i < 512; ++j) {
                const std::size_t len = pos - section_start;
                bool fresh = false;
                Bytes codes = enc.relative(entries[j - 1], entries[j]);
                if (section < 7) {
                    Bytes whole = enc.whole(entries[j]);
                    // A new section when this one is long enough, or must end before the
                    // entry to keep its size byte in range.
                    if ((len >= section_target || len + codes.size() > kN6 + 255u) && len > kN6 &&
                        len - kN6 <= 255 && pos + whole.size() <= kBlock) {
                        block[section] = static_cast<std::uint8_t>(len - kN6);
                        ++section;
                        section_start = pos;
                        codes = whole;
                        fresh = true;
                    }
                }
                (void)fresh;
                // The last section ends the block once it is as long as the others.
                if (pos + codes.size() > kBlock ||
                    (section == 7 && pos - section_start >= section_target))
                    break;
                std::copy(codes.begin(), codes.end(), block.begin() + pos);
                pos += codes.size();
            }
            blocks.push_back(block);
            i = j;
        }
    }
    if (blocks.size() > 65535)
        die("too many blocks");

    Bytes strings;
    for (auto &[cut, s] : enc.frags) {
        strings.insert(strings.end(), s.begin(), s.end());
        strings.push_back(0);
    }
    for (auto &k : block_keys) {
        strings.insert(strings.end(), k.begin(), k.end());
        strings.push_back(0);
    }
    if (strings.size() > 0xFFFFFF)
        die("the string block is too large");

    Bytes out(272, 0);
    const std::string text = "quorlex main lexicon";
    std::memcpy(out.data(), text.c_str(), text.size());
    out[text.size() + 1] = 0x1A;
    if (name.size() > 200)
        die("the lexicon name is too long");
    std::memcpy(out.data() + text.size() + 2, name.c_str(), name.size());
    out[256] = static_cast<std::uint8_t>(language);
    out[257] = static_cast<std::uint8_t>(strings.size() >> 16);
    put16(out, 258, 1280);
    std::uint16_t flags = 0;
    if (fixed)
        flags |= 0x0002;
    if (!morph_path.empty())
        flags |= 0x0800;
    put16(out, 260, flags);
    put16(out, 262, kN6);
    put16(out, 264, static_cast<std::uint32_t>(enc.frags.size()));
    put16(out, 266, static_cast<std::uint32_t>(enc.digrams.size()));
    put16(out, 268, static_cast<std::uint32_t>(blocks.size()));
    put16(out, 270, static_cast<std::uint32_t>(strings.size() & 0xFFFF));
    for (auto &[cut, s] : enc.frags)
        out.push_back(cut);
    Bytes digram_table(2 * enc.digrams.size());
    for (auto &[pair, idx] : enc.digrams) {
        digram_table[2 * idx] = pair.first;
        digram_table[2 * idx + 1] = pair.second;
    }
    out.insert(out.end(), digram_table.begin(), digram_table.end());
    out.insert(out.end(), strings.begin(), strings.end());
    // The first data block follows the block that holds the tables' last byte.
    const std::size_t first = (out.size() - 1) / kBlock + 1;
    out.resize(first * kBlock, 0);
    for (auto &b : blocks)
        out.insert(out.end(), b.begin(), b.end());
    if (!morph_path.empty()) {
        Bytes m = morph_table(read_morph(morph_path, language), phon);
        out.insert(out.end(), m.begin(), m.end());
        out.resize((out.size() + kBlock - 1) / kBlock * kBlock, 0);
    }

    std::FILE *f = std::fopen(args[1].c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0)
        die("cannot write " + args[1]);
    std::cout << "mklex: " << entries.size() << " entries from " << lines << " lines (" << skipped
              << " skipped), " << blocks.size() << " blocks, " << enc.frags.size() << " fragments, "
              << enc.digrams.size() << " digrams, " << out.size() << " bytes" << std::endl;
    quorlex::mer_phon_free(phon);
    return 0;
}
