// Lexicons of a few hundred words built by mklex: lookups, next-entry and entry-by-number walks
// against a reference set, two lexicons sharing one small page cache, the candidate visit,
// the morphology table and the accent-tolerant retry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "LexiconFixture.h"
#include "engine/base/languages.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/morphology.h"
#include "engine/rules/language_lexicon.h"
#include "engine/text/wordform.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

// Every 150th word of the American list plus words of every written form.
std::vector<std::string> SampleWords() {
    // The spellings looked up further down are variants of the hand-picked words, such as nasa for
    // NASA. A word that is both sampled and hand-picked stays in the list twice; the reference
    // maps merge it, because they are keyed by the phonetic key of its normal form.
    std::vector<std::string> words;
    const auto all = AmericanWords();
    for (std::size_t i = 0; i < all.size(); i += 150)
        words.push_back(all[i]);
    for (const char *w : {"McDonald", "NASA", "U.S.A.", "e.g.", "Dr.", "it's", "café", "Polish",
                          "polish", "co-op", "a", "I"})
        words.push_back(w);
    return words;
}

// Gives the spelling an entry is expected to decode to. A refused word comes back as an empty
// string, which the generated test rules out before it uses the form as a map key.
std::string Normal(const std::string &utf8) {
    const std::string cp = ToCodePage(utf8, MER_ENGLISH);
    char out[256];
    return mer_word_normalize(cp.c_str(), out, sizeof out, MER_ENGLISH) ? out : "";
}

// The two tools run once for the suite and the tests share the resulting files. GoogleTest makes a
// new fixture object for each test, so what they share has to be static, while cursors live in the
// tests and carry no position over.
class SmallLexicon : public ::testing::Test {
protected:
    // The order matters: mklex reads both words.txt and the en.phon that mkphon writes. A failed
    // ASSERT just leaves this function early, so the tests check for themselves that the lexicon
    // opened.
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        words_ = new std::vector<std::string>(SampleWords());
        WriteLines(dir_->file("words.txt"), *words_);
        ASSERT_TRUE(RunTool("mkphon", RulesPath("english.rules") + " " + dir_->file("en.phon")));
        ASSERT_TRUE(RunTool("mklex", "--phon " + dir_->file("en.phon") + " " +
                                         dir_->file("words.txt") + " " + dir_->file("en.lex")));
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete words_;
    }
    static TempDir *dir_;
    static std::vector<std::string> *words_;
};
TempDir *SmallLexicon::dir_ = nullptr;
std::vector<std::string> *SmallLexicon::words_ = nullptr;

