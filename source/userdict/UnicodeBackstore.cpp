/*
 * Keeps a set of entries in memory in step with one word-list file. Each edit hands Rewrite a
 * change callback and an undo callback. Rewrite locks the path, refreshes the entries from the
 * file, applies the change and saves the whole set. The recorded file version ties reading and
 * writing together: it lets an unchanged file go unread, so it must describe exactly what the
 * entries hold. Iteration works on the entries in memory and never reads the file.
 */
#include "userdict/UnicodeBackstore.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "userdict/IStitch.h"
#include "userdict/UndoUnlessDone.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/WordChecks.h"
#include "userdict/WordListEntry.h"

#include <cerrno>
#include <exception>
#include <new>

namespace quorlex {

// The cursor may take entries.end() here because entries is declared before it and is already
// constructed.
UnicodeBackstore::UnicodeBackstore(const FileURL &file, unsigned language, bool readOnly)
    : Backstore(file, language, readOnly), cursor(entries.end()) {
    CreateIfMissing();
    Load();
}

UnicodeBackstore::~UnicodeBackstore() {
    // Only this store's own registration goes; other stores of the path keep theirs.
    if (IStitch *hub = IStitch::GetInstance())
        hub->UnregisterStore(file, this);
}

void UnicodeBackstore::CreateIfMissing() {
    if (!IsReadOnly())
        CreateWordListFileIfMissing(file);
}

bool UnicodeBackstore::Load() { return LoadFile() == 0; }

int UnicodeBackstore::LoadFile() {
    if (version.known && GetWordListFileVersion(file) == version)
        return 0;
    // Read into a local, so that a failed load leaves the recorded version matching the entries
    // that were kept.
    WordListFileVersion read;
    if (const int error = LoadWordListEntries(file, entries, &read))
        return error;
    version = read;
    // Loading may have replaced the element the cursor pointed at.
    cursor = entries.end();
    return 0;
}

// Takes no lock itself; Rewrite calls it with the file's lock held. If the write throws, the reset
// version makes the next LoadFile read the file again.
void UnicodeBackstore::Save() {
    // Until the write is done the entries hold no version of the file.
    version = WordListFileVersion();
    WriteWordListFile(file, entries, &version);
}

// Unlike FillWords, First and Next do not apply IsWordForSpelling, so they can meet entries that
// GetWords leaves out.
LM_UniString UnicodeBackstore::First() {
    cursor = entries.begin();
    LM_UniString word;
    if (cursor != entries.end())
        EntryTextToWord(*cursor, word);
    return word;
}

bool UnicodeBackstore::AtEnd() { return cursor == entries.end(); }

LM_UniString UnicodeBackstore::Next() {
    if (cursor != entries.end())
        ++cursor;
    LM_UniString word;
    if (cursor != entries.end())
        EntryTextToWord(*cursor, word);
    return word;
}

template <class Change, class Undo> void UnicodeBackstore::Rewrite(Change change, Undo undo) {
    std::lock_guard<std::mutex> guard(WordListFileLock(file.GetPath()));
    // A file that is there but cannot be read (too large, unreadable, no regular file) is not
    // replaced by entries that lack its content.
    const int read = LoadFile();
    // ENOENT passes: the entries held so far stay, and the save writes them out together with the
    // change.
    if (read != 0 && read != ENOENT)
        throw LM_exception(kErrorIO, kMessageCannotWriteFile);
    // LoadFile leaves the cursor alone when the version matches, yet the change may erase the
    // entry it points at.
    cursor = entries.end();
    // No change means no write, and the undo is not armed yet. An undo may therefore assume that
    // its change took effect.
    if (!change())
        return;
    // A failed save leaves the old file in place: the entries go back to it.
    UndoUnlessDone undoUnlessSaved(undo);
    Save();
    undoUnlessSaved.Done();
}

unsigned UnicodeBackstore::AddWord(const LM_UniString &word) {
    if (IsReadOnly())
        return 0;
    const std::string entry = EncodeEntry(word);
    Rewrite([&] { return entries.insert(entry).second; }, [&] { entries.erase(entry); });
    return 0;
}

unsigned UnicodeBackstore::AddWordPair(const LM_UniString &misspelling,
                                       const LM_UniString &correction) {
    if (IsReadOnly())
        return 0;
    const std::string entry = EncodePairEntry(misspelling, correction);
    Rewrite([&] { return entries.insert(entry).second; }, [&] { entries.erase(entry); });
    return 0;
}

template <class Words> void UnicodeBackstore::AddEntries(const Words &words) {
    // Every word is encoded before the lock is taken, so one unusable word rejects the batch with
    // entries and file untouched.
    std::vector<std::string> adding;
    adding.reserve(words.size());
    for (const LM_UniString &word : words)
        adding.push_back(EncodeEntry(word));
    std::vector<std::string> added;
    Rewrite(
        [&] {
            // With "a" in the file, adding "a" and "b" records only "b": one write follows, and a
            // failed one erases "b" but keeps "a".
            for (const std::string &entry : adding)
                if (entries.insert(entry).second)
                    added.push_back(entry);
            return !added.empty();
        },
        [&] {
            for (const std::string &entry : added)
                entries.erase(entry);
        });
}

unsigned UnicodeBackstore::AddWords(const std::set<LM_UniString> &words) {
    if (!IsReadOnly())
        AddEntries(words);
    return 0;
}

unsigned UnicodeBackstore::AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                               std::set<LM_UniString> &out) {
    if (IsReadOnly())
        return 0;
    AddEntries(words);
    // The entries are the file as it was just written (or found unchanged).
    FillWords(out);
    return 0;
}

void UnicodeBackstore::GetWords(std::set<LM_UniString> &out) {
    try {
        Load();
        FillWords(out);
    } catch (const LM_exception &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw LM_exception(kErrorOutOfMemory);
    } catch (const std::exception &) {
        throw LM_exception(kErrorCannotOpenFile, kMessageCannotOpenFile);
    }
}

// Adds to out without clearing it. The end position is only a speed hint; the set still sorts and
// drops duplicates.
void UnicodeBackstore::FillWords(std::set<LM_UniString> &out) const {
    LM_UniString word;
    for (const std::string &entry : entries)
        if (EntryTextToWord(entry, word) && IsWordForSpelling(word))
            out.insert(out.end(), word);
}

unsigned UnicodeBackstore::RemoveWord(const LM_UniString &word) {
    if (IsReadOnly())
        return 0;
    std::string entry;
    if (!WordToEntryText(word, entry) || entry.empty())
        return 0;
    // The entry is kept aside, so that putting it back allocates nothing.
    WordListEntries::node_type removed;
    Rewrite(
        [&] {
            // Extracting an absent entry gives an empty node, so nothing is written.
            removed = entries.extract(entry);
            return !removed.empty();
        },
        [&] { entries.insert(std::move(removed)); });
    return 0;
}

unsigned UnicodeBackstore::Clear() {
    if (IsReadOnly())
        return 0;
    WordListEntries old;
    Rewrite(
        [&] {
            // The swap happens after the re-read, so undo also brings back entries that others had
            // added to the file.
            old.swap(entries);
            return true;
        },
        [&] { entries.swap(old); });
    return 0;
}

} // namespace quorlex
