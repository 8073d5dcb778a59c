// Spelling correction over search paths of small lexicons made by our tools: near words of a
// core lexicon, candidate visits of a main lexicon, run-together words, numbers, the case and
// full stop of the user's word, the sixteen-entry table and the context's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/base/strings.h"
#include "engine/correct/correct.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/verify/verify.h"
#include "engine/wordlists/unidict.h"
#include "support/TestSupport.h"

namespace quorlex {
namespace {

using test::RunTool;
using test::TempDir;
using test::WriteLines;

std::vector<std::string> ToVector(char **list) {
    std::vector<std::string> out;
    for (; list && *list; ++list)
        out.push_back(*list);
    return out;
}

std::u16string U(const std::string &ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::vector<std::string> ToVector(std::uint16_t **list) {
    std::vector<std::string> out;
    for (; list && *list; ++list) {
        std::string s;
        for (const std::uint16_t *u = *list; *u; ++u)
            s.push_back(*u < 128 ? static_cast<char>(*u) : '?');
        out.push_back(s);
    }
    return out;
}

int IndexOf(const std::vector<std::string> &list, const std::string &word) {
    auto it = std::find(list.begin(), list.end(), word);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A core lexicon of common English words (with "Paris" stored capitalised) and a main lexicon
// of a few longer words, on one search path.
class CorrectFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        WriteLines(dir_->file("core.txt"),
                   {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "a", "cat",
                    "she", "then", "they", "tea", "ten", "toe", "Paris", "NASA", "etc\t5"});
        ASSERT_TRUE(RunTool("mkclx", "--language 1 '" + dir_->file("core.txt") + "' '" +
                                         dir_->file("core.clx") + "'"));
        ASSERT_TRUE(RunTool("mkphon", "'" + std::string(QUORLEX_SOURCE_DIR) +
                                          "/tools/mkphon/english.rules' '" + dir_->file("en.phn") +
                                          "'"));
        WriteLines(dir_->file("main.txt"),
                   {"receive", "believe", "necessary", "separate", "definitely", "government",
                    "rhythm", "occurrence", "independence", "telephone", "Wednesday", "McKay",
                    "iPad", "O'Neil", "eBay"});
        ASSERT_TRUE(RunTool("mklex", "--phon '" + dir_->file("en.phn") + "' '" +
                                         dir_->file("main.txt") + "' '" + dir_->file("main.lex") +
                                         "'"));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        std::uint32_t status = 0;
        core_ = mer_corelexopen(dir_->file("core.clx").c_str(), 0, &status);
        ASSERT_NE(core_, nullptr) << status;
        phon_ = mer_phon_alloc(dir_->file("en.phn").c_str(), 0, &status);
        ASSERT_NE(phon_, nullptr) << status;
        cache_ = mer_cache_create(5, 10);
        ASSERT_NE(cache_, nullptr);
        lex_ = mer_lexopen(dir_->file("main.lex").c_str(), 0, cache_, phon_, &status);
        ASSERT_NE(lex_, nullptr) << status;
        path_ = mer_searchpath_create(2);
        ASSERT_NE(path_, nullptr);
        ASSERT_EQ(mer_searchpath_add(core_, 0, MER_SEARCH_DEFAULT, path_), 1);
        ASSERT_EQ(mer_searchpath_add(lex_, 0, MER_SEARCH_DEFAULT, path_), 1);
        std::memset(&ctx_, 0, sizeof ctx_);
        ASSERT_EQ(mer_correct_init(path_, MER_CORRECT_ALL, MER_ENGLISH, &ctx_),
                  MER_CORRECT_CAPACITY);
    }
    void TearDown() override {
        mer_correct_free(&ctx_);
        mer_searchpath_free(path_);
        mer_lexclose(lex_);
        mer_cache_free(cache_);
        mer_phon_free(phon_);
        mer_corelexclose(core_);
    }

    std::vector<std::string> Correct(const std::string &word, std::uint32_t flags = 0) {
        return ToVector(mer_correct(word.c_str(), &ctx_, flags));
    }

    static TempDir *dir_;
    mer_corelex *core_ = nullptr;
    mer_phon *phon_ = nullptr;
    mer_cache *cache_ = nullptr;
    mer_lex *lex_ = nullptr;
    mer_searchpath *path_ = nullptr;
    mer_correct_ctx ctx_;
};
TempDir *CorrectFixture::dir_ = nullptr;

// What the near-word visit of the core lexicon scores, before any re-scoring.
TEST_F(CorrectFixture, NearWordScoresByKind) {
    struct Case {
        const char *word, *expected;
        std::uint32_t score;
    } cases[] = {
        {"teh", "the", MER_NEAR_SCORE_TRANSPOSED},
        {"thee", "the", MER_NEAR_SCORE_EXTRA},
        {"th", "the", MER_NEAR_SCORE_MISSING},
        {"thi", "the", MER_NEAR_SCORE_SUBSTITUTED},
        {"xhe", "she", MER_NEAR_SCORE_FIRST},
        {"qick", "quick", MER_NEAR_SCORE_MISSING},
        // e with an acute accent (0x82 in code page 1) counts as e, less 2 for the pair.
        {"th\x82", "the", MER_NEAR_SCORE_SAME - 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        ctx_.count = 0;
        ctx_.threshold = 0;
        ctx_.item = nullptr;
        ctx_.cur_language = 1;
        mer_strcpy(ctx_.normal_core, c.word);
        mer_clx_visit(c.word, core_, mer_correct_near, &ctx_);
        bool found = false;
        for (std::uint32_t r = 0; r < ctx_.count; ++r) {
            const mer_correct_cand &rec = ctx_.records[ctx_.order[r]];
            if (std::string(rec.text) == c.expected) {
                found = true;
                EXPECT_EQ(rec.score, c.score);
            }
        }
        EXPECT_TRUE(found);
    }
}

// Whole corrections: the best suggestion, with the user's case and full stop.
TEST_F(CorrectFixture, SuggestionsKeepCaseAndFullStop) {
    struct Case {
        const char *word, *first;
        std::uint32_t flags;
    } cases[] = {
        {"teh", "the", 0},
        {"thee", "the", 0},
        {"Teh", "The", 0},
        {"TEH", "THE", 0},
        {"teh.", "the.", 0},
        {"Teh.", "The.", 0},
        {"paris", "Paris", 0}, // stored capitalised, stays so
        {"PARIS", "PARIS", 0}, // capitals win over the stored capital
        {"nasa", "NASA", 0},   // stored in capitals
        {"qick", "quick", 0},
        {"teh", "The", 1}, // flags make lower-case suggestions capitalised
        {"thequick", "the quick", 0},
        {"Thequick", "The quick", 0},
        {"brownfoxjumps", "brown fox jumps", 0},
        {"recieve", "receive", 0}, // main lexicon, sound-alike visit
        {"seperate", "separate", 0},
        {"Recieve", "Receive", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const auto list = Correct(c.word, c.flags);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0], c.first);
        // Each suggestion appears once.
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j)
                EXPECT_NE(list[i], list[j]);
    }
}

// Words stored as written come back in their stored spelling, and every suggestion (but a
// split into several words) is one that verification accepts.
TEST_F(CorrectFixture, StoredSpellingComesBack) {
    struct Case {
        const char *word, *stored;
    } cases[] = {
        {"mckay", "McKay"}, {"Mckay", "McKay"},  {"mackay", "McKay"}, {"ipad", "iPad"},
        {"Ipad", "iPad"},   {"oneil", "O'Neil"}, {"ebay", "eBay"},
    };
    mer_verify_ctx v;
    std::memset(&v, 0, sizeof v);
    mer_verify_init(path_, MER_VERIFY_SPELLING, MER_ENGLISH, &v);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const auto list = Correct(c.word);
        EXPECT_GE(IndexOf(list, c.stored), 0);
        for (const auto &s : list) {
            std::uint32_t detail = 0;
            if (s.find(' ') == std::string::npos) {
                EXPECT_NE(mer_verify(s.c_str(), &v, &detail), 0) << s;
            }
        }
    }
}

