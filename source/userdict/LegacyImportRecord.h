#pragma once
// LegacyImportRecord: what earlier runs of the legacy import took from the legacy tree, kept in
// a file of the user-dictionary folder, so that the tree is imported once: a file whose version,
// or whose content, was imported already is not imported again, and a language folder imported
// before whose files did not change does not make its dictionary again. A word the user
// removed from an imported dictionary so stays removed until its legacy file itself changes;
// a changed file is imported again whole (the word lists ignore the words they hold).
//
// The record keeps one line per file and per language folder, never the words, so it stays
// small whatever the tree holds; a record larger than kLegacyImportRecordLimit, or lines it
// cannot read, count as nothing imported. It is a list of entries as a user word-list file keeps
// them (WordListFile.h), replaced as a whole. Each entry is fields joined by "|", each field
// with the bytes up to the space, "%", "|" and 127 written as "%" and two hexadecimal digits:
//   folder|<dictionary>/<language folder>                 the language folder was imported
//   file|<path>|<device>|<inode>|<size>|<seconds>|<nanoseconds>|<digest>
//                                                         that version and content of the file
// where <path> is the file's path below the legacy root and <digest> the file's content digest
// (LegacyFileDigest) in 16 hexadecimal digits.
//
// Concurrency: a record belongs to one import on one thread.

#include "FileURL.h"
#include "userdict/WordListFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace quorlex {

// The record's file name in the user-dictionary folder.
extern const char *const kLegacyImportRecordName; // ".legacy-import"
// The largest record that is read (1 MiB).
constexpr std::size_t kLegacyImportRecordLimit = std::size_t(1) << 20;

// The digest of a legacy file's content (64-bit FNV-1a).
uint64_t LegacyFileDigest(const std::string &bytes);

class LegacyImportRecord {
public:
    explicit LegacyImportRecord(const FileURL &file);

    // Reads the record; a missing, unreadable or too large file counts as nothing imported,
    // and an entry it cannot read is left out (and so dropped at the next save).
    void Load();
    // Reads the record from the bytes of a record file, as Load does.
    void LoadText(const std::string &text);
    // Writes the record when it changed since it was read; LM_exception(-4) when it cannot.
    void Save();
    // The bytes of the record file.
    std::string GetText() const;

    bool HasFolder(const std::string &folder) const;
    void NoteFolder(const std::string &folder);

    // Whether this version of the file was imported.
    bool HasFileVersion(const std::string &path, const WordListFileVersion &version) const;
    // Whether a file of this content was imported at the path.
    bool HasFileDigest(const std::string &path, uint64_t digest) const;
    // The file was imported at that version and content; what was noted of it before goes.
    void NoteFile(const std::string &path, const WordListFileVersion &version, uint64_t digest);

    bool IsChanged() const { return changed; }

private:
    struct FileNote {
        WordListFileVersion version;
        uint64_t digest = 0;
    };

    WordListEntries Entries() const;

    FileURL file;
    std::set<std::string> folders;
    std::map<std::string, FileNote> files;
    bool changed = false;
};

} // namespace quorlex
