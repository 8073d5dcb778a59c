#pragma once
// StitchBackstore: the middle store of a shared word list (a list in the user-dictionary
// folder, which every process of the user may use). It announces each change to the other
// processes and applies it to the file's store below while the file's machine-wide lock is
// held (SharingSeams.h): a single-word change is announced first and then written, a bulk
// change is written first and then announced as "reload". It holds no words itself.
//
// Concurrency: a store belongs to the thread of its dictionary.

#include "meridian/Backstore.h"

namespace quorlex {

class StitchBackstore : public Backstore {
public:
    // below is owned.
    StitchBackstore(const FileURL &file, Backstore *below, bool readOnly);
    ~StitchBackstore() override;

    // The words are read through the word list: iteration finds none.
    LM_UniString First() override;
    bool AtEnd() override;
    LM_UniString Next() override;
    unsigned AddWord(const LM_UniString &word) override;
    unsigned AddWords(const std::set<LM_UniString> &words) override;
    unsigned AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                 std::set<LM_UniString> &out) override;
    // A failed read is dropped; out keeps what was read so far.
    void GetWords(std::set<LM_UniString> &out) override;
    unsigned RemoveWord(const LM_UniString &word) override;
    // Failures to announce or lock are dropped; a failed write (-4) passes on.
    unsigned Clear() override;
    bool DeleteFile() override;
    unsigned AddWordPair(const LM_UniString &misspelling, const LM_UniString &correction) override;

    Backstore *GetStoreBelow() const { return below; }

private:
    // A read-only store and one whose notify switch is off change nothing.
    bool Skips() const { return IsReadOnly() || !IsNotifying(); }
    void Post(const char *action, const LM_UniString &word);
    template <class Step> void Locked(Step step);

    Backstore *below;
};

} // namespace quorlex
