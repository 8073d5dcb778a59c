// The page cache against a simple model of what every block holds: long random runs of reads,
// writes, renumberings, flushes and discards over several files and cache sizes, each block
// read back compared with the model and the files compared with it at the end.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

constexpr std::size_t kBlocks = 16;
constexpr std::size_t kSize = 1024;
using Block = std::vector<std::uint8_t>;

// The bytes of block b as the file holds them now.
Block OnDisk(std::FILE *file, const std::string &path, std::size_t b) {
    // The block is read through a second stream, which cannot see bytes still waiting in the
    // buffer of the first.
    std::fflush(file);
    Block out(kSize, 0);
    std::FILE *in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return out;
    // A short read shrinks the block, so one that is cut off by the end of the file can never
    // equal a full model block.
    if (std::fseek(in, static_cast<long>(b * kSize), SEEK_SET) == 0)
        out.resize(std::fread(out.data(), 1, kSize, in));
    std::fclose(in);
    return out;
}

TEST(PageCacheModel, EveryBlockReadsAsTheModelSays) {
    struct Case {
        const char *name;
        int buffers, slots;
    };
    // Three files of 16 blocks make 48 blocks in all. The first three cases have fewer slots than
    // that and force reuse, the fourth matches the number and the last exceeds it.
    const std::vector<Case> cases = {
        {"one slot", 1, 1},     {"three slots", 2, 3},  {"provider size", 5, 10},
        {"all cached", 48, 48}, {"more slots", 8, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The seed comes from the case alone, 1 * 31 + 1 = 32 for the first, so a failing
        // operation number can be reached again by rerunning.
        std::mt19937 rng(static_cast<std::uint32_t>(c.slots * 31 + c.buffers));
        std::vector<std::string> paths;
        std::vector<std::FILE *> files;
        std::vector<std::vector<Block>> model(3, std::vector<Block>(kBlocks, Block(kSize)));
        for (std::size_t f = 0; f < 3; ++f) {
            paths.push_back(dir.file("f" + std::to_string(f)));
            std::FILE *file = std::fopen(paths[f].c_str(), "w+b");
            ASSERT_NE(file, nullptr);
            for (auto &block : model[f]) {
                for (auto &byte : block)
                    byte = static_cast<std::uint8_t>(rng());
                ASSERT_EQ(std::fwrite(block.data(), 1, kSize, file), kSize);
            }
            std::fflush(file);
            files.push_back(file);
        }
        mer_cache *cache = mer_cache_create(c.buffers, c.slots);
        ASSERT_NE(cache, nullptr);
        for (int op = 0; op < 6000; ++op) {
            const std::size_t f = rng() % 3, b = rng() % kBlocks;
            // The model ignores the priority: it may affect what stays cached, but never the bytes
            // read.
            const std::uint32_t priority = rng() % 4;
            SCOPED_TRACE("op " + std::to_string(op) + " file " + std::to_string(f) + " block " +
                         std::to_string(b));
            // Renumbering a block to itself serves as a probe: it returns 1 if the block is cached
            // and changes nothing. It has to come before the operation, which may itself bring the
            // block into the cache.
            const bool cached = mer_cache_renumber(cache, files[f], static_cast<std::uint32_t>(b),
                                                   static_cast<std::uint32_t>(b)) == 1;
            switch (rng() % 10) {
            case 0:
            case 1:
            case 2:
            case 3: { // read
                const std::uint8_t *buf = mer_cache_get_block(cache, static_cast<std::uint32_t>(b),
                                                              files[f], MER_CACHE_READ | priority);
                ASSERT_NE(buf, nullptr);
                ASSERT_EQ(Block(buf, buf + kSize), model[f][b]);
                break;
            }
            case 4:
            case 5: { // change a few bytes
                std::uint8_t *buf =
                    mer_cache_get_block(cache, static_cast<std::uint32_t>(b), files[f],
                                        MER_CACHE_READ | MER_CACHE_WRITE | priority);
                ASSERT_NE(buf, nullptr);
                ASSERT_EQ(Block(buf, buf + kSize), model[f][b]);
                for (int n = 0; n < 4; ++n) {
                    const std::size_t at = rng() % kSize;
                    buf[at] = static_cast<std::uint8_t>(rng());
                    // The model changes together with the buffer; the file may lag behind both
                    // until the block is written back.
                    model[f][b][at] = buf[at];
                }
                break;
            }
            case 6: { // a block written without reading: zeros unless it is cached
                std::uint8_t *buf = mer_cache_get_block(cache, static_cast<std::uint32_t>(b),
                                                        files[f], MER_CACHE_WRITE | priority);
                ASSERT_NE(buf, nullptr);
                // The buffer is not modified here, yet the zeros replace the file's old bytes in
                // the model, so the cache must write back even an untouched block obtained for
                // writing.
                if (!cached)
                    model[f][b].assign(kSize, 0);
                ASSERT_EQ(Block(buf, buf + kSize), model[f][b]);
                break;
            }
            case 7: { // renumber
                const std::size_t to = rng() % kBlocks;
                const int r = mer_cache_renumber(cache, files[f], static_cast<std::uint32_t>(b),
                                                 static_cast<std::uint32_t>(to));
                ASSERT_EQ(r, cached ? 1 : 0);
                // The moved bytes replace whatever block "to" held. Number b is then no longer
                // cached and reads from the file again, so changes that were never written back
                // under b disappear from it. The copy must come first, before model[f][b] is
                // overwritten.
                if (r && to != b) {
                    model[f][to] = model[f][b];
                    model[f][b] = OnDisk(files[f], paths[f], b);
                }
                break;
            }
            case 8: // write back one file or all
                // Flushing changes no block's contents, so the model stays as it is.
                ASSERT_EQ(mer_cache_flush(cache, rng() % 2 ? files[f] : nullptr), 1);
                break;
            default: // drop a file's blocks unwritten
                // The second draw makes a discard happen in about one of 40 operations, which lets
                // unwritten changes build up in between.
                if (rng() % 4 == 0) {
                    mer_cache_discard(cache, files[f]);
                    // The model does not record which changes had reached the file, so all 16
                    // blocks are taken from disk again.
                    for (std::size_t k = 0; k < kBlocks; ++k)
                        model[f][k] = OnDisk(files[f], paths[f], k);
                }
                break;
            }
            if (HasFatalFailure())
                break;
        }
        // The cache has to be freed while the files are open, because this is when the remaining
        // changes are written to them. From here on the files alone must match the model.
        EXPECT_EQ(mer_cache_free(cache), 1);
        for (std::size_t f = 0; f < 3; ++f) {
            for (std::size_t k = 0; k < kBlocks; ++k)
                EXPECT_EQ(OnDisk(files[f], paths[f], k), model[f][k])
                    << "file " << f << " block " << k;
            std::fclose(files[f]);
        }
        if (HasFatalFailure())
            return;
    }
}

} // namespace
} // namespace quorlex::test
