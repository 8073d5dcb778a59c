// Eight threads verify, correct and hyphenate at once on one set of opened dictionaries (the
// demo's English main and core lexicons, its hyphenation patterns, one page cache and one
// search path), each with its own verification and correction contexts, and every thread must
// get the answers that one thread alone gets. scripts/test also builds this program with the
// thread sanitizer, which reports any data race between the threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/correct/correct.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/verify/verify.h"
#include "engine/wordlists/clam.h"
#include "support/TestSupport.h"

namespace quorlex {
namespace {

using test::TempDir;

const char *kWords = "/usr/share/dict/american-english";
const char *kPatterns = "/usr/share/hyphen/hyph_en_US.dic";
constexpr int kThreads = 8;

bool RunStep(const std::string &step, const std::string &data) {
    const std::string cmd = "'" + std::string(QUORLEX_SOURCE_DIR) + "/scripts/demo-data.d/" + step +
                            "' '" + QUORLEX_BINARY_DIR + "' '" + data + "' > /dev/null";
    return std::system(cmd.c_str()) == 0;
}

// Words of letters only, every 25th of the list, and one-letter changes of some of them.
std::vector<std::string> Words() {
    std::ifstream in(kWords);
    std::vector<std::string> out;
    std::size_t n = 0;
    for (std::string line; std::getline(in, line); ++n) {
        bool letters = !line.empty() && line.size() < 40;
        for (unsigned char c : line)
            letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (letters && n % 25 == 0)
            out.push_back(line);
    }
    const std::size_t real = out.size();
    for (std::size_t i = 0; i < real; i += 7) {
        std::string w = out[i];
        w[w.size() / 2] = w[w.size() / 2] == 'e' ? 'a' : 'e';
        out.push_back(w);
    }
    return out;
}

struct Shared {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_lex *lex = nullptr;
    mer_corelex *core = nullptr;
    mer_hyph *hyph = nullptr;
    mer_searchpath *path = nullptr;
    ~Shared() {
        mer_searchpath_free(path);
        mer_hyphclose(hyph);
        mer_corelexclose(core);
        mer_lexclose(lex);
        mer_cache_free(cache);
        mer_phon_free(phon);
    }
};

// What one thread answers: per word its verification, and for some its corrections and
// hyphenation marks.
std::vector<std::string> Answers(const Shared &d, const std::vector<std::string> &words,
                                 std::size_t first) {
    mer_verify_ctx vctx;
    std::memset(&vctx, 0, sizeof vctx);
    mer_verify_init(d.path, MER_VERIFY_SPELLING, MER_ENGLISH, &vctx);
    mer_correct_ctx cctx;
    std::memset(&cctx, 0, sizeof cctx);
    mer_correct_init(d.path, MER_CORRECT_ALL, MER_ENGLISH, &cctx);
    std::vector<std::string> out;
    // Each thread starts at another word, so that the threads meet different blocks at once.
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::size_t i = (first + k) % words.size();
        const std::string &w = words[i];
        std::uint32_t detail = 0;
        std::string a = std::to_string(i) + " " + w + " " +
                        std::to_string(mer_verify(w.c_str(), &vctx, &detail)) + " " +
                        std::to_string(vctx.result);
        if (i % 40 == 0) {
            for (char **list = mer_correct(w.c_str(), &cctx, 0); list && *list; ++list)
                a += std::string(" ") + *list;
        }
        std::uint8_t marks[MER_HYPH_MARKS] = {0};
        mer_hyphenate(w.c_str(), marks, d.hyph);
        for (std::size_t j = 0; j < w.size(); ++j)
            a += static_cast<char>('0' + (marks[j] & MER_HYPH_GRADE_MASK));
        out.push_back(a);
    }
    mer_correct_free(&cctx);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SharedHandles, EightThreadsGetTheAnswersOfOne) {
    if (!std::ifstream(kWords) || !std::ifstream(kPatterns))
        GTEST_SKIP() << "wamerican or hyphen-en-us is not installed";
    TempDir dir;
    ASSERT_TRUE(RunStep("lexicon", dir.path()));
    ASSERT_TRUE(RunStep("hyphenation", dir.path()));
    const std::string folder = dir.file("Providers/Meridian/11.00");
    Shared d;
    std::uint32_t status = 0;
    d.phon = mer_phon_alloc((folder + "/usa.env").c_str(), 0, &status);
    ASSERT_NE(d.phon, nullptr) << status;
    // The provider's small cache: the threads keep evicting each other's blocks.
    d.cache = mer_cache_create(5, 10);
    d.lex = mer_lexopen((folder + "/usa.lex").c_str(), 0, d.cache, d.phon, &status);
    ASSERT_NE(d.lex, nullptr) << status;
    d.core = mer_corelexopen((folder + "/usa.clx").c_str(), 0, &status);
    ASSERT_NE(d.core, nullptr) << status;
    d.hyph = mer_hyphopen((folder + "/usa37.hyp").c_str(), 0, &status);
    ASSERT_NE(d.hyph, nullptr) << status;
    d.path = mer_searchpath_create(2);
    ASSERT_EQ(mer_searchpath_add(d.core, 0, MER_SEARCH_DEFAULT, d.path), 1);
    ASSERT_EQ(mer_searchpath_add(d.lex, 0, MER_SEARCH_DEFAULT, d.path), 1);

    const std::vector<std::string> words = Words();
    ASSERT_GT(words.size(), 1000u);
    const std::vector<std::string> alone = Answers(d, words, 0);

    std::vector<std::vector<std::string>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { got[t] = Answers(d, words, t * words.size() / kThreads); });
    for (auto &th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        ASSERT_EQ(got[t].size(), alone.size());
        for (std::size_t i = 0; i < alone.size(); ++i)
            ASSERT_EQ(got[t][i], alone[i]);
    }
}

