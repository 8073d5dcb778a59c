// wordfilter: prepares a UTF-8 word list for the dictionary builders.
//
//   wordfilter [--english-junk] [--letters-only] [--lower] [--lengths MIN-MAX]
//              [--no-possessives] [--except LIST]... [--mix] INPUT OUTPUT
//
// Copies the words of INPUT (one a line) that pass every chosen filter to OUTPUT, in order:
//   --english-junk   leaves out the lower-case entries of one or two letters, and those of
//                    three letters without a vowel, that are no English words: Debian's
//                    American English list holds every letter name, units ("kg", "mph"),
//                    states and Roman numerals ("ix"), which would verify typos and come back
//                    as suggestions ("adderrs" -> "adder rs"); the English short words are kept
//   --letters-only   leaves out words holding an ASCII character that is no letter
//                    (possessives, hyphens, digits, full stops)
//   --lower          leaves out words holding an ASCII capital (names, abbreviations)
//   --lengths MIN-MAX  keeps words of MIN to MAX characters
//   --no-possessives leaves out the English possessives ("word's") whose word the input also
//                    holds: verification accepts them through their word, and as entries of
//                    their own they only push the plurals the user meant down the
//                    suggestions ("tomatos" gave "tomato's" before "tomatoes")
//   --except LIST    leaves out the words that the word list LIST holds (may be given again)
//   --mix            writes the words in turns of lengths instead of the input's order: one
//                    word of every length in turn, each length's words in a fixed order of
//                    their own (by a hash of each word), so that any start of the output holds
//                    as many words of every length as the length has, and a fair share of
//                    every first letter
// Used to build the English lexicons from wamerican, to cut the core lexicons of short words
// into bands of lengths that each fit one core lexicon file, and to rank the words of
// Debian's lists of growing size (wamerican-small, wamerican, -large, -huge) by commonness:
// the words of each list that the smaller ones lack, mixed, after those of the smaller ones.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "tool_support.h"
#include "wordfilter_tables.h"

namespace {

[[noreturn]] void die(const std::string &msg) {
    std::cerr << "wordfilter: " << msg << "\n";
    std::exit(2);
}

void usage(std::ostream &out) {
    out << "usage: wordfilter [--english-junk] [--letters-only] [--lower] [--lengths MIN-MAX]\n"
           "                  [--no-possessives] [--except LIST]... [--mix] INPUT OUTPUT\n"
           "Copies the words of INPUT that pass the filters to OUTPUT.\n"
           "  --english-junk     leave out one- and two-letter lower-case entries (and\n"
           "                     vowelless three-letter ones) that are no English words\n"
           "  --letters-only     leave out words with an ASCII character that is no letter\n"
           "  --lower            leave out words with an ASCII capital\n"
           "  --lengths MIN-MAX  keep words of MIN to MAX characters\n"
           "  --no-possessives   leave out the possessives (word's) whose word is listed\n"
           "  --except LIST      leave out the words of the word list LIST (repeatable)\n"
           "  --mix              write the words in turns of lengths, each length's in a\n"
           "                     fixed order (a hash of each word), not in the input's order\n";
}

bool ascii_lower(const std::string &w) {
    for (unsigned char c : w)
        if (c < 'a' || c > 'z')
            return false;
    return !w.empty();
}

// A lower-case entry that no English text means as a word.
bool english_junk(const std::string &w, const std::set<std::string> &keep) {
    if (!ascii_lower(w) || w.size() > 3 || keep.count(w))
        return false;
    if (w.size() <= 2)
        return true;
    return w.find_first_of("aeiouy") == std::string::npos;
}

bool has_capital(const std::string &w) {
    for (unsigned char c : w)
        if (c >= 'A' && c <= 'Z')
            return true;
    return false;
}

bool letters_only(const std::string &w) {
    for (unsigned char c : w)
        if (c < 0x80 && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// Characters of a UTF-8 text: every byte that does not continue a sequence.
std::size_t characters(const std::string &w) {
    std::size_t n = 0;
    for (unsigned char c : w)
        n += (c & 0xC0) != 0x80;
    return n;
}

bool parse_lengths(const std::string &text, std::size_t &lo, std::size_t &hi) {
    const auto dash = text.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == text.size())
        return false;
    char *end = nullptr;
    const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
    lo = std::strtoul(a.c_str(), &end, 10);
    if (*end)
        return false;
    hi = std::strtoul(b.c_str(), &end, 10);
    return !*end && lo <= hi;
}

// 64-bit FNV-1a: the order of --mix inside a length, the same on every machine.
std::uint64_t word_hash(const std::string &w) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : w) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// The lines of a word list (a trailing CR dropped); false when it cannot be read.
bool read_words(const std::string &path, std::unordered_set<std::string> &words) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            words.insert(line);
    }
    return !in.bad();
}

} // namespace

