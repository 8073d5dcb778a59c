// The packed pattern store and its merge walk against a naive Liang matcher: both are fed the
// same patterns, and mer_hyphenate must agree exactly with the matcher on every word, first
// with random pattern sets compiled by mkhyp in every file version, then with Debian's en_US
// patterns over Debian's american-english word list.

#include "hyph_test_util.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <unordered_map>

using namespace quorlex;
using namespace quorlex::test;

namespace {

// The naive matcher: every pattern against every position of ".word." (separators cut the
// word into segments), the highest value wins, odd values break; a pattern given twice counts
// as its later line. Then the engine's limits for English: no break next to a separator, after
// a segment's first letter or before its last; segments shorter than four letters are not
// hyphenated; a hyphen itself gets 0x74. The file's LEFTHYPHENMIN and RIGHTHYPHENMIN hold for
// each segment, up to three letters (what mkhyp's patterns carry).
class NaiveLiang {
public:
    // Reads a libhyphen pattern file; keeps patterns made of a-z, "." and digits.
    explicit NaiveLiang(const std::string &path) {
        std::ifstream in(path);
        std::string line;
        std::getline(in, line); // charset
        while (std::getline(in, line)) {
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
                line.pop_back();
            if (line.empty() || line[0] == '%' || line[0] == '#')
                continue;
            if (line.rfind("LEFTHYPHENMIN ", 0) == 0)
                left_ = std::min(3, std::stoi(line.substr(14)));
            else if (line.rfind("RIGHTHYPHENMIN ", 0) == 0)
                right_ = std::min(3, std::stoi(line.substr(15)));
            else if (!std::isupper(static_cast<unsigned char>(line[0])))
                Add(line);
        }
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
        // The file stores value positions 0 to 11 of a pattern; whole-word patterns (the
        // exceptions) keep every position.
        const bool whole = key.size() >= 3 && key.front() == '.' && key.back() == '.';
        if (!whole)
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
        std::vector<int> v(text.size() + 1, 0); // v[g]: the gap after text[g]
        for (size_t o = 0; o < text.size(); ++o)
            for (size_t l = 1; l <= longest_ && o + l <= text.size(); ++l) {
                auto it = patterns_.find(text.substr(o, l));
                if (it == patterns_.end())
                    continue;
                for (size_t q = 0; q < it->second.size(); ++q)
                    if (o + q >= 1)
                        v[o + q - 1] = std::max(v[o + q - 1], it->second[q]);
            }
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
    std::unordered_map<std::string, std::vector<int>> patterns_;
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
size_t Compare(mer_hyph *h, const NaiveLiang &ref, const std::vector<std::string> &words,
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

} // namespace

TEST(HyphenationDifferential, RandomPatternSetsInEveryVersion) {
    const std::string alphabet = "abcdef";
    std::mt19937 rng(20261227);
    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE("pattern set " + std::to_string(set));
        TempDir dir;
        const std::string dic = dir.file("set.dic");
        {
            // Random patterns of 1 to 5 letters, some at word edges, some whole words; levels
            // 1-5, 8 and 9 (7 runs of parity: the compiler maps 8 and 9 onto 6 and 7).
            std::ofstream out(dic);
            out << "UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 2\n";
            const int levels[] = {1, 2, 3, 4, 5, 8, 9};
            std::uniform_int_distribution<int> len(1, 5), pick(0, 5), lv(0, 6), coin(0, 9);
            for (int p = 0; p < 300; ++p) {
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
                out << s << "\n";
            }
        }
        NaiveLiang ref(dic);
        std::vector<std::string> words;
        for (int i = 0; i < 2500; ++i)
            words.push_back(RandomWord(rng, alphabet));
        const struct {
            const char *name;
            const char *args;
        } versions[] = {{"version 6", "--version 6"},
                        {"version 7", "--version 7"},
                        {"version 8, 256-byte blocks", "--version 8 --block-size 256"}};
        for (const auto &v : versions) {
            SCOPED_TRACE(v.name);
            const std::string hyp = dir.file("set.hyp");
            std::string report;
            ASSERT_TRUE(
                RunMkhyp(std::string("--lang 1 ") + v.args + " " + dic + " " + hyp, &report))
                << report;
            uint32_t status = 99;
            HyphPtr h(mer_hyphopen(hyp.c_str(), 0, &status));
            ASSERT_NE(h, nullptr) << status;
            size_t broken = 0;
            Compare(h.get(), ref, words, &broken);
            EXPECT_GT(broken, words.size() / 10); // the sets do break words
        }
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
