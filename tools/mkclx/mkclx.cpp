// mkclx: builds a core lexicon from a UTF-8 word list.
//
//   mkclx --language LANG WORDS OUTPUT
//
// WORDS: one word a line (at most 15 letters), optionally followed by a tab and its stored
// form value (1-255; default: the form in which the word is written, 1 lower case, 2
// capitalised, 3 capitals). Words are stored lower-cased. The list is taken as ordered, the
// words to keep first (the most common words of the language first, as Debian's word lists of
// growing size rank them): when it holds more than one core lexicon can, the longest start of
// the list that fits is kept and the tool says how many words that is. The layout is the one of
// docs/formats.md ("Core lexicon"): words by length, nibble-coded entries of up to 16 words
// that share a binary search, a letter table with the most frequent letters first.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"

#include "tool_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kMaxWord = 15;
constexpr std::size_t kWordsPerEntry = 16;
constexpr std::size_t kMaxValues = 16; // entries of the value table

[[noreturn]] void die(const std::string &msg) {
    std::cerr << "mkclx: " << msg << "\n";
    std::exit(1);
}

struct Nibbles {
    Bytes bytes;
    std::size_t count = 0;
    void put(std::uint8_t n) {
        if (count % 2 == 0)
            bytes.push_back(static_cast<std::uint8_t>(n << 4));
        else
            bytes.back() |= n;
        ++count;
    }
    void code(std::uint32_t c) {
        while (c >= 15) {
            put(15);
            c -= 15;
        }
        put(static_cast<std::uint8_t>(c));
    }
};

// A decimal number of 1 to max; 0 for anything else (empty, signs, other characters, too
// large), so that a bad value is refused rather than cut.
std::uint32_t parse_number(const std::string &text, std::uint32_t max) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const unsigned long v = std::stoul(text);
    return v <= max ? static_cast<std::uint32_t>(v) : 0;
}

