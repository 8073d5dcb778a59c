// The packed pattern store and its merge walk against a naive Liang matcher: both are fed the
// same patterns, and mer_hyphenate must agree exactly with the matcher on every word, first
// with random pattern sets compiled by mkhyp in every file version, then with Debian's en_US
// patterns over Debian's american-english word list. The same random sets read by the longest
// match (as libhyphen reads a pattern file) against a naive longest match, and random files of
// two levels against a naive two-level hyphenation.

#include "hyph_test_util.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

using namespace quorlex;
using namespace quorlex::test;

namespace {

// The naive matcher: every pattern against every position of ".word." (separators cut the
// word into segments), the highest value wins, odd values break; a pattern given twice counts
// as its later line. Then the engine's limits for English: no break next to a separator, after
// a segment's first letter or before its last; segments shorter than four letters are not
// hyphenated; a hyphen itself gets 0x74. The file's LEFTHYPHENMIN and RIGHTHYPHENMIN hold for
// each segment, up to three letters (what mkhyp's patterns carry).
// Read by the longest match, only the pattern of the longest context that ends at a symbol
// applies there (a context: the first two or more symbols of a pattern), every position of a
// pattern counts, one-symbol patterns have no place, and the minimums are not carried.
class NaiveLiang {
public:
    // Reads one level of a libhyphen pattern file (0 the first; a NEXTLEVEL line starts the
    // next); keeps patterns made of a-z, "." and digits.
    explicit NaiveLiang(const std::string &path, bool longest = false, int level = 0)
        : longest_match_(longest) {
        std::ifstream in(path);
        std::string line;
        std::getline(in, line); // charset
        int at = 0;
        while (std::getline(in, line)) {
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
                line.pop_back();
            if (line.empty() || line[0] == '%' || line[0] == '#')
                continue;
            if (line == "NEXTLEVEL")
                ++at;
            else if (at != level)
                continue;
            else if (line.rfind("LEFTHYPHENMIN ", 0) == 0)
                left_ = longest ? 2 : std::min(3, std::stoi(line.substr(14)));
            else if (line.rfind("RIGHTHYPHENMIN ", 0) == 0)
                right_ = longest ? 2 : std::min(3, std::stoi(line.substr(15)));
            else if (!std::isupper(static_cast<unsigned char>(line[0])))
                Add(line);
        }
        for (const auto &p : patterns_)
            for (size_t l = 2; l <= p.first.size(); ++l)
                contexts_.insert(p.first.substr(0, l));
    }

    // v[g]: the value of the gap after text[g].
    std::vector<int> Values(const std::string &text) const {
        std::vector<int> v(text.size() + 1, 0);
        auto apply = [&](size_t o, const std::vector<int> &levels) {
            for (size_t q = 0; q < levels.size(); ++q)
                if (o + q >= 1)
                    v[o + q - 1] = std::max(v[o + q - 1], levels[q]);
        };
        if (longest_match_) {
            for (size_t e = 1; e < text.size(); ++e)
                for (size_t o = 0; o < e; ++o) {
                    const std::string context = text.substr(o, e - o + 1);
                    if (!contexts_.count(context))
                        continue;
                    auto it = patterns_.find(context);
                    if (it != patterns_.end())
                        apply(o, it->second);
                    break;
                }
            return v;
        }
        for (size_t o = 0; o < text.size(); ++o)
            for (size_t l = 1; l <= longest_ && o + l <= text.size(); ++l) {
                auto it = patterns_.find(text.substr(o, l));
                if (it != patterns_.end())
                    apply(o, it->second);
            }
        return v;
    }

    void Add(const std::string &pattern) {
        std::string key;
        std::vector<int> levels(1, 0);
        for (char c : pattern) {
            if (c >= '0' && c <= '9') {
                levels.back() = c - '0';
            } else if ((c >= 'a' && c <= 'z') || c == '.') {
                key.push_back(c);
                levels.push_back(0);
            } else {
                return; // the engine's code page or separators would drop it too
            }
        }
        if (longest_match_ && key.size() < 2)
            return;
        // The file stores value positions 0 to 11 of a pattern; whole-word patterns (the
        // exceptions) keep every position, as every pattern read by the longest match.
        const bool whole = key.size() >= 3 && key.front() == '.' && key.back() == '.';
        if (!whole && !longest_match_)
            for (size_t q = 12; q < levels.size(); ++q)
                levels[q] = 0;
        patterns_[key] = levels;
        longest_ = std::max(longest_, key.size());
    }

