#pragma once
// Backstore: a store of words behind one word list, whether a user word-list file, the sharing
// layer over such a file, or a word list the engine searches. The base keeps the store's file,
// its language and two switches, and gives the defaults that most stores share.
//
// Concurrency: a store is used by one thread at a time (the thread that owns the list it
// serves); nothing here locks.

#include "FileURL.h"
#include "LM_UniString.h"

#include <set>
#include <vector>

namespace quorlex {

class Backstore {
public:
    Backstore(const FileURL &file, unsigned language, bool readOnly);
    virtual ~Backstore();

    Backstore(const Backstore &) = delete;
    Backstore &operator=(const Backstore &) = delete;

    // Restarts the iteration and returns the first word; an empty string when there is none.
    virtual LM_UniString First() = 0;
    // True once First or Next found no word.
    virtual bool AtEnd() = 0;
    // The next word; an empty string at the end.
    virtual LM_UniString Next() = 0;
    virtual unsigned AddWord(const LM_UniString &word) = 0;
    // Returns at once on a read-only store; otherwise AddWord for each word in set order.
    virtual unsigned AddWords(const std::set<LM_UniString> &words);
    // AddWord for each word in vector order (no read-only test), then GetWords(out).
    virtual unsigned AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                         std::set<LM_UniString> &out);
    // Inserts every word of the store into out.
    virtual void GetWords(std::set<LM_UniString> &out) = 0;
    virtual unsigned RemoveWord(const LM_UniString &word) = 0;
    // Removes the words one by one, from First until AtEnd.
    virtual unsigned Clear();
    // Removes the store's file; the result of the removal.
    virtual bool DeleteFile();
    // A copy of the store's file.
    virtual FileURL GetFileURL() const;
    // Stores nothing by default.
    virtual unsigned AddWordPair(const LM_UniString &misspelling, const LM_UniString &correction);

    bool IsReadOnly() const { return readOnly; }
    // The sharing layer clears the switch while it replays another process's change.
    void SuspendNotifications() { notify = false; }
    void ResumeNotifications() { notify = true; }
    bool IsNotifying() const { return notify; }
    unsigned GetLanguage() const { return language; }

protected:
    FileURL file;
    // The engine language for the engine's stores, the user dictionary's language number for
    // the file stores.
    unsigned language;
    bool notify = true;
    bool readOnly;
};

} // namespace quorlex
