#include "core/NonWordCharacterTable.h"

#include <array>

namespace quorlex {

namespace {

std::array<unsigned char, NonWordCharacterTable::kSize> BuildFlags() {
    std::array<unsigned char, NonWordCharacterTable::kSize> flags{};
    const NonWordCharacterTable::Range *ranges = NonWordCharacterTable::Ranges();
    for (std::size_t i = 0; i < NonWordCharacterTable::RangeCount(); ++i) {
        for (unsigned unit = ranges[i].first; unit <= ranges[i].last; ++unit)
            flags[unit] = 1;
    }
    return flags;
}

} // namespace

const unsigned char *NonWordCharacterTable::Flags() {
    // Built on first use; a function-local static is made exactly once even when several
    // threads ask at the same time.
    static const std::array<unsigned char, kSize> flags = BuildFlags();
    return flags.data();
}

bool IsNonWordText(const unsigned short *text, std::size_t length) {
    if (text == nullptr)
        return true;
    const unsigned char *flags = NonWordCharacterTable::Flags();
    for (std::size_t i = 0; i < length; ++i) {
        if (flags[text[i]] == 0)
            return false;
    }
    return true;
}

bool IsNonWordText(const LM_UniString &text) { return IsNonWordText(text.c_str(), text.length()); }

} // namespace quorlex