TEST_F(CorrectFixture, UnicodeListMatchesEightBitList) {
    const std::u16string w = U("Teh");
    std::uint16_t **ulist =
        mer_u_correct(reinterpret_cast<const std::uint16_t *>(w.c_str()), &ctx_, 0);
    ASSERT_NE(ulist, nullptr);
    const auto u = ToVector(ulist);
    const auto n = ToVector(ctx_.list);
    EXPECT_EQ(u, n);
    ASSERT_FALSE(u.empty());
    EXPECT_EQ(u[0], "The");
    // The item list runs parallel: the core lexicon's item made "The".
    ASSERT_NE(ctx_.items[0], nullptr);
    EXPECT_EQ(ctx_.items[0]->handle, core_);
}

TEST_F(CorrectFixture, NumbersAndOrdinals) {
    struct Case {
        const char *word, *expected;
    } cases[] = {{"21th", "21st"}, {"2th", "2nd"}, {"113rd", "113th"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const auto list = Correct(c.word);
        EXPECT_GE(IndexOf(list, c.expected), 0);
    }
}

TEST_F(CorrectFixture, LongWordsAndDeadContexts) {
    const std::string long63(63, 'q'), long64(64, 'q');
    EXPECT_NE(mer_correct(long63.c_str(), &ctx_, 0), nullptr);
    // A cut word would be corrected as another word: no list at all.
    EXPECT_EQ(mer_correct(long64.c_str(), &ctx_, 0), nullptr);
    const std::u16string u63(63, u'q'), u64(64, u'q');
    EXPECT_NE(mer_u_correct(reinterpret_cast<const std::uint16_t *>(u63.c_str()), &ctx_, 0),
              nullptr);
    EXPECT_EQ(mer_u_correct(reinterpret_cast<const std::uint16_t *>(u64.c_str()), &ctx_, 0),
              nullptr);

    // Nothing near: an empty list, not null.
    char **none = mer_correct("zzzzzzzzzz", &ctx_, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none[0], nullptr);
    char **empty = mer_correct("", &ctx_, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], nullptr);

    // Set up twice: one set of tables (the leak checker of the sanitized build watches).
    EXPECT_EQ(mer_correct_init(path_, MER_CORRECT_ALL, MER_ENGLISH, &ctx_), MER_CORRECT_CAPACITY);
    EXPECT_EQ(ToVector(mer_correct("teh", &ctx_, 0)).at(0), "the");
    mer_correct_free(&ctx_);
    EXPECT_EQ(ctx_.live, 0u);
    EXPECT_EQ(mer_correct("teh", &ctx_, 0), nullptr);
    mer_correct_free(&ctx_); // freeing a dead context does nothing

    // A path without items corrects nothing, numbers included.
    mer_searchpath *bare = mer_searchpath_create(1);
    ASSERT_NE(bare, nullptr);
    mer_correct_ctx c;
    std::memset(&c, 0, sizeof c);
    ASSERT_EQ(mer_correct_init(bare, MER_CORRECT_ALL, MER_ENGLISH, &c), MER_CORRECT_CAPACITY);
    for (const char *w : {"teh", "21th", "thequick"}) {
        SCOPED_TRACE(w);
        char **list = mer_correct(w, &c, 0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list[0], nullptr);
    }
    mer_correct_free(&c);
    mer_searchpath_free(bare);
    EXPECT_EQ(mer_correct_init(path_, MER_CORRECT_ALL, MER_ENGLISH, &ctx_), MER_CORRECT_CAPACITY);
}

