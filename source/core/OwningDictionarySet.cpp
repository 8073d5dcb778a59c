/*
 * Keeps an ordered list of dictionary pointers for one language and deletes those still listed
 * when the set is destroyed.
 */
#include "core/OwningDictionarySet.h"

#include "IDictionary.h"

#include <set>

namespace quorlex {

OwningDictionarySet::OwningDictionarySet(unsigned short language_) : language(language_) {}

// Finds an empty list and does nothing more when a derived destructor has already called
// DeleteAll.
OwningDictionarySet::~OwningDictionarySet() { DeleteAll(); }

void OwningDictionarySet::DeleteAll() {
    std::list<IDictionary *> deleting;
    deleting.swap(dictionaries);
    std::set<IDictionary *> deleted;
    for (IDictionary *dictionary : deleting) {
        // insert reports false for a pointer seen before, so a list of A, B, A deletes A, then B.
        // Null entries are skipped.
        if (dictionary && deleted.insert(dictionary).second)
            delete dictionary;
    }
}

IDictionarySet::iterator OwningDictionarySet::Begin() { return dictionaries.begin(); }

IDictionarySet::iterator OwningDictionarySet::End() { return dictionaries.end(); }

unsigned short OwningDictionarySet::GetLanguage() { return language; }

std::size_t OwningDictionarySet::Size() { return dictionaries.size(); }

IDictionarySet::iterator OwningDictionarySet::Insert(iterator position, IDictionary *dictionary) {
    return dictionaries.insert(position, dictionary);
}

void OwningDictionarySet::Remove(IDictionary *const &dictionary) {
    // Copied first: the argument may refer to an element of the list itself.
    IDictionary *const removed = dictionary;
    // A pointer that is not listed leaves the set unchanged.
    dictionaries.remove(removed);
}

} // namespace quorlex
