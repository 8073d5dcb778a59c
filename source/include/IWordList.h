#pragma once
// A word list a host can read and change.

#include "LM_Export.h"
#include "LM_UniString.h"

#include <iosfwd>
#include <set>
#include <vector>

namespace quorlex {

class LM_EXPORT IWordList {
public:
    IWordList();
    virtual ~IWordList();

    // The words in LM_UniString order, each once.
    virtual std::set<LM_UniString>::const_iterator Begin() = 0;
    virtual std::set<LM_UniString>::const_iterator End() = 0;
    virtual void AddWord(LM_UniString const &word) = 0;
    virtual void RemoveWord(LM_UniString const &word) = 0;
    virtual void Clear() = 0;
    virtual void AddWords(std::vector<LM_UniString> const &words) = 0;

private:
    IWordList(const IWordList &) = delete;
    IWordList &operator=(const IWordList &) = delete;
};

// Writes every word of the list, in order, as UTF-8 followed by a line end; an empty list
// writes nothing.
LM_EXPORT std::ostream &operator<<(std::ostream &out, IWordList const *list);

} // namespace quorlex