TEST_F(CorrectFixture, PossessiveIsPutBack) {
    const auto list = Correct("teh's");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "the's");
    EXPECT_STREQ(ctx_.trail, "'s");
    EXPECT_STREQ(ctx_.core, "teh");
}

// A user's word list kept in a unidict answers through its record visit, with the words as
// engine words of the clam's language.
TEST_F(CorrectFixture, UnidictCandidates) {
    const std::string file = dir_->file("user.udc");
    std::uint32_t status = 0;
    mer_unidict *u = mer_unidictopen(file.c_str(), MER_CLAM_CREATE, &status);
    ASSERT_NE(u, nullptr) << status;
    ASSERT_EQ(mer_unidict_clamopen_with_phon(phon_, MER_CLAM_CREATE, u, &status), nullptr);
    for (const char *w : {"quorlex", "teapot"}) {
        mer_word word;
        ASSERT_EQ(mer_word_set(w, &word, 1), MER_WORD_COMPLETE);
        ASSERT_EQ(mer_unidict_add(u, &word), 1);
    }
    mer_searchpath *path = mer_searchpath_create(2);
    ASSERT_EQ(mer_searchpath_add(u, 0, MER_SEARCH_FRONT, path), 1);
    ASSERT_EQ(mer_searchpath_add(lex_, 0, MER_SEARCH_DEFAULT, path), 1);
    mer_correct_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ASSERT_EQ(mer_correct_init(path, MER_CORRECT_ALL, MER_ENGLISH, &ctx), MER_CORRECT_CAPACITY);
    struct Case {
        const char *word, *first;
    } cases[] = {{"quorlx", "quorlex"}, {"Quorlecs", "Quorlex"}, {"recieve", "receive"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const std::u16string w = U(c.word);
        const auto list =
            ToVector(mer_u_correct(reinterpret_cast<const std::uint16_t *>(w.c_str()), &ctx, 0));
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0], c.first);
    }
    EXPECT_EQ(ctx.items[0]->handle, static_cast<void *>(lex_)); // "receive" came last
    mer_correct_free(&ctx);
    mer_searchpath_free(path);
    mer_unidictclose(u);
    std::remove(file.c_str());
}

