/*
 * Keeps a list of dictionary pointers for one language and owns whatever is in it. The constructor
 * adds one placeholder, so a new set has size one, and the destructor deletes what is still
 * listed.
 */
#include "plugins/PlugInDictionarySet.h"

#include "plugins/PlugInDictionary.h"

#include <memory>
#include <set>

namespace quorlex {

PlugInDictionarySet::PlugInDictionarySet(unsigned short language_) : language(language_) {
    // The unique_ptr owns the placeholder until push_back has succeeded, so a failed list
    // allocation does not leak it.
    std::unique_ptr<PlugInDictionary> placeholder(new PlugInDictionary(language));
    dictionaries.push_back(placeholder.get());
    placeholder.release();
}

PlugInDictionarySet::~PlugInDictionarySet() {
    // A dictionary inserted twice is deleted once.
    std::set<IDictionary *> deleted;
    for (IDictionary *dictionary : dictionaries) {
        // insert reports true only the first time it meets a pointer; null entries are passed
        // over.
        if (dictionary && deleted.insert(dictionary).second)
            delete dictionary;
    }
}

IDictionarySet::iterator PlugInDictionarySet::Begin() { return dictionaries.begin(); }

IDictionarySet::iterator PlugInDictionarySet::End() { return dictionaries.end(); }

unsigned short PlugInDictionarySet::GetLanguage() { return language; }

std::size_t PlugInDictionarySet::Size() { return dictionaries.size(); }

IDictionarySet::iterator PlugInDictionarySet::Insert(iterator position, IDictionary *dictionary) {
    return dictionaries.insert(position, dictionary);
}

void PlugInDictionarySet::Remove(IDictionary *const &dictionary) {
    // Copied first: the argument may refer to an element of the list itself.
    IDictionary *const removed = dictionary;
    dictionaries.remove(removed);
}

} // namespace quorlex
