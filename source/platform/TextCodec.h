#pragma once
// Whole-text conversions between 8-bit encodings and UTF-16 on ICU converters. A conversion
// stops at the first byte sequence or character it cannot handle and then fails as a whole:
// nothing is replaced or dropped.

#include <cstddef>
#include <string>

namespace quorlex::platform {

// bytes (length bytes) in the named ICU encoding to UTF-16 units.
bool DecodeText(const char *bytes, std::size_t length, const char *encoding, std::u16string &units);
// UTF-16 units to bytes in the named ICU encoding.
bool EncodeText(const char16_t *units, std::size_t length, const char *encoding,
                std::string &bytes);

} // namespace quorlex::platform
