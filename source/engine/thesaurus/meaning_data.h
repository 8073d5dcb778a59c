// The meaning data of a thesaurus file: collecting a headword's meanings from its meaning area
// (inline or indexed lists), positioning the bit reader at a meaning, reading a meaning into a
// meaning record and decoding a meaning's coded text. The reader state lives in the thesaurus
// context (thesaurus.h); one lookup at a time per context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/thesaurus/thesaurus.h"

namespace quorlex {

// Appends the meanings of headword `ordinal` (0-255) of the meaning area of `area_size` bytes
// at byte position `area_start` to the context's positions (up to their capacity) -> the
// number of positions now held; 0 appended when the headword has none or the area is damaged.
std::uint32_t mer_thes_meaning_list(mer_thes *thes, std::uint32_t ordinal, std::uint64_t area_size,
                                    std::uint64_t area_start);
// Positions the bit reader at the header of the current meaning: 1, or 0 on a damaged file.
int mer_thes_meaning_seek(mer_thes *thes);
// Reads meaning m (0-based) into a meaning record (out, capacity bytes) in one of the three
// modes: 1 when the record was written.
int mer_thes_meaning_read(mer_thes *thes, std::uint32_t m, std::uint8_t *out, std::size_t capacity,
                          int mode);
// Decodes n bytes of coded text from where the reader stands into out (capacity bytes) -> the
// bytes written with the NUL; the reader ends after the n bytes.
std::size_t mer_thes_text_decode(mer_thes *thes, char *out, std::size_t capacity, std::uint32_t n);
// The part-of-speech index of meaning m, MER_POS_COUNT on a damaged file.
std::uint32_t mer_thes_meaning_pos(mer_thes *thes, std::uint32_t m);

} // namespace quorlex