    // Marks of an English word of ASCII letters, single inner hyphens and a final "'s".
    std::vector<uint8_t> Marks(const std::string &word) const {
        const size_t n = word.size();
        // Segments: letters, lower-cased; a segment under four letters takes no part.
        std::string text = ".";
        std::vector<int> letter_index(n + 2, 0); // per text position: word index or -1
        std::vector<bool> kept(n, false);
        size_t start = 0;
        while (start <= n) {
            size_t end = start;
            while (end < n && std::isalpha(static_cast<unsigned char>(word[end])))
                ++end;
            bool keep = end - start >= 4;
            for (size_t i = start; i < end; ++i) {
                text += keep ? char(std::tolower(word[i])) : '.';
                kept[i] = keep;
            }
            text += '.';
            start = end + 1;
        }
        const std::vector<int> v = Values(text);
        std::vector<uint8_t> marks(n, 0);
        for (size_t i = 0; i + 1 < n; ++i) {
            // Break between word[i] and word[i + 1] (text positions i + 1 and i + 2).
            if (!kept[i] || !kept[i + 1] || !(v[i + 1] & 1))
                continue;
            size_t before = 0, after = 0;
            for (size_t j = i + 1; j-- > 0 && kept[j];)
                ++before;
            for (size_t j = i + 1; j < n && kept[j]; ++j)
                ++after;
            if (before >= std::max<size_t>(2, left_) && after >= std::max<size_t>(2, right_))
                marks[i] = 4;
        }
        for (size_t i = 1; i + 1 < n; ++i)
            if (word[i] == '-' && word[i - 1] != '-')
                marks[i] = 0x74;
        return marks;
    }

private:
    bool longest_match_;
    std::unordered_map<std::string, std::vector<int>> patterns_;
    std::unordered_set<std::string> contexts_;
    size_t longest_ = 0;
    int left_ = 2, right_ = 2;
};

std::string Show(const std::vector<uint8_t> &m) {
    std::string s;
    for (uint8_t b : m) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x ", b);
        s += buf;
    }
    return s;
}

// Compares the engine with the matcher on every word; returns the number of words compared.
template <typename Reference>
size_t Compare(mer_hyph *h, const Reference &ref, const std::vector<std::string> &words,
               size_t *with_breaks = nullptr) {
    size_t failures = 0, broken = 0;
    for (const auto &w : words) {
        std::vector<uint8_t> expected = ref.Marks(w);
        uint8_t marks[MER_HYPH_MARKS];
        std::memset(marks, 0xAA, sizeof marks);
        int result = mer_hyphenate(w.c_str(), marks, h);
        std::vector<uint8_t> got(marks, marks + w.size());
        got.back() = expected.back() = 0; // the last mark is no break
        int count = 0;
        for (size_t i = 0; i + 1 < expected.size(); ++i)
            count += expected[i] != 0;
        if (count)
            ++broken;
        if ((got != expected || result != count) && ++failures <= 10)
            ADD_FAILURE() << "word " << w << ": engine " << Show(got) << "(" << result
                          << "), naive " << Show(expected) << "(" << count << ")";
    }
    if (with_breaks)
        *with_breaks = broken;
    return words.size();
}

std::string RandomWord(std::mt19937 &rng, const std::string &alphabet) {
    std::uniform_int_distribution<int> len(1, 14), pick(0, int(alphabet.size()) - 1), shape(0, 9);
    auto part = [&] {
        std::string s;
        for (int i = len(rng); i > 0; --i)
            s += alphabet[pick(rng)];
        return s;
    };
    std::string w = part();
    int k = shape(rng);
    if (k == 0)
        w += "-" + part();
    else if (k == 1)
        w += "'s";
    else if (k == 2)
        w[0] = char(std::toupper(w[0]));
    return w.substr(0, 60);
}

