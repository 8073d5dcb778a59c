#pragma once
// The code a dictionary service passes to its listeners when its dictionaries change.

#include <cstdint>

namespace quorlex {

typedef std::uint32_t DictionaryEvent;

// The user dictionaries of the service's language changed (one was activated or
// deactivated). It is the only event sent; listeners ignore other values.
const DictionaryEvent kUserDictionariesChanged = 0;

} // namespace quorlex
