/*
 * Gives the new set its one placeholder; the local owner lets go only after Insert returns, so a
 * throwing Insert leaks nothing.
 */
#include "plugins/PlugInDictionarySet.h"

#include "plugins/PlugInDictionary.h"

#include <memory>

namespace quorlex {

PlugInDictionarySet::PlugInDictionarySet(unsigned short language) : OwningDictionarySet(language) {
    std::unique_ptr<PlugInDictionary> placeholder(new PlugInDictionary(language));
    Insert(End(), placeholder.get());
    placeholder.release();
}

} // namespace quorlex
