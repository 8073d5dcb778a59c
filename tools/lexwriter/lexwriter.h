// The writer of main lexicons shared by the dictionary tools: it front-codes entries that are
// sorted by key into 1024-byte blocks with sections, chooses fragments and digrams, and lays
// out the header, the tables and the data blocks as docs/formats.md ("Main lexicon") gives
// them. It also tells where each entry landed, for formats that refer to entries by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lexwriter {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBlock = 1024;
constexpr std::size_t kKeyMax = 219;
constexpr std::uint16_t kN6 = 16;

// One entry: its phonetic key (group bytes first), its attribute values (1-127, at most 16, in
// order) and its word class.
struct Entry {
    Bytes key;   // phonetic key
    Bytes attrs; // attribute values in order
    std::uint8_t word_class = 0;
    bool has_class = false; // class 0 is a class of its own
    Bytes full;             // key + attribute units (made by the writer)
    std::size_t run = 0;    // index of the literal run's code 4, 0 when none (made by the writer)
};

struct Options {
    std::uint32_t language = 0;
    std::string name;                 // written into the text header
    std::uint16_t flags = 0;          // lexicon flags
    std::size_t section_target = 127; // bytes per block section (17-255)
};

struct Lexicon {
    Bytes bytes;                        // header, tables and data blocks, whole blocks
    std::vector<std::uint32_t> numbers; // per entry: data block x 512 + ordinal in the block
    std::size_t blocks = 0, fragments = 0, digrams = 0;
};

// Writes a lexicon of entries sorted by key with no key twice, for phonetic data of
// `letter_codes` letter codes. Throws std::runtime_error when the entries do not fit the format.
Lexicon write_lexicon(std::vector<Entry> entries, std::uint32_t letter_codes,
                      const Options &options);

} // namespace lexwriter