// Random patterns of 1 to 5 letters, some at word edges, some whole words, over the alphabet;
// levels 1-5, 8 and 9 (7 runs of parity: the compiler maps 8 and 9 onto 6 and 7).
std::string RandomPatterns(std::mt19937 &rng, const std::string &alphabet, int count) {
    std::string out;
    const int levels[] = {1, 2, 3, 4, 5, 8, 9};
    std::uniform_int_distribution<int> len(1, 5), pick(0, int(alphabet.size()) - 1), lv(0, 6),
        coin(0, 9);
    for (int p = 0; p < count; ++p) {
        std::string s;
        bool whole = coin(rng) == 0;
        if (whole || coin(rng) < 2)
            s += '.';
        int n = len(rng) + (whole ? 2 : 0);
        bool any = false;
        for (int i = 0; i < n; ++i) {
            if (coin(rng) < 4 && !(i == 0 && s == ".")) {
                s += char('0' + levels[lv(rng)]);
                any = true;
            }
            s += alphabet[pick(rng)];
        }
        if (!any || coin(rng) < 3)
            s += char('0' + levels[lv(rng)]);
        if (whole || coin(rng) < 2)
            s += '.';
        out += s + "\n";
    }
    return out;
}

// Random pattern sets compiled in each way (the mkhyp arguments) against the naive matcher.
void CompareRandomSets(bool longest,
                       const std::vector<std::pair<const char *, const char *>> &ways) {
    const std::string alphabet = "abcdef";
    std::mt19937 rng(20261227);
    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE("pattern set " + std::to_string(set));
        TempDir dir;
        const std::string dic = dir.file("set.dic");
        std::ofstream(dic) << "UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 2\n"
                           << RandomPatterns(rng, alphabet, 300);
        NaiveLiang ref(dic, longest);
        std::vector<std::string> words;
        for (int i = 0; i < 2500; ++i)
            words.push_back(RandomWord(rng, alphabet));
        for (const auto &way : ways) {
            SCOPED_TRACE(way.first);
            std::string report;
            HyphPtr h = CompileAndOpen(std::string("--lang 1 ") + way.second, dic,
                                       dir.file("set.hyp"), report);
            ASSERT_NE(h, nullptr) << report;
            EXPECT_NE(report.find(longest ? "matching: the longest match" : "matching: every"),
                      std::string::npos)
                << report;
            size_t broken = 0;
            Compare(h.get(), ref, words, &broken);
            EXPECT_GT(broken, words.size() / 10); // the sets do break words
        }
    }
}

