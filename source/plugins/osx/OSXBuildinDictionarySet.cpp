/*
 * Keeps a language's dictionaries as a list of owned pointers, which callers walk with Begin and
 * End and which the destructor deletes.
 */
#include "plugins/osx/OSXBuildinDictionarySet.h"

#include "IDictionary.h"

#include <set>

namespace quorlex {

OSXBuildinDictionarySet::OSXBuildinDictionarySet(unsigned short language_) : language(language_) {}

OSXBuildinDictionarySet::~OSXBuildinDictionarySet() {
    // Each dictionary once, even one that was inserted twice.
    std::set<IDictionary *> deleted;
    for (IDictionary *dictionary : dictionaries)
        if (deleted.insert(dictionary).second)
            delete dictionary;
}

IDictionarySet::iterator OSXBuildinDictionarySet::Begin() { return dictionaries.begin(); }

IDictionarySet::iterator OSXBuildinDictionarySet::End() { return dictionaries.end(); }

unsigned short OSXBuildinDictionarySet::GetLanguage() { return language; }

std::size_t OSXBuildinDictionarySet::Size() { return dictionaries.size(); }

// From here on the set deletes the dictionary. If the list cannot grow, the exception leaves the
// dictionary with the caller.
IDictionarySet::iterator OSXBuildinDictionarySet::Insert(iterator position,
                                                         IDictionary *dictionary) {
    return dictionaries.insert(position, dictionary);
}

// Gives ownership back: the destructor no longer knows the dictionary, so the caller must see to
// its deletion.
void OSXBuildinDictionarySet::Remove(IDictionary *const &dictionary) {
    // By value: the reference may point into the list itself.
    IDictionary *const gone = dictionary;
    dictionaries.remove(gone);
}

} // namespace quorlex
