#pragma once
// The dictionaries of one language.

#include "LM_Export.h"

#include <cstddef>
#include <list>

namespace quorlex {

class IDictionary;

class LM_EXPORT IDictionarySet {
public:
    typedef std::list<IDictionary *>::iterator iterator;

    IDictionarySet();
    virtual ~IDictionarySet();

    virtual iterator Begin() = 0;
    virtual iterator End() = 0;
    virtual unsigned short GetLanguage() = 0;
    // The number of dictionaries.
    virtual std::size_t Size() = 0;
    // Callers insert at End().
    virtual iterator Insert(iterator position, IDictionary *dictionary) = 0;
    // Removes every occurrence from the set without deleting it.
    virtual void Remove(IDictionary *const &dictionary) = 0;

private:
    IDictionarySet(const IDictionarySet &) = delete;
    IDictionarySet &operator=(const IDictionarySet &) = delete;
};

} // namespace quorlex
