// Writes the irregular-form store of a thesaurus file (docs/formats.md, "Irregular-form
// store"): the inflection header, table A (each bucket's first key), table B (bucket offsets)
// and block C (the nibble-coded buckets).
#pragma once

#include <cstddef>

#include "mkths/exceptions.h"

namespace mkths {

// Keys per bucket.
constexpr std::size_t kStoreBucket = 4;

// The store's bytes; an empty store when `store` is empty. Throws std::runtime_error when it
// is too large for the format.
Bytes write_store(const Store &store);

} // namespace mkths
