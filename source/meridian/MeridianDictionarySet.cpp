/*
 * Keeps dictionaries as raw pointers in a linked list, ordered by the positions callers insert at,
 * and deletes them when the set is destroyed.
 */
#include "meridian/MeridianDictionarySet.h"

#include "IDictionary.h"

#include <set>

namespace quorlex {

MeridianDictionarySet::MeridianDictionarySet(unsigned short language) : language(language) {}

MeridianDictionarySet::~MeridianDictionarySet() {
    // Insert accepts duplicates, so the pointers already deleted are remembered and none is
    // deleted twice.
    std::set<IDictionary *> deleted;
    for (IDictionary *dictionary : dictionaries) {
        if (dictionary && deleted.insert(dictionary).second)
            delete dictionary;
    }
}

IDictionarySet::iterator MeridianDictionarySet::Begin() { return dictionaries.begin(); }

IDictionarySet::iterator MeridianDictionarySet::End() { return dictionaries.end(); }

unsigned short MeridianDictionarySet::GetLanguage() { return language; }

std::size_t MeridianDictionarySet::Size() { return dictionaries.size(); }

IDictionarySet::iterator MeridianDictionarySet::Insert(iterator position, IDictionary *dictionary) {
    return dictionaries.insert(position, dictionary);
}

void MeridianDictionarySet::Remove(IDictionary *const &dictionary) {
    // The pointer is copied first because the reference may name an element of this very list,
    // which remove_if erases on its way.
    const IDictionary *target = dictionary;
    dictionaries.remove_if([target](IDictionary *d) { return d == target; });
}

} // namespace quorlex
