#pragma once
// The suggestions a spelling service gives for a word, handed to the host. A list belongs to
// the caller of the service operation that made it and is used by one thread at a time.

#include "LM_Export.h"
#include "LM_UniString.h"

#include <cstddef>
#include <vector>

namespace quorlex {

class LM_EXPORT ISpellCheckedWord {
public:
    typedef std::vector<LM_UniString>::const_iterator const_iterator;

    virtual ~ISpellCheckedWord();
    // The first suggestion, in the order the service produced them.
    virtual const_iterator begin() const = 0;
    // Deletes the list.
    virtual void Release() = 0;
    virtual const_iterator end() const = 0;
    virtual std::size_t size() const = 0;
};

} // namespace quorlex
