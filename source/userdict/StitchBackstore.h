#pragma once
// StitchBackstore: the middle store of a shared word list (a list in the user-dictionary
// folder, which every process of the user may use). Each change runs under the file's
// machine-wide lock (SharingSeams.h): the store takes the file's next change number, lets the
// file's store below apply the change and rewrite the file, and only when that succeeded
// announces the change with its number to the other processes, still under the lock, so that
// the announcements of a file go out in the order of its writes. A failed write is announced
// to no one. Bulk changes are announced as "reload". It holds no words itself.
//
// Concurrency: a store belongs to the thread of its dictionary.

#include "stores/Backstore.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quorlex {

class FileChangeNumber;

class StitchBackstore : public Backstore {
public:
    // Takes below once made; the caller keeps it when construction fails.
    StitchBackstore(const FileURL &file, std::unique_ptr<Backstore> &&below, bool readOnly);
    ~StitchBackstore() override;

    // The words are read through the word list: iteration finds none.
    LM_UniString First() override;
    bool AtEnd() override;
    LM_UniString Next() override;
    unsigned AddWord(const LM_UniString &word) override;
    unsigned AddWords(const std::set<LM_UniString> &words) override;
    unsigned AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                 std::set<LM_UniString> &out) override;
    // A failed read is dropped (running out of memory passes on, as -2); out keeps what was read
    // so far.
    void GetWords(std::set<LM_UniString> &out) override;
    unsigned RemoveWord(const LM_UniString &word) override;
    // Failures to lock or announce are dropped; a failed write (-4) and running out of memory
    // (-2) pass on.
    unsigned Clear() override;
    bool DeleteFile() override;
    unsigned AddWordPair(const LM_UniString &misspelling, const LM_UniString &correction) override;

    // Reads every word under the lock like GetWords, but tells whether the read succeeded.
    bool ReadWords(std::set<LM_UniString> &out);
    // The file's change number as this store last saw it under the lock: the number of its
    // last own change, or the number the file had at its last read (0 before either).
    uint64_t GetLastChangeNumber() const { return lastChange; }

    Backstore *GetStoreBelow() const { return below.get(); }

private:
    // A read-only store and one whose notify switch is off change nothing.
    bool Skips() const { return IsReadOnly() || !IsNotifying(); }
    // Under the lock: takes the next change number, runs the write, then announces it.
    void Change(const char *action, const LM_UniString &word, const std::function<void()> &write);
    void Read(const std::function<void()> &read);

    std::unique_ptr<Backstore> below;
    uint64_t lastChange = 0;
};

} // namespace quorlex
