#pragma once
// A word list a host can read and change.

#include "LM_Export.h"
#include "LM_UniString.h"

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

} // namespace quorlex