TEST_F(SmallLexicon, FindsEveryWordInItsWrittenForms) {
    OpenLexicon o(dir_->file("en.phon"), dir_->file("en.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    ASSERT_GT(o.lex->nb, 2u); // the walks below cross blocks
    struct Case {
        std::string word;
        int found;
    };
    std::vector<Case> cases;
    for (const auto &w : *words_)
        cases.push_back({w, 1});
    // Forms the form check accepts or refuses.
    const std::vector<Case> forms = {
        {"Café", 1},     {"CAFÉ", 1},   {"NASA", 1},   {"nasa", 0}, {"Nasa", 0},
        {"mcdonald", 0}, {"USA", 1},    {"u.s.a.", 0}, {"IT'S", 1}, {"dr.", 0},
        {"Dr", 0},       {"POLISH", 1}, {"cafe", 0},
    };
    cases.insert(cases.end(), forms.begin(), forms.end());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        // The lookup works on code page bytes; without the conversion é would reach it as the two
        // bytes of its UTF-8 form.
        const std::string cp = ToCodePage(c.word, MER_ENGLISH);
        std::uint32_t attr = 0, variant = 0;
        EXPECT_EQ(mer_lex_find(reinterpret_cast<const std::uint8_t *>(cp.c_str()), o.lex, &attr,
                               &variant),
                  c.found);
        // No case here may be reported as an accent retry, neither a hit nor a miss. In particular
        // cafe, written in lower case, must not lead to café.
        EXPECT_EQ(variant, 0u);
    }
}

// The reference rebuilds the order of the lexicon without reading it: each word is normalised,
// gets its key from the same phonetic data, and a map sorts the keys. The walk, the entry numbers
// and the block search are then held against that map, so a lost, doubled or misplaced entry shows
// up as a difference.
TEST_F(SmallLexicon, WalksMatchTheReference) {
    OpenLexicon o(dir_->file("en.phon"), dir_->file("en.lex"));
    ASSERT_NE(o.lex, nullptr);
    // Reference: the keys of the normal forms, sorted as bytes.
    std::map<std::string, std::string> by_key; // key -> normal form
    for (const auto &w : *words_) {
        const std::string n = Normal(w);
        std::uint8_t key[256];
        const std::size_t len = mer_phon_key(reinterpret_cast<const std::uint8_t *>(n.c_str()), key,
                                             sizeof key, 0, o.phon);
        // std::string compares its characters as unsigned bytes, so key bytes above 127 sort after
        // the lower ones. Words with the same key collapse to one entry, and the normal form of
        // the last one stays.
        by_key[std::string(reinterpret_cast<char *>(key), len)] = n;
    }
    // A single byte 1 is the lowest key that is not empty, so the search stands on the first entry
    // whether it reports an exact hit (1) or the next higher key (2). A 0 would mean that no entry
    // follows.
    const std::uint8_t start[] = {1, 0};
    ASSERT_NE(mer_lex_search(&o.cur, start, 1), 0);
    std::vector<std::string> walked = {CurrentWord(&o.cur)};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> numbers = {
        {o.cur.cur_block, o.cur.ordinal}};
    while (mer_lex_next(&o.cur)) {
        walked.push_back(CurrentWord(&o.cur));
        numbers.push_back({o.cur.cur_block, o.cur.ordinal});
    }
    std::vector<std::string> expected;
    for (auto &[k, n] : by_key)
        expected.push_back(n);
    EXPECT_EQ(walked, expected);
    // Entry by number gives every entry of the walk back.
    for (std::size_t i = 0; i < walked.size(); ++i) {
        SCOPED_TRACE(walked[i]);
        std::uint8_t w[256];
        // This call takes the lexicon and not the cursor, which has run off the end by now; the
        // noted pair of block and ordinal is enough to decode the word.
        EXPECT_NE(mer_lex_entry(o.lex, numbers[i].first, numbers[i].second, w, sizeof w), 0u);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(w)), walked[i]);
    }
    // Block search of every key lands on it; a key between two entries gives 2 and stands on
    // the next one.
    for (auto it = by_key.begin(); it != by_key.end(); ++it) {
        SCOPED_TRACE(it->second);
        EXPECT_EQ(
            mer_lex_search(&o.cur, reinterpret_cast<const std::uint8_t *>(it->first.c_str()), 1),
            1);
        EXPECT_EQ(CurrentWord(&o.cur), it->second);
        // For example, with the keys {20, 30} and {20, 30, 17} the probe {20, 30, 1} falls between
        // the two, so it must stop at the second.
        std::string between = it->first;
        between.push_back(1); // just after this key, before any longer one
        auto next = std::next(it);
        const int r =
            mer_lex_search(&o.cur, reinterpret_cast<const std::uint8_t *>(between.c_str()), 1);
        if (next == by_key.end()) {
            EXPECT_EQ(r, 0);
        } else {
            EXPECT_EQ(r, 2);
            EXPECT_EQ(CurrentWord(&o.cur), next->second);
        }
    }
}