// French elided articles are split off, the core corrected alone and the article put back; a
// candidate that cannot take the article is refused.
TEST(CorrectSplits, FrenchElision) {
    TempDir dir;
    WriteLines(dir.file("core.txt"), {"homme", "somme", "eau", "arbre", "ombre"});
    ASSERT_TRUE(RunTool("mkclx", "--language 3 '" + dir.file("core.txt") + "' '" +
                                     dir.file("fr.clx") + "'"));
    std::uint32_t status = 0;
    mer_corelex *core = mer_corelexopen(dir.file("fr.clx").c_str(), 0, &status);
    ASSERT_NE(core, nullptr) << status;
    mer_searchpath *path = mer_searchpath_create(1);
    mer_searchpath_add(core, 0, MER_SEARCH_DEFAULT, path);
    mer_correct_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ASSERT_EQ(mer_correct_init(path, MER_CORRECT_ALL, 3, &ctx), MER_CORRECT_CAPACITY);
    EXPECT_EQ(ctx.has_splits, 1u);
    struct Case {
        const char *word, *first, *refused;
    } cases[] = {
        {"l'homne", "l'homme", "l'somme"},
        {"l'omme", "l'homme", "l'somme"}, // "somme" is as near, but cannot follow "l'"
        {"L'arbee", "L'arbre", nullptr},
        {"d'ombe", "d'ombre", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const auto list = ToVector(mer_correct(c.word, &ctx, 0));
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0], c.first);
        if (c.refused) {
            EXPECT_EQ(IndexOf(list, c.refused), -1);
        }
    }
    mer_correct_free(&ctx);
    mer_searchpath_free(path);
    mer_corelexclose(core);
}

