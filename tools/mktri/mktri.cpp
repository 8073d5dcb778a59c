// mktri: builds a TRI lexicon (a trie word list) and, optionally, its FCA companion with the
// character classes that correction uses, from a UTF-8 word list. The files are written as
// docs/formats.md describes them, independently of the library's readers.
//
//   mktri --language eng --output words.hsp [--fca words.fca] wordlist.txt
//
// Word list: one word a line, optionally followed by a tab and the word's number (the value
// a lookup reports; by default the word's form flags: 1 lower case, 2 capitalised, 3 all
// capitals, 16 kept as written).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "engine/text/wordform.h"

#include "tool_support.h"

using namespace quorlex;

namespace {

void Usage(std::ostream &out) {
    out << "usage: mktri --language LANG --output FILE.hsp [--fca FILE.fca] WORDLIST\n"
           "  LANG      engine language (code such as eng, name, or number 1-39)\n"
           "  WORDLIST  UTF-8, one word a line, optionally a tab and the word's number\n"
           "  --fca     also write the FCA companion that gives the lexicon corrections\n";
}

// Largest word number the trie stores (three bytes).
constexpr std::uint32_t kMaxNumber = 0xFFFFFF;

// A decimal number of at most `max`; false for anything else (empty, signs, other characters,
// too large), so that a bad value is refused rather than cut.
bool ParseNumber(const std::string &text, std::uint32_t max, std::uint32_t &value) {
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return false;
    const unsigned long v = std::stoul(text);
    if (v > max)
        return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

struct TrieNode {
    std::map<std::uint8_t, std::unique_ptr<TrieNode>> children;
    bool end = false;
    std::uint32_t number = 1;
};

// Node flags as the format defines them.
constexpr std::uint8_t kEnd = 0x80, kNumber = 0x40, kSiblingFollows = 0x01;
constexpr std::uint8_t kChildRelative = 1 << 3, kNoChild = 4 << 3;
constexpr std::uint8_t kOptionAbsolute = 2;
constexpr std::size_t kHeaderSize = 40;

// One entry of a sibling list as it will be written.
struct Item {
    std::uint8_t character; // 0 for the end node
    std::uint8_t flags;
    std::uint32_t number;
    const TrieNode *child; // the node whose children form the child list
    std::size_t link = 0;  // bytes of the child link (0: the child list follows the node)
    std::uint64_t offset = 0;
};

struct List {
    std::vector<Item> items;
    std::uint64_t offset = 0;
};

void PutVar(std::vector<std::uint8_t> &out, std::uint32_t v) {
    if (v != 0 && v < 240) {
        out.push_back(static_cast<std::uint8_t>(v));
    } else if (v != 0 && v < 4096) {
        out.push_back(static_cast<std::uint8_t>(0xF0 | (v >> 8)));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    } else {
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
}

std::size_t VarSize(std::uint32_t v) {
    return (v != 0 && v < 240) ? 1 : (v != 0 && v < 4096) ? 2 : 4;
}

void Put16(std::vector<std::uint8_t> &out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::vector<Item> ItemsOf(const TrieNode &node) {
    std::vector<Item> items;
    if (node.end)
        items.push_back(
            {0, static_cast<std::uint8_t>(kEnd | kNoChild | (node.number != 1 ? kNumber : 0)),
             node.number, nullptr});
    for (const auto &kid : node.children)
        items.push_back({kid.first, kChildRelative, 0, kid.second.get()});
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        items[i].flags |= kSiblingFollows;
    return items;
}

// The bytes of the TRI lexicon of the trie; false (with the reason printed) when it does not fit
// the format.
bool BuildTri(const TrieNode &root, std::uint8_t language, std::vector<std::uint8_t> &file) {
    // Lists depth first: each node's children are one list, written after its parent's list
    // and before the lists of the parent's later siblings, so that the end of a word's path
    // lies close together.
    std::vector<List> lists;
    std::map<const TrieNode *, std::size_t> list_of;
    std::function<void(const TrieNode &)> add = [&](const TrieNode &node) {
        const std::size_t index = lists.size();
        lists.push_back({ItemsOf(node), 0});
        const std::vector<Item> items = lists[index].items;
        for (const Item &item : items)
            if (item.child != nullptr) {
                list_of[item.child] = lists.size();
                add(*item.child);
            }
    };
    add(root);
    // A node whose child list starts right after it (the last of its list, when no earlier
    // node of the list has children) uses child kind 0 and needs no link.
    for (List &list : lists)
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            Item &item = list.items[i];
            if (item.child == nullptr)
                continue;
            bool earlier = false;
            for (std::size_t k = 0; k < i; ++k)
                earlier = earlier || list.items[k].child != nullptr;
            if (i + 1 == list.items.size() && !earlier) {
                item.flags = static_cast<std::uint8_t>(item.flags & ~kChildRelative);
                item.link = 0;
            } else {
                item.link = 4;
            }
        }
    // The node-byte table: the most frequent (character, flags) pairs; end nodes (whose flags
    // do not fit into a node byte of 224 or more) always.
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::size_t> frequency;
    for (const List &list : lists)
        for (const Item &item : list.items)
            ++frequency[{item.character, item.flags}];
    std::vector<std::pair<std::size_t, std::pair<std::uint8_t, std::uint8_t>>> ranked;
    for (const auto &f : frequency)
        ranked.push_back({f.first.second > 31 ? SIZE_MAX : f.second, f.first});
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (ranked.size() > 224)
        ranked.resize(224);
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::uint8_t> table;
    for (std::size_t i = 0; i < ranked.size(); ++i)
        table[ranked[i].second] = static_cast<std::uint8_t>(i);
    const std::size_t nd = ranked.size();
    const std::size_t tables_at = kHeaderSize;
    const std::size_t root_at = tables_at + 2 * nd;
    // The other links are variable numbers as short as their distances allow: sizes start at
    // four bytes and only shrink, and so do the distances, so a few rounds settle them.
    auto head_size = [&](const Item &item) {
        std::size_t n = table.count({item.character, item.flags}) ? 1 : 2;
        if (item.flags & kNumber)
            n += VarSize(item.number);
        return n;
    };
    std::uint64_t offset = 0;
    for (int round = 0; round < 64; ++round) {
        offset = root_at;
        for (List &list : lists) {
            list.offset = offset;
            for (Item &item : list.items) {
                item.offset = offset;
                offset += head_size(item) + item.link;
            }
        }
        bool changed = false;
        for (List &list : lists)
            for (Item &item : list.items) {
                if (item.child == nullptr || item.link == 0)
                    continue;
                const std::uint64_t from = item.offset + head_size(item) + item.link;
                const std::uint64_t target = lists[list_of[item.child]].offset;
                const std::size_t needed = VarSize(static_cast<std::uint32_t>(target - from));
                if (needed < item.link) {
                    item.link = needed;
                    changed = true;
                }
            }
        if (!changed)
            break;
    }
    if (offset > 0xFFFFFF) {
        std::cerr << "mktri: the trie is too large for 24-bit offsets\n";
        return false;
    }
    std::vector<std::uint8_t> &out = file;
    out.assign(root_at, 0);
    std::memcpy(out.data(), "TRI3", 4);
    Put16(out, 8, 1);          // one language
    out[10] = kOptionAbsolute; // options: child offsets count from after the number
    // bytes 11-15: not used here; A (base of node offsets) at 16 stays 0
    out[20] = static_cast<std::uint8_t>(root_at);
    out[21] = static_cast<std::uint8_t>(root_at >> 8);
    out[22] = static_cast<std::uint8_t>(root_at >> 16);
    Put16(out, 24, static_cast<std::uint32_t>(root_at));   // C: no offset tables
    Put16(out, 26, 0);                                     // NC
    Put16(out, 28, static_cast<std::uint32_t>(tables_at)); // D
    out[30] = static_cast<std::uint8_t>(nd);
    out[34] = language;
    for (std::size_t i = 0; i < nd; ++i) {
        out[tables_at + i] = ranked[i].second.first;
        out[tables_at + nd + i] = ranked[i].second.second;
    }
    for (const List &list : lists)
        for (const Item &item : list.items) {
            auto t = table.find({item.character, item.flags});
            if (t != table.end()) {
                out.push_back(t->second);
            } else {
                out.push_back(static_cast<std::uint8_t>(0xE0 | item.flags));
                out.push_back(item.character);
            }
            if (item.flags & kNumber)
                PutVar(out, item.number);
            if (item.child != nullptr && item.link != 0) {
                const std::uint64_t target = lists[list_of[item.child]].offset;
                const std::uint64_t from = out.size() + item.link;
                const std::uint32_t v = static_cast<std::uint32_t>(target - from);
                if (VarSize(v) == item.link) {
                    PutVar(out, v);
                } else { // not settled: the four-byte form still reaches (it is never shorter)
                    std::cerr << "mktri: child offsets did not settle\n";
                    return false;
                }
            }
        }
    return true;
}

// Letters that sound or look alike share a bit; corrections between them rank higher.
const char *const kAlike[] = {"aeiouy", "ckqsxz", "bp", "dt", "fvw", "gj", "mn", "lr", "h"};
// Letters a word may begin with in place of another ("c" for "k").
const std::pair<char, const char *> kFirstLetters[] = {
    {'c', "ks"}, {'k', "c"},  {'s', "cz"}, {'z', "s"}, {'f', "v"},
    {'v', "f"},  {'i', "ey"}, {'e', "ai"}, {'y', "i"},
};

// The bytes of the FCA companion of the language.
std::vector<std::uint8_t> BuildFca(std::uint8_t language) {
    const std::uint8_t *lower = mer_cp_lowertab(language);
    const std::uint8_t *base = mer_cp_basetab(language);
    const std::uint8_t *classes = mer_cp_classtab(language);
    const std::size_t groups = sizeof kAlike / sizeof kAlike[0];
    std::vector<std::uint8_t> out(32, 0);
    const std::size_t o1 = out.size();
    // The 224-byte block: the similarity class (1..groups) of each byte from 32 to 255.
    std::vector<std::uint8_t> block(224, 0);
    for (int c = 32; c < 256; ++c) {
        const std::uint8_t letter = lower != nullptr && base != nullptr ? lower[base[c]] : c;
        for (std::size_t g = 0; g < groups; ++g)
            if (letter != 0 && std::strchr(kAlike[g], letter) != nullptr)
                block[c - 32] = static_cast<std::uint8_t>(g + 1);
    }
    out.insert(out.end(), block.begin(), block.end());
    for (std::size_t g = 0; g < groups; ++g) { // one mask per class: its own bit
        out.push_back(static_cast<std::uint8_t>((1u << g) & 0xFF));
        out.push_back(static_cast<std::uint8_t>((1u << g) >> 8));
    }
    out.insert(out.end(), 3, 0); // E = 0: one three-byte entry, unused
    // First keyed string table: the pairs, the end pair, then the strings.
    const std::size_t o2 = out.size();
    const std::size_t pairs = sizeof kFirstLetters / sizeof kFirstLetters[0];
    std::size_t at = 2 * (pairs + 1);
    std::vector<std::uint8_t> strings;
    for (const auto &p : kFirstLetters) {
        out.push_back(static_cast<std::uint8_t>(at));
        out.push_back(static_cast<std::uint8_t>(p.first));
        at += std::strlen(p.second);
        strings.insert(strings.end(), p.second, p.second + std::strlen(p.second));
    }
    out.push_back(static_cast<std::uint8_t>(at));
    out.push_back(0);
    out.insert(out.end(), strings.begin(), strings.end());
    // Second keyed string table: empty.
    const std::size_t o3 = out.size();
    out.push_back(2);
    out.push_back(0);
    // Character-class map: a letter's class is its lower-case base letter; other bytes 0.
    const std::size_t o4 = out.size();
    for (int c = 0; c < 256; ++c) {
        const bool letter = classes != nullptr && classes[c] != 0 && c >= 'A';
        out.push_back(letter && lower != nullptr && base != nullptr ? lower[base[c]]
                                                                    : static_cast<std::uint8_t>(0));
    }
    std::memcpy(out.data(), "FCA1", 4);
    const std::uint32_t total = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    Put16(out, 12, static_cast<std::uint32_t>(o1));
    Put16(out, 14, static_cast<std::uint32_t>(o2));
    Put16(out, 16, static_cast<std::uint32_t>(o3));
    Put16(out, 18, static_cast<std::uint32_t>(o4));
    out[22] = language;
    out[29] = 1;                                 // K0
    out[30] = static_cast<std::uint8_t>(groups); // K1
    out[31] = 0;                                 // E
    return out;
}

} // namespace

int main(int argc, char **argv) {
    std::string language_name, output, fca, input;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        }
        if ((arg == "--language" || arg == "--output" || arg == "--fca") && i + 1 < argc) {
            (arg == "--language" ? language_name : arg == "--output" ? output : fca) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else {
            Usage(std::cerr);
            return 2;
        }
    }
    if (language_name.empty() || output.empty() || input.empty()) {
        Usage(std::cerr);
        return 2;
    }
    std::uint32_t language = 0;
    if (!ParseNumber(language_name, 39, language))
        mer_lang_find(language_name.c_str(), &language);
    if (language < 1 || language > 39) {
        std::cerr << "mktri: unknown language " << tools::Printable(language_name) << "\n";
        return 2;
    }
    tools::LineReader in(input);
    if (!in.ok()) {
        std::cerr << "mktri: " << in.error() << "\n";
        return 1;
    }
    TrieNode root;
    std::string line;
    std::size_t words = 0, skipped = 0;
    mer_cfconv_token token = mer_cfconv_acquire();
    while (in.next(line)) {
        std::uint32_t number = 0;
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            if (!ParseNumber(line.substr(tab + 1), kMaxNumber, number)) {
                std::cerr << "mktri: " << in.where() << "word numbers are 0 to " << kMaxNumber
                          << ": \"" << tools::Printable(line) << "\"\n";
                mer_cfconv_release(token);
                return 1;
            }
            line.resize(tab);
        }
        if (line.empty())
            continue;
        std::uint16_t units[256];
        char native[256], normal[64];
        int cut = 0;
        if (mer_utf8_to_u(units, 256, line.c_str(), line.size(), token) == 0 ||
            mer_u_to_cp(native, units, sizeof native, &cut, language) != 0 || cut) {
            ++skipped;
            continue;
        }
        std::uint32_t form = mer_word_normalize(native, normal, sizeof normal, language);
        const char *text = native;
        if (form != 0 && std::strchr(normal, 8) == nullptr)
            text = normal;
        else
            form = 1; // a normal form in two parts: the word as written, looked up as lower case
        const std::size_t length = std::strlen(text);
        if (length == 0 || length > 63) {
            ++skipped;
            continue;
        }
        if (number == 0)
            number = form != 0 ? form : 1;
        TrieNode *node = &root;
        for (std::size_t i = 0; i < length; ++i) {
            auto &child = node->children[static_cast<std::uint8_t>(text[i])];
            if (!child)
                child = std::make_unique<TrieNode>();
            node = child.get();
        }
        // The same normal form twice (for example "us" and "US") keeps the lower number.
        if (!node->end || number < node->number)
            node->number = number;
        node->end = true;
        ++words;
    }
    mer_cfconv_release(token);
    if (!in.error().empty()) {
        std::cerr << "mktri: " << in.error() << "\n";
        return 1;
    }
    // A lexicon without words is refused: the engine would not open it.
    if (words == 0) {
        std::cerr << "mktri: no words in " << tools::Printable(input, 200)
                  << (skipped ? " (skipped lines: " + std::to_string(skipped) +
                                    ", with characters outside the language's code page or "
                                    "longer than 63 bytes)"
                              : std::string())
                  << "\n";
        return 1;
    }
    std::vector<std::uint8_t> tri;
    if (!BuildTri(root, static_cast<std::uint8_t>(language), tri))
        return 1;
    std::string error;
    if (!tools::WriteFileWhole(output, tri, error)) {
        std::cerr << "mktri: " << error << "\n";
        return 1;
    }
    if (!fca.empty() &&
        !tools::WriteFileWhole(fca, BuildFca(static_cast<std::uint8_t>(language)), error)) {
        std::cerr << "mktri: " << error << "\n";
        std::remove(output.c_str()); // no lexicon without the companion that was asked for
        return 1;
    }
    std::cerr << "mktri: " << words << " words";
    if (skipped)
        std::cerr << ", " << skipped << " skipped";
    std::cerr << "\n";
    return 0;
}
