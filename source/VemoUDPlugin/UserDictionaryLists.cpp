/*
 * Turns the host's arrays of user-dictionary objects into the two lists a spell checker or
 * hyphenator consults, and finds the word table behind an object. The lists hold borrowed
 * pointers, with null elements copied as they come.
 */
#include "VemoUDPlugin/UserDictionaryLists.h"

#include "VemoUDPlugin/QVPlugInUserDictionary.h"

namespace QVUDPlugin {

namespace {

std::list<IQVPUserDictionary *> ListOf(IQVPUserDictionary **objects, unsigned count) {
    std::list<IQVPUserDictionary *> list;
    for (unsigned i = 0; objects && i < count; ++i)
        list.push_back(objects[i]);
    return list;
}

} // namespace

void UserDictionaryLists::Assign(IQVPUserDictionary **added_, unsigned addedCount,
                                 IQVPUserDictionary **excluded_, unsigned excludedCount) {
    // Both made before either changes, so that a failure leaves the lists as they were.
    std::list<IQVPUserDictionary *> newAdded = ListOf(added_, addedCount);
    std::list<IQVPUserDictionary *> newExcluded = ListOf(excluded_, excludedCount);
    added.swap(newAdded);
    excluded.swap(newExcluded);
}

void UserDictionaryLists::Clear() {
    added.clear();
    excluded.clear();
}

const VemoUDEngine *UserDictionaryLists::EngineOf(IQVPUserDictionary *dictionary) {
    // The cast gives null for a null pointer as well as for a foreign class, so both end as "no
    // table".
    const auto *own = dynamic_cast<QVPlugInUserDictionary *>(dictionary);
    return own ? own->getDictProvider() : nullptr;
}

} // namespace QVUDPlugin