// A file of two levels hyphenated naively, as libhyphen hyphenates one: the first level cuts
// ".word." where its values are odd; a part next to a cut is looked at again as ".part." and cut
// where two letters stay on either side, and so on; the second level hyphenates each part as
// ".part."; a part keeps no break closer to a cut before it than COMPOUNDLEFTHYPHENMIN, none
// closer to a cut after it than COMPOUNDRIGHTHYPHENMIN or two letters, and none before the
// word's last letter; the cuts break. Then the engine's limits for German words of letters: no
// break after the first letter or before the last, none in a word under four letters.
class NaiveTwoLevel {
public:
    NaiveTwoLevel(const std::string &path, bool longest)
        : compound_(path, longest, 0), patterns_(path, longest, 1) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("COMPOUNDLEFTHYPHENMIN ", 0) == 0)
                compound_left_ = std::stoi(line.substr(22));
            else if (line.rfind("COMPOUNDRIGHTHYPHENMIN ", 0) == 0)
                compound_right_ = std::stoi(line.substr(23));
        }
    }

    // cut[i]: a cut after letter i of the lower-cased word; without looking at the parts again
    // when `again` is false.
    std::vector<bool> Cuts(const std::string &w, bool again = true) const {
        const size_t n = w.size();
        std::vector<bool> cut(n, false);
        const std::vector<int> top = compound_.Values("." + w + ".");
        for (size_t i = 0; i + 1 < n; ++i)
            cut[i] = top[i + 1] & 1;
        std::vector<std::pair<size_t, size_t>> parts; // first letter, letter count
        auto push_parts = [&](size_t first, size_t count) {
            const size_t end = first + count;
            for (size_t i = first; i < end; ++i)
                if (i + 1 == end || cut[i]) {
                    parts.emplace_back(first, i + 1 - first);
                    first = i + 1;
                }
        };
        if (again && std::find(cut.begin(), cut.end(), true) != cut.end())
            push_parts(0, n);
        while (!parts.empty()) {
            const auto part = parts.back();
            parts.pop_back();
            const std::vector<int> v =
                compound_.Values("." + w.substr(part.first, part.second) + ".");
            bool any = false;
            for (size_t j = 2; j + 2 <= part.second; ++j)
                if (v[j] & 1) {
                    cut[part.first + j - 1] = true;
                    any = true;
                }
            if (any)
                push_parts(part.first, part.second);
        }
        return cut;
    }

    static std::string Lower(const std::string &word) {
        std::string w;
        for (char c : word)
            w += char(std::tolower(static_cast<unsigned char>(c)));
        return w;
    }

    bool HasCuts(const std::string &word) const {
        const std::vector<bool> cut = Cuts(Lower(word));
        return std::find(cut.begin(), cut.end(), true) != cut.end();
    }
    // True when a part of the word is cut again.
    bool CutsAgain(const std::string &word) const {
        return Cuts(Lower(word)) != Cuts(Lower(word), false);
    }

    std::vector<uint8_t> Marks(const std::string &word) const {
        const size_t n = word.size();
        std::vector<uint8_t> marks(n, 0);
        if (n < 4)
            return marks;
        const std::string w = Lower(word);
        const std::vector<bool> cut = Cuts(w);
        std::vector<bool> breaks(n, false);
        for (size_t first = 0, i = 0; i < n; ++i) {
            if (i + 1 < n && !cut[i])
                continue;
            const size_t k = i + 1 - first;
            const std::vector<int> v = patterns_.Values("." + w.substr(first, k) + ".");
            const size_t keep_left = first > 0 ? size_t(compound_left_) : 0;
            const size_t keep_right = i + 1 < n ? std::max<size_t>(2, compound_right_) : 2;
            for (size_t t = 0; t + 1 < k; ++t)
                breaks[first + t] = (v[t + 1] & 1) && t + 1 >= keep_left && k - 1 - t >= keep_right;
            if (i + 1 < n)
                breaks[i] = true;
            first = i + 1;
        }
        for (size_t i = 1; i + 2 < n; ++i)
            marks[i] = breaks[i] ? 4 : 0;
        return marks;
    }

private:
    NaiveLiang compound_, patterns_;
    int compound_left_ = 0, compound_right_ = 0;
};

// Random files of two levels: a compound level of words cut once or twice (with some even values,
// some at a word's start), the random patterns as the second level, and random compound
// minimums; compiled for each way of matching, against the naive two-level hyphenation.
void CompareRandomTwoLevelFiles(bool longest, const char *args) {
    const std::string alphabet = "abcdef";
    std::mt19937 rng(20260105);
    std::uniform_int_distribution<int> len(1, 3), pick(0, 5), coin(0, 9), minimum(0, 3);
    std::ptrdiff_t again = 0;
    for (int set = 0; set < 6; ++set) {
        SCOPED_TRACE("file " + std::to_string(set));
        TempDir dir;
        const std::string dic = dir.file("two.dic");
        {
            std::ofstream out(dic);
            out << "UTF-8\n";
            if (int m = minimum(rng))
                out << "COMPOUNDLEFTHYPHENMIN " << m << "\n";
            if (int m = minimum(rng))
                out << "COMPOUNDRIGHTHYPHENMIN " << m << "\n";
            for (int p = 0; p < 60; ++p) {
                // Some begin at a word's edge: they cut a part looked at again.
                std::string s = coin(rng) < 3 ? "." : "";
                for (int part = 0, parts = 2 + (coin(rng) < 3); part < parts; ++part) {
                    if (part > 0)
                        s += char('0' + (coin(rng) < 8 ? 1 : coin(rng) < 5 ? 2 : 3));
                    for (int i = len(rng); i > 0; --i)
                        s += alphabet[pick(rng)];
                }
                out << s << "\n";
            }
            out << "NEXTLEVEL\n" << RandomPatterns(rng, alphabet, 250);
        }
        const NaiveTwoLevel ref(dic, longest);
        std::vector<std::string> words;
        for (int i = 0; i < 2000; ++i) {
            std::string w;
            for (int k = 4 + i % 16; k > 0; --k)
                w += alphabet[pick(rng)];
            if (i % 7 == 0)
                w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
            words.push_back(w);
        }
        std::string report;
        HyphPtr h =
            CompileAndOpen(std::string("--lang grm ") + args, dic, dir.file("two.hyp"), report);
        ASSERT_NE(h, nullptr) << report;
        size_t broken = 0;
        Compare(h.get(), ref, words, &broken);
        EXPECT_GT(broken, words.size() / 10);
        // The compound level does cut words, and parts again.
        EXPECT_GT(std::count_if(words.begin(), words.end(),
                                [&](const std::string &w) { return ref.HasCuts(w); }),
                  std::ptrdiff_t(words.size() / 4));
        again += std::count_if(words.begin(), words.end(),
                               [&](const std::string &w) { return ref.CutsAgain(w); });
    }
    EXPECT_GT(again, 20);
}

} // namespace