// A word whose sixteen core-lexicon near words fill the table, the last one entering on the
// last rank: the threshold then stands just above the near words' first scores. After
// the re-scoring the table could take the main lexicon's sound-alike candidates; the
// threshold kept from before skips all but the first, the recomputed one lets them in.
TEST(CorrectThreshold, KeptAndRecomputedAfterRescoring) {
    TempDir dir;
    // Sixteen words with the first letter of "cattle" changed: equal scores, each entering
    // last. The main lexicon's words sound alike and score between the re-scored near words
    // and the near words' first scores.
    std::vector<std::string> core_words;
    for (const char c : std::string("bdefghjlmnprstvw"))
        core_words.push_back(c + std::string("attle"));
    WriteLines(dir.file("core.txt"), core_words);
    const std::vector<std::string> sound_alike = {"acttle", "cahttle", "catle",
                                                  "cattel", "cattlle", "ccattle"};
    WriteLines(dir.file("main.txt"), sound_alike);
    ASSERT_TRUE(RunTool("mkclx", "--language 1 '" + dir.file("core.txt") + "' '" +
                                     dir.file("core.clx") + "'"));
    ASSERT_TRUE(RunTool("mkphon", "'" + std::string(QUORLEX_SOURCE_DIR) +
                                      "/tools/mkphon/english.rules' '" + dir.file("en.phn") + "'"));
    ASSERT_TRUE(RunTool("mklex", "--phon '" + dir.file("en.phn") + "' '" + dir.file("main.txt") +
                                     "' '" + dir.file("main.lex") + "'"));
    std::uint32_t status = 0;
    mer_corelex *core = mer_corelexopen(dir.file("core.clx").c_str(), 0, &status);
    mer_phon *phon = mer_phon_alloc(dir.file("en.phn").c_str(), 0, &status);
    mer_cache *cache = mer_cache_create(4, 8);
    ASSERT_TRUE(core && phon && cache);
    mer_lex *lex = mer_lexopen(dir.file("main.lex").c_str(), 0, cache, phon, &status);
    ASSERT_NE(lex, nullptr);
    mer_searchpath *path = mer_searchpath_create(2);
    mer_searchpath_add(core, 0, MER_SEARCH_DEFAULT, path);
    mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, path);
    std::vector<std::string> lists[2];
    const std::uint32_t modes[2] = {MER_THRESHOLD_KEPT, MER_THRESHOLD_RECOMPUTED};
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        mer_correct_ctx ctx;
        std::memset(&ctx, 0, sizeof ctx);
        ASSERT_EQ(mer_correct_init(path, MER_CORRECT_ALL, MER_ENGLISH, &ctx), MER_CORRECT_CAPACITY);
        EXPECT_EQ(ctx.threshold_mode, MER_THRESHOLD_KEPT); // the default
        ctx.threshold_mode = modes[m];
        ctx.score_window = 0; // compare the tables as they stand
        lists[m] = ToVector(mer_correct("cattle", &ctx, 0));
        EXPECT_EQ(lists[m].size(), MER_CORRECT_CAPACITY);
        mer_correct_free(&ctx);
    }
    auto sound_alikes = [&](const std::vector<std::string> &list) {
        int n = 0;
        for (const auto &w : sound_alike)
            n += IndexOf(list, w) >= 0;
        return n;
    };
    EXPECT_EQ(sound_alikes(lists[0]), 1);
    EXPECT_EQ(sound_alikes(lists[1]), static_cast<int>(sound_alike.size()));
    // The first two ranks keep their near-word scores and stay in front in both.
    EXPECT_EQ(std::vector<std::string>(lists[0].begin(), lists[0].begin() + 2),
              std::vector<std::string>({"battle", "dattle"}));
    EXPECT_EQ(std::vector<std::string>(lists[1].begin(), lists[1].begin() + 2),
              std::vector<std::string>({"battle", "dattle"}));
    mer_searchpath_free(path);
    mer_lexclose(lex);
    mer_cache_free(cache);
    mer_phon_free(phon);
    mer_corelexclose(core);
}

// The table against a simple reference: the sixteen best (ties to the earlier entry), equal
// texts with the same value once with their best score.
TEST(CorrectTable, MatchesReferenceOverGeneratedCandidates) {
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        mer_correct_ctx ctx;
        std::memset(&ctx, 0, sizeof ctx);
        ASSERT_EQ(mer_correct_init(nullptr, MER_CORRECT_ALL, MER_ENGLISH, &ctx),
                  MER_CORRECT_CAPACITY);
        struct Ref {
            std::string text;
            std::uint32_t value, score;
            int order;
        };
        std::vector<Ref> ref;
        const int n = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
            const std::string text = "w" + std::to_string(rng() % 24);
            const std::uint32_t value = 1 + rng() % 2;
            const std::uint32_t score = 60000 + rng() % 40;
            mer_correct_add(&ctx, text.c_str(), nullptr, value, score);
            auto it = std::find_if(ref.begin(), ref.end(), [&](const Ref &r) {
                return r.text == text && r.value == value;
            });
            if (it == ref.end())
                ref.push_back({text, value, score, i});
            else if (score > it->score) {
                it->score = score;
                it->order = i;
            }
        }
        std::stable_sort(ref.begin(), ref.end(), [](const Ref &a, const Ref &b) {
            return a.score != b.score ? a.score > b.score : a.order < b.order;
        });
        // An entry pushed out of a full table is forgotten, so a later, better copy of it
        // comes back as new: only the scores of the kept ranks are compared exactly.
        ASSERT_LE(ctx.count, MER_CORRECT_CAPACITY);
        for (std::uint32_t r = 1; r < ctx.count; ++r)
            EXPECT_GE(ctx.records[ctx.order[r - 1]].score, ctx.records[ctx.order[r]].score);
        if (ref.size() <= MER_CORRECT_CAPACITY) {
            ASSERT_EQ(ctx.count, ref.size());
            for (std::uint32_t r = 0; r < ctx.count; ++r) {
                EXPECT_EQ(ctx.records[ctx.order[r]].text, ref[r].text);
                EXPECT_EQ(ctx.records[ctx.order[r]].score, ref[r].score);
            }
        } else {
            EXPECT_EQ(ctx.count, MER_CORRECT_CAPACITY);
            EXPECT_EQ(ctx.records[ctx.order[0]].score, ref[0].score);
        }
        mer_correct_free(&ctx);
    }
}

