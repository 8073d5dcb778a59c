// The non-word unit table, checked unit by unit against the list of ranges the library
// documents, and the text checks built on it.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/NonWordCharacterTable.h"

namespace quorlex::test {
namespace {

// The documented non-word units: 177 ranges (a single unit stands for a range of one),
// 3,953 units in all. Kept as text, apart from the table's data, so that a slip in either
// shows up.
const char kDocumentedRanges[] =
    "U+0000-U+002F, U+003A-U+0040, U+005B-U+0060, U+007B-U+00A9, U+00AB-U+00B1, U+00B4, "
    "U+00B6-U+00B8, U+00BB, U+00BF, U+00D7, U+00F7, U+02C2-U+02C6, U+02D2-U+02DF, "
    "U+02E5-U+02ED, U+02EF-U+02FF, U+0374-U+0375, U+037E, U+0384-U+0385, U+0387, U+03F6, "
    "U+0482, U+055A-U+055F, U+0589-U+058A, U+05BE, U+05C0, U+05C3, U+05C6, U+05F3-U+05F4, "
    "U+0600-U+0603, U+060B-U+060F, U+061B, U+061E-U+061F, U+066A-U+066D, U+06D4, U+06DD, "
    "U+06E9, U+06FD-U+06FE, U+0700-U+070D, U+070F, U+07F6-U+07F9, U+0964-U+0965, U+0970, "
    "U+09F2-U+09F3, U+09FA, U+0AF1, U+0B70, U+0BF3-U+0BFA, U+0CF1-U+0CF2, U+0DF4, U+0E3F, "
    "U+0E4F, U+0E5A-U+0E5B, U+0F01-U+0F17, U+0F1A-U+0F1F, U+0F34, U+0F36, U+0F38, "
    "U+0F3A-U+0F3D, U+0F85, U+0FBE-U+0FC5, U+0FC7-U+0FCC, U+0FCF-U+0FD1, U+104A-U+104F, "
    "U+10FB, U+1360-U+1368, U+1390-U+1399, U+166D-U+166E, U+1680, U+169B-U+169C, "
    "U+16EB-U+16ED, U+1735-U+1736, U+17B4-U+17B5, U+17D4-U+17D6, U+17D8-U+17DB, "
    "U+1800-U+180A, U+180E, U+1940, U+1944-U+1945, U+19DE-U+19FF, U+1A1E-U+1A1F, "
    "U+1B5A-U+1B6A, U+1B74-U+1B7C, U+1FBD, U+1FBF-U+1FC1, U+1FCD-U+1FCF, U+1FDD-U+1FDF, "
    "U+1FED-U+1FEF, U+1FFD-U+1FFE, U+2000-U+2063, U+206A-U+206F, U+207A-U+207E, "
    "U+208A-U+208E, U+20A0-U+20B5, U+2100-U+2101, U+2103-U+2106, U+2108-U+2109, U+2114, "
    "U+2116-U+2118, U+211E-U+2123, U+2125, U+2127, U+2129, U+212E, U+213A-U+213B, "
    "U+2140-U+2144, U+214A-U+214D, U+2190-U+23E7, U+2400-U+2426, U+2440-U+244A, "
    "U+249C-U+24E9, U+2500-U+269C, U+26A0-U+26B2, U+2701-U+2704, U+2706-U+2709, "
    "U+270C-U+2727, U+2729-U+274B, U+274D, U+274F-U+2752, U+2756, U+2758-U+275E, "
    "U+2761-U+2775, U+2794, U+2798-U+27AF, U+27B1-U+27BE, U+27C0-U+27CA, U+27D0-U+27EB, "
    "U+27F0-U+2B1A, U+2B20-U+2B23, U+2CE5-U+2CEA, U+2CF9-U+2CFC, U+2CFE-U+2CFF, "
    "U+2E00-U+2E17, U+2E1C-U+2E1D, U+2E80-U+2E99, U+2E9B-U+2EF3, U+2F00-U+2FD5, "
    "U+2FF0-U+2FFB, U+3000-U+3004, U+3008-U+3020, U+3030, U+3036-U+3037, U+303D-U+303F, "
    "U+309B-U+309C, U+30A0, U+30FB, U+3190-U+3191, U+3196-U+319F, U+31C0-U+31CF, "
    "U+3200-U+321E, U+322A-U+3243, U+3250, U+3260-U+327F, U+328A-U+32B0, U+32C0-U+32FE, "
    "U+3300-U+33FF, U+4DC0-U+4DFF, U+A490-U+A4C6, U+A700-U+A716, U+A720-U+A721, "
    "U+A828-U+A82B, U+A874-U+A877, U+F8FF, U+FB29, U+FD3E-U+FD3F, U+FDFC-U+FDFD, "
    "U+FE10-U+FE19, U+FE30-U+FE52, U+FE54-U+FE66, U+FE68-U+FE6B, U+FEFF, U+FF01-U+FF0F, "
    "U+FF1A-U+FF20, U+FF3B-U+FF40, U+FF5B-U+FF65, U+FFE0-U+FFE6, U+FFE8-U+FFEE, "
    "U+FFF9-U+FFFD,";

// Both ends belong to the range, so a single unit has first equal to last and a range holds last -
// first + 1 units: U+003A-U+0040 holds 7.
struct UnitRange {
    unsigned first;
    unsigned last;
};

// Cuts the list at its commas. The comma that closes the list adds no empty item, because getline
// finds nothing left after it and ends the loop, so the result has one entry for each listed
// range.
std::vector<UnitRange> ParseDocumentedRanges() {
    std::vector<UnitRange> ranges;
    std::istringstream in(kDocumentedRanges);
    std::string item;
    while (std::getline(in, item, ',')) {
        unsigned first = 0;
        unsigned last = 0;
        // The blank that opens the format skips the space after each comma and also matches none,
        // as before the first item. The return value tells the two forms apart: "U+00B6-U+00B8"
        // converts 2 numbers, while "U+00B4" stops at the missing hyphen with 1.
        const int read = std::sscanf(item.c_str(), " U+%x-U+%x", &first, &last);
        if (read == 1)
            last = first;
        // Not fatal, so one run reports every unreadable item. Such an item still goes in as {0,
        // 0}, which keeps the number of entries right but collides with U+0000-U+002F when the
        // ranges are expanded.
        EXPECT_GE(read, 1) << "unreadable item \"" << item << "\"";
        ranges.push_back({first, last});
    }
    return ranges;
}

// Expands the documented ranges to one flag per unit and compares every unit of the table with it,
// so a missing mark fails just as an extra one does.
TEST(NonWordCharacterTable, MarksExactlyTheDocumentedUnits) {
    const std::vector<UnitRange> documented = ParseDocumentedRanges();
    ASSERT_EQ(documented.size(), 177u);

    std::vector<bool> expected(NonWordCharacterTable::kSize, false);
    unsigned documentedUnits = 0;
    for (const UnitRange &r : documented) {
        // These two checks must stop the test before the inner loop: a reversed range would
        // silently add nothing, and indexing the vector at kSize or above is undefined.
        ASSERT_LE(r.first, r.last);
        ASSERT_LT(r.last, NonWordCharacterTable::kSize);
        for (unsigned unit = r.first; unit <= r.last; ++unit) {
            // With no unit listed twice, the total counted here is the number of distinct units,
            // which makes it comparable with the number of marks in the table.
            EXPECT_FALSE(expected[unit]) << "listed twice: " << unit;
            expected[unit] = true;
            ++documentedUnits;
        }
    }
    ASSERT_EQ(documentedUnits, 3953u);

    const unsigned char *flags = NonWordCharacterTable::Flags();
    unsigned marked = 0;
    for (unsigned unit = 0; unit < NonWordCharacterTable::kSize; ++unit) {
        SCOPED_TRACE("unit " + std::to_string(unit));
        // The flags are added up below, so the sum is a count of marked units only while each flag
        // is 0 or 1.
        ASSERT_TRUE(flags[unit] == 0 || flags[unit] == 1);
        EXPECT_EQ(flags[unit] == 1, expected[unit]);
        EXPECT_EQ(NonWordCharacterTable::IsNonWord(static_cast<unsigned short>(unit)),
                  expected[unit]);
        marked += flags[unit];
    }
    EXPECT_EQ(marked, 3953u);

    // The table's own ranges are the documented ones, in the same order.
    ASSERT_EQ(NonWordCharacterTable::RangeCount(), documented.size());
    // Comparing the ends catches what the unit loop cannot: U+0000-U+002F split into two
    // neighbouring ranges would mark the same units.
    for (std::size_t i = 0; i < documented.size(); ++i) {
        SCOPED_TRACE("range " + std::to_string(i));
        EXPECT_EQ(NonWordCharacterTable::Ranges()[i].first, documented[i].first);
        EXPECT_EQ(NonWordCharacterTable::Ranges()[i].last, documented[i].last);
    }
}

// One unmarked unit makes the whole text a word text, and a text without units counts as non-word.
// The feminine ordinal case turns on a gap of one unit: U+00AA lies between the ranges ending at
// U+00A9 and starting at U+00AB.
TEST(NonWordCharacterTable, IsNonWordTextNeedsEveryUnitMarked) {
    const struct {
        std::string name;
        std::vector<unsigned short> units;
        bool nonWord;
    } cases[] = {
        {"empty", {}, true},
        {"two hyphen-minus signs", {'-', '-'}, true},
        {"question and exclamation marks", {'?', '!'}, true},
        {"blanks and a no-break space", {' ', '\t', 0x00A0}, true},
        {"ideographic full stop and byte order mark", {0x3002, 0xFEFF}, true},
        {"a letter and a hyphen", {'a', '-'}, false},
        {"two digits", {'1', '2'}, false},
        {"feminine ordinal between marks", {'.', 0x00AA, '.'}, false},
        {"a surrogate half", {0xD83D}, false},
        {"the last unit", {0xFFFF}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsNonWordText(c.units.data(), c.units.size()), c.nonWord);
        // A string built with a length of 0 would count up to a zero unit instead.
        if (!c.units.empty()) {
            EXPECT_EQ(IsNonWordText(LM_UniString(c.units.data(), c.units.size())), c.nonWord);
        }
    }
    EXPECT_TRUE(IsNonWordText(LM_UniString()));
    EXPECT_TRUE(IsNonWordText(nullptr, 0));
    // A null pointer counts as empty text whatever length comes with it, so the length must not
    // lead to a read.
    EXPECT_TRUE(IsNonWordText(nullptr, 7));
}

} // namespace
} // namespace quorlex::test
