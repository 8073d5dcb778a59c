// Fuzzes the display-name file reader: the input is a display-name file; it reads into names or
// fails with one of the reader's errors, and every value it keeps came from within the input.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "core/DisplayNameTable.h"

using namespace quorlex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    DisplayNameTable::NameMap names;
    try {
        DisplayNameTable::ParseNames(data, size, names);
    } catch (const std::runtime_error &) {
    }
    // Every entry takes a line of at least six units: two bytes each.
    if (names.size() * 12 > size)
        __builtin_trap();
    for (const auto &entry : names)
        if (entry.first.size() + entry.second.size() > size / 2)
            __builtin_trap();
    return 0;
}
