// Letter-level helpers of correction: case patterns, near-equal comparisons and the French
// capitals rule.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/text/chartables.h"
#include "engine/text/word_compare.h"

using namespace quorlex;
using quorlex::test::Native;
using quorlex::test::Unicode;

namespace {

// Pattern 1 is a word in lower case, 2 has a capital on its first letter, 3 is all capitals and 0
// is anything else. Apostrophes and hyphens are stepped over, so 'Tis is 2, but a digit or a word
// without letters gives 0. A lone capital letter counts as 3, not 2.
TEST(CasePattern, Cases) {
    struct Case {
        uint32_t language;
        std::u16string word;
        uint32_t pattern;
        std::u16string lower;
    };
    const std::vector<Case> cases = {
        {1, u"hello", 1, u"hello"},
        {1, u"Hello", 2, u"hello"},
        {1, u"HELLO", 3, u"hello"},
        {1, u"A", 3, u"a"},
        {1, u"McDonald", 0, u"mcdonald"},
        {1, u"hEllo", 0, u"hello"},
        {1, u"rock-'n", 1, u"rock-'n"},
        {1, u"'Tis", 2, u"'tis"},
        {1, u"abc1", 0, u"abc1"},
        {1, u"--", 0, u"--"},
        {17, u"col\u00B7legi", 1, u"col\u00B7legi"}, // the middle dot of code page 1
        {2, u"Stra\u00DFe", 2, u"stra\u00DFe"},
        {2, u"\u00DF", 1, u"\u00DF"}, // a letter without case only
        {18, u"\u041C\u0418\u0420", 3, u"\u043C\u0438\u0440"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(Native(c.word, c.language)));
        char lower[64];
        EXPECT_EQ(mer_case_pattern(Native(c.word, c.language).c_str(), lower, c.language),
                  c.pattern);
        // The lowered copy is filled in even when the pattern is 0, so McDonald still yields
        // mcdonald.
        EXPECT_EQ(Unicode(lower, c.language), c.lower);
    }
    // Language 0 gives 0 as well, so the result alone does not tell a bad language from mixed
    // case.
    EXPECT_EQ(mer_case_pattern("abc", nullptr, 0), 0u);
}

// Reference: b is a with letters left out, letters counting as equal through the base map.
bool OmitReference(const std::string &a, const std::string &b, const uint8_t *base,
                   uint32_t budget) {
    // Both steps of the search below use up a letter of a, and a match also one of b, so a full
    // match leaves out exactly a.size() - b.size() letters. Checking that difference once is
    // enough to hold the budget.
    if (b.size() > a.size() || a.size() - b.size() > budget)
        return false;
    std::function<bool(size_t, size_t)> match = [&](size_t i, size_t j) {
        // Once b is used up, the rest of a counts as left out. This comes before the test on a, or
        // two words that end together would fail.
        if (j == b.size())
            return true;
        if (i == a.size())
            return false;
        auto x = static_cast<uint8_t>(a[i]), y = static_cast<uint8_t>(b[j]);
        if ((x == y || base[x] == base[y]) && match(i + 1, j + 1))
            return true;
        return match(i + 1, j);
    };
    return match(0, 0);
}

// Reference: equal up to one neighbour transposition or one substitution.
bool NearReference(const std::string &a, const std::string &b, const uint8_t *base,
                   uint32_t *kind) {
    auto same = [&](char x, char y) {
        return x == y || base[static_cast<uint8_t>(x)] == base[static_cast<uint8_t>(y)];
    };
    if (a.size() != b.size())
        return false;
    auto equalFrom = [&](size_t from) {
        for (size_t i = from; i < a.size(); ++i)
            if (!same(a[i], b[i]))
                return false;
        return true;
    };
    if (equalFrom(0)) {
        *kind = MER_NEAR_SAME;
        return true;
    }
    // The words are known to differ here, so if the letters before i agree and those after it
    // agree, i is the one substituted letter. For abe against ace that happens at i = 1.
    for (size_t i = 0; i < a.size(); ++i) {
        bool prefix = true;
        for (size_t k = 0; k < i; ++k)
            prefix = prefix && same(a[k], b[k]);
        if (!prefix)
            break;
        if (equalFrom(i + 1)) {
            *kind = i == 0 ? MER_NEAR_SUBSTITUTED_FIRST : MER_NEAR_SUBSTITUTED;
            return true;
        }
        // For ab against ba, i = 0 is no substitution because position 1 differs too; the crossed
        // comparison then holds, and equalFrom(2) is true on an empty rest.
        if (i + 1 < a.size() && same(a[i], b[i + 1]) && same(a[i + 1], b[i]) && equalFrom(i + 2)) {
            *kind = MER_NEAR_TRANSPOSED;
            return true;
        }
    }
    return false;
}

TEST(NearEqual, AgreesWithBruteForce) {
    const uint8_t *base = mer_cp_basetab(3);
    // The alphabet holds e and its accented form, which share a base letter, so many words are
    // equal through the map without being equal byte by byte.
    const std::string alphabet = Native(u"ae\u00E9bc", 3);
    std::mt19937 rng(42);
    auto word = [&](size_t maxLen) {
        std::string w;
        for (size_t n = 1 + rng() % maxLen; n > 0; --n)
            w += alphabet[rng() % alphabet.size()];
        return w;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string a = word(7), b = rng() % 2 ? word(7) : a;
        // Mutate b a little so that near cases are frequent.
        if (!b.empty() && rng() % 2)
            b.erase(rng() % b.size(), 1);
        // The erase above can leave b with one letter or none, hence the length check before the
        // swap.
        if (b.size() >= 2 && rng() % 3 == 0)
            std::swap(b[0], b[1]);
        SCOPED_TRACE(a + " / " + b);
        uint32_t budget = rng() % 3;
        EXPECT_EQ(mer_near_omit(a.c_str(), b.c_str(), base, budget, nullptr) == 1,
                  OmitReference(a, b, base, budget));
        uint32_t kind = 99, refKind = 99;
        bool ref = NearReference(a, b, base, &refKind);
        EXPECT_EQ(mer_near_equal(a.c_str(), b.c_str(), base, &kind, nullptr) == 1, ref);
        // The kind is compared for near pairs alone; what the call leaves in it otherwise is not
        // pinned down.
        if (ref) {
            EXPECT_EQ(kind, refKind);
        }
    }
    // Base-equal pairs are counted.
    uint32_t pairs = 0, kind = 99;
    const std::string ete = Native(u"\u00E9t\u00E9", 3);
    EXPECT_EQ(mer_near_equal(ete.c_str(), "ete", base, &kind, &pairs), 1);
    EXPECT_EQ(kind, MER_NEAR_SAME);
    EXPECT_EQ(pairs, 2u);
    pairs = 0;
    // The accented letter matched with e is the one pair counted; the final one is the letter left
    // out.
    EXPECT_EQ(mer_near_omit(ete.c_str(), "et", base, 1, &pairs), 1);
    EXPECT_EQ(pairs, 1u);
}

TEST(FrenchCapitals, Cases) {
    struct Case {
        std::string name;
        std::u16string looked, candidate, result;
        int changed;
    };
    const std::vector<Case> cases = {
        {"plain capitals drop the accents", u"ETE", u"\u00C9T\u00C9", u"ETE", 1},
        {"a cedilla capital does not count", u"\u00C7A", u"\u00C9T\u00C9", u"ETE", 1},
        {"the user wrote an accent", u"\u00C9TE", u"\u00C9T\u00C9", u"\u00C9T\u00C9", 0},
        {"no word character", u"ETE", u"\u00C9T\u00C9!", u"\u00C9T\u00C9!", 0},
        {"nothing to change", u"ETE", u"ete", u"ete", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The candidate is rewritten in place, so each case works on its own mutable copy.
        std::string candidate = Native(c.candidate, 3);
        EXPECT_EQ(mer_french_capitals(Native(c.looked, 3).c_str(), &candidate[0], 3), c.changed);
        EXPECT_EQ(Unicode(candidate, 3), c.result);
    }
    std::string candidate = Native(u"\u00C9T\u00C9", 3);
    EXPECT_EQ(mer_french_capitals("ETE", &candidate[0], 1), 0); // French only
}

} // namespace
