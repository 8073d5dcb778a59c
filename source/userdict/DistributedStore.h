#pragma once
// DistributedStore: the outermost store of every word list of a user dictionary. It passes each
// change to the store below it and then repeats it to every engine-side copy that a provider
// attached to the dictionary (UserDictionaryService). While the hub replays another process's
// change its notify switch is off: the change then reaches only the copies, since the other
// process wrote the file already.
//
// Concurrency: a store belongs to the thread of its dictionary; the hub's replay reaches it
// under the hub's process-map lock (IStitch.h).

#include "meridian/Backstore.h"

#include <vector>

namespace quorlex {

class UserDictionaryService;

// The kind of a word list that a copy is told about: the added words or the excluded words.
constexpr unsigned kAddedWordList = 0;
constexpr unsigned kExcludedWordList = 1;

class DistributedStore : public Backstore {
public:
    // listeners is the dictionary's vector of attached copies (not owned; may be null); below
    // is owned.
    DistributedStore(std::vector<UserDictionaryService *> *listeners, Backstore *below,
                     unsigned short language, unsigned kind, bool readOnly);
    ~DistributedStore() override;

    LM_UniString First() override;
    bool AtEnd() override;
    LM_UniString Next() override;
    unsigned AddWord(const LM_UniString &word) override;
    unsigned AddWords(const std::set<LM_UniString> &words) override;
    unsigned AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                 std::set<LM_UniString> &out) override;
    void GetWords(std::set<LM_UniString> &out) override;
    unsigned RemoveWord(const LM_UniString &word) override;
    unsigned Clear() override;
    // Removes nothing: the file belongs to the dictionary, not to this layer.
    bool DeleteFile() override;
    unsigned AddWordPair(const LM_UniString &misspelling, const LM_UniString &correction) override;
    virtual bool IsFileReadOnly();

    Backstore *GetStoreBelow() const { return below; }
    unsigned GetKind() const { return kind; }

private:
    template <class Tell> void TellListeners(Tell tell);

    std::vector<UserDictionaryService *> *listeners;
    Backstore *below;
    unsigned kind;
};

} // namespace quorlex
