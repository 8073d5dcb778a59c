#pragma once
// MeridianDictionarySet: the provider's dictionaries of one service and language, in the order
// the services search them. The set owns its dictionaries.
//
// Concurrency: filled under the provider's lock when it is made, only read afterwards.

#include "core/OwningDictionarySet.h"

namespace quorlex {

class MeridianDictionarySet : public OwningDictionarySet {
public:
    explicit MeridianDictionarySet(unsigned short language) : OwningDictionarySet(language) {}
};

} // namespace quorlex