// Changed keys go to the search, and lower_bound of the map gives the answer. Both look for the
// first key that is not below the probe, so the results correspond directly: no such key is 0, an
// equal one is 1, a higher one is 2.
TEST_F(SmallLexicon, BlockSearchAgreesWithASortedMap) {
    OpenLexicon o(dir_->file("en.phon"), dir_->file("en.lex"));
    ASSERT_NE(o.lex, nullptr);
    std::map<std::string, std::string> by_key; // key -> normal form
    std::vector<std::string> keys;
    for (const auto &w : *words_) {
        const std::string n = Normal(w);
        std::uint8_t key[256];
        const std::size_t len = mer_phon_key(reinterpret_cast<const std::uint8_t *>(n.c_str()), key,
                                             sizeof key, 0, o.phon);
        by_key[std::string(reinterpret_cast<char *>(key), len)] = n;
        keys.emplace_back(reinterpret_cast<char *>(key), len);
    }
    // Keys near the stored ones: cut, lengthened, one byte changed.
    std::mt19937 rng(5);
    for (int n = 0; n < 5000; ++n) {
        std::string k = keys[rng() % keys.size()];
        // The cut leaves at least one byte and may leave the whole key; the other two changes
        // write bytes from 1 to 120. So no change puts a zero into the probe, which would end it
        // early when it is passed through c_str(). A key that comes out unchanged is fine, as it
        // must then give 1.
        switch (rng() % 3) {
        case 0:
            k.resize(1 + rng() % k.size());
            break;
        case 1:
            k.push_back(static_cast<char>(1 + rng() % 120));
            break;
        default:
            k[rng() % k.size()] = static_cast<char>(1 + rng() % 120);
            break;
        }
        SCOPED_TRACE(n);
        const int r = mer_lex_search(&o.cur, reinterpret_cast<const std::uint8_t *>(k.c_str()), 1);
        const auto it = by_key.lower_bound(k);
        if (it == by_key.end()) {
            EXPECT_EQ(r, 0);
        } else if (it->first == k) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(CurrentWord(&o.cur), it->second);
        } else {
            EXPECT_EQ(r, 2);
            EXPECT_EQ(CurrentWord(&o.cur), it->second);
        }
    }
}

