// Lays out the meaning data of a thesaurus file (docs/formats.md, "Meaning data"): the
// meaning areas of the headwords, half a lexicon block each, with inline or indexed meaning
// lists, the meaning groups that indexed lists point into, and the number-to-position tables
// of both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace mkths {

using Bytes = std::vector<std::uint8_t>;

// A meaning as stored: its part of speech, its coded text and the entry numbers of its
// related words by relation.
struct Meaning {
    std::uint32_t pos = 0;
    Bytes text; // coded text, empty without coded texts
    std::array<std::vector<std::uint32_t>, 5> relations;
};

struct LayoutOptions {
    bool indexed = true;
    bool coded = false;
    std::size_t group_size = 8; // meanings per group (1-16), indexed lists
    std::uint32_t blocks = 0;   // data blocks of the lexicon
};

struct Layout {
    Bytes data; // the meaning data
    std::vector<std::uint16_t> area_low, area_steps, group_low, group_steps;
    unsigned reference_bits = 1, pointer_bits = 0;
    std::size_t most_references = 0; // the most references of one stored meaning
    std::size_t stored = 0;          // meanings stored (shared ones once)
    std::size_t shared = 0;          // meanings of headwords that share a stored one
};

// Lays out the meanings of each headword (entry number -> its meanings in order). With
// indexed lists, a meaning whose related words are, but for each headword itself, those of
// meanings of other headwords is stored once for all of them (the reader leaves a meaning's own
// headword out of its lists).
Layout lay_out(const std::map<std::uint32_t, std::vector<Meaning>> &headwords,
               const LayoutOptions &options);

} // namespace mkths
