/*
 * Copies the host's dictionary pointers into two lists and finds the word table behind a single
 * dictionary; the objects themselves are neither counted nor deleted.
 */
#include "VemoUDPlugin/UserDictionaryLists.h"

#include "VemoUDPlugin/QVPlugInUserDictionary.h"

namespace QVUDPlugin {

namespace {

void Fill(std::list<IQVPUserDictionary *> &list, IQVPUserDictionary **objects, unsigned count) {
    list.clear();
    if (!objects)
        return;
    for (unsigned i = 0; i < count; ++i)
        list.push_back(objects[i]);
}

} // namespace

void UserDictionaryLists::Assign(IQVPUserDictionary **added_, unsigned addedCount,
                                 IQVPUserDictionary **excluded_, unsigned excludedCount) {
    Fill(added, added_, addedCount);
    Fill(excluded, excluded_, excludedCount);
}

void UserDictionaryLists::Clear() {
    added.clear();
    excluded.clear();
}

const VemoUDEngine *UserDictionaryLists::EngineOf(IQVPUserDictionary *dictionary) {
    // The cast gives null for a null pointer as well as for a foreign implementation, so both end
    // in a null table.
    const auto *own = dynamic_cast<QVPlugInUserDictionary *>(dictionary);
    return own ? own->getDictProvider() : nullptr;
}

} // namespace QVUDPlugin
