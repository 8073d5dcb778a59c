// Identifiers: the text form read and written, comparison, and the process-wide constants.
#include <gtest/gtest.h>

#include "platform/Uuid.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

using quorlex::platform::Uuid;

namespace {

// 28E5E67A-53BD-4DAA-A58F-5B309E681827, byte by byte in storage order.
constexpr Uuid kSample{0x28, 0xE5, 0xE6, 0x7A, 0x53, 0xBD, 0x4D, 0xAA,
                       0xA5, 0x8F, 0x5B, 0x30, 0x9E, 0x68, 0x18, 0x27};

TEST(Uuid, ParsesTheTextFormInEitherLetterCase) {
    struct Case {
        const char *text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"28E5E67A-53BD-4DAA-A58F-5B309E681827", true},
        {"28e5e67a-53bd-4daa-a58f-5b309e681827", true},
        {"28e5E67a-53Bd-4DaA-a58F-5b309E681827", true},
        {"", false},
        {"28E5E67A53BD4DAAA58F5B309E681827", false},       // no hyphens
        {"{28E5E67A-53BD-4DAA-A58F-5B309E681827}", false}, // braces
        {" 28E5E67A-53BD-4DAA-A58F-5B309E681827", false},  // a space before
        {"28E5E67A-53BD-4DAA-A58F-5B309E681827 ", false},  // a space after
        {"28E5E67A-53BD-4DAA-A58F-5B309E68182", false},    // one digit short
        {"28E5E67A-53BD-4DAA-A58F-5B309E6818277", false},  // one digit more
        {"28E5E67A-53BD-4DAA-A58F-5B309E68182G", false},   // not a hex digit
        {"28E5E67A553BD-4DAA-A58F-5B309E681827", false},   // a digit where a hyphen stands
        {"28E5E67-A53BD-4DAA-A58F-5B309E681827", false},   // a hyphen moved
        {"+8E5E67A-53BD-4DAA-A58F-5B309E681827", false},   // a sign
        {"28E5E67A-53BD-4DAA-A58F-5B309E68\xC3\xA9"
         "7",
         false}, // a letter beyond ASCII
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Uuid::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*parsed, kSample);
        }
    }
    // A zero inside the text is not the end of it.
    const std::string withZero("28E5E67A-53BD-4DAA-A58F-5B309E68182\0", 36);
    EXPECT_FALSE(Uuid::Parse(withZero).has_value());
}

TEST(Uuid, FormatsInUpperCaseAndReadsBackWhatItWrote) {
    EXPECT_EQ(kSample.ToString(), "28E5E67A-53BD-4DAA-A58F-5B309E681827");
    EXPECT_EQ(Uuid().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Uuid().IsNull());
    EXPECT_FALSE(kSample.IsNull());
    // Every byte value in every place survives the round trip.
    for (unsigned value = 0; value < 256; ++value) {
        CFUUIDBytes bytes{};
        std::uint8_t *raw = reinterpret_cast<std::uint8_t *>(&bytes);
        for (unsigned i = 0; i < sizeof bytes; ++i)
            raw[i] = static_cast<std::uint8_t>(value + i * 17);
        const Uuid uuid(bytes);
        SCOPED_TRACE(uuid.ToString());
        const auto back = Uuid::Parse(uuid.ToString());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, uuid);
        EXPECT_EQ(std::memcmp(back->Data(), &bytes, sizeof bytes), 0);
    }
}

TEST(Uuid, ComparesAllSixteenBytesInByteOrder) {
    // Identifiers that differ only in the first, a middle or the last byte.
    const Uuid a = *Uuid::Parse("00000000-0000-0000-0000-000000000001");
    const Uuid b = *Uuid::Parse("00000000-0000-0000-0000-000000000002");
    const Uuid c = *Uuid::Parse("00000000-0000-0001-0000-000000000000");
    const Uuid d = *Uuid::Parse("01000000-0000-0000-0000-000000000000");
    const Uuid e = *Uuid::Parse("FF000000-0000-0000-0000-000000000000");
    const std::vector<Uuid> ascending = {Uuid(), a, b, c, d, e};
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            SCOPED_TRACE(ascending[i].ToString() + " vs " + ascending[j].ToString());
            EXPECT_EQ(ascending[i] == ascending[j], i == j);
            EXPECT_EQ(ascending[i] != ascending[j], i != j);
            EXPECT_EQ(ascending[i] < ascending[j], i < j);
        }
    }
    EXPECT_EQ(std::set<Uuid>(ascending.begin(), ascending.end()).size(), ascending.size());
}

TEST(Uuid, ConstantsAreOneObjectPerIdentifierForTheWholeProcess) {
    const Uuid &first = Uuid::Constant(kSample.Bytes());
    const Uuid &again =
        Uuid::Constant(Uuid::Parse("28e5e67a-53bd-4daa-a58f-5b309e681827")->Bytes());
    const Uuid &other = Uuid::Constant(Uuid().Bytes());
    EXPECT_EQ(&first, &again);
    EXPECT_NE(&first, &other);
    EXPECT_EQ(first, kSample);
    EXPECT_TRUE(other.IsNull());
}

} // namespace