// A user word list changes while other threads look words up in it and in the main lexicon
// through the same page cache: the clam's own lock keeps its changes and lookups apart, and the
// cache keeps each thread's block.
TEST(SharedHandles, ClamChangesWhileOthersLookUp) {
    TempDir dir;
    ASSERT_TRUE(test::RunTool("mkphon", "'" + std::string(QUORLEX_SOURCE_DIR) +
                                            "/tools/mkphon/english.rules' '" + dir.file("en.phon") +
                                            "'"));
    test::WriteLines(dir.file("words.txt"), {"walk", "talk", "house", "garden", "river"});
    ASSERT_TRUE(test::RunTool("mklex", "--phon '" + dir.file("en.phon") + "' '" +
                                           dir.file("words.txt") + "' '" + dir.file("en.lex") +
                                           "'"));
    std::uint32_t status = 0;
    mer_phon *phon = mer_phon_alloc(dir.file("en.phon").c_str(), 0, &status);
    ASSERT_NE(phon, nullptr) << status;
    mer_cache *cache = mer_cache_create(3, 6);
    mer_lex *lex = mer_lexopen(dir.file("en.lex").c_str(), 0, cache, phon, &status);
    ASSERT_NE(lex, nullptr) << status;
    mer_clam *clam = mer_multi_clamopen(dir.file("user.clam").c_str(), nullptr, MER_CLAM_CREATE,
                                        cache, phon, 0, &status);
    ASSERT_NE(clam, nullptr) << status;
    const std::vector<std::string> kept = {"quorlex", "meridian", "tavro"};
    for (const auto &w : kept)
        ASSERT_EQ(mer_clam_add(w.c_str(), clam), 1);

    std::atomic<int> misses{0}, refused{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        // The writer: words come and go, many of them, so that the clam's blocks split. No
        // change may fail for want of a slot that a reader holds.
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < 300; ++i) {
                const std::string w = "added" + std::to_string(i);
                const int done = round % 2 == 0 ? mer_clam_add(w.c_str(), clam)
                                                : mer_clam_delete(w.c_str(), clam);
                if (done != 1)
                    ++refused;
            }
    });
    for (int t = 0; t < kThreads - 1; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                std::uint32_t value = 0, variant = 0;
                for (const auto &w : kept)
                    if (!mer_clam_find(w.c_str(), clam, &value, &variant))
                        ++misses;
                if (!mer_lex_find(reinterpret_cast<const std::uint8_t *>("garden"), lex, &value,
                                  &variant))
                    ++misses;
            }
        });
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(misses.load(), 0);
    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(mer_clamclose(clam), 1);
    mer_lexclose(lex);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

} // namespace
} // namespace quorlex
