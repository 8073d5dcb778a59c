// The byte similarity of the correction measure against a plain reference written from its
// definition, over many generated strings; and the measure split into its rejection steps and
// its hand-over against the whole candidate step on the English phonetic data.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "LexiconFixture.h"
#include "engine/base/languages.h"
#include "engine/lexicon/phonetic.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

// The shorter string is aligned with the end of the longer one (both cut to 22 bytes); walking
// the aligned part, a byte of either string that matches an unmatched byte of the other seen so
// far extends the run of matches, and every position adds the run to the sum.
std::uint32_t ReferenceSimilarity(std::vector<int> a, std::vector<int> b) {
    if (a.size() > 22)
        a.resize(22);
    if (b.size() > 22)
        b.resize(22);
    const std::vector<int> &lng = a.size() >= b.size() ? a : b;
    const std::vector<int> &sht = a.size() >= b.size() ? b : a;
    const std::size_t extra = lng.size() - sht.size();
    std::vector<long> counts(256, 0);
    for (std::size_t i = 0; i < extra; ++i)
        counts[lng[i]] -= 1;
    std::uint64_t run = 0, m = 0;
    for (std::size_t i = 0; i < sht.size(); ++i) {
        if (counts[sht[i]] < 0)
            ++run;
        counts[sht[i]] += 1;
        if (counts[lng[extra + i]] > 0)
            ++run;
        counts[lng[extra + i]] -= 1;
        m += run;
    }
    const std::uint64_t ll = lng.size(), sl = sht.size();
    const std::uint64_t t = ll * (ll + 1) / 2 + sl * (sl + 1) / 2;
    if (2 * m == t)
        return 65535;
    const std::uint64_t s = ((2 * m + 30) * 65536) / (t + 30);
    return s > 65535 ? 65535 : static_cast<std::uint32_t>(s);
}

