#pragma once
// MeridianDictionarySet: the provider's dictionaries of one service and language, in the order
// the services search them. The set owns its dictionaries.
//
// Concurrency: filled by one thread before the provider hands it out, only read afterwards.

#include "IDictionary.h"
#include "core/OwningDictionarySet.h"

#include <memory>

namespace quorlex {

class MeridianDictionarySet : public OwningDictionarySet {
public:
    explicit MeridianDictionarySet(unsigned short language) : OwningDictionarySet(language) {}

    // Inserts before position and takes the dictionary over; when the insertion fails, the
    // dictionary is deleted with the exception on its way.
    iterator InsertOwned(iterator position, std::unique_ptr<IDictionary> dictionary) {
        const iterator inserted = Insert(position, dictionary.get());
        dictionary.release();
        return inserted;
    }
};

} // namespace quorlex
