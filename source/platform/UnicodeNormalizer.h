#pragma once
// Unicode normalisation over ICU, for the engine's text that comes in from outside.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorlex::platform {

// NFC form of UTF-16 text; false when ICU cannot normalise it (the output is then empty).
bool NormalizeNFC(const uint16_t *text, size_t length, std::vector<uint16_t> &out);
// Canonical decomposition (NFD) of UTF-16 text; false on failure (the output is then empty).
bool DecomposeNFD(const uint16_t *text, size_t length, std::vector<uint16_t> &out);

} // namespace quorlex::platform
