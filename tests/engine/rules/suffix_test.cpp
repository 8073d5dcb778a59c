// Ending searches over reversed, sorted tables against a full scan of every entry, and the
// preparation of mnemonic tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/rules/suffix.h"

namespace quorlex {
namespace {

// Each table entry takes 8 bytes: one data byte, an ending of at most 4 letters and zero fill.
// That is 6 bytes at most with the terminating NUL, so every text in the zeroed table is
// terminated.
constexpr std::uint32_t kWidth = 8;
constexpr std::uint32_t kOffset = 1; // one data byte in front of each text

// The length test must come first, as it keeps the backward comparison from running past the start
// of a shorter word.
bool ends_with(const std::string &word, const std::string &ending) {
    return ending.size() <= word.size() &&
           std::equal(ending.rbegin(), ending.rend(), word.rbegin());
}

TEST(SuffixFind, AgreesWithFullScan) {
    // A fixed seed gives the same draws on each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    const std::string alphabet = "ab\xE1z"; // a byte above 127 checks unsigned order
    auto text = [&](std::size_t len) {
        std::string s;
        for (std::size_t i = 0; i < len; ++i)
            s += alphabet[rng() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        // Endings as written, stored reversed and sorted by unsigned bytes.
        std::vector<std::string> reversed;
        // Draws 1 to 12 endings; dropping duplicates can leave fewer, so later code uses
        // reversed.size() and not count.
        const int count = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < count; ++i) {
            std::string e = text(1 + rng() % 4);
            std::reverse(e.begin(), e.end());
            // Equal endings would have two indexes, and the single expected index would no longer
            // be well defined.
            if (std::find(reversed.begin(), reversed.end(), e) == reversed.end())
                reversed.push_back(e);
        }
        // In this order a text sorts before its own extensions. For the word "zab", read backwards
        // as "baz", the stored "b" comes before "ba". The first match in the table is therefore
        // the shortest ending and the last match the longest.
        std::sort(reversed.begin(), reversed.end(), [](const std::string &a, const std::string &b) {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        });
        std::vector<char> table(reversed.size() * kWidth, 0);
        std::vector<const char *> list;
        for (std::size_t i = 0; i < reversed.size(); ++i) {
            table[i * kWidth] = static_cast<char>(i); // data byte
            std::memcpy(&table[i * kWidth + kOffset], reversed[i].data(), reversed[i].size());
            list.push_back(&table[i * kWidth]);
        }
        // The list form receives no count; the null pointer marks its end.
        list.push_back(nullptr);
        for (int t = 0; t < 20; ++t) {
            // Lengths run from 0 to 5, so empty words and words shorter than an ending are
            // searched too.
            const std::string word = text(rng() % 6);
            SCOPED_TRACE(word);
            int first = -1, last = -1;
            for (std::size_t i = 0; i < reversed.size(); ++i) {
                std::string e = reversed[i];
                std::reverse(e.begin(), e.end());
                if (ends_with(word, e)) {
                    if (first < 0)
                        first = static_cast<int>(i);
                    last = static_cast<int>(i);
                }
            }
            for (int longest = 0; longest < 2; ++longest) {
                // With longest at 0 the search must give the lowest matching index, with 1 the
                // highest, and -1 when nothing matches.
                const int expected = longest ? last : first;
                const char *found = mer_suffix_find(word.c_str(), table.data(),
                                                    static_cast<std::uint32_t>(reversed.size()),
                                                    kWidth, kOffset, longest);
                // The division turns the distance from the table start into an entry index: 16
                // bytes in is entry 2.
                EXPECT_EQ(found ? (found - table.data()) / static_cast<long>(kWidth) : -1,
                          expected);
                const std::uint32_t index =
                    mer_suffix_find_list(word.c_str(), list.data(), kOffset, longest);
                EXPECT_EQ(index == MER_SUFFIX_NONE ? -1 : static_cast<int>(index), expected);
            }
        }
    }
}

TEST(SuffixFind, PreparesMnemonicTables) {
    // German composes "u:" to u diaeresis (0x81) and "s@" to sharp s (0xE1) in code page 1;
    // Hungarian "a>" to a acute (0xE1) and "o=" to o double acute (0xF5) in code page 3.
    struct Case {
        std::uint32_t language;
        int reverse;
        std::vector<std::string> entries;
        std::vector<std::string> prepared;
    };
    // The prepared texts are composed, reversed if asked, and sorted again by unsigned bytes.
    // "elo=" becomes "el" plus 0xF5 and is stored as 0xF5 "le", after the entry that is 0xE1
    // alone. The split literals keep letters such as b and e from being read as part of the hex
    // escape.
    const std::vector<Case> cases = {
        {2,
         0,
         {"u:ber", "ab", "mis@"},
         {"ab", "mi\xE1",
          "\x81"
          "ber"}},
        {2, 1, {"heit", "ta:t", "ung"}, {"gnu", "tieh", "t\x84t"}},
        {28, 1, {"a>", "elo=", "ban"}, {"nab", "\xE1", "\xF5le"}},
        {28, 0, {"a>t", "a"}, {"a", "\xE1t"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entries[0]);
        constexpr std::uint32_t width = 10;
        std::vector<char> table(c.entries.size() * width, 0);
        for (std::size_t i = 0; i < c.entries.size(); ++i)
            std::memcpy(&table[i * width], c.entries[i].data(), c.entries[i].size());
        // Preparation rewrites the table in place, so the results are read from the same rows of
        // 10 bytes.
        mer_suffix_table_prepare(table.data(), static_cast<std::uint32_t>(c.entries.size()), width,
                                 c.language, c.reverse);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.entries.size(); ++i)
            got.emplace_back(&table[i * width]);
        EXPECT_EQ(got, c.prepared);
    }
}

} // namespace
} // namespace quorlex
