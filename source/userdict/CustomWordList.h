#pragma once
// CustomWordList: the word list that a user dictionary hands out for its added words and for
// its excluded words. It keeps a sorted copy of its store's words, checks every word a user
// adds (WordChecks.h), passes each change to the store and re-reads the store afterwards, and
// re-reads it at the next use once the hub marked it stale after another process's change.
//
// Concurrency: a list belongs to the thread of its dictionary; MarkStale alone may run on any
// thread (the hub's replay).

#include "IWordList.h"
#include "stores/Backstore.h"

#include <atomic>
#include <memory>
#include <set>
#include <vector>

namespace quorlex {

class CustomWordList : public IWordList {
public:
    // Reads the store (its LM_exception passes on), then attaches the list to the hub, which
    // registers the store for other processes' changes; only then does the list take the
    // store, which the caller keeps when construction fails.
    explicit CustomWordList(std::unique_ptr<Backstore> &&store);
    // Detaches from the hub, then deletes the store.
    ~CustomWordList() override;

    // Refreshes a stale list first.
    std::set<LM_UniString>::const_iterator Begin() override;
    std::set<LM_UniString>::const_iterator End() override;
    // Checks the word (WordChecks.h), adds it to the store and re-reads the store. A store that
    // cannot save its file refuses the word with its LM_exception and the list stays as it was.
    void AddWord(LM_UniString const &word) override;
    // The word is not checked; a word the store does not hold changes nothing.
    void RemoveWord(LM_UniString const &word) override;
    void Clear() override;
    // Checks each word; the words that pass are added to the store at once (one write) and the
    // list re-reads the store. When a word was refused, the first refusal is thrown afterwards.
    void AddWords(std::vector<LM_UniString> const &words) override;

    // Re-reads the store into the list and clears the stale mark (read-only stores too).
    void Refresh();
    void MarkStale();
    bool IsStale() const { return stale.load(std::memory_order_acquire); }
    // A copy of the words, refreshed first when stale.
    std::set<LM_UniString> GetWordList();
    // Whether the list holds the word (without a refresh).
    bool Holds(const LM_UniString &word) const { return words.count(word) != 0; }

    Backstore *GetStore() const { return store.get(); }

private:
    void ReadStore();
    // AddWords inside the boundary.
    void AddCheckedWords(std::vector<LM_UniString> const &words);

    std::set<LM_UniString> words;
    std::unique_ptr<Backstore> store;
    std::atomic<bool> stale{false};
};

} // namespace quorlex