TEST(SimilarityReference, ByteSimilarityMatchesTheReference) {
    struct Case {
        const char *name;
        int alphabet; // bytes drawn from 1..alphabet (255: any byte but 0)
        std::size_t max_len;
    };
    const std::vector<Case> cases = {
        {"few letters, short", 3, 8},
        {"letters and sounds", 40, 30},
        {"any byte, up to the cut", 255, 24},
        {"any byte, long", 255, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(static_cast<std::uint32_t>(c.alphabet * 7 + c.max_len));
        for (int n = 0; n < 20000; ++n) {
            std::vector<int> a(rng() % (c.max_len + 1)), b;
            for (int &x : a)
                x = 1 + static_cast<int>(rng() % c.alphabet);
            // Often a near copy, so that high scores are covered too.
            if (rng() % 2) {
                b = a;
                for (int e = rng() % 4; e > 0 && !b.empty(); --e)
                    b[rng() % b.size()] = 1 + static_cast<int>(rng() % c.alphabet);
                if (rng() % 2 && !b.empty())
                    b.erase(b.begin() + rng() % b.size());
            } else {
                b.resize(rng() % (c.max_len + 1));
                for (int &x : b)
                    x = 1 + static_cast<int>(rng() % c.alphabet);
            }
            const std::vector<std::uint8_t> ab(a.begin(), a.end()), bb(b.begin(), b.end());
            ASSERT_EQ(mer_phon_byte_similarity(ab.data(), ab.size(), bb.data(), bb.size()),
                      ReferenceSimilarity(a, b))
                << "case " << n;
        }
    }
}

// Every offer a callback receives.
struct Offers {
    std::vector<std::string> got;
};
void Record(const std::uint8_t *text, std::uint32_t value, std::uint32_t score, void *context,
            std::uint32_t *threshold) {
    static_cast<Offers *>(context)->got.push_back(reinterpret_cast<const char *>(text) +
                                                  std::string("/") + std::to_string(value) + "/" +
                                                  std::to_string(score));
    // Raise the threshold now and then, as correction does once its list fills.
    if (score > *threshold + 1000)
        *threshold += 500;
}

// The English phonetic data made by mkphon into `dir`; null when it cannot be made.
mer_phon *EnglishPhon(const TempDir &dir) {
    if (!RunTool("mkphon", RulesPath("english.rules") + " " + dir.file("en.phon")))
        return nullptr;
    std::uint32_t status = 0;
    return mer_phon_alloc(dir.file("en.phon").c_str(), 0, &status);
}

TEST(SimilarityReference, MeasureAndOfferMatchTheCandidateStep) {
    TempDir dir;
    mer_phon *phon = EnglishPhon(dir);
    ASSERT_NE(phon, nullptr);
    const auto all = AmericanWords();
    std::mt19937 rng(3);
    const std::uint8_t attrs[3] = {1, 5, 0};
    for (int n = 0; n < 300; ++n) {
        const std::string word = ToCodePage(all[rng() % all.size()], MER_ENGLISH);
        if (word.empty())
            continue;
        SCOPED_TRACE(word);
        const auto *w = reinterpret_cast<const std::uint8_t *>(word.c_str());
        Offers whole, split;
        mer_phon_sim a, b;
        mer_phon_sim_setup(w, 0, phon, Record, &whole, &a, nullptr);
        mer_phon_sim_setup(w, 0, phon, Record, &split, &b, nullptr);
        for (int k = 0; k < 200; ++k) {
            std::string other = ToCodePage(all[rng() % all.size()], MER_ENGLISH);
            if (k % 3 == 0)
                other = word.substr(0, word.size() - (word.size() > 1 ? 1 : 0)) + "e";
            std::uint8_t key[MER_LEX_KEY_MAX + 2];
            if (other.empty() ||
                !mer_phon_key(reinterpret_cast<const std::uint8_t *>(other.c_str()), key,
                              sizeof key, 0, phon))
                continue;
            std::uint32_t sa = 0, sb = 0;
            const int ra = mer_phon_sim_candidate(key + 2, attrs, &a, &sa);
            const int rb = mer_phon_sim_measure(key + 2, &b, &sb);
            if (rb == 0)
                mer_phon_sim_offer(key + 2, attrs, sb, &b);
            ASSERT_EQ(ra, rb) << other;
            ASSERT_EQ(sa, sb) << other;
        }
        EXPECT_EQ(whole.got, split.got);
        EXPECT_EQ(a.threshold2, b.threshold2);
    }
    mer_phon_free(phon);
}

// A word of the list drawn with `rng`, and the measure set up for it without a callback. False
// for a word the code page cannot write.
bool DrawWord(const std::vector<std::string> &all, std::mt19937 &rng, const mer_phon *phon,
              std::string &word, mer_phon_sim &sim) {
    word = ToCodePage(all[rng() % all.size()], MER_ENGLISH);
    if (word.empty())
        return false;
    mer_phon_sim_setup(reinterpret_cast<const std::uint8_t *>(word.c_str()), 0, phon, nullptr,
                       nullptr, &sim, nullptr);
    return true;
}

// The k-th candidate tried against `word`: any word of the list, or for even k a near word
// (a letter left out, "s" added), since near words reach the high scores; its key in `key`.
// False when it has none.
bool CandidateKey(const std::string &word, const std::vector<std::string> &all, int k,
                  std::mt19937 &rng, const mer_phon *phon, std::uint8_t (&key)[MER_LEX_KEY_MAX + 2],
                  std::string &other) {
    other = ToCodePage(all[rng() % all.size()], MER_ENGLISH);
    if (k % 2 == 0 && word.size() > 2)
        other = word.substr(0, k % word.size()) + word.substr(k % word.size() + 1) + "s";
    return !other.empty() && mer_phon_key(reinterpret_cast<const std::uint8_t *>(other.c_str()),
                                          key, sizeof key, 0, phon) != 0;
}

// A candidate's transcription as the measure defines it: a pair a letter code.
std::vector<std::uint8_t> CandidatePairs(const std::uint8_t *codes, const mer_phon *phon) {
    std::vector<std::uint8_t> pairs;
    for (const std::uint8_t *c = codes; *c && *c != 255 && *c != MER_KEY_RUN; ++c)
        if (*c < phon->p) {
            pairs.push_back(phon->pairs[*c].letter ? phon->pairs[*c].letter : MER_PAIR_NO_LETTER);
            pairs.push_back(phon->pairs[*c].sound ? phon->pairs[*c].sound : MER_SOUND_NONE);
        }
    return pairs;
}

// The measure reads the byte similarity of step 2 in one pass over the candidate and gives a
// candidate up once it cannot reach the threshold: its decisions and its exact scores must be
// those of the byte similarity over the two transcriptions.
TEST(SimilarityReference, MeasureDecidesStepTwoAsTheByteSimilarity) {
    TempDir dir;
    mer_phon *phon = EnglishPhon(dir);
    ASSERT_NE(phon, nullptr);
    const auto all = AmericanWords();
    std::mt19937 rng(11);
    std::size_t passed = 0, rejected = 0;
    for (int n = 0; n < 400; ++n) {
        std::string word;
        mer_phon_sim sim;
        if (!DrawWord(all, rng, phon, word, sim))
            continue;
        SCOPED_TRACE(word);
        for (int k = 0; k < 200; ++k) {
            std::string other;
            std::uint8_t key[MER_LEX_KEY_MAX + 2];
            if (!CandidateKey(word, all, k, rng, phon, key, other))
                continue;
            const std::vector<std::uint8_t> pairs = CandidatePairs(key + 2, phon);
            std::uint32_t score = 0;
            const int r = mer_phon_sim_measure(key + 2, &sim, &score);
            const std::size_t d = pairs.size() > sim.pairs_len ? pairs.size() - sim.pairs_len
                                                               : sim.pairs_len - pairs.size();
            ASSERT_EQ(r == 1, d > 6) << other;
            if (r == 1)
                continue;
            const std::uint32_t ref =
                mer_phon_byte_similarity(sim.pairs, sim.pairs_len, pairs.data(), pairs.size());
            ASSERT_EQ(r == 2, ref < sim.threshold1) << other;
            if (r == 2) {
                ++rejected;
                ASSERT_LT(score, sim.threshold1) << other;
            } else {
                ++passed;
                if (r >= 3 && r <= 5) { // rejected before step 4 replaces the score
                    ASSERT_EQ(score, ref) << other;
                }
            }
        }
    }
    EXPECT_GT(passed, 1000u);
    EXPECT_GT(rejected, 1000u);
    mer_phon_free(phon);
}

// The skeleton of a transcription as the measure defines it: each letter but the "no letter"
// byte, and each new sound code (16 to 31) after the transition from the sound code before it;
// a "word end" letter ends it. Counts the sound codes and the special symbols.
struct Skeleton {
    std::vector<std::uint16_t> symbols;
    std::uint32_t coded = 0, special = 0;
};
Skeleton ReferenceSkeleton(const std::vector<std::uint8_t> &pairs, bool all_special) {
    Skeleton k;
    std::uint8_t prev = 0;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const std::uint8_t letter = pairs[i], sound = pairs[i + 1];
        if (letter == MER_PAIR_WORD_END)
            break;
        if (letter != MER_PAIR_NO_LETTER)
            k.symbols.push_back(letter);
        if (sound < 16 || sound > 31 || sound == prev)
            continue;
        if (prev) {
            k.symbols.push_back(static_cast<std::uint16_t>(prev + 16 * sound - 16));
            k.special += all_special ? 1 : 0;
        }
        k.symbols.push_back(sound);
        ++k.coded;
        k.special += sound == 16 || sound == 25 ? 1 : 0;
        prev = sound;
    }
    if (k.symbols.size() > MER_SIM_MAX_SKELETON)
        k.symbols.resize(MER_SIM_MAX_SKELETON);
    return k;
}

