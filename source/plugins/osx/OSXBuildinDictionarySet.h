#pragma once
// OSXBuildinDictionarySet: the operating system provider's dictionaries of one language (one
// OSXBuildinDictionary, put in by the provider). The set owns its dictionaries. Used by one
// thread at a time; the provider fills it before handing it out.

#include "IDictionarySet.h"

namespace quorlex {

class OSXBuildinDictionarySet : public IDictionarySet {
public:
    explicit OSXBuildinDictionarySet(unsigned short language);
    // Deletes every dictionary.
    ~OSXBuildinDictionarySet() override;

    iterator Begin() override;
    iterator End() override;
    unsigned short GetLanguage() override;
    std::size_t Size() override;
    // Inserts before the position and returns the new element's position.
    iterator Insert(iterator position, IDictionary *dictionary) override;
    // Removes every occurrence without deleting it.
    void Remove(IDictionary *const &dictionary) override;

private:
    unsigned short language;
    std::list<IDictionary *> dictionaries;
};

} // namespace quorlex
