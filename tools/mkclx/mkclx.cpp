// mkclx: builds a core lexicon from a UTF-8 word list.
//
//   mkclx --language LANG WORDS OUTPUT
//
// WORDS: one word a line (at most 15 letters), optionally followed by a tab and its stored
// form value (1-255; default: the form in which the word is written, 1 lower case, 2
// capitalised, 3 capitals). Words are stored lower-cased. The layout is the one of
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

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kMaxWord = 15;
constexpr std::size_t kWordsPerEntry = 16;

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
        die("unknown language " + lang_name);
    const std::uint8_t *cls = quorlex::mer_cp_classtab(language);

    std::ifstream in(args[0]);
    if (!in)
        die("cannot read " + args[0]);
    std::map<std::size_t, std::map<Bytes, std::uint8_t>> by_length;
    std::string line;
    std::size_t skipped = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::string word = line;
        int value = 0;
        const auto tab = line.find('\t');
        if (tab != std::string::npos) {
            word = line.substr(0, tab);
            value = static_cast<int>(parse_number(line.substr(tab + 1), 255));
            if (value < 1)
                die("values are 1 to 255: " + line);
        }
        std::uint16_t u[64];
        auto token = quorlex::mer_cfconv_acquire();
        quorlex::mer_utf8_to_u(u, 64, word.c_str(), word.size(), token);
        quorlex::mer_cfconv_release(token);
        char cp[64];
        int cut = 0;
        if (quorlex::mer_u_to_cp(cp, u, sizeof cp, &cut, language) || cut) {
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
        auto &slot = by_length[n][w];
        if (!slot || value < slot)
            slot = static_cast<std::uint8_t>(value);
    }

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
    Bytes letters;
    std::map<std::uint8_t, std::uint32_t> code_of;
    for (auto &[f, c] : order) {
        code_of[c] = static_cast<std::uint32_t>(letters.size());
        letters.push_back(c);
    }
    // Value table: every value other than 1, at most 16.
    Bytes values;
    std::map<std::uint8_t, std::uint8_t> index_of;
    for (auto &[n, words] : by_length)
        for (auto &[w, v] : words)
            if (v != 1 && !index_of.count(v)) {
                if (values.size() == 16)
                    die("more than 16 different values");
                index_of[v] = static_cast<std::uint8_t>(values.size());
                values.push_back(v);
            }

    Bytes entries;
    std::vector<std::uint32_t> offsets = {0};
    std::vector<std::uint32_t> first_of_length(kMaxWord + 2, 0);
    std::uint32_t count = 0;
    for (std::size_t n = 0; n <= kMaxWord + 1; ++n) {
        first_of_length[n] = count;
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
            offsets.push_back(static_cast<std::uint32_t>(entries.size()));
            ++count;
        }
    }
    if (entries.size() > 65535 || count > 65535)
        die("too many words for a core lexicon");

    Bytes out;
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(language));
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(first_of_length.size()));
    put16(out, static_cast<std::uint32_t>(values.size()));
    put16(out, static_cast<std::uint32_t>(letters.size()));
    put16(out, count);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    out.insert(out.end(), letters.begin(), letters.end());
    out.insert(out.end(), entries.begin(), entries.end());
    for (std::uint32_t o : offsets)
        put16(out, o);
    for (std::uint32_t d : first_of_length)
        put16(out, d);
    out.insert(out.end(), values.begin(), values.end());
    std::FILE *f = std::fopen(args[1].c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0)
        die("cannot write " + args[1]);
    std::cout << "mkclx: " << count << " entries, " << letters.size() << " letters, " << out.size()
              << " bytes (" << skipped << " skipped)" << std::endl;
    return 0;
}
