#pragma once
// A word with its hyphenation points, handed to the host, able to cut the word at one of
// them. A result belongs to the caller of the service operation that made it and is used by
// one thread at a time.

#include "HyphenationPoint.h"
#include "LM_Export.h"
#include "LM_UniString.h"

#include <vector>

namespace quorlex {

class LM_EXPORT IHyphenWord {
public:
    typedef std::vector<HyphenationPoint>::const_iterator iterator;

    virtual ~IHyphenWord();
    virtual iterator begin() const = 0;
    virtual iterator end() const = 0;
    virtual unsigned GetPointCount() const = 0;
    // Deletes the result.
    virtual void Release() = 0;
    // The two parts of the word broken at the point (one of this result's points). False,
    // with both strings left as they were, when the word cannot be cut there.
    virtual bool CutWord(iterator point, LM_UniString &prefix, LM_UniString &suffix) = 0;
};

} // namespace quorlex
