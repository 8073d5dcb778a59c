// The page cache: creation, flags, replacement by priority class, write-back, and a random
// mix of reads and writes checked against a model of the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/file.h"
#include "engine/base/page_cache.h"
#include "support/TestSupport.h"
#include "wordlist_fixtures.h"

namespace quorlex {
namespace {

using test::ReadFile;

// A file of `blocks` blocks whose block n is filled with the byte n + 1.
std::FILE *MakeFile(const std::string &path, int blocks) {
    std::FILE *f = mer_fopen(path.c_str(), MER_OPEN_CREATE);
    for (int n = 0; n < blocks; ++n) {
        std::vector<unsigned char> block(MER_BLOCK_SIZE, static_cast<unsigned char>(n + 1));
        mer_fwrite(block.data(), block.size(), f);
    }
    return f;
}

TEST(PageCache, CreateAndFlags) {
    struct Case {
        int buffers, slots, expected_slots;
    };
    for (const Case &c :
         std::vector<Case>{{0, 0, 100}, {5, 10, 10}, {10, 100, 100}, {3, -1, 100}}) {
        SCOPED_TRACE(std::to_string(c.buffers) + "/" + std::to_string(c.slots));
        mer_cache *cache = mer_cache_create(c.buffers, c.slots);
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(mer_cache_slot_count(cache), c.expected_slots);
        EXPECT_EQ(mer_cache_free(cache), 1);
    }
    EXPECT_EQ(mer_cache_free(nullptr), 1);

    test::TempDir dir;
    std::FILE *f = MakeFile(dir.file("f"), 3);
    mer_cache *cache = mer_cache_create(1, 4);
    // Neither read nor write: refused.
    EXPECT_EQ(mer_cache_get_block(cache, 0, f, 2), nullptr);
    // Read: the file's bytes; write only: zeros.
    const std::uint8_t *read = mer_cache_get_block(cache, 1, f, MER_CACHE_READ | 2);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read[0], 2);
    EXPECT_EQ(read[1023], 2);
    const std::uint8_t *fresh = mer_cache_get_block(cache, 7, f, MER_CACHE_WRITE);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh[0], 0);
    // A block past the end of the file cannot be read.
    EXPECT_EQ(mer_cache_get_block(cache, 9, f, MER_CACHE_READ), nullptr);
    mer_cache_discard(cache, f);
    EXPECT_EQ(mer_cache_free(cache), 1);
    mer_fclose(f);
}

TEST(PageCache, ReplacementFollowsPriorityClasses) {
    test::TempDir dir;
    std::FILE *f = MakeFile(dir.file("f"), 8);
    mer_cache *cache = mer_cache_create(3, 3);
    // Block 0 in class 1 (least recently used), blocks 1 and 2 in class 3.
    ASSERT_NE(mer_cache_get_block(cache, 0, f, MER_CACHE_READ | 1), nullptr);
    ASSERT_NE(mer_cache_get_block(cache, 1, f, MER_CACHE_READ | 3), nullptr);
    ASSERT_NE(mer_cache_get_block(cache, 2, f, MER_CACHE_READ | 3), nullptr);
    // A class-2 request passes over the class-1 slot and takes the oldest of class 3.
    ASSERT_NE(mer_cache_get_block(cache, 3, f, MER_CACHE_READ | 2), nullptr);
    struct Case {
        std::uint32_t block;
        bool cached;
    };
    for (const Case &c : std::vector<Case>{{0, true}, {2, true}, {3, true}, {1, false}}) {
        SCOPED_TRACE(c.block);
        const mer_cache_stats before = mer_cache_get_stats(cache);
        ASSERT_NE(mer_cache_get_block(cache, c.block, f, MER_CACHE_READ | 0), nullptr);
        EXPECT_EQ(mer_cache_get_stats(cache).hits - before.hits, c.cached ? 1u : 0u);
    }
    // A request of a class above every slot's still gets a slot (the second pass).
    ASSERT_NE(mer_cache_get_block(cache, 5, f, MER_CACHE_READ | 15), nullptr);
    EXPECT_EQ(mer_cache_free(cache), 1);
    mer_fclose(f);
}

