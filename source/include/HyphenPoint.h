#pragma once
// One hyphenation point found by a provider's hyphenation service.

#include <cstdint>

namespace quorlex {

struct HyphenPoint {
    // Index, in UTF-16 units of the word, of the last unit before the break.
    std::uint16_t position;
    // The kind of break (for the built-in engine: the break's grade minus 4).
    std::uint8_t kind;
    // The weight class of the break.
    std::uint8_t value;
    // True when the point comes from a hyphenated form stored in a user dictionary; the
    // services set it after building the point.
    bool flag;

    HyphenPoint(std::uint16_t position_, std::uint8_t kind_, std::uint8_t value_)
        : position(position_), kind(kind_), value(value_), flag(false) {}
};

} // namespace quorlex
