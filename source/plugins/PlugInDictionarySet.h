#pragma once
// PlugInDictionarySet: the dictionary set a plug-in provider reports for one of its languages,
// made holding one placeholder dictionary of that language. The set owns every dictionary in
// it: its destructor deletes them, also those inserted later. Used by one thread at a time
// while it changes; the provider's sets do not change after loading.

#include "core/OwningDictionarySet.h"

namespace quorlex {

class PlugInDictionarySet : public OwningDictionarySet {
public:
    explicit PlugInDictionarySet(unsigned short language);
};

} // namespace quorlex