TEST_F(SmallLexicon, TwoLexiconsShareAOneBufferCache) {
    // With a single buffer every step of one lexicon evicts the other's block; each must
    // fetch its block again instead of reading a buffer that now holds another block.
    mer_phon *phon = mer_phon_alloc(dir_->file("en.phon").c_str(), 0, nullptr);
    mer_cache *cache = mer_cache_create(1, 1);
    ASSERT_TRUE(phon && cache);
    std::uint32_t s1 = 0, s2 = 0;
    mer_lex *a = mer_lexopen(dir_->file("en.lex").c_str(), 0, cache, phon, &s1);
    mer_lex *b = mer_lexopen(dir_->file("en.lex").c_str(), 0, cache, phon, &s2);
    ASSERT_TRUE(a && b);
    mer_lex_cursor ca, cb;
    mer_lex_cursor_init(&ca, a);
    mer_lex_cursor_init(&cb, b);
    const std::uint8_t start[] = {1, 0};
    mer_lex_search(&ca, start, 1);
    mer_lex_search(&cb, start, 1);
    mer_lex_next(&cb); // b runs one entry ahead
    std::size_t steps = 0;
    // With a on entry i and b on entry i + 1, a steps onto the entry of b, the words are compared,
    // and b moves on. Since b is ahead, a must have a next entry. N entries give N - 1 steps,
    // after which both stand on the last one.
    for (;;) {
        std::string wa = CurrentWord(&ca);
        const int na = mer_lex_next(&ca);
        ASSERT_EQ(na, 1) << steps;
        EXPECT_EQ(CurrentWord(&ca), CurrentWord(&cb)) << steps;
        ++steps;
        if (!mer_lex_next(&cb))
            break;
    }
    EXPECT_GT(steps, 500u);
    // Both lexicons were opened with this cache and this phonetic data, so they are closed before
    // either is released.
    mer_lexclose(a);
    mer_lexclose(b);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

struct Candidates {
    std::map<std::string, std::uint32_t> best;
};

// Collects the offers of a visit. It leaves the threshold as it is, so earlier offers do not raise
// the bar for later ones.
void Remember(const std::uint8_t *text, std::uint32_t value, std::uint32_t score, void *context,
              std::uint32_t *threshold) {
    (void)value;
    (void)threshold;
    auto *c = static_cast<Candidates *>(context);
    // A new text starts at 0, so a word offered with score 0 still appears in the map. Repeated
    // offers of one text keep the highest score.
    auto &s = c->best[reinterpret_cast<const char *>(text)];
    s = std::max(s, score);
}

TEST_F(SmallLexicon, CandidateVisitOffersWordsThatSoundAlike) {
    TempDir dir;
    WriteLines(dir.file("w.txt"), {"separate", "desperate", "temperate", "separately", "sepal",
                                   "receive", "recipe", "believe", "necessary", "parade"});
    ASSERT_TRUE(RunTool("mklex", "--phon " + dir_->file("en.phon") + " " + dir.file("w.txt") + " " +
                                     dir.file("w.lex")));
    OpenLexicon o(dir_->file("en.phon"), dir.file("w.lex"));
    ASSERT_NE(o.lex, nullptr);
    struct Case {
        std::string misspelt, wanted;
    };
    const std::vector<Case> cases = {
        {"seperate", "separate"}, {"recieve", "receive"}, {"separat", "separate"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.misspelt);
        Candidates seen;
        mer_lex_visit(reinterpret_cast<const std::uint8_t *>(c.misspelt.c_str()), 1, o.lex,
                      Remember, &seen);
        EXPECT_TRUE(seen.best.count(c.wanted));
        EXPECT_FALSE(seen.best.count("believe")); // another group
    }
}

// The word class of a stem decides which suffixes it takes, and a word is found when it splits
// into stem, suffix and perhaps an ending. cats's is cat + s + 's; dogged fails because dog has
// class 2 and ed is listed for class 1.
TEST(MorphologyTable, RecognisesInflectedFormsOfStems) {
    TempDir dir;
    ASSERT_TRUE(RunTool("mkphon", RulesPath("english.rules") + " " + dir.file("en.phon")));
    // Stems with word classes: 1 verbs (s, ed, ing), 2 nouns (s), 65 (64 + 1) verbs that are
    // also words of their own class-less form.
    WriteLines(dir.file("stems.txt"),
               {"walk\t1\t1", "talk\t1\t1", "cat\t1\t2", "dog\t1\t2", "jump\t1\t65", "the"});
    WriteLines(dir.file("morph.txt"),
               {"suffix s 1 2", "suffix ed 1", "suffix ing 1", "ending 's", "limits 8 2 50 3"});
    ASSERT_TRUE(RunTool("mklex", "--phon " + dir.file("en.phon") + " --morph " +
                                     dir.file("morph.txt") + " " + dir.file("stems.txt") + " " +
                                     dir.file("m.lex")));
    OpenLexicon o(dir.file("en.phon"), dir.file("m.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    ASSERT_NE(o.lex->morph, nullptr);
    struct Case {
        std::string word;
        int found;
    };
    // Class 65 lets jump be found bare as well as in jumped, while walk with plain class 1 needs a
    // suffix. the has no class: it stands alone but takes no suffix, hence thes fails.
    const std::vector<Case> cases = {
        {"walks", 1},  {"walked", 1}, {"walking", 1}, {"cats", 1},
        {"cat's", 0}, // an ending stands only after a suffix
        {"cats's", 1}, {"dogged", 0}, {"catting", 0}, {"the", 1},
        {"thes", 0},   {"walk", 0}, // a stem of class 1 alone is no word
        {"jump", 1},   {"jumped", 1}, {"s", 0},       {"'s", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(mer_lex_checked_lookup(&o.cur,
                                         reinterpret_cast<const std::uint8_t *>(c.word.c_str()), 1,
                                         MER_LOOKUP_ACCENT_RETRY) != 0,
                  c.found != 0);
    }
    // Correction offers inflected forms made from the stems.
    Candidates seen;
    // walked is in neither input file, so the visit has to build it from the stem walk and the
    // suffix ed.
    mer_lex_visit(reinterpret_cast<const std::uint8_t *>("walkd"), 1, o.lex, Remember, &seen);
    EXPECT_TRUE(seen.best.count("walked"));
}

// The words are passed in lower case and the flags tell how they were written: 1 lower case, 2 a
// capital first letter, 3 capitals throughout. The result is 1 for a direct hit and 2 for a word
// found once its accents were allowed to be missing.
TEST(AccentTolerantRetry, FrenchFindsAccentedFormsOfCapitalisedWords) {
    TempDir dir;
    WriteLines(dir.file("fr.rules"),
               {"version 2", "language French", "letters abcdefghijklmnopqrstuvwxyz",
                "letters àâçéèêëîïôùûü", "sound bp 17", "sound dt 20", "sound l 21", "sound mn 22",
                "sound r 26", "sound sz 27", "sound ckq 19", "groups 2"});
    ASSERT_TRUE(RunTool("mkphon", dir.file("fr.rules") + " " + dir.file("fr.phon")));
    WriteLines(dir.file("fr.txt"), {"école", "élève", "table", "étage"});
    ASSERT_TRUE(RunTool("mklex", "--phon " + dir.file("fr.phon") + " " + dir.file("fr.txt") + " " +
                                     dir.file("fr.lex")));
    OpenLexicon o(dir.file("fr.phon"), dir.file("fr.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    struct Case {
        std::string word;
        std::uint32_t flags;
        std::uint32_t mode;
        int result;
    };
    // etable stays at 0 although table and étage are listed: the retry can supply accents, but no
    // entry has these letters in this order.
    const std::vector<Case> cases = {
        {"école", 1, MER_LOOKUP_ACCENT_RETRY, 1},
        {"ecole", 2, MER_LOOKUP_ACCENT_RETRY, 2}, // written "Ecole": the accent may be left out
        {"ecole", 1, MER_LOOKUP_ACCENT_RETRY, 0}, // in lower case it may not
        {"ecole", 2, MER_LOOKUP_EXACT, 0},        // nor without the retry
        {"eleve", 3, MER_LOOKUP_ACCENT_RETRY, 2}, // "ELEVE": every letter
        {"etable", 2, MER_LOOKUP_ACCENT_RETRY, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word + " " + std::to_string(c.flags));
        const std::string cp = ToCodePage(c.word, MER_FRENCH);
        EXPECT_EQ(mer_lex_checked_lookup(&o.cur, reinterpret_cast<const std::uint8_t *>(cp.c_str()),
                                         c.flags, c.mode),
                  c.result);
    }
    // The search-path find reports the retry in its variant.
    const std::string cp = ToCodePage("Ecole", MER_FRENCH);
    std::uint32_t attr = 0, variant = 1;
    EXPECT_EQ(
        mer_lex_find(reinterpret_cast<const std::uint8_t *>(cp.c_str()), o.lex, &attr, &variant),
        1);
    EXPECT_EQ(variant, 1u);
}

} // namespace
} // namespace quorlex::test

namespace quorlex::test {
namespace {

// With --fixed-group the first two key bytes do not depend on the word; both hold go of the
// phonetic data. A lookup has to form its key in the same way, which the four hits at the end
// confirm.
TEST(FixedGroup, EveryWordIsStoredUnderTheFixedGroup) {
    TempDir dir;
    ASSERT_TRUE(RunTool("mkphon", RulesPath("english.rules") + " " + dir.file("en.phon")));
    WriteLines(dir.file("w.txt"), {"apple", "banana", "cherry", "date"});
    ASSERT_TRUE(RunTool("mklex", "--fixed-group --phon " + dir.file("en.phon") + " " +
                                     dir.file("w.txt") + " " + dir.file("w.lex")));
    OpenLexicon o(dir.file("en.phon"), dir.file("w.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    EXPECT_TRUE(o.lex->flags & MER_LEX_FIXED_GROUP);
    const std::uint8_t start[] = {1, 0};
    ASSERT_NE(mer_lex_search(&o.cur, start, 1), 0);
    std::size_t n = 0;
    do {
        EXPECT_EQ(o.cur.key[0], o.phon->go);
        EXPECT_EQ(o.cur.key[1], o.phon->go);
        ++n;
    } while (mer_lex_next(&o.cur));
    EXPECT_EQ(n, 4u);
    for (const char *w : {"apple", "banana", "cherry", "date"}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(mer_lex_lookup(&o.cur, reinterpret_cast<const std::uint8_t *>(w), 1), 1);
    }
    // grape belongs to the same group as the stored words, so the miss has to come from comparing
    // entries and not from an empty group.
    EXPECT_EQ(mer_lex_lookup(&o.cur, reinterpret_cast<const std::uint8_t *>("grape"), 1), 0);
}

TEST(PortugueseEnclitics, VerbClassesTakeTheirPronouns) {
    TempDir dir;
    // The hyphen closes the second line of letters, so it counts as a letter and ama-o can be
    // looked up as one word.
    WriteLines(dir.file("pt.rules"),
               {"version 2", "language Portuguese", "letters abcdefghijklmnopqrstuvwxyz",
                "letters áâãàçéêíóôõú-", "sound bp 17", "sound dt 20", "sound l 21", "sound mn 22",
                "sound r 26", "sound sz 27", "sound ckq 19", "groups 2"});
    ASSERT_TRUE(RunTool("mkphon", dir.file("pt.rules") + " " + dir.file("pt.phon")));
    // ama: every pronoun (class 3); diz: only indirect ones (4); vê: only direct ones (5);
    // casa: no verb; dá: a form that stands only with a pronoun (class 1).
    WriteLines(dir.file("pt.txt"),
               {"ama\t1\t3", "diz\t1\t4", "vê\t1\t5", "casa", "dá\t1\t1", "obrigado\t1\t25"});
    ASSERT_TRUE(RunTool("mklex", "--phon " + dir.file("pt.phon") + " " + dir.file("pt.txt") + " " +
                                     dir.file("pt.lex")));
    OpenLexicon o(dir.file("pt.phon"), dir.file("pt.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    struct Case {
        std::string word;
        int found;
    };
    const std::vector<Case> cases = {
        {"ama", 1},    {"ama-o", 1}, {"ama-me", 1},   {"ama-se-me", 1},
        {"diz-me", 1}, {"diz-o", 0}, {"vê-lo", 1},    {"vê-me", 0},
        {"casa-o", 0}, {"dá", 0},    {"obrigado", 1}, {"ama-xyz", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        const std::string cp = ToCodePage(c.word, MER_PORTUGUESE);
        ASSERT_FALSE(cp.empty());
        EXPECT_EQ(mer_lex_checked_lookup(&o.cur, reinterpret_cast<const std::uint8_t *>(cp.c_str()),
                                         1, MER_LOOKUP_ACCENT_RETRY) != 0,
                  c.found != 0);
    }
    // Class 25 reports the attribute 2.
    const std::string cp = ToCodePage("obrigado", MER_PORTUGUESE);
    ASSERT_EQ(mer_lex_checked_lookup(&o.cur, reinterpret_cast<const std::uint8_t *>(cp.c_str()), 1,
                                     MER_LOOKUP_ACCENT_RETRY),
              1);
    // The word list gives obrigado the attribute 1, so the 2 comes from its class and not from the
    // listed attribute.
    EXPECT_EQ(o.cur.attrs[0], 2);
}

} // namespace
} // namespace quorlex::test

namespace quorlex::test {
namespace {

// Generated words of every kind (plain, capitalised, kept as written with a literal run,
// abbreviations) with attributes and word classes: every entry decodes back with what mklex
// was given, across fragments, digrams, sections and blocks.
TEST(GeneratedLexicon, EntriesDecodeBackWithTheirAttributesAndClasses) {
    TempDir dir;
    ASSERT_TRUE(RunTool("mkphon", RulesPath("english.rules") + " " + dir.file("en.phon")));
    std::mt19937 rng(11);
    const std::string letters = "aabcdeeefghiijklmnooprsstuuvwyz";
    std::map<std::string, std::pair<std::set<int>, int>> expected; // normal form -> attrs, class
    std::vector<std::string> lines;
    for (int n = 0; n < 3000; ++n) {
        std::string w;
        const std::size_t len = 1 + rng() % 12;
        for (std::size_t i = 0; i < len; ++i)
            w.push_back(letters[rng() % letters.size()]);
        switch (rng() % 4) {
        case 0: // kept as written: an inner capital
            // Writes the capital of the second letter at a position from 1 up to the last: bread
            // with position 3 becomes breRd. Words of one or two letters stay plain.
            if (w.size() > 2)
                w[1 + rng() % (w.size() - 1)] = static_cast<char>(std::toupper(w[1]));
            break;
        case 1:
            w[0] = static_cast<char>(std::toupper(w[0]));
            break;
        default:
            break;
        }
        const int attr = 1 + static_cast<int>(rng() % 20);
        const int cls = rng() % 3 ? -1 : static_cast<int>(rng() % 100);
        std::string line = w + "\t" + std::to_string(attr);
        if (cls >= 0)
            line += "\t" + std::to_string(cls);
        const std::string normal = Normal(w);
        ASSERT_FALSE(normal.empty()) << w;
        auto &e = expected[normal];
        // A new map entry starts as an empty set with class 0, which would read as a given class
        // 0. It becomes -1 before the first attribute goes in; from then on the set is not empty
        // and this step is skipped.
        if (e.first.empty() && e.second == 0)
            e.second = -1;
        // An entry keeps at most 16 attributes, the first ones given. The values run from 1 to 20,
        // so a word drawn very often could otherwise collect more.
        if (e.first.size() < 16)
            e.first.insert(attr);
        // The first class given wins, so the order of the lines in the file matters.
        if (cls >= 0 && e.second < 0)
            e.second = cls;
        lines.push_back(line);
    }
    WriteLines(dir.file("w.txt"), lines);
    ASSERT_TRUE(RunTool("mklex", "--phon " + dir.file("en.phon") + " " + dir.file("w.txt") + " " +
                                     dir.file("w.lex")));
    OpenLexicon o(dir.file("en.phon"), dir.file("w.lex"));
    ASSERT_NE(o.lex, nullptr) << o.status;
    ASSERT_GT(o.lex->nb, 3u);
    std::size_t runs = 0;
    for (const auto &[normal, want] : expected) {
        SCOPED_TRACE(normal);
        ASSERT_EQ(mer_lex_lookup(&o.cur, reinterpret_cast<const std::uint8_t *>(normal.c_str()), 1),
                  1);
        EXPECT_EQ(CurrentWord(&o.cur), normal);
        const std::set<int> attrs(o.cur.attrs, o.cur.attrs + o.cur.attr_len);
        EXPECT_EQ(attrs, want.first);
        // A stored class has 128 added: class 5 reads 133 and class 0 reads 128, which leaves 0 to
        // mean no class.
        if (want.second < 0)
            EXPECT_EQ(o.cur.word_class, 0u);
        else
            EXPECT_EQ(o.cur.word_class, 128u + want.second);
        runs += mer_lex_has_run(&o.cur);
    }
    // If literal runs hardly occurred, the loop above would pass without testing them.
    EXPECT_GT(runs, 100u);
    const std::uint8_t start[] = {1, 0};
    ASSERT_NE(mer_lex_search(&o.cur, start, 1), 0);
    std::size_t count = 1;
    while (mer_lex_next(&o.cur))
        ++count;
    // The lookups show that nothing is missing; the equal count shows that nothing was added or
    // stored twice.
    EXPECT_EQ(count, expected.size());
}

} // namespace
} // namespace quorlex::test
