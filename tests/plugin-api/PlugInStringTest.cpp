// Plug-in strings: the block layout (byte length, units, 0 unit, pointer at offset 4) and the
// char new[]/delete[] pair, which the sanitizer build checks on every free.
#include <gtest/gtest.h>

#include "plugin-api/PlugInString.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<UniChar> Units(const std::u16string &text) {
    return std::vector<UniChar>(text.begin(), text.end());
}

// The bytes of a whole block, from its start 4 bytes before the handed-out pointer.
std::vector<unsigned char> BlockBytes(const UniChar *text, std::size_t units) {
    const unsigned char *block = reinterpret_cast<const unsigned char *>(text) - 4;
    return std::vector<unsigned char>(block, block + 4 + 2 * units + 2);
}

TEST(PlugInString, BlockHoldsByteLengthUnitsAndZeroUnit) {
    struct Case {
        const char *name;
        std::u16string text;
        std::vector<unsigned char> block;
    };
    const std::vector<Case> cases = {
        {"three units", u"abc", {6, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0}},
        {"empty", u"", {0, 0, 0, 0, 0, 0}},
        // A surrogate pair is two units, four bytes.
        {"beyond U+FFFF", u"\U0001D49C", {4, 0, 0, 0, 0x35, 0xD8, 0x9C, 0xDC, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UniChar> units = Units(c.text);
        units.push_back(0);
        UniChar *s = SysAllocString(units.data());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(BlockBytes(s, c.text.size()), c.block);
        EXPECT_EQ(SysStringByteLen(s), 2 * c.text.size());
        SysFreeString(s);
    }
}

TEST(PlugInString, LengthFormCopiesAPartAndEndsIt) {
    const std::vector<UniChar> word = Units(u"Beispiel");
    UniChar *head = SysAllocStringLen(word.data(), 3);
    UniChar *tail = SysAllocStringLen(word.data() + 3, word.size() - 3);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t *>(head)), u"Bei");
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t *>(tail)), u"spiel");
    EXPECT_EQ(SysStringByteLen(head), 6u);
    EXPECT_EQ(SysStringByteLen(tail), 10u);
    SysFreeString(head);
    SysFreeString(tail);
}

TEST(PlugInString, NullInNullOut) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
}

} // namespace
