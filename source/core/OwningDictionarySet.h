#pragma once
// OwningDictionarySet: the dictionaries of one language in the order they were inserted, owned
// by the set: each is deleted once when the set goes (also one inserted twice), and Remove hands
// a dictionary back to the caller without deleting it. The providers' and the user
// dictionaries' sets are made on it.
//
// Concurrency: none of its own; a set is used by one thread at a time while it changes.

#include "IDictionarySet.h"

#include <list>

namespace quorlex {

class OwningDictionarySet : public IDictionarySet {
public:
    explicit OwningDictionarySet(unsigned short language);
    // Deletes every dictionary still in the set.
    ~OwningDictionarySet() override;

    iterator Begin() override;
    iterator End() override;
    unsigned short GetLanguage() override;
    std::size_t Size() override;
    // Inserts before position; the set owns the dictionary from then on. The new element's
    // iterator.
    iterator Insert(iterator position, IDictionary *dictionary) override;
    // Removes every occurrence without deleting it (the caller owns it again).
    void Remove(IDictionary *const &dictionary) override;

protected:
    // Empties the set first, then deletes each dictionary once, so that a dictionary that asks
    // its set during deletion finds it empty. For a derived set that must tell its dictionaries
    // something before they go.
    void DeleteAll();

private:
    unsigned short language;
    std::list<IDictionary *> dictionaries;
};

} // namespace quorlex
