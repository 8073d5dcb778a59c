// The bit writer and the bit reader agree on fields of every width, read through the page
// cache (across its blocks) and in a map of the file, from a base offset inside a block; a read
// past the limit fails and stays failed.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "engine/base/file.h"
#include "engine/base/page_cache.h"
#include "engine/thesaurus/bit_reader.h"
#include "engine/thesaurus/bit_writer.h"
#include "platform/MappedFile.h"
#include "support/TestSupport.h"

namespace quorlex::test {
namespace {

// A file of `pad` bytes followed by the writer's bytes.
std::string WriteFile(const TempDir &dir, const mer_bit_writer &w, std::size_t pad) {
    const std::string path = dir.file("bits");
    std::FILE *f = std::fopen(path.c_str(), "wb");
    const std::vector<std::uint8_t> lead(pad, 0xA5);
    if (!lead.empty())
        std::fwrite(lead.data(), 1, lead.size(), f);
    std::fwrite(w.bytes.data(), 1, w.bytes.size(), f);
    std::fclose(f);
    return path;
}

TEST(ThesaurusBits, RandomFieldWidthsRoundTrip) {
    TempDir dir;
    std::mt19937 rng(12);
    struct Field {
        unsigned width;
        std::uint32_t value;
        bool nibbles;
    };
    std::vector<Field> fields;
    mer_bit_writer w;
    for (int i = 0; i < 20000; ++i) {
        Field f;
        f.nibbles = rng() % 8 == 0;
        f.width = 1 + rng() % 32;
        f.value = static_cast<std::uint32_t>(rng()) & (f.width == 32 ? ~0u : (1u << f.width) - 1);
        if (f.nibbles) {
            f.value %= 100;
            w.nibble_number(f.value);
        } else {
            w.put(f.value, f.width);
        }
        fields.push_back(f);
    }
    const std::uint64_t total = w.bits;
    for (const bool mapped : {false, true})
        for (std::size_t pad : {std::size_t(0), std::size_t(777)}) {
            SCOPED_TRACE(pad);
            SCOPED_TRACE(mapped ? "map" : "page cache");
            const std::string path = WriteFile(dir, w, pad);
            std::FILE *file = mer_fopen(path.c_str(), MER_OPEN_READ);
            ASSERT_NE(file, nullptr);
            mer_cache *cache = mer_cache_create(2, 2); // every block switch goes to the file
            platform::MappedFile map;
            mer_bits bits;
            if (mapped) {
                ASSERT_TRUE(platform::MapFile(file, map));
                ASSERT_TRUE(mer_bits_init_mapped(&bits, map.data, map.size, pad, w.bytes.size()));
            } else {
                mer_bits_init(&bits, cache, file, pad, w.bytes.size());
            }
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const Field &f = fields[i];
                std::uint32_t v = 0;
                if (f.nibbles)
                    ASSERT_TRUE(mer_bits_nibble_number(&bits, 1000, &v)) << i;
                else
                    v = mer_bits_read(&bits, f.width);
                ASSERT_EQ(v, f.value) << "field " << i << " of width " << f.width;
            }
            EXPECT_EQ(mer_bits_tell(&bits), total);
            EXPECT_EQ(bits.failed, 0);
            // A read past the limit fails, gives 0 and leaves the reader failed.
            ASSERT_TRUE(mer_bits_seek(&bits, w.bytes.size()));
            EXPECT_EQ(mer_bits_read(&bits, 1), 0u);
            EXPECT_EQ(bits.failed, 1);
            mer_bits_clear(&bits);
            EXPECT_FALSE(mer_bits_seek(&bits, w.bytes.size() + 1));
            mer_bits_clear(&bits);
            EXPECT_FALSE(mer_bits_skip(&bits, 9));
            // Seeking back reads the same fields again.
            mer_bits_clear(&bits);
            ASSERT_TRUE(mer_bits_seek_bit(&bits, 0));
            if (!fields[0].nibbles) {
                EXPECT_EQ(mer_bits_read(&bits, fields[0].width), fields[0].value);
            }
            platform::UnmapFile(map);
            mer_cache_free(cache);
            mer_fclose(file);
        }
}

TEST(ThesaurusBits, MappedSpanMustLieInsideTheMap) {
    const std::uint8_t bytes[8] = {0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89};
    struct Case {
        std::uint64_t base, limit;
        bool ok;
    };
    const Case cases[] = {{0, 8, true}, {3, 5, true}, {8, 0, true}, {3, 6, false}, {9, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        SCOPED_TRACE(c.limit);
        mer_bits bits;
        EXPECT_EQ(mer_bits_init_mapped(&bits, bytes, sizeof bytes, c.base, c.limit) != 0, c.ok);
        EXPECT_EQ(bits.failed, c.ok ? 0 : 1);
        EXPECT_EQ(mer_bits_left(&bits), c.ok ? 8 * c.limit : 0);
    }
    // Fields near the end, where no eight bytes follow, and one past it.
    mer_bits bits;
    ASSERT_TRUE(mer_bits_init_mapped(&bits, bytes, sizeof bytes, 3, 5));
    ASSERT_TRUE(mer_bits_seek_bit(&bits, 4));
    EXPECT_EQ(mer_bits_read(&bits, 32), 0x12345678u);
    EXPECT_EQ(mer_bits_read(&bits, 4), 0x9u);
    EXPECT_EQ(mer_bits_read(&bits, 1), 0u);
    EXPECT_EQ(bits.failed, 1);
}

TEST(ThesaurusBits, PassesFieldsUpToTheirMarks) {
    // Fields of 5 bits; those with the top bit set are marks: 0, 17 (mark), 3, 16 (mark), 1.
    mer_bit_writer w;
    for (std::uint32_t v : {0u, 17u, 3u, 16u, 1u})
        w.put(v, 5);
    w.pad();
    TempDir dir;
    const std::string path = WriteFile(dir, w, 0);
    std::FILE *file = mer_fopen(path.c_str(), MER_OPEN_READ);
    ASSERT_NE(file, nullptr);
    mer_cache *cache = mer_cache_create(1, 1);
    platform::MappedFile map;
    ASSERT_TRUE(platform::MapFile(file, map));
    struct Case {
        std::uint32_t marks;
        std::uint64_t end;
        int ok;
        std::uint64_t pos; // where the reader stands afterwards
        int failed;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0},    {1, 100, 1, 10, 0},
        {2, 100, 1, 20, 0}, {2, 19, 0, 20, 0}, // the second mark ends past the end position
        {3, 100, 0, 30, 1}, // no third mark: the padding bits 25 to 31 end at the limit
    };
    for (const bool mapped : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(mapped ? "map" : "page cache");
            SCOPED_TRACE(c.marks);
            mer_bits bits;
            if (mapped)
                ASSERT_TRUE(mer_bits_init_mapped(&bits, map.data, map.size, 0, w.bytes.size()));
            else
                mer_bits_init(&bits, cache, file, 0, w.bytes.size());
            EXPECT_EQ(mer_bits_pass_marked(&bits, 5, c.marks, c.end), c.ok);
            EXPECT_EQ(mer_bits_tell(&bits), c.pos);
            EXPECT_EQ(bits.failed, c.failed);
        }
    platform::UnmapFile(map);
    mer_cache_free(cache);
    mer_fclose(file);
}

TEST(ThesaurusBits, BytesAndNibbleNumbers) {
    mer_bit_writer w;
    w.nibble_number(18); // 15 + 3
    w.put(5, 3);
    w.pad();
    const std::uint8_t text[] = {1, 2, 3, 250};
    w.put_bytes(text, sizeof text);
    ASSERT_EQ(w.bytes.size(), 2u + 4u);
    EXPECT_EQ(w.bytes[0], 0xF3);
    EXPECT_EQ(w.bytes[1], 0xA0); // 101 and five zero bits
    EXPECT_EQ(mer_bits_for(0), 1u);
    EXPECT_EQ(mer_bits_for(255), 8u);
    EXPECT_EQ(mer_bits_for(256), 9u);
    TempDir dir;
    const std::string path = WriteFile(dir, w, 1023);
    std::FILE *file = mer_fopen(path.c_str(), MER_OPEN_READ);
    mer_cache *cache = mer_cache_create(1, 1);
    mer_bits bits;
    mer_bits_init(&bits, cache, file, 1023, w.bytes.size());
    std::uint32_t n = 0;
    ASSERT_TRUE(mer_bits_nibble_number(&bits, 100, &n));
    EXPECT_EQ(n, 18u);
    // A nibble number above its maximum fails.
    mer_bits_seek(&bits, 0);
    EXPECT_FALSE(mer_bits_nibble_number(&bits, 17, &n));
    mer_bits_clear(&bits);
    mer_bits_seek(&bits, 2);
    std::uint8_t out[4];
    ASSERT_TRUE(mer_bits_bytes(&bits, out, 4)); // crosses from block 0 into block 1
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 4), std::vector<std::uint8_t>(text, text + 4));
    EXPECT_FALSE(mer_bits_bytes(&bits, out, 1));
    mer_cache_free(cache);
    mer_fclose(file);
}

} // namespace
} // namespace quorlex::test