// One pass of the weighted similarity, written from its definition: the shorter skeleton is
// aligned with the end of the longer (or, reversed, with its start); at each aligned step the
// weight of the multiset intersection of what both have shown adds to the matches and the
// weight of all they have shown to the total.
void ReferencePass(std::vector<std::uint16_t> a, std::vector<std::uint16_t> b,
                   const std::uint8_t *weights, bool from_start, std::uint64_t &matched,
                   std::uint64_t &total) {
    if (from_start) {
        std::reverse(a.begin(), a.end());
        std::reverse(b.begin(), b.end());
    }
    const std::vector<std::uint16_t> &lng = a.size() >= b.size() ? a : b;
    const std::vector<std::uint16_t> &sht = a.size() >= b.size() ? b : a;
    const std::size_t extra = lng.size() - sht.size();
    for (std::size_t i = 0; i < sht.size(); ++i) {
        std::vector<long> in_lng(512, 0), in_sht(512, 0);
        std::uint64_t shown = 0, common = 0;
        for (std::size_t j = 0; j < extra + i + 1; ++j) {
            ++in_lng[lng[j] & 511];
            shown += weights[lng[j] & 511];
        }
        for (std::size_t j = 0; j <= i; ++j) {
            ++in_sht[sht[j] & 511];
            shown += weights[sht[j] & 511];
        }
        for (std::size_t x = 0; x < 512; ++x)
            common += weights[x] * static_cast<std::uint64_t>(std::min(in_lng[x], in_sht[x]));
        matched += common;
        total += shown;
    }
}

