/*
 * Checks a cursor over a fixed byte array whose reads return true and advance by their width, or
 * return false and leave the position alone. The tests go from plain reads in both byte orders,
 * through failures at the end and counts large enough to overflow, to sub-readers, strings and
 * reads at absolute offsets. The expected numbers follow from the layout of kBytes, so changing
 * that array changes most of them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/byte_reader.h"

namespace quorlex {
namespace {

// 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08, then "ab" NUL, then 0xFF.
const uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 'a', 'b', 0x00, 0xFF};

TEST(ByteReader, ReadsBothByteOrders) {
    struct Case {
        const char *name;
        size_t width;
        bool little;
        uint64_t value;
    };
    const Case cases[] = {
        {"u16le", 2, true, 0x0201},
        {"u16be", 2, false, 0x0102},
        {"u24le", 3, true, 0x030201},
        {"u24be", 3, false, 0x010203},
        {"u32le", 4, true, 0x04030201},
        {"u32be", 4, false, 0x01020304},
        {"u64le", 8, true, 0x0807060504030201ull},
        {"u64be", 8, false, 0x0102030405060708ull},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader r(kBytes, sizeof kBytes);
        uint64_t v = 0;
        ASSERT_TRUE(c.little ? r.uint_le(c.width, v) : r.uint_be(c.width, v));
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(r.position(), c.width);
        EXPECT_EQ(r.remaining(), sizeof kBytes - c.width);
    }
    // Reads of different widths and orders in a row: 01 02, then 03 04 05 06, then 07. Each value
    // is right only if the read before it moved by exactly its own width.
    ByteReader r(kBytes, sizeof kBytes);
    uint16_t a;
    uint32_t b;
    uint8_t c;
    ASSERT_TRUE(r.u16le(a) && r.u32be(b) && r.u8(c));
    EXPECT_EQ(a, 0x0201);
    EXPECT_EQ(b, 0x03040506u);
    EXPECT_EQ(c, 0x07);

    // FF | FE FF | FF FF FF FF: -1 as 8 bits, -2 as 16 bits, -1 as 32 bits.
    const uint8_t negative[] = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ByteReader n(negative, sizeof negative);
    int8_t s8;
    int16_t s16;
    int32_t s32;
    ASSERT_TRUE(n.i8(s8) && n.i16le(s16) && n.i32le(s32));
    EXPECT_EQ(s8, -1);
    EXPECT_EQ(s16, -2);
    EXPECT_EQ(s32, -1);
    // 1 + 2 + 4 bytes used up all seven.
    EXPECT_FALSE(n.i8(s8));
}

TEST(ByteReader, FailsAtTheEndWithoutMoving) {
    // Every read of a width that does not fit in the 3 bytes left fails and leaves the
    // position and the output as they were.
    for (size_t width = 1; width <= 8; ++width) {
        SCOPED_TRACE(width);
        ByteReader r(kBytes, sizeof kBytes);
        ASSERT_TRUE(r.seek(sizeof kBytes - 3));
        // A marker value, to show that a failed read does not write its output.
        uint64_t v = 77;
        bool ok = r.uint_le(width, v);
        EXPECT_EQ(ok, width <= 3);
        if (!ok) {
            EXPECT_EQ(v, 77u);
            EXPECT_EQ(r.position(), sizeof kBytes - 3);
        }
    }
    ByteReader r(kBytes, sizeof kBytes);
    uint64_t v;
    // Twelve bytes are left, so widths 0 and 9 are refused for themselves: a width must be 1 to 8.
    EXPECT_FALSE(r.uint_le(0, v));
    EXPECT_FALSE(r.uint_le(9, v));
    EXPECT_FALSE(r.seek(sizeof kBytes + 1));
    EXPECT_TRUE(r.seek(sizeof kBytes));
    EXPECT_TRUE(r.at_end());
    uint8_t b;
    EXPECT_FALSE(r.u8(b));
    EXPECT_FALSE(r.skip(1));
    EXPECT_TRUE(r.skip(0));
    char out[4];
    EXPECT_FALSE(r.bytes(out, 1));

    // A huge count must not wrap around the bounds check.
    ByteReader big(kBytes, sizeof kBytes);
    // Moving off zero matters: 1 + SIZE_MAX wraps to 0, which a check on the sum would accept.
    ASSERT_TRUE(big.skip(1));
    EXPECT_FALSE(big.skip(SIZE_MAX));
    const uint8_t *p = nullptr;
    EXPECT_FALSE(big.view(p, SIZE_MAX));
    ByteReader sub;
    EXPECT_FALSE(big.sub_at(2, SIZE_MAX, sub));
    EXPECT_FALSE(big.sub_at(SIZE_MAX, 1, sub));

    // A null pointer gives an empty reader, whatever length comes with it.
    ByteReader empty(nullptr, 10);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_FALSE(empty.u8(b));
}

TEST(ByteReader, SubReadersTextsAndAbsoluteReads) {
    ByteReader r(kBytes, sizeof kBytes);
    ByteReader head;
    ASSERT_TRUE(r.sub(4, head));
    EXPECT_EQ(r.position(), 4u);
    EXPECT_EQ(head.size(), 4u);
    uint32_t v;
    ASSERT_TRUE(head.u32le(v));
    EXPECT_EQ(v, 0x04030201u);
    uint8_t b;
    EXPECT_FALSE(head.u8(b)); // the sub-reader ends where its span ends

    ASSERT_TRUE(r.skip(4));
    const char *text = nullptr;
    size_t length = 0;
    // The length leaves out the NUL but the position passes it: 8 + 2 + 1 = 11.
    ASSERT_TRUE(r.cstr(text, length));
    EXPECT_EQ(std::string(text, length), "ab");
    EXPECT_EQ(r.position(), 11u);
    EXPECT_FALSE(r.cstr(text, length)); // 0xFF with no NUL after it
    EXPECT_EQ(r.position(), 11u);

    uint16_t w;
    EXPECT_TRUE(r.u16be_at(0, w));
    EXPECT_EQ(w, 0x0102);
    // Bytes 8 to 11 are 61 62 00 FF, lowest first. From offset 9 the read would need byte 12, one
    // past the end.
    EXPECT_TRUE(r.u32le_at(8, v));
    EXPECT_EQ(v, 0xFF006261u);
    EXPECT_FALSE(r.u32le_at(9, v));
    EXPECT_EQ(r.position(), 11u);

    ByteReader mid;
    ASSERT_TRUE(r.sub_at(8, 4, mid));
    const uint8_t *p;
    ASSERT_TRUE(mid.view(p, 2));
    EXPECT_EQ(std::memcmp(p, "ab", 2), 0);
}

} // namespace
} // namespace quorlex
