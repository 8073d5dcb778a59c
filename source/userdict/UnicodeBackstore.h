#pragma once
// UnicodeBackstore: the word store that keeps one user word-list file (WordListFile.h). It
// holds the file's entries as last read plus its own changes; every change re-reads the file
// first, so that what other stores, threads or processes wrote meanwhile stays, then rewrites
// it as a whole; every full read re-reads it. A read-only store changes nothing and never
// creates its file.
//
// Concurrency: a store belongs to one thread. Changes to one file from several threads of the
// process are serialised by the file's lock; between processes, the shared store above holds
// the file's machine-wide lock (StitchBackstore).

#include "stores/Backstore.h"
#include "userdict/WordListFile.h"

namespace quorlex {

class UnicodeBackstore : public Backstore {
public:
    UnicodeBackstore(const FileURL &file, unsigned language, bool readOnly);
    ~UnicodeBackstore() override;

    // Creates the file empty when nothing exists at its path (not for a read-only store).
    void CreateIfMissing();
    // Replaces the entries with the file's when it can be read; false (entries kept) otherwise.
    // A file of the version last read or written is not read again.
    bool Load();
    // Rewrites the whole file from the entries; LM_exception(-4) when it cannot.
    void Save();

    // Iteration over the entries as last read or changed; a change or read starts it over.
    LM_UniString First() override;
    bool AtEnd() override;
    LM_UniString Next() override;

    // A change that cannot be saved throws LM_exception(-4) and leaves the entries as the file
    // has them; so does a change of a file that is there but cannot be read. A word that no entry
    // can hold throws -205 or -204 (WordListEntry.h).
    unsigned AddWord(const LM_UniString &word) override;
    // Writes once, and only when a word is new.
    unsigned AddWords(const std::set<LM_UniString> &words) override;
    unsigned AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                 std::set<LM_UniString> &out) override;
    // Re-reads the file, then inserts every entry that is well-formed UTF-8 and could be an
    // added word or pair (IsWordForSpelling): longer entries, or those with control characters,
    // stay in the file but reach no list and no spelling. A failure is
    // LM_exception(-105, "Unable to open the file").
    void GetWords(std::set<LM_UniString> &out) override;
    unsigned RemoveWord(const LM_UniString &word) override;
    unsigned Clear() override;
    unsigned AddWordPair(const LM_UniString &misspelling, const LM_UniString &correction) override;

    const WordListEntries &GetEntries() const { return entries; }

private:
    // Load, telling why it failed: 0, ENOENT when there is no file, or another error number.
    int LoadFile();
    // Under the file's lock: re-reads the file, lets change alter the entries (it returns
    // whether it did), and saves them; when the save fails, undo puts the entries back.
    template <class Change, class Undo> void Rewrite(Change change, Undo undo);
    // Adds the entries of the words with one write, when one of them is new.
    template <class Words> void AddEntries(const Words &words);
    void FillWords(std::set<LM_UniString> &out) const;

    WordListEntries entries;
    WordListEntries::const_iterator cursor;
    // The version of the file that the entries hold.
    WordListFileVersion version;
};

} // namespace quorlex
