#pragma once
// One hyphenation point as a host reads it from a hyphenated word.

#include <cstdint>

namespace quorlex {

struct HyphenationPoint {
    // The kind of break, as the service reported it.
    std::uint8_t kind;
    // Index, in UTF-16 units of the word, of the last unit before the break.
    std::int32_t position;
    // The weight class of the break.
    std::uint8_t value;
    // True when the point comes from a hyphenated form stored in a user dictionary.
    bool flag;

    HyphenationPoint(std::uint8_t kind_, std::int32_t position_, std::uint8_t value_, bool flag_)
        : kind(kind_), position(position_), value(value_), flag(flag_) {}
};

} // namespace quorlex
