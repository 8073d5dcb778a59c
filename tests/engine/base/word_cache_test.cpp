#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/word_cache.h"

namespace quorlex {
namespace {

struct CacheDeleter {
    void operator()(mer_wordcache *c) const { mer_wordcache_free(c); }
};
using Cache = std::unique_ptr<mer_wordcache, CacheDeleter>;

std::vector<std::string> contents(mer_wordcache *c) {
    std::vector<std::string> words;
    char buf[64];
    for (mer_wordcache_rewind(c); !mer_wordcache_atend(c); mer_wordcache_next(c)) {
        mer_wordcache_get(buf, c);
        words.push_back(buf);
    }
    return words;
}

bool insert(mer_wordcache *c, const std::string &w) {
    return !mer_wordcache_find(w.c_str(), c) && mer_wordcache_add(w.c_str(), c);
}

TEST(WordCache, LayoutAndEdgeCases) {
    // With m = 2 the word "a" is stored as 01 01 61 00.
    Cache c(mer_wordcache_create(16, 2, MER_ENGLISH));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, MER_KIND_WORDCACHE);
    EXPECT_EQ(c->language, MER_ENGLISH);
    ASSERT_TRUE(insert(c.get(), "a"));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(c->buffer), 4), std::string("\x01\x01"
                                                                               "a\0",
                                                                               4));
    EXPECT_EQ(c->used, 4u);

    // A proper prefix of a stored word is not found; the cursor is on the longer word.
    Cache p(mer_wordcache_create(64, 0, MER_ENGLISH));
    ASSERT_TRUE(insert(p.get(), "apple"));
    ASSERT_TRUE(insert(p.get(), "zebra"));
    EXPECT_EQ(mer_wordcache_find("app", p.get()), 0);
    EXPECT_EQ(p->cursor, 0u);
    EXPECT_EQ(mer_wordcache_find("apples", p.get()), 0);
    EXPECT_EQ(p->cursor, 6u); // "apples" goes after "apple"
    EXPECT_EQ(mer_wordcache_find("zebra", p.get()), 1);
    EXPECT_EQ(p->cursor, 6u);
    // Bytes compare unsigned: 0xE9 sorts after every ASCII letter.
    ASSERT_TRUE(insert(p.get(), "\xe9t\xe9"));
    ASSERT_TRUE(insert(p.get(), ""));
    EXPECT_EQ(contents(p.get()), (std::vector<std::string>{"", "apple", "zebra", "\xe9t\xe9"}));
    EXPECT_EQ(p->count, 4u);

    // Deleting leaves the cursor on the following entry.
    ASSERT_EQ(mer_wordcache_find("apple", p.get()), 1);
    mer_wordcache_delete(p.get());
    char buf[64];
    mer_wordcache_get(buf, p.get());
    EXPECT_STREQ(buf, "zebra");
    EXPECT_EQ(p->count, 3u);

    // A 70-byte word comes back as its first 63 bytes.
    Cache l(mer_wordcache_create(128, 1, MER_ENGLISH));
    const std::string longWord(70, 'w');
    ASSERT_TRUE(insert(l.get(), longWord));
    mer_wordcache_rewind(l.get());
    mer_wordcache_get(buf, l.get());
    EXPECT_EQ(std::string(buf), longWord.substr(0, 63));
    mer_wordcache_free(nullptr);
}

TEST(WordCache, FullAndGrowing) {
    Cache c(mer_wordcache_create(8, 0, MER_ENGLISH));
    ASSERT_TRUE(insert(c.get(), "abcd")); // 5 bytes
    // "efgh" needs 5 more: the buffer is full and does not grow.
    EXPECT_EQ(mer_wordcache_find("efgh", c.get()), 0);
    EXPECT_EQ(mer_wordcache_add("efgh", c.get()), 0);
    EXPECT_EQ(contents(c.get()), std::vector<std::string>{"abcd"});
    EXPECT_EQ(c->capacity, 8u);
    // With a growth step of 2048 it grows by 2048 bytes.
    mer_wordcache_setgrow(2048, c.get());
    EXPECT_EQ(mer_wordcache_find("efgh", c.get()), 0);
    EXPECT_EQ(mer_wordcache_add("efgh", c.get()), 1);
    EXPECT_EQ(c->capacity, 8u + 2048u);
    EXPECT_EQ(contents(c.get()), (std::vector<std::string>{"abcd", "efgh"}));
    // A word longer than one step makes the buffer grow several times.
    mer_wordcache_setgrow(16, c.get());
    const std::string big(100, 'z');
    ASSERT_TRUE(mer_wordcache_find("a", c.get()) == 0);
    EXPECT_TRUE(insert(c.get(), std::string(3000, 'q')));
    EXPECT_GE(c->capacity, c->used);
    EXPECT_EQ(c->count, 3u);
}

TEST(WordCache, AgreesWithStdSet) {
    // Random additions, deletions and look-ups checked against std::set, for several marker
    // counts, with small buffers that have to grow.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const size_t markers = seed % 3;
        Cache c(mer_wordcache_create(32, markers, MER_ENGLISH));
        ASSERT_TRUE(c);
        mer_wordcache_setgrow(64, c.get());
        std::set<std::string> ref;
        // A small alphabet with bytes above 127, so that prefixes and equal words are common.
        const std::string alphabet = "ab\x7f\x80\xe9";
        auto randomWord = [&] {
            std::string w(rng() % 6, ' ');
            for (char &ch : w)
                ch = alphabet[rng() % alphabet.size()];
            return w;
        };
        for (int step = 0; step < 4000; ++step) {
            std::string w = randomWord();
            int found = mer_wordcache_find(w.c_str(), c.get());
            ASSERT_EQ(found, ref.count(w) ? 1 : 0) << step;
            switch (rng() % 3) {
            case 0:
                if (!found) {
                    ASSERT_EQ(mer_wordcache_add(w.c_str(), c.get()), 1);
                    ref.insert(w);
                }
                break;
            case 1:
                if (found) {
                    mer_wordcache_delete(c.get());
                    ref.erase(w);
                }
                break;
            default:
                break;
            }
            ASSERT_EQ(c->count, ref.size());
            // The check without the lock knows when the cache holds no word.
            ASSERT_EQ(mer_wordcache_may_hold(c.get()), ref.empty() ? 0 : 1);
        }
        EXPECT_EQ(contents(c.get()), std::vector<std::string>(ref.begin(), ref.end()));
        // Every stored entry carries its markers.
        size_t expectedBytes = 0;
        for (const auto &w : ref)
            expectedBytes += markers + w.size() + 1;
        EXPECT_EQ(c->used, expectedBytes);
    }
}

} // namespace
} // namespace quorlex
