// mkphon: builds a phonetic data file from a readable rule file.
//
// Rule file (UTF-8; "#" starts a comment; words separated by blanks):
//   version 2                 file version (1 or 2; rules below 10 or 16 give sounds directly)
//   language English          engine language (number, code or name)
//   letters abc...            the letters of the language; each gets the letter code of
//                             (letter, no sound) in the order given
//   sound <letters> <code>    each of the letters sounds as code (17-31); its doubled form
//                             is marked as a repeat
//   rule <pattern> <codes..>  a sound rule over a letter sequence; "^" stands for the start and
//                             "$" for the end of the word; one code (11 none, or 16-31) per
//                             letter of the pattern
//   groups <depth>            phonetic groups: every sequence of at most depth group sounds
//   group-offset <n>          first group byte (default 6)
//   weight <letters> <forward> <backward>   similarity weights of letters (0-7)
//   code-weight <forward> <backward>        similarity weights of the sound codes
// Writes the file layout of docs/formats.md ("Phonetic data").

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
#include "engine/text/codepage.h"

#include "tool_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rule {
    Bytes pattern; // in working-text characters ('Y' start, 'Z' end)
    Bytes codes;   // one per letter
    bool direct = false;
    std::uint8_t code = 0; // for direct rules
};

struct TrieNode {
    std::map<std::uint8_t, int> children; // trie character -> node
    int rule = 127;
    int slot = -1;
};

[[noreturn]] void die(const std::string &msg) {
    std::cerr << "mkphon: " << msg << "\n";
    std::exit(1);
}

// The text in the language's code page; `where` starts the message when it has no such form.
Bytes to_codepage(const std::string &utf8, std::uint32_t language, const std::string &where) {
    std::uint16_t u[512];
    auto token = quorlex::mer_cfconv_acquire();
    const std::size_t units = quorlex::mer_utf8_to_u(u, 512, utf8.c_str(), utf8.size(), token);
    quorlex::mer_cfconv_release(token);
    if (!utf8.empty() && units == 0)
        die(where + "\"" + quorlex::tools::Printable(utf8) + "\" is not UTF-8 or too long");
    char out[1024];
    const std::uint32_t improper = quorlex::mer_u_to_cp(out, u, sizeof out, nullptr, language);
    if (improper)
        die(where + "\"" + quorlex::tools::Printable(utf8) +
            "\" has characters outside the language's code page");
    return Bytes(out, out + std::strlen(out));
}

std::uint8_t trie_char(std::uint8_t c) { return static_cast<std::uint8_t>(c - 88); }