int main(int argc, char **argv) {
    bool junk = false, letters = false, lower = false, mix = false, possessives = true;
    std::unordered_set<std::string> excepted;
    std::size_t lo = 0, hi = static_cast<std::size_t>(-1);
    std::string paths[2];
    int npaths = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        } else if (a == "--english-junk") {
            junk = true;
        } else if (a == "--letters-only") {
            letters = true;
        } else if (a == "--lower") {
            lower = true;
        } else if (a == "--lengths") {
            if (i + 1 >= argc || !parse_lengths(argv[++i], lo, hi))
                die("--lengths takes MIN-MAX");
        } else if (a == "--except") {
            if (i + 1 >= argc)
                die("--except takes a word list");
            if (!read_words(argv[++i], excepted))
                die(std::string("cannot read ") + argv[i]);
        } else if (a == "--no-possessives") {
            possessives = false;
        } else if (a == "--mix") {
            mix = true;
        } else if (npaths < 2 && !a.empty() && a[0] != '-') {
            paths[npaths++] = a;
        } else {
            usage(std::cerr);
            return 2;
        }
    }
    if (npaths != 2) {
        usage(std::cerr);
        return 2;
    }
    std::set<std::string> keep;
    for (const char *const *w = wordfilter::kEnglishShortWords; *w; ++w)
        keep.insert(*w);

    std::ifstream in(paths[0], std::ios::binary);
    if (!in)
        die("cannot read " + paths[0]);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    if (in.bad())
        die("cannot read " + paths[0]);
    auto passes = [&](const std::string &w) {
        const std::size_t n = characters(w);
        return n >= lo && n <= hi && (!letters || letters_only(w)) && (!lower || !has_capital(w)) &&
               (!junk || !english_junk(w, keep)) && !excepted.count(w);
    };
    // The words a possessive may stand on: those the other filters keep.
    std::unordered_set<std::string> kept_words;
    if (!possessives)
        for (const auto &w : lines)
            if (passes(w))
                kept_words.insert(w);
    auto stands_on_kept = [&](const std::string &w) {
        return w.size() > 2 && w.compare(w.size() - 2, 2, "'s") == 0 &&
               kept_words.count(w.substr(0, w.size() - 2));
    };
    // Written whole and durably at the end, so a failed run leaves no half-written list.
    std::string out;
    const std::size_t total = lines.size();
    std::size_t kept = 0;
    std::vector<std::pair<std::size_t, std::string>> mixed; // (length, word)
    for (const auto &line : lines) {
        if (!passes(line) || (!possessives && stands_on_kept(line)))
            continue;
        if (mix)
            mixed.push_back({characters(line), line});
        else
            out += line + '\n';
        ++kept;
    }
    // Each length's words by their hash, then the turns: the i-th word of every length, by
    // length, before the (i+1)-th.
    std::sort(mixed.begin(), mixed.end(), [](const auto &a, const auto &b) {
        const std::uint64_t ha = word_hash(a.second), hb = word_hash(b.second);
        return a.first != b.first ? a.first < b.first : ha != hb ? ha < hb : a.second < b.second;
    });
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::size_t>> turns;
    for (std::size_t i = 0, in_length = 0; i < mixed.size(); ++i) {
        in_length = i > 0 && mixed[i].first == mixed[i - 1].first ? in_length + 1 : 0;
        turns.push_back({{in_length, mixed[i].first}, i});
    }
    std::sort(turns.begin(), turns.end());
    for (const auto &t : turns)
        out += mixed[t.second].second + '\n';
    std::string error;
    if (!quorlex::tools::WriteFileWhole(paths[1], out, error))
        die(error);
    std::cout << "wordfilter: kept " << kept << " of " << total << " words\n";
    return 0;
}
