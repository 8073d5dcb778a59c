#pragma once
// MeridianDictionarySet: the provider's dictionaries of one service and language, in the order
// the services search them. The set owns its dictionaries.
//
// Concurrency: filled under the provider's lock when it is made, only read afterwards.

#include "IDictionarySet.h"

#include <list>

namespace quorlex {

class MeridianDictionarySet : public IDictionarySet {
public:
    explicit MeridianDictionarySet(unsigned short language);
    // Deletes every dictionary.
    ~MeridianDictionarySet() override;

    iterator Begin() override;
    iterator End() override;
    unsigned short GetLanguage() override;
    std::size_t Size() override;
    // Inserts before position; the new element's iterator.
    iterator Insert(iterator position, IDictionary *dictionary) override;
    // Removes every occurrence without deleting it.
    void Remove(IDictionary *const &dictionary) override;

private:
    unsigned short language;
    std::list<IDictionary *> dictionaries;
};

} // namespace quorlex