// Steps 3 and 4 of the measure against the reference skeletons and passes: the same step
// refuses a candidate, and a candidate that reaches step 4 gets the reference's weighted score.
TEST(SimilarityReference, WeightedStepMatchesTheReference) {
    TempDir dir;
    mer_phon *phon = EnglishPhon(dir);
    ASSERT_NE(phon, nullptr);
    const bool all_special = mer_lang_has(phon->language, MER_LANG_SKELETON_ALL_SPECIAL) != 0;
    const auto all = AmericanWords();
    std::mt19937 rng(17);
    std::size_t weighed = 0;
    for (int n = 0; n < 200; ++n) {
        std::string word;
        mer_phon_sim sim;
        if (!DrawWord(all, rng, phon, word, sim))
            continue;
        SCOPED_TRACE(word);
        const std::uint8_t *fwd = phon->weight_fwd[sim.table], *bwd = phon->weight_bwd[sim.table];
        ASSERT_NE(fwd, nullptr);
        ASSERT_NE(bwd, nullptr);
        const Skeleton mine = ReferenceSkeleton(
            std::vector<std::uint8_t>(sim.pairs, sim.pairs + sim.pairs_len), all_special);
        for (int k = 0; k < 100; ++k) {
            std::string other;
            std::uint8_t key[MER_LEX_KEY_MAX + 2];
            if (!CandidateKey(word, all, k, rng, phon, key, other))
                continue;
            const Skeleton theirs = ReferenceSkeleton(CandidatePairs(key + 2, phon), all_special);
            int expected = 0;
            const auto differ = [](std::size_t x, std::size_t y) { return x > y ? x - y : y - x; };
            if (differ(theirs.coded, mine.coded) > 2)
                expected = 3;
            else if (differ(theirs.special, mine.special) > 1)
                expected = 4;
            else if (differ(theirs.symbols.size(), mine.symbols.size()) > 6)
                expected = 5;
            std::uint32_t want = 0;
            if (expected == 0) {
                std::uint64_t matched = 0, total = 0;
                ReferencePass(mine.symbols, theirs.symbols, fwd, false, matched, total);
                if (total <= 4 * matched) {
                    ReferencePass(mine.symbols, theirs.symbols, bwd, true, matched, total);
                    const std::uint64_t s =
                        2 * matched == total ? 65535 : (2 * matched * 65536) / (total ? total : 1);
                    want = s > 65535 ? 65535 : static_cast<std::uint32_t>(s);
                }
                expected = want < sim.threshold2 ? 6 : 0;
            }
            std::uint32_t score = 12345;
            const int r = mer_phon_sim_rest(key + 2, &sim, &score);
            ASSERT_EQ(r, expected) << other;
            if (r == 0 || r == 6) {
                ++weighed;
                ASSERT_EQ(score, want) << other;
            }
        }
    }
    EXPECT_GT(weighed, 1000u);
    mer_phon_free(phon);
}

} // namespace
} // namespace quorlex::test
