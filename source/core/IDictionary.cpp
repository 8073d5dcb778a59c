/*
 * Defines the dictionary interface's constructor and destructor out of line, with default
 * behaviour.
 */
#include "IDictionary.h"

namespace quorlex {

IDictionary::IDictionary() = default;

IDictionary::~IDictionary() = default;

} // namespace quorlex