TEST(CorrectTable, SixteenBestAndThreshold) {
    mer_correct_ctx ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ASSERT_EQ(mer_correct_init(nullptr, MER_CORRECT_ALL, MER_ENGLISH, &ctx), MER_CORRECT_CAPACITY);
    // Seventeen candidates: the worst one (score 1000) is dropped.
    for (std::uint32_t i = 0; i < 17; ++i) {
        const std::string text = "word" + std::to_string(i);
        mer_correct_add(&ctx, text.c_str(), nullptr, 1, 1000 + 10 * i);
    }
    ASSERT_EQ(ctx.count, 16u);
    EXPECT_STREQ(ctx.records[ctx.order[0]].text, "word16");
    EXPECT_STREQ(ctx.records[ctx.order[15]].text, "word1");
    // None of them landed on the last rank, so the threshold is still 0; a worse candidate
    // is refused all the same.
    EXPECT_EQ(ctx.threshold, 0u);
    EXPECT_EQ(mer_correct_add(&ctx, "worse", nullptr, 1, 1005), 0u);
    EXPECT_EQ(ctx.count, 16u);
    for (std::uint32_t r = 0; r < ctx.count; ++r)
        EXPECT_STRNE(ctx.records[ctx.order[r]].text, "worse");
    // One that lands on the last rank sets the threshold just above its score.
    EXPECT_EQ(mer_correct_add(&ctx, "last", nullptr, 1, 1015), 1016u);
    EXPECT_STREQ(ctx.records[ctx.order[15]].text, "last");
    // The same text with the same value moves up with a better score; another value is new.
    mer_correct_add(&ctx, "word3", nullptr, 1, 5000);
    EXPECT_STREQ(ctx.records[ctx.order[0]].text, "word3");
    EXPECT_EQ(ctx.records[ctx.order[0]].score, 5000u);
    int copies = 0;
    for (std::uint32_t r = 0; r < ctx.count; ++r)
        copies += std::string(ctx.records[ctx.order[r]].text) == "word3";
    EXPECT_EQ(copies, 1);
    mer_correct_add(&ctx, "word3", nullptr, 1, 10); // worse: ignored
    EXPECT_EQ(ctx.records[ctx.order[0]].score, 5000u);
    // Scores above the maximum are held at it.
    mer_correct_add(&ctx, "best", nullptr, 2, 70000);
    EXPECT_EQ(ctx.records[ctx.order[0]].score, MER_CORRECT_MAX_SCORE);
    mer_correct_free(&ctx);
}

TEST(CorrectLcs, MatchesBruteForce) {
    // The reference: the longest subsequence of a found by trying every subset of a's letters.
    auto brute = [](const std::string &a, const std::string &b) {
        std::uint32_t best = 0;
        for (std::uint32_t mask = 0; mask < (1u << a.size()); ++mask) {
            std::string sub;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (mask & (1u << i))
                    sub.push_back(a[i]);
            std::size_t j = 0;
            for (char ch : b)
                if (j < sub.size() && sub[j] == ch)
                    ++j;
            if (j == sub.size())
                best = std::max<std::uint32_t>(best, static_cast<std::uint32_t>(sub.size()));
        }
        return best;
    };
    std::mt19937 rng(11);
    for (int i = 0; i < 400; ++i) {
        std::string a, b;
        const int la = rng() % 11, lb = rng() % 14;
        for (int k = 0; k < la; ++k)
            a.push_back(static_cast<char>('a' + rng() % 4));
        for (int k = 0; k < lb; ++k)
            b.push_back(static_cast<char>('a' + rng() % 4));
        SCOPED_TRACE(a + "/" + b);
        EXPECT_EQ(mer_lcs_length(a.c_str(), b.c_str()), brute(a, b));
    }
    const std::string big(100, 'x');
    EXPECT_EQ(mer_lcs_length(big.c_str(), big.c_str()), 64u);
}

} // namespace
} // namespace quorlex
