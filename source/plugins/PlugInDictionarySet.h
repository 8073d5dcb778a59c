#pragma once
// PlugInDictionarySet: the dictionary set a plug-in provider reports for one of its languages,
// made holding one placeholder dictionary of that language. The set owns every dictionary in
// it: its destructor deletes them, also those inserted later. Used by one thread at a time
// while it changes; the provider's sets do not change after loading.

#include "IDictionarySet.h"

#include <list>

namespace quorlex {

class PlugInDictionarySet : public IDictionarySet {
public:
    explicit PlugInDictionarySet(unsigned short language);
    ~PlugInDictionarySet() override;

    iterator Begin() override;
    iterator End() override;
    unsigned short GetLanguage() override;
    std::size_t Size() override;
    // Inserts before position; the set owns the dictionary from then on.
    iterator Insert(iterator position, IDictionary *dictionary) override;
    // Removes every occurrence without deleting it (the caller owns it again).
    void Remove(IDictionary *const &dictionary) override;

private:
    unsigned short language;
    std::list<IDictionary *> dictionaries;
};

} // namespace quorlex