TEST(PageCache, WriteBackFlushRenumberAndHead) {
    test::TempDir dir;
    const std::string path = dir.file("f");
    std::FILE *f = MakeFile(path, 4);
    mer_cache *cache = mer_cache_create(2, 2);
    std::uint8_t *b = mer_cache_get_block(cache, 0, f, MER_CACHE_READ | MER_CACHE_WRITE);
    ASSERT_NE(b, nullptr);
    b[0] = 0xAA;
    // The head is block 0: written at once.
    EXPECT_EQ(mer_cache_write_head(cache), 1);
    EXPECT_EQ(ReadFile(path)[0], 0xAA);
    b = mer_cache_get_block(cache, 1, f, MER_CACHE_READ | MER_CACHE_WRITE);
    b[0] = 0xBB;
    // Renumbered, block 1's content goes to block 3.
    EXPECT_EQ(mer_cache_renumber(cache, f, 1, 3), 1);
    EXPECT_EQ(mer_cache_renumber(cache, f, 2, 5), 0);
    // Flush without a file writes and keeps; with the file it drops the slots.
    EXPECT_EQ(mer_cache_flush(cache, nullptr), 1);
    std::vector<unsigned char> bytes = ReadFile(path);
    EXPECT_EQ(bytes[1024], 2);
    EXPECT_EQ(bytes[3 * 1024], 0xBB);
    const mer_cache_stats before = mer_cache_get_stats(cache);
    mer_cache_get_block(cache, 3, f, MER_CACHE_READ);
    EXPECT_EQ(mer_cache_get_stats(cache).hits, before.hits + 1);
    EXPECT_EQ(mer_cache_flush(cache, f), 1);
    mer_cache_get_block(cache, 3, f, MER_CACHE_READ);
    EXPECT_EQ(mer_cache_get_stats(cache).misses, before.misses + 1);
    EXPECT_EQ(mer_cache_free(cache), 1);
    mer_fclose(f);
}

TEST(PageCache, FailedWriteBackFailsTheRequest) {
    test::TempDir dir;
    const std::string path = dir.file("f");
    mer_fclose(MakeFile(path, 2));
    std::FILE *f = mer_fopen(path.c_str(), MER_OPEN_READ); // writes to it fail
    mer_cache *cache = mer_cache_create(1, 1);
    std::uint8_t *b = mer_cache_get_block(cache, 0, f, MER_CACHE_READ | MER_CACHE_WRITE);
    ASSERT_NE(b, nullptr);
    b[0] = 0x55;
    // The only slot is dirty and cannot be written: the request fails, the block stays.
    EXPECT_EQ(mer_cache_get_block(cache, 1, f, MER_CACHE_READ), nullptr);
    const std::uint8_t *again = mer_cache_get_block(cache, 0, f, MER_CACHE_READ);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[0], 0x55);
    EXPECT_EQ(mer_cache_flush(cache, f), 0);
    EXPECT_EQ(mer_cache_free(cache), 1);
    mer_fclose(f);
    EXPECT_EQ(ReadFile(path)[0], 1);
}

