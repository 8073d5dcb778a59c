/*
 * Exercises the engine's file calls and memory helpers, mostly on real files in temporary
 * directories. The file tests write, seek, measure and read back through the returned streams,
 * also with UTF-16 paths, a full device and an offset of 3 GiB. The memory tests cover zeroed
 * blocks, little-endian decoding and the three block readers, which hand back a block the caller
 * frees and report through both a return value and a status. Tests share nothing, but within a
 * test later steps depend on the bytes that earlier ones left on disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/file.h"
#include "engine/base/memory.h"
#include "engine/base/status.h"
#include "support/TestSupport.h"

namespace quorlex {
namespace {

std::u16string utf16(const std::string &ascii) {
    // Each byte becomes one UTF-16 unit, so this is a correct conversion for ASCII only; the names
    // with other letters are built from u"" literals instead.
    return std::u16string(ascii.begin(), ascii.end());
}
// The pointer borrows the string's storage. A temporary, as in u(utf16(path)), lives until the end
// of the full expression, which is just long enough for the call it is passed to.
const uint16_t *u(const std::u16string &s) { return reinterpret_cast<const uint16_t *>(s.c_str()); }

// An ASSERT here leaves only this helper, and needs it to return void; the calling test goes on
// after a failure.
void writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

TEST(EngineFile, OpenModes) {
    test::TempDir dir;
    const std::string path = dir.file("f.bin");
    // Mode 0 and 1 need the file; mode 2 creates it; other indexes fail.
    EXPECT_EQ(mer_fopen(path.c_str(), MER_OPEN_READ), nullptr);
    EXPECT_EQ(mer_fopen(path.c_str(), MER_OPEN_UPDATE), nullptr);
    EXPECT_EQ(mer_fopen(path.c_str(), 3), nullptr);
    EXPECT_EQ(mer_fopen(path.c_str(), -1), nullptr);
    FILE *f = mer_fopen(path.c_str(), MER_OPEN_CREATE);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(mer_fwrite("hello", 5, f), 5u);
    EXPECT_EQ(mer_fsize(f), 5u);
    EXPECT_NE(mer_fseek(f, ~uint64_t(0)), 0); // beyond what a file offset can hold
    mer_fclose(f);
    mer_fclose(nullptr);

    // Update mode keeps the old contents: two bytes written at offset 1 turn "hello" into "hELlo".
    f = mer_fopen(path.c_str(), MER_OPEN_UPDATE);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(mer_fseek(f, 1), 0);
    EXPECT_EQ(mer_fwrite("EL", 2, f), 2u);
    mer_fclose(f);

    f = mer_fopen_u(u(utf16(path)), MER_OPEN_READ);
    ASSERT_NE(f, nullptr);
    // The zeroed buffer supplies the NUL that EXPECT_STREQ needs, since only five bytes are read
    // into it.
    char buf[8] = {};
    EXPECT_EQ(mer_fread_exact(buf, 5, f), 1);
    EXPECT_STREQ(buf, "hELlo");
    EXPECT_EQ(mer_fread_exact(buf, 1, f), 0); // at the end
    // Two of the five bytes remain after offset 3. The plain read returns that short count,
    // whereas the exact read above reports a shortage as 0.
    EXPECT_EQ(mer_fseek(f, 3), 0);
    EXPECT_EQ(mer_fsize(f), 5u);
    EXPECT_EQ(mer_fread(buf, 8, f), 2u);  // the size call kept the position
    EXPECT_EQ(mer_fwrite("x", 1, f), 0u); // read-only stream
    mer_fclose(f);
    // A null stream gives the all-ones value, which cannot be confused with the size 0 of an empty
    // file.
    EXPECT_EQ(mer_fsize(nullptr), ~uint64_t(0));
    EXPECT_NE(mer_fseek(nullptr, 0), 0);
}

TEST(EngineFile, Utf16Paths) {
    test::TempDir dir;
    // A name with a letter outside ASCII and one outside the BMP.
    const std::u16string name = u"caf\u00e9-\U0001F600.bin";
    const std::u16string path = utf16(dir.path() + "/") + name;
    FILE *f = mer_fopen_u(u(path), MER_OPEN_CREATE);
    ASSERT_NE(f, nullptr);
    mer_fclose(f);
    // The same path spelled in UTF-8: U+00E9 is C3 A9, and the surrogate pair of U+1F600 becomes
    // the four bytes F0 9F 98 80. Read mode does not create files, so a successful open proves
    // that the UTF-16 call made exactly this name.
    const std::string utf8 = dir.path() + "/caf\xc3\xa9-\xf0\x9f\x98\x80.bin";
    f = mer_fopen(utf8.c_str(), MER_OPEN_READ);
    EXPECT_NE(f, nullptr);
    mer_fclose(f);

    // A path whose UTF-8 form does not fit the 1024-byte buffer is refused rather than cut:
    // the cut path would name another file, which mode 2 would create or truncate. Paths of a
    // given length are made with "./" steps (and one "//" for an odd length).
    const std::string victim = dir.file("victim");
    writeFile(victim, {1, 2, 3});
    // The total must be at least the length of the directory, its slash and the tail, or the
    // unsigned subtraction wraps. If 7 bytes are needed, three "./" and one "/" are added, and the
    // path still leads to the same directory.
    auto padded = [&](size_t total, const std::string &tail) {
        std::string base = dir.path() + "/";
        size_t need = total - base.size() - tail.size();
        std::string s = base;
        for (size_t i = 0; i < need / 2; ++i)
            s += "./";
        if (need % 2)
            s += "/";
        return s + tail;
    };
    struct Case {
        const char *name;
        std::u16string path;
        bool opens;
    };
    // The longest path that opens has 1023 bytes, leaving one of the 1024 for the NUL. In the
    // third case byte 1023 is the last letter of "victim", so a cut there would name the existing
    // file. The high surrogate and the "b" are separate literals because "b" is a hex digit and
    // would otherwise join the escape.
    const std::vector<Case> cases = {
        {"1023 bytes", utf16(padded(1023, "new")), true},
        {"1024 bytes", utf16(padded(1024, "new")), false},
        {"cut at the victim's name", utf16(padded(1023, "victim") + ".other"), false},
        // 1022 bytes and a two-byte letter: a cut would drop the whole letter.
        {"cut before a two-byte letter", utf16(padded(1022, "victim")) + u"\u00e9", false},
        {"lone high surrogate", utf16(dir.path() + "/a") + u"\xd800" + u"b", false},
        {"lone low surrogate", utf16(dir.path() + "/a") + u"\xdc00", false},
        {"empty", u"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Create mode is what makes a shortened path visible: it would empty the victim, whose
        // size is checked after the loop.
        FILE *g = mer_fopen_u(u(c.path), MER_OPEN_CREATE);
        EXPECT_EQ(g != nullptr, c.opens);
        mer_fclose(g);
    }
    FILE *v = mer_fopen(victim.c_str(), MER_OPEN_READ);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(mer_fsize(v), 3u); // not truncated
    mer_fclose(v);
}

TEST(EngineFile, FailedFlushReportsNothingWritten) {
    // Linux's /dev/full accepts an open but fails writes for lack of space. Three bytes would fit
    // in a stream buffer, so a result of 0 requires that the data is pushed to the device within
    // the call.
    FILE *f = mer_fopen("/dev/full", MER_OPEN_UPDATE);
    if (!f)
        GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(mer_fwrite("abc", 3, f), 0u);
    mer_fclose(f);
}

TEST(EngineFile, OffsetsPastTwoGibibytes) {
    test::TempDir dir;
    const std::string path = dir.file("big.bin");
    FILE *f = mer_fopen(path.c_str(), MER_OPEN_CREATE);
    ASSERT_NE(f, nullptr);
    // A sparse file whose one byte lies past 3 GiB (block 3 Mi).
    const uint64_t block = 3u * 1024 * 1024;
    // 3 Mi blocks of 1024 bytes give 3221225472, which is more than a signed 32-bit offset can
    // hold.
    const uint64_t offset = mer_block_offset(block);
    ASSERT_EQ(offset, 3ull << 30);
    if (mer_fseek(f, offset) != 0 || mer_fwrite("Z", 1, f) != 1) {
        mer_fclose(f);
        GTEST_SKIP() << "no sparse file of 3 GiB here";
    }
    EXPECT_EQ(mer_fsize(f), offset + 1);
    // The write left the position at the end of the file, so without this seek the read would find
    // nothing.
    ASSERT_EQ(mer_fseek(f, offset), 0);
    char c = 0;
    EXPECT_EQ(mer_fread_exact(&c, 1, f), 1);
    EXPECT_EQ(c, 'Z');
    mer_fclose(f);
}

TEST(EngineMemory, BlocksAndLittleEndian) {
    // A request for zero bytes still yields a block with at least one zeroed, writable byte.
    auto *one = static_cast<uint8_t *>(mer_alloc(0));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one[0], 0);
    one[0] = 7; // usable
    mer_free(one);
    auto *z = static_cast<uint8_t *>(mer_alloc(64));
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(z[i], 0);
    mer_free(z);
    mer_free(nullptr);

    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    struct Case {
        int width;
        uint32_t value;
    };
    // Byte i counts for bytes[i] << (8 * i), so width 3 gives 0x01 + 0x0200 + 0x030000 = 0x030201.
    // Widths of zero or less give 0, and widths above 4 give the four-byte value.
    const std::vector<Case> cases = {{0, 0},          {-1, 0},        {1, 0x01},
                                     {2, 0x0201},     {3, 0x030201},  {4, 0x04030201},
                                     {5, 0x04030201}, {8, 0x04030201}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(mer_le_int(bytes, c.width), c.value);
    }
}

TEST(EngineMemory, BlockReaders) {
    test::TempDir dir;
    const std::string path = dir.file("t.bin");
    // 01 02 | 03 04 | 05 06 | FF FE: read as bytes, as 16-bit values or as integers.
    writeFile(path, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF, 0xFE});

    struct Case {
        const char *name;
        int kind; // 0 bytes, 1 16-bit values, 2 integers
        size_t count;
        int width;
        int ok;
        uint32_t status;
        std::vector<uint64_t> values;
    };
    // The file has eight bytes: two integers of width 3 take six, while three would take nine and
    // fail with ERR_IO. Widths 0 and 5 fail the same way although the file is long enough.
    // SIZE_MAX / 2 entries have a byte size that wraps, which must be reported as ERR_ALLOC.
    const std::vector<Case> cases = {
        {"bytes", 0, 8, 0, 1, 0, {1, 2, 3, 4, 5, 6, 0xFF, 0xFE}},
        {"no bytes", 0, 0, 0, 1, 0, {}},
        {"16-bit", 1, 4, 0, 1, 0, {0x0201, 0x0403, 0x0605, 0xFEFF}},
        {"width 1", 2, 3, 1, 1, 0, {1, 2, 3}},
        {"width 3", 2, 2, 3, 1, 0, {0x030201, 0x060504}},
        {"width 4", 2, 2, 4, 1, 0, {0x04030201, 0xFEFF0605}},
        {"bytes past the end", 0, 9, 0, 0, ERR_IO, {}},
        {"16-bit past the end", 1, 5, 0, 0, ERR_IO, {}},
        {"width 3 past the end", 2, 3, 3, 0, ERR_IO, {}},
        {"width 5", 2, 1, 5, 0, ERR_IO, {}},
        {"width 0", 2, 1, 0, 0, ERR_IO, {}},
        {"count overflows", 2, SIZE_MAX / 2, 4, 0, ERR_ALLOC, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FILE *f = mer_fopen(path.c_str(), MER_OPEN_READ);
        ASSERT_NE(f, nullptr);
        uint32_t status = 0;
        std::vector<uint64_t> got;
        int ok = 0;
        if (c.kind == 0) {
            // A made-up non-null address that is never dereferenced: finding null after a failure
            // proves that the reader itself cleared the pointer. The other two readers start from
            // 2 and 8 to suit the alignment of their types.
            uint8_t *block = reinterpret_cast<uint8_t *>(1);
            ok = mer_read_bytes(&block, c.count, f, &status);
            if (ok)
                got.assign(block, block + c.count);
            else
                EXPECT_EQ(block, nullptr);
            mer_free(block);
        } else if (c.kind == 1) {
            uint16_t *block = reinterpret_cast<uint16_t *>(2);
            ok = mer_read_u16s(&block, c.count, f, &status);
            if (ok)
                got.assign(block, block + c.count);
            else
                EXPECT_EQ(block, nullptr);
            mer_free(block);
        } else {
            uint64_t *block = reinterpret_cast<uint64_t *>(8);
            ok = mer_read_ints(&block, c.count, f, c.width, &status);
            if (ok)
                got.assign(block, block + c.count);
            else
                EXPECT_EQ(block, nullptr);
            mer_free(block);
        }
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(status, c.status);
        // After a failed read nothing was copied, so this compares two empty lists.
        EXPECT_EQ(got, c.values);
        mer_fclose(f);
    }
}

} // namespace
} // namespace quorlex
