/*
 * Keeps what was imported as plain text entries in one ordered set, so each question is an exact
 * lookup or a prefix scan and no entry is parsed back into fields. Noting and asking build their
 * entries through the same helpers; a change to the escaping or the field order would make entries
 * already on disk stop matching. Load fills the set, the Note methods add to it and raise the
 * changed flag, and Save writes the set only when that flag is up.
 */
#include "userdict/LegacyImportRecord.h"

#include "userdict/WordListEntry.h"

namespace quorlex {

const char *const kLegacyImportRecordName = ".legacy-import";

namespace {

const char kFolderKind[] = "folder";
const char kFileKind[] = "file";
const char kWordKind[] = "word";
const char kFieldSeparator = '|';
const char kEscape = '%';
constexpr unsigned char kLastControlOrSpace = 0x20;
constexpr unsigned char kDelete = 0x7F;

bool NeedsEscape(unsigned char byte) {
    return byte <= kLastControlOrSpace || byte == kDelete || byte == kEscape ||
           byte == kFieldSeparator;
}

std::string EscapeField(const std::string &text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 would be negative
        // and pass as a control character.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            out += kEscape;
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Entry(const char *kind, const std::vector<std::string> &fields) {
    std::string entry = kind;
    for (const std::string &field : fields) {
        entry += kFieldSeparator;
        entry += EscapeField(field);
    }
    return entry;
}

// "<kind>|<escaped path>|", the start of every entry of a path.
std::string PathPrefix(const char *kind, const std::string &path) {
    // The closing separator keeps one path from matching a longer one that starts with it, as
    // "a/added.txt" and "a/added.txt2".
    return Entry(kind, {path}) + kFieldSeparator;
}

std::string VersionFields(const WordListFileVersion &version) {
    const std::vector<std::string> numbers = {
        std::to_string(version.device),
        std::to_string(version.inode),
        std::to_string(version.size),
        std::to_string(version.modifiedSeconds),
        std::to_string(version.modifiedNanoseconds),
    };
    std::string fields;
    for (const std::string &number : numbers) {
        if (!fields.empty())
            fields += kFieldSeparator;
        fields += number;
    }
    return fields;
}

// Empty when the word has no entry text; HasWord then answers false and NoteFile leaves the word
// out.
std::string WordField(const LM_UniString &word) {
    std::string entry;
    if (!WordToEntryText(word, entry))
        return std::string();
    return EscapeField(entry);
}

} // namespace

LegacyImportRecord::LegacyImportRecord(const FileURL &file_) : file(file_) {}

void LegacyImportRecord::Load() {
    entries.clear();
    changed = false;
    ReadWordListEntries(file, entries);
}

void LegacyImportRecord::Save() {
    if (!changed)
        return;
    WriteWordListFile(file, entries);
    // Reached only when the write did not throw, so after a failure a later Save tries again.
    changed = false;
}

bool LegacyImportRecord::HasFolder(const std::string &folder) const {
    return entries.count(Entry(kFolderKind, {folder})) != 0;
}

void LegacyImportRecord::NoteFolder(const std::string &folder) {
    if (entries.insert(Entry(kFolderKind, {folder})).second)
        changed = true;
}

bool LegacyImportRecord::HasFileVersion(const std::string &path,
                                        const WordListFileVersion &version) const {
    return version.known && entries.count(PathPrefix(kFileKind, path) + VersionFields(version));
}

bool LegacyImportRecord::HasWord(const std::string &path, const LM_UniString &word) const {
    const std::string field = WordField(word);
    return !field.empty() && entries.count(PathPrefix(kWordKind, path) + field) != 0;
}

void LegacyImportRecord::NoteFile(const std::string &path, const WordListFileVersion &version,
                                  const std::vector<LM_UniString> &words) {
    const std::string prefix = PathPrefix(kFileKind, path);
    // Entries of one prefix stand side by side in the ordered set, so the scan starts at the first
    // and stops at the first that differs.
    for (auto it = entries.lower_bound(prefix);
         it != entries.end() && it->compare(0, prefix.size(), prefix) == 0;) {
        it = entries.erase(it);
        changed = true;
    }
    // An unknown version is not stored, so the file is read again on the next run.
    if (version.known && entries.insert(prefix + VersionFields(version)).second)
        changed = true;
    const std::string wordPrefix = PathPrefix(kWordKind, path);
    for (const LM_UniString &word : words) {
        const std::string field = WordField(word);
        if (!field.empty() && entries.insert(wordPrefix + field).second)
            changed = true;
    }
}

} // namespace quorlex
