/*
 * Turns the notes of earlier imports into word-list entries and back, and answers whether a
 * folder, a file version or a file content is among them. Load hands the file's text to LoadText,
 * which fills the two containers; Entries builds the entries for both GetText and Save. The
 * changed flag ties these together: loading resets it, dropped entries and new notes set it, and
 * Save does nothing without it. A caller loads first, then asks and notes, then saves, since
 * loading discards whatever was noted before.
 */
#include "userdict/LegacyImportRecord.h"

#include <vector>

namespace quorlex {

const char *const kLegacyImportRecordName = ".legacy-import";

namespace {

const char kFolderKind[] = "folder";
const char kFileKind[] = "file";
const char kFieldSeparator = '|';
const char kEscape = '%';
constexpr unsigned char kLastControlOrSpace = 0x20;
constexpr unsigned char kDelete = 0x7F;
// A file entry: the kind, the path, five version numbers and the digest.
constexpr std::size_t kFileFields = 8;
constexpr std::size_t kFolderFields = 2;
constexpr unsigned kDigestDigits = 16;
constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

const char kHex[] = "0123456789ABCDEF";

bool NeedsEscape(unsigned char byte) {
    return byte <= kLastControlOrSpace || byte == kDelete || byte == kEscape ||
           byte == kFieldSeparator;
}

// Works byte by byte: "a|b" becomes "a%7Cb", and bytes from 0x80 up pass unchanged. Because the
// escape sign is itself escaped, UnescapeField gives back exactly the text that went in.
std::string EscapeField(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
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

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool UnescapeField(const std::string &field, std::string &out) {
    out.clear();
    for (std::string::size_type i = 0; i < field.size(); ++i) {
        if (field[i] != kEscape) {
            out += field[i];
            continue;
        }
        // Both digits must be there: "%7C" has size 3, so 0 + 2 passes, while "%7" has size 2 and
        // the field is refused.
        if (i + 2 >= field.size())
            return false;
        const int high = HexValue(field[i + 1]), low = HexValue(field[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high << 4 | low);
        i += 2;
    }
    return true;
}

std::vector<std::string> SplitFields(const std::string &entry) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type bar = entry.find(kFieldSeparator, start);
        // At the last field bar is npos, and substr cuts the huge count to the end of the entry.
        // An empty entry gives one empty field, so LoadText may read fields[0] unchecked.
        fields.push_back(entry.substr(start, bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

// A decimal number of at most 20 digits that fits.
bool ParseUnsigned(const std::string &text, unsigned long long &value) {
    if (text.empty() || text.size() > 20)
        return false;
    unsigned long long n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Checked before multiplying, since a wrapped result could look valid: after
        // 1844674407370955161 a digit 5 gives the largest 64-bit value and passes, a 6 is refused.
        if (n > (~0ull - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    value = n;
    return true;
}

// The same with a sign allowed, within the range of long long.
bool ParseSigned(const std::string &text, long long &value) {
    const bool negative = !text.empty() && text[0] == '-';
    unsigned long long magnitude = 0;
    if (!ParseUnsigned(negative ? text.substr(1) : text, magnitude))
        return false;
    // One bound serves both signs, so neither the cast nor the negation below can overflow.
    constexpr unsigned long long kMaxMagnitude = 9223372036854775807ull;
    if (magnitude > kMaxMagnitude)
        return false;
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool ParseDigest(const std::string &text, uint64_t &digest) {
    if (text.size() != kDigestDigits)
        return false;
    uint64_t value = 0;
    for (const char c : text) {
        const int digit = HexValue(c);
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    digest = value;
    return true;
}

std::string DigestText(uint64_t digest) {
    std::string text(kDigestDigits, '0');
    // Fills from the last digit backwards and keeps the leading zeros, as ParseDigest takes only
    // the full length: 0x1F gives fourteen zeros and "1F".
    for (unsigned i = kDigestDigits; i-- > 0; digest >>= 4)
        text[i] = kHex[digest & 0x0F];
    return text;
}

} // namespace

uint64_t LegacyFileDigest(const std::string &bytes) {
    uint64_t hash = kFnvOffsetBasis;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and
        // the digest would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

LegacyImportRecord::LegacyImportRecord(const FileURL &file_) : file(file_) {}

void LegacyImportRecord::Load() {
    std::string text;
    if (LoadWordListFile(file, text, nullptr, kLegacyImportRecordLimit) != 0)
        text.clear();
    LoadText(text);
}

void LegacyImportRecord::LoadText(const std::string &text) {
    folders.clear();
    files.clear();
    changed = false;
    for (const std::string &entry : SplitWordListText(text)) {
        const std::vector<std::string> fields = SplitFields(entry);
        std::string first;
        bool kept = false;
        if (fields[0] == kFolderKind && fields.size() == kFolderFields &&
            UnescapeField(fields[1], first) && !first.empty()) {
            kept = folders.insert(first).second;
        } else if (fields[0] == kFileKind && fields.size() == kFileFields &&
                   UnescapeField(fields[1], first) && !first.empty()) {
            FileNote note;
            note.version.known = true;
            // The insertion comes last in the chain, so an entry with one bad number leaves no
            // half-filled note. For a path met twice the first note stays.
            kept = ParseUnsigned(fields[2], note.version.device) &&
                   ParseUnsigned(fields[3], note.version.inode) &&
                   ParseUnsigned(fields[4], note.version.size) &&
                   ParseSigned(fields[5], note.version.modifiedSeconds) &&
                   ParseSigned(fields[6], note.version.modifiedNanoseconds) &&
                   ParseDigest(fields[7], note.digest) && files.emplace(first, note).second;
        }
        // An entry left out (of an older record, or damaged) goes at the next save.
        if (!kept)
            changed = true;
    }
}

std::string LegacyImportRecord::GetText() const { return WordListFileText(Entries()); }

WordListEntries LegacyImportRecord::Entries() const {
    WordListEntries entries;
    for (const std::string &folder : folders)
        entries.insert(std::string(kFolderKind) + kFieldSeparator + EscapeField(folder));
    for (const auto &note : files) {
        const WordListFileVersion &v = note.second.version;
        std::string entry = std::string(kFileKind) + kFieldSeparator + EscapeField(note.first);
        // LoadText finds these fields by position, 2 to 7, so their order and number must change
        // there, here and in kFileFields together.
        for (const std::string &field :
             {std::to_string(v.device), std::to_string(v.inode), std::to_string(v.size),
              std::to_string(v.modifiedSeconds), std::to_string(v.modifiedNanoseconds),
              DigestText(note.second.digest)}) {
            entry += kFieldSeparator;
            entry += field;
        }
        entries.insert(entry);
    }
    return entries;
}

void LegacyImportRecord::Save() {
    if (!changed)
        return;
    WriteWordListFile(file, Entries());
    // Reached only when the write did not throw; after a failure the flag stays set and a later
    // Save tries again.
    changed = false;
}

bool LegacyImportRecord::HasFolder(const std::string &folder) const {
    return folders.count(folder) != 0;
}

void LegacyImportRecord::NoteFolder(const std::string &folder) {
    if (folders.insert(folder).second)
        changed = true;
}

bool LegacyImportRecord::HasFileVersion(const std::string &path,
                                        const WordListFileVersion &version) const {
    auto found = files.find(path);
    // A version that is not known matches nothing, which leaves the caller to compare contents
    // with HasFileDigest.
    return version.known && found != files.end() && found->second.version == version;
}

bool LegacyImportRecord::HasFileDigest(const std::string &path, uint64_t digest) const {
    auto found = files.find(path);
    return found != files.end() && found->second.digest == digest;
}

void LegacyImportRecord::NoteFile(const std::string &path, const WordListFileVersion &version,
                                  uint64_t digest) {
    FileNote &note = files[path];
    if (note.version == version && note.digest == digest)
        return;
    // A new version with the old digest counts as a change too: once it is saved, the next run
    // recognises the file by its version and need not read it.
    note.version = version;
    note.digest = digest;
    changed = true;
}

} // namespace quorlex
