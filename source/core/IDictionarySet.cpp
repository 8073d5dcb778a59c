/*
 * Defines the dictionary-set interface's constructor and destructor out of line, with default
 * behaviour.
 */
#include "IDictionarySet.h"

namespace quorlex {

IDictionarySet::IDictionarySet() = default;

IDictionarySet::~IDictionarySet() = default;

} // namespace quorlex