void put16(Bytes &b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void usage() {
    std::cout
        << "usage: mkphon RULES OUTPUT\n"
           "Builds phonetic data (letter codes, sound rules, groups, weights) from a rule file.\n"
           "Rule file lines (UTF-8, # starts a comment):\n"
           "  version 1|2                 file version\n"
           "  language NAME               engine language (number, code or name)\n"
           "  letters TEXT...             the letters of the language, in key order\n"
           "  sound LETTERS CODE          each letter sounds as CODE (16-31)\n"
           "  rule PATTERN CODE...        a letter sequence (^ start, $ end) and one code\n"
           "                              (11 none, 16-31) per letter\n"
           "  groups DEPTH                groups named by the first DEPTH sounds (0-4)\n"
           "  group-offset N              first group byte (default 6)\n"
           "  weight LETTERS FWD BWD      similarity weights of letters (0-7)\n"
           "  code-weight FWD BWD         similarity weights of the sound codes\n";
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        usage();
        return 0;
    }
    if (argc != 3) {
        usage();
        return 2;
    }
    quorlex::tools::LineReader in(argv[1]);
    if (!in.ok())
        die(in.error());

    int version = 2;
    std::uint32_t language = 0;
    Bytes letters;
    std::vector<Rule> rules;
    int depth = 1;
    int group_offset = 6;
    std::map<std::uint8_t, std::pair<int, int>> letter_weights;
    int code_fwd = 4, code_bwd = 4;
    std::vector<std::string> pending_lines;

    std::string line;
    while (in.next(line)) {
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream ls(line);
        std::string cmd;
        if (!(ls >> cmd))
            continue;
        auto where = [&] { return in.where(); };
        if (cmd == "version") {
            ls >> version;
            if (version != 1 && version != 2)
                die(where() + "version must be 1 or 2");
        } else if (cmd == "language") {
            std::string name;
            ls >> name;
            language = static_cast<std::uint32_t>(std::atoi(name.c_str()));
            if (!language)
                language = quorlex::mer_lang_id(name.c_str());
            if (!quorlex::mer_lang_valid(language))
                die(where() + "unknown language " + quorlex::tools::Printable(name));
        } else if (language == 0) {
            die(where() + "the language comes first");
        } else if (cmd == "letters") {
            std::string text;
            while (ls >> text) {
                Bytes b = to_codepage(text, language, where());
                letters.insert(letters.end(), b.begin(), b.end());
            }
        } else if (cmd == "sound") {
            std::string text;
            int code = 0;
            if (!(ls >> text >> code) || code < 16 || code > 31)
                die(where() + "a sound is 16 to 31");
            for (std::uint8_t c : to_codepage(text, language, where())) {
                Rule single;
                single.pattern = {c};
                single.direct = true;
                single.code = static_cast<std::uint8_t>(code);
                rules.push_back(single);
                Rule twice = single;
                twice.pattern = {c, c};
                rules.push_back(twice);
            }
        } else if (cmd == "rule") {
            std::string pat;
            ls >> pat;
            Rule r;
            std::string body = pat;
            bool start = false, end = false;
            if (!body.empty() && body[0] == '^') {
                start = true;
                body.erase(0, 1);
            }
            if (!body.empty() && body.back() == '$') {
                end = true;
                body.pop_back();
            }
            Bytes b = to_codepage(body, language, where());
            if (start)
                r.pattern.push_back('Y');
            r.pattern.insert(r.pattern.end(), b.begin(), b.end());
            if (end)
                r.pattern.push_back('Z');
            int code;
            while (ls >> code) {
                if (code != 11 && (code < 16 || code > 31))
                    die(where() + "a rule code is 11 or 16 to 31");
                r.codes.push_back(static_cast<std::uint8_t>(code));
            }
            if (r.codes.size() != b.size())
                die(where() + "one code per letter of the pattern");
            rules.push_back(r);
        } else if (cmd == "groups") {
            ls >> depth;
            if (depth < 0 || depth > 4)
                die(where() + "group depth 0 to 4");
        } else if (cmd == "group-offset") {
            ls >> group_offset;
        } else if (cmd == "weight") {
            std::string text;
            int f = 0, bw = 0;
            if (!(ls >> text >> f >> bw) || f < 0 || f > 7 || bw < 0 || bw > 31)
                die(where() + "a weight is a forward 0 to 7 and a backward 0 to 31");
            for (std::uint8_t c : to_codepage(text, language, where()))
                letter_weights[c] = {f, bw};
        } else if (cmd == "code-weight") {
            if (!(ls >> code_fwd >> code_bwd) || code_fwd < 0 || code_fwd > 7 || code_bwd < 0 ||
                code_bwd > 31)
                die(where() + "a weight is a forward 0 to 7 and a backward 0 to 31");
        } else {
            die(where() + "unknown line " + quorlex::tools::Printable(cmd));
        }
    }
    if (!in.error().empty())
        die(in.error());
    if (!language)
        die("no language line in " + quorlex::tools::Printable(argv[1], 200));
    if (letters.empty())
        die("no letters line in " + quorlex::tools::Printable(argv[1], 200));
    const int r0 = version == 1 ? 10 : 16;

    // Letter-pair table: reserved codes, then every (letter, sound) a word can produce, in the
    // order of the letters.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs = {{11, 0}, {11, 1}, {11, 2}, {11, 3},
                                                                {8, 11}, {9, 11}, {11, 11}};
    const int default_letter = 6;
    std::set<std::pair<std::uint8_t, std::uint8_t>> seen(pairs.begin(), pairs.end());
    std::map<std::uint8_t, std::set<std::uint8_t>> sounds;
    for (std::uint8_t l : letters)
        sounds[l].insert(11);
    for (const Rule &r : rules) {
        if (r.direct) {
            sounds[r.pattern[0]].insert(r.code);
            continue;
        }
        std::size_t k = 0;
        for (std::size_t i = 0; i < r.pattern.size(); ++i) {
            const std::uint8_t c = r.pattern[i];
            if ((i == 0 && c == 'Y') || (i + 1 == r.pattern.size() && c == 'Z'))
                continue;
            sounds[c].insert(r.codes[k++]);
        }
    }
    for (std::uint8_t l : letters)
        for (std::uint8_t s : sounds[l])
            if (seen.insert({l, s}).second)
                pairs.push_back({l, s});
    for (auto &[l, set] : sounds)
        for (std::uint8_t s : set)
            if (seen.insert({l, s}).second)
                pairs.push_back({l, s});
    if (pairs.size() > 200)
        die("too many letter codes");
    const int p = static_cast<int>(pairs.size());

    // Groups: every sequence of at most `depth` group sounds, in byte order.
    std::set<std::uint8_t> group_sounds;
    for (auto &[l, set] : sounds)
        for (std::uint8_t s : set)
            if (s >= 17 && s <= 31 && s != 24 && s != 30 && s != 31)
                group_sounds.insert(s);
    std::vector<Bytes> groups = {{}};
    {
        std::vector<Bytes> level = {{}};
        for (int d = 0; d < depth; ++d) {
            std::vector<Bytes> next;
            for (const Bytes &g : level)
                for (std::uint8_t s : group_sounds) {
                    if (!g.empty() && g.back() == s && s != 25)
                        continue; // repeated sounds are never collected twice
                    Bytes n = g;
                    n.push_back(s);
                    next.push_back(n);
                }
            groups.insert(groups.end(), next.begin(), next.end());
            level = next;
        }
    }
    std::sort(groups.begin(), groups.end());
    const int gb = p - group_offset;
    if (group_offset <= 5 || gb < 1 || groups.size() > static_cast<std::size_t>(gb) * gb)
        die("the groups do not fit below the letter codes");

    // Rule trie. Direct rules get their rule number from the sound; the others get an offset
    // into the replacement block (primary strings for matches of two characters, alternates
    // after RA for the rest).
    std::vector<TrieNode> trie(1);
    Bytes primary, alternate;
    std::map<Bytes, int> rule_of_codes; // shared replacement numbers
    int next_offset = 0;
    std::vector<std::pair<int, Bytes>> primary_at, alternate_at;
    for (const Rule &r : rules) {
        int node = 0;
        for (std::uint8_t c : r.pattern) {
            const std::uint8_t tc = trie_char(c);
            auto it = trie[node].children.find(tc);
            if (it == trie[node].children.end()) {
                trie[node].children[tc] = static_cast<int>(trie.size());
                node = static_cast<int>(trie.size());
                trie.emplace_back();
            } else {
                node = it->second;
            }
        }
        if (r.direct) {
            trie[node].rule = r.code - 16;
            if (trie[node].rule >= r0)
                die("sound " + std::to_string(r.code) + " needs version 2");
            continue;
        }
        int offset = next_offset;
        next_offset += static_cast<int>(r.codes.size()) + 1;
        if (r0 + offset > 126)
            die("too many replacement rules");
        if (r.pattern.size() == 2)
            primary_at.push_back({offset, r.codes});
        else
            alternate_at.push_back({offset, r.codes});
        trie[node].rule = r0 + offset;
    }
    Bytes repl_a(next_offset, 0), repl_b(next_offset, 0);
    for (auto &[o, codes] : primary_at)
        std::copy(codes.begin(), codes.end(), repl_a.begin() + o);
    for (auto &[o, codes] : alternate_at)
        std::copy(codes.begin(), codes.end(), repl_b.begin() + o);
    Bytes repl = repl_a;
    const int ra = static_cast<int>(repl.size());
    repl.insert(repl.end(), repl_b.begin(), repl_b.end());

    // Slots: the root is slot 0; every node with children gets a base of its own, so that a
    // check byte (the character) never lets another state through.
    std::vector<int> slot_char(511, -1);
    slot_char[0] = 256;
    std::vector<std::uint8_t> base(511, 0);
    std::set<int> used_bases;
    trie[0].slot = 0;
    std::vector<int> queue = {0};
    int max_slot = 0;
    for (std::size_t qi = 0; qi < queue.size(); ++qi) {
        TrieNode &n = trie[queue[qi]];
        if (n.children.empty())
            continue;
        int b = 1;
        for (; b < 256; ++b) {
            if (used_bases.count(b))
                continue;
            bool ok = true;
            for (auto &[c, child] : n.children)
                if (b + c >= 511 || slot_char[b + c] != -1) {
                    ok = false;
                    break;
                }
            if (ok)
                break;
        }
        if (b == 256)
            die("the rule trie does not fit");
        used_bases.insert(b);
        base[n.slot] = static_cast<std::uint8_t>(b);
        for (auto &[c, child] : n.children) {
            slot_char[b + c] = c;
            trie[child].slot = b + c;
            max_slot = std::max(max_slot, b + c);
            queue.push_back(child);
        }
    }
    const int tl = max_slot + 1;
    Bytes tbase(base.begin(), base.begin() + tl), tcheck(tl), tvalue(tl, 127);
    for (int s = 0; s < tl; ++s)
        // An unused slot checks for byte 0 (trie character 168), which no word holds.
        tcheck[s] = slot_char[s] >= 0 && slot_char[s] < 256 ? slot_char[s] : 168;
    for (const TrieNode &n : trie)
        if (n.slot > 0)
            tvalue[n.slot] = static_cast<std::uint8_t>(n.rule);

    // Weights: one byte per symbol, forward weight + 8 x backward weight; 256 bytes so that the
    // combined symbols get the built-in defaults.
    Bytes weights(256, 0);
    for (int s = 0; s < 256; ++s) {
        int f = 0, bw = 0;
        if (s >= 16 && s <= 31) {
            f = code_fwd;
            bw = code_bwd;
        } else if (letter_weights.count(static_cast<std::uint8_t>(s))) {
            f = letter_weights[s].first;
            bw = letter_weights[s].second;
        } else if (sounds.count(static_cast<std::uint8_t>(s)) || s == 9) {
            f = 2;
            bw = 2;
        }
        weights[s] = static_cast<std::uint8_t>(f + 8 * bw);
    }

    Bytes group_block;
    for (const Bytes &g : groups) {
        group_block.insert(group_block.end(), g.begin(), g.end());
        group_block.push_back(0);
    }
    Bytes pair_block;
    for (auto &[l, s] : pairs) {
        pair_block.push_back(l);
        pair_block.push_back(s);
    }

    Bytes out;
    out.push_back(static_cast<std::uint8_t>(version));
    out.push_back(static_cast<std::uint8_t>(language));
    out.push_back('P');
    out.push_back('H');
    put16(out, groups.size());
    put16(out, p);
    put16(out, group_offset);
    put16(out, gb);
    put16(out, default_letter);
    put16(out, tl);
    put16(out, ra);
    put16(out, group_block.size());
    put16(out, pair_block.size());
    put16(out, 0); // skipped block
    put16(out, weights.size());
    put16(out, weights.size());
    put16(out, tbase.size());
    put16(out, tcheck.size());
    put16(out, tvalue.size());
    put16(out, repl.size());
    for (const Bytes *b :
         {&group_block, &pair_block, &weights, &weights, &tbase, &tcheck, &tvalue, &repl})
        out.insert(out.end(), b->begin(), b->end());

    std::string error;
    if (!quorlex::tools::WriteFileWhole(argv[2], out, error))
        die(error);
    std::cout << "mkphon: " << p << " letter codes, " << groups.size() << " groups, "
              << rules.size() << " rules, " << out.size() << " bytes\n";
    return 0;
}
