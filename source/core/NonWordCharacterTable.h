#pragma once
// The UTF-16 units that are no part of a word (blanks, punctuation, symbols, marks of
// layout). Tokenizers skip texts made only of them and spelling services accept such texts
// at once.

#include <cstddef>

#include "LM_UniString.h"

namespace quorlex {

class NonWordCharacterTable {
public:
    static constexpr std::size_t kSize = 65536;

    // True when the unit is marked as a non-word unit.
    static bool IsNonWord(unsigned short unit) { return Flags()[unit] != 0; }

    // The 65,536 flags, indexed by UTF-16 unit; 1 marks a non-word unit. Built once from the
    // ranges of NonWordCharacterTable_tables.cpp.
    static const unsigned char *Flags();

    // The marked ranges, both bounds included, in ascending order.
    struct Range {
        unsigned short first;
        unsigned short last;
    };
    static const Range *Ranges();
    static std::size_t RangeCount();
};

// True when every unit of the text is a non-word unit; an empty text is a non-word too.
bool IsNonWordText(const LM_UniString &text);
// The same over length units; a null pointer is a non-word as well.
bool IsNonWordText(const unsigned short *text, std::size_t length);

} // namespace quorlex