TEST(PageCache, RandomUseMatchesAModelOfTheFiles) {
    test::TempDir dir;
    std::mt19937 random(99);
    constexpr int kFiles = 3, kBlocks = 24;
    std::vector<std::FILE *> files;
    std::vector<std::vector<std::vector<unsigned char>>> model(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(MakeFile(dir.file("f" + std::to_string(i)), kBlocks));
        for (int n = 0; n < kBlocks; ++n)
            model[i].push_back(std::vector<unsigned char>(MER_BLOCK_SIZE, (unsigned char)(n + 1)));
    }
    mer_cache *cache = mer_cache_create(3, 7);
    for (int step = 0; step < 20000; ++step) {
        const int file = int(random() % kFiles);
        const int block = int(random() % kBlocks);
        const bool write = random() % 3 == 0;
        const std::uint32_t flags =
            MER_CACHE_READ | (write ? MER_CACHE_WRITE : 0) | std::uint32_t(random() % 4);
        std::uint8_t *data = mer_cache_get_block(cache, std::uint32_t(block), files[file], flags);
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(std::memcmp(data, model[file][block].data(), MER_BLOCK_SIZE), 0)
            << "step " << step;
        if (write) {
            const int at = int(random() % MER_BLOCK_SIZE);
            data[at] = model[file][block][at] = (unsigned char)random();
        }
        if (step % 5000 == 4999) {
            ASSERT_EQ(mer_cache_flush(cache, files[random() % kFiles]), 1);
        }
    }
    const mer_cache_stats stats = mer_cache_get_stats(cache);
    EXPECT_EQ(stats.hits + stats.misses, 20000u);
    EXPECT_EQ(mer_cache_free(cache), 1);
    for (int i = 0; i < kFiles; ++i) {
        mer_fclose(files[i]);
        std::vector<unsigned char> expected;
        for (const auto &block : model[i])
            expected.insert(expected.end(), block.begin(), block.end());
        EXPECT_EQ(ReadFile(dir.file("f" + std::to_string(i))), expected) << i;
    }
}

// Threads that hold blocks keep them until they let go: another thread's misses take no slot a
// holder has pinned, a read then comes uncached and a change fails, and once a holder lets go
// (mer_cache_release) its slot serves the others again.
TEST(PageCache, HeldBlocksStayWithTheirThreads) {
    test::TempDir dir;
    std::FILE *f = MakeFile(dir.file("f"), 4);
    mer_cache *cache = mer_cache_create(2, 2);
    ASSERT_TRUE(f && cache);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::thread> holders;
    std::vector<std::promise<const std::uint8_t *>> got(2);
    for (int h = 0; h < 2; ++h) {
        std::future<const std::uint8_t *> ready = got[h].get_future();
        holders.emplace_back([&, h] {
            const std::uint8_t *b = mer_cache_get_block(cache, h, f, MER_CACHE_READ);
            got[h].set_value(b);
            released.wait();
            if (h == 0)
                mer_cache_release(cache);
        });
        const std::uint8_t *b = ready.get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b[0], h + 1);
    }
    // Both slots are held: block 2 is read all the same, but cannot be changed.
    const std::uint8_t *spare = mer_cache_get_block(cache, 2, f, MER_CACHE_READ);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare[0], 3);
    EXPECT_EQ(mer_cache_get_block(cache, 3, f, MER_CACHE_READ | MER_CACHE_WRITE), nullptr);
    release.set_value();
    holders[0].join();
    // Holder 0 let go: its slot takes the change.
    std::uint8_t *changed = mer_cache_get_block(cache, 3, f, MER_CACHE_READ | MER_CACHE_WRITE);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed[0], 4);
    holders[1].join();
    EXPECT_EQ(mer_cache_free(cache), 1);
    mer_fclose(f);
}

TEST(PageCache, AThreadKeepsNoRecordOfTheCachesItFreed) {
    test::TempDir dir;
    std::FILE *f = MakeFile(dir.file("f"), 2);
    ASSERT_NE(f, nullptr);
    // A long-running thread makes, reads through and frees cache after cache: what it keeps of
    // them, which every block read searches, does not grow with their number.
    mer_cache *kept = mer_cache_create(2, 2);
    ASSERT_NE(mer_cache_get_block(kept, 0, f, MER_CACHE_READ), nullptr);
    const std::size_t before = mer_cache_thread_records();
    for (int round = 0; round < 2000; ++round) {
        mer_cache *cache = mer_cache_create(1, 1);
        ASSERT_NE(mer_cache_get_block(cache, round % 2, f, MER_CACHE_READ), nullptr);
        ASSERT_EQ(mer_cache_thread_records(), before + 1);
        EXPECT_EQ(mer_cache_free(cache), 1);
    }
    EXPECT_EQ(mer_cache_thread_records(), before);
    // The cache still in use keeps its record and its pin.
    const std::uint8_t *block = mer_cache_get_block(kept, 1, f, MER_CACHE_READ);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(mer_cache_free(kept), 1);
    mer_fclose(f);
}

} // namespace
} // namespace quorlex