void put16(Bytes &b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

// One word of the list: its lower-cased bytes and stored form value.
struct Word {
    Bytes text;
    std::uint8_t value;
};

// The tables of a core lexicon.
struct Built {
    Bytes letters, values, entries;
    std::vector<std::uint32_t> offsets, first_of_length;
    std::uint32_t count = 0;
};

// Why a set of words does not make a core lexicon.
enum class Fit { fits, too_large, too_many_values };

// Builds the tables of the first `take` words of the list.
Fit Build(const std::vector<Word> &list, std::size_t take, Built &out) {
    std::map<std::size_t, std::map<Bytes, std::uint8_t>> by_length;
    for (std::size_t i = 0; i < take; ++i)
        by_length[list[i].text.size()][list[i].text] = list[i].value;

    // Letter table: the most frequent letters get the shortest codes.
    std::map<std::uint8_t, std::size_t> freq;
    for (auto &[n, words] : by_length)
        for (auto &[w, v] : words)
            for (std::uint8_t c : w)
                freq[c]++;
    std::vector<std::pair<std::size_t, std::uint8_t>> order;
    for (auto &[c, f] : freq)
        order.push_back({f, c});
    std::sort(order.begin(), order.end(), [](auto &a, auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    Bytes &letters = out.letters;
    letters.clear();
    std::map<std::uint8_t, std::uint32_t> code_of;
    for (auto &[f, c] : order) {
        code_of[c] = static_cast<std::uint32_t>(letters.size());
        letters.push_back(c);
    }
    // Value table: every value other than 1, at most 16.
    Bytes &values = out.values;
    values.clear();
    std::map<std::uint8_t, std::uint8_t> index_of;
    for (auto &[n, words] : by_length)
        for (auto &[w, v] : words)
            if (v != 1 && !index_of.count(v)) {
                if (values.size() == kMaxValues)
                    return Fit::too_many_values;
                index_of[v] = static_cast<std::uint8_t>(values.size());
                values.push_back(v);
            }

    Bytes &entries = out.entries;
    entries.clear();
    out.offsets.assign(1, 0);
    out.first_of_length.assign(kMaxWord + 2, 0);
    std::uint32_t count = 0;
    for (std::size_t n = 0; n <= kMaxWord + 1; ++n) {
        out.first_of_length[n] = count;
        if (!by_length.count(n))
            continue;
        std::vector<std::pair<Bytes, std::uint8_t>> words(by_length[n].begin(), by_length[n].end());
        for (std::size_t i = 0; i < words.size(); i += kWordsPerEntry) {
            Nibbles nb;
            const std::size_t end = std::min(words.size(), i + kWordsPerEntry);
            for (std::uint8_t c : words[i].first)
                nb.code(code_of[c]);
            for (std::size_t j = i; j < end; ++j) {
                const std::uint8_t v = words[j].second;
                if (v != 1) {
                    nb.put(0);
                    nb.put(index_of[v]);
                }
                if (j + 1 == end)
                    break;
                const Bytes &a = words[j].first, &b = words[j + 1].first;
                std::size_t same = 0;
                while (same < n && a[same] == b[same])
                    ++same;
                nb.put(static_cast<std::uint8_t>(n - same));
                for (std::size_t k = same; k < n; ++k)
                    nb.code(code_of[b[k]]);
            }
            if (nb.count % 2)
                nb.put(0); // padding
            entries.insert(entries.end(), nb.bytes.begin(), nb.bytes.end());
            out.offsets.push_back(static_cast<std::uint32_t>(entries.size()));
            ++count;
            // The entry offsets and the entry count are 16-bit.
            if (entries.size() > 0xFFFF || count > 0xFFFF)
                return Fit::too_large;
        }
    }
    out.count = count;
    return Fit::fits;
}

void usage() {
    std::cout << "usage: mkclx --language LANG WORDS OUTPUT\n"
                 "Builds a core lexicon from a UTF-8 word list (word[TAB value]).\n";
}

} // namespace

int main(int argc, char **argv) {
    std::string lang_name;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--language" && i + 1 < argc) {
            lang_name = argv[++i];
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2 || lang_name.empty()) {
        usage();
        return 2;
    }
    std::uint32_t language = parse_number(lang_name, 0xFFFF);
    if (!language)
        language = quorlex::mer_lang_id(lang_name.c_str());
    if (!quorlex::mer_lang_valid(language))
        die("unknown language " + quorlex::tools::Printable(lang_name));
    const std::uint8_t *cls = quorlex::mer_cp_classtab(language);

    quorlex::tools::LineReader in(args[0]);
    if (!in.ok())
        die(in.error());
    // The words in list order, each once (with the lowest value it is given).
    std::vector<Word> words;
    std::map<Bytes, std::size_t> index;
    std::string line;
    std::size_t skipped = 0;
    while (in.next(line)) {
        if (line.empty())
            continue;
        std::string word = line;
        int value = 0;
        const auto tab = line.find('\t');
        if (tab != std::string::npos) {
            word = line.substr(0, tab);
            value = static_cast<int>(parse_number(line.substr(tab + 1), 255));
            if (value < 1)
                die(in.where() + "values are 1 to 255: \"" + quorlex::tools::Printable(line) +
                    "\"");
        }
        std::uint16_t u[64];
        auto token = quorlex::mer_cfconv_acquire();
        const std::size_t units = quorlex::mer_utf8_to_u(u, 64, word.c_str(), word.size(), token);
        quorlex::mer_cfconv_release(token);
        char cp[64];
        int cut = 0;
        if (!units || quorlex::mer_u_to_cp(cp, u, sizeof cp, &cut, language) || cut) {
            ++skipped;
            continue;
        }
        const std::size_t n = std::strlen(cp);
        if (n == 0 || n > kMaxWord) {
            ++skipped;
            continue;
        }
        if (!value) {
            // The written form: 3 all capitals, 2 a capital first, else 1.
            int upper = 0, lower = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t c = static_cast<std::uint8_t>(cp[i]);
                upper += (cls[c] & quorlex::MER_CL_UPPER) ? 1 : 0;
                lower += (cls[c] & quorlex::MER_CL_LOWER) ? 1 : 0;
            }
            const bool first_upper = cls[static_cast<std::uint8_t>(cp[0])] & quorlex::MER_CL_UPPER;
            value = upper && !lower ? 3 : (upper == 1 && first_upper ? 2 : 1);
        }
        quorlex::mer_lower_copy(cp, cp, language);
        Bytes w(cp, cp + n);
        const auto at = index.find(w);
        if (at == index.end()) {
            index.emplace(w, words.size());
            words.push_back({w, static_cast<std::uint8_t>(value)});
        } else if (value < words[at->second].value) {
            words[at->second].value = static_cast<std::uint8_t>(value);
        }
    }
    if (!in.error().empty())
        die(in.error());
    if (words.empty())
        die("no words in " + quorlex::tools::Printable(args[0], 200) +
            (skipped ? " (skipped lines: " + std::to_string(skipped) +
                           ", longer than 15 letters or with characters outside the language's "
                           "code page)"
                     : std::string()));

    // As many words as fit, from the start of the list: a longer start never fits when a shorter
    // one does not (up to the few bytes that the grouping into entries moves), so the longest
    // start that fits is found by halving.
    Built built;
    std::size_t kept = words.size();
    const Fit whole = Build(words, kept, built);
    if (whole != Fit::fits) {
        std::size_t lo = 0, hi = words.size(); // a start of lo words fits, one of hi does not
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (Build(words, mid, built) == Fit::fits ? lo : hi) = mid;
        }
        kept = lo;
        if (kept == 0 || Build(words, kept, built) != Fit::fits)
            die("not even the first word fits a core lexicon");
    }
    const Bytes &letters = built.letters, &values = built.values, &entries = built.entries;
    const std::uint32_t count = built.count;

    Bytes out;
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(language));
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(built.first_of_length.size()));
    put16(out, static_cast<std::uint32_t>(values.size()));
    put16(out, static_cast<std::uint32_t>(letters.size()));
    put16(out, count);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    out.insert(out.end(), letters.begin(), letters.end());
    out.insert(out.end(), entries.begin(), entries.end());
    for (std::uint32_t o : built.offsets)
        put16(out, o);
    for (std::uint32_t d : built.first_of_length)
        put16(out, d);
    out.insert(out.end(), values.begin(), values.end());
    std::string error;
    if (!quorlex::tools::WriteFileWhole(args[1], out, error))
        die(error);
    if (kept < words.size())
        std::cout << "mkclx: kept the first " << kept << " of the list's " << words.size()
                  << " words: "
                  << (whole == Fit::too_many_values
                          ? "the later ones bring more than 16 different values"
                          : "the later ones do not fit one core lexicon")
                  << "\n";
    std::cout << "mkclx: " << kept << " words, " << count << " entries, " << letters.size()
              << " letters, " << out.size() << " bytes (" << skipped << " skipped)" << std::endl;
    return 0;
}