TEST(HyphenationDifferential, RandomPatternSetsInEveryVersion) {
    CompareRandomSets(
        false, {{"version 6", "--match every --version 6"},
                {"version 7", "--match every --version 7"},
                {"version 8, 256-byte blocks", "--match every --version 8 --block-size 256"}});
}

// The same sets read as libhyphen reads them: at each symbol only the pattern of the longest
// context that ends there (mkhyp's choice for such sets, whose patterns do not carry the values
// of the patterns inside them).
TEST(HyphenationDifferential, RandomPatternSetsReadByTheLongestMatch) {
    CompareRandomSets(true, {{"chosen by mkhyp", ""},
                             {"asked for, 256-byte blocks", "--match longest --block-size 256"}});
}

TEST(HyphenationDifferential, RandomFilesOfTwoLevels) {
    {
        SCOPED_TRACE("read by the longest match");
        CompareRandomTwoLevelFiles(true, "");
    }
    {
        SCOPED_TRACE("every match");
        CompareRandomTwoLevelFiles(false, "--match every");
    }
}

TEST(HyphenationDifferential, DebianEnglishPatternsAndWordList) {
    TempDir dir;
    const std::string hyp = dir.file("en_US.hyp");
    std::string report;
    ASSERT_TRUE(RunMkhyp(std::string("--lang eng ") + kEnglishPatterns + " " + hyp, &report))
        << report;
    uint32_t status = 99;
    HyphPtr h(mer_hyphopen(hyp.c_str(), 0, &status));
    ASSERT_NE(h, nullptr) << status;
    NaiveLiang ref(kEnglishPatterns);

    // Every word of the list made of ASCII letters (possessives included), and compounds of
    // two of them joined by a hyphen.
    std::vector<std::string> words;
    std::ifstream in(kEnglishWords);
    ASSERT_TRUE(in) << kEnglishWords;
    for (std::string w; std::getline(in, w);) {
        bool ascii = !w.empty() && w.size() < 60;
        for (size_t i = 0; i < w.size() && ascii; ++i)
            ascii = std::isalpha(static_cast<unsigned char>(w[i])) ||
                    (w[i] == '\'' && w.compare(i, std::string::npos, "'s") == 0 && i > 0);
        if (ascii)
            words.push_back(w);
    }
    ASSERT_GT(words.size(), 50000u);
    std::mt19937 rng(6);
    std::uniform_int_distribution<size_t> pick(0, words.size() - 1);
    for (int i = 0; i < 3000; ++i) {
        std::string a = words[pick(rng)], b = words[pick(rng)];
        if (a.find('\'') == std::string::npos && a.size() + b.size() < 60)
            words.push_back(a + "-" + b);
    }
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int i = 0; i < 3000; ++i) {
        std::string w;
        for (int k = 4 + i % 10; k > 0; --k)
            w += char(letter(rng));
        words.push_back(w);
    }
    size_t broken = 0;
    Compare(h.get(), ref, words, &broken);
    EXPECT_GT(broken, words.size() / 2);
}
