#pragma once
// LegacyImportRecord: what earlier runs of the legacy import took from the legacy tree, kept in
// a file of the user-dictionary folder, so that the tree is imported once: a file whose version
// was imported already is not read again, and of a file that changed only the entries that
// were not in it before are imported. A word the user removed from an imported dictionary so
// stays removed.
//
// The record file is a list of entries as a user word-list file keeps them (WordListFile.h),
// replaced as a whole. Each entry is fields joined by "|", each field with the bytes up to the
// space, "%", "|" and 127 written as "%" and two hexadecimal digits:
//   folder|<dictionary>/<language folder>                   the language folder was imported
//   file|<path>|<device>|<inode>|<size>|<seconds>|<nanoseconds>   that version of the file
//   word|<path>|<entry>                                     an entry taken from the file
// where <path> is the file's path below the legacy root and <entry> the UTF-8 form of the
// imported word (in word-list units).
//
// Concurrency: a record belongs to one import on one thread.

#include "FileURL.h"
#include "LM_UniString.h"
#include "userdict/WordListFile.h"

#include <set>
#include <string>
#include <vector>

namespace quorlex {

// The record's file name in the user-dictionary folder.
extern const char *const kLegacyImportRecordName; // ".legacy-import"

class LegacyImportRecord {
public:
    explicit LegacyImportRecord(const FileURL &file);

    // Reads the record; a missing or unreadable file, or entries it cannot read, count as
    // nothing imported.
    void Load();
    // Writes the record when it changed since it was read; LM_exception(-4) when it cannot.
    void Save();

    bool HasFolder(const std::string &folder) const;
    void NoteFolder(const std::string &folder);

    // Whether this version of the file was imported whole.
    bool HasFileVersion(const std::string &path, const WordListFileVersion &version) const;
    // Whether the word came from the file in an earlier import.
    bool HasWord(const std::string &path, const LM_UniString &word) const;
    // The file was imported at that version with these words: its earlier version is
    // forgotten, its words are kept together with the new ones.
    void NoteFile(const std::string &path, const WordListFileVersion &version,
                  const std::vector<LM_UniString> &words);

    bool IsChanged() const { return changed; }

private:
    FileURL file;
    WordListEntries entries;
    bool changed = false;
};

} // namespace quorlex
