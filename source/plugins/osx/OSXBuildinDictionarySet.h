#pragma once
// OSXBuildinDictionarySet: the operating system provider's dictionaries of one language (one
// OSXBuildinDictionary, put in by the provider). The set owns its dictionaries. Used by one
// thread at a time; the provider fills it before handing it out.

#include "core/OwningDictionarySet.h"

namespace quorlex {

class OSXBuildinDictionarySet : public OwningDictionarySet {
public:
    explicit OSXBuildinDictionarySet(unsigned short language) : OwningDictionarySet(language) {}
};

} // namespace quorlex
