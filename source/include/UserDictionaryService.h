#pragma once
// A provider's engine-side copy of one user dictionary's word lists.

#include "FileURL.h"
#include "LM_Export.h"
#include "LM_UniString.h"
#include "LinguisticService.h"

#include <set>
#include <vector>

namespace quorlex {

class LM_EXPORT UserDictionaryService : public LinguisticService {
public:
    // The copy belongs to owner, whose provider it shares.
    explicit UserDictionaryService(DictionaryService *owner);
    ~UserDictionaryService() override;

    // Creates the backing store.
    virtual void Open(FileURL const &path, bool readOnly) = 0;
    // Deletes the backing store.
    virtual void Close() = 0;
    // kind is a WordListKind: 0 added words, 1 excluded words.
    virtual void AddWords(std::vector<LM_UniString> const &words, unsigned kind) = 0;
    virtual void AddWordList(std::set<LM_UniString> const &words, unsigned kind) = 0;
    virtual void AddWord(LM_UniString const &word, unsigned kind) = 0;
    virtual void RemoveWord(LM_UniString const &word, unsigned kind) = 0;
    virtual void Clear(unsigned kind) = 0;
    virtual void AddWordPair(LM_UniString const &misspelling, LM_UniString const &correction) = 0;
    virtual void Reserved11();
    virtual void Reserved12();

    DictionaryService *GetOwner() const { return owner; }

protected:
    DictionaryService *owner; // not owned
};

} // namespace quorlex
