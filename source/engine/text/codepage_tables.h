#pragma once
// The data of the ten engine code pages (see codepage.h for the functions over them).
// Concurrency: Fixed tables: any threads at once.

#include <cstdint>

#include "engine/text/codepage.h"

namespace quorlex {

struct mer_codepage_table {
    uint16_t first_mapped; // bytes below this map to the code point of the same value
    uint16_t unicode[256]; // code point of every byte
};

// Indexed by code page - 1.
extern const mer_codepage_table mer_codepage_tables[MER_CP_COUNT];

} // namespace quorlex
