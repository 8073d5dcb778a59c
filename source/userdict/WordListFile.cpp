/*
 * Reads, writes and identifies word-list files. Loading takes the bytes and the file's version
 * from one read, splits the text at separator bytes and collects the pieces in a sorted set;
 * writing joins such a set into one text and replaces the file with it. Read errors come back as
 * error numbers, write errors as an exception. No function here takes the lock from
 * WordListFileLock, so a caller that re-reads, changes and rewrites a file must hold it
 * throughout.
 */
#include "userdict/WordListFile.h"

#include "platform/DurableFile.h"
#include "platform/RegularFile.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "userdict/UserDictionaryErrors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>

namespace quorlex {

const char *const kAddedWordsFileName = "added.txt";
const char *const kExcludedWordsFileName = "excluded.txt";
const char *const kExceptionsWordsFileName = "exceptions.txt";

namespace {

[[noreturn]] void WriteFailed() { throw LM_exception(kErrorIO, kMessageCannotWriteFile); }

// Calls take(text, start, length) for every entry of the text, in order.
template <class Take> void ForEachEntry(const std::string &text, Take take) {
    // For " ab\n\ncd" take receives start 1, length 2 and then start 5, length 2. Runs of
    // separators give no empty entries.
    std::size_t at = 0;
    const std::size_t size = text.size();
    while (at < size) {
        while (at < size && IsWordListSeparatorByte(static_cast<unsigned char>(text[at])))
            ++at;
        const std::size_t start = at;
        while (at < size && !IsWordListSeparatorByte(static_cast<unsigned char>(text[at])))
            ++at;
        // False only when the text ends in separators, as it does after the last line feed of a
        // written file.
        if (at > start)
            take(text, start, at - start);
    }
}

} // namespace

WordListFileVersion WordListFileVersionOf(const struct stat &st) {
    WordListFileVersion version;
    version.known = S_ISREG(st.st_mode);
    version.device = static_cast<unsigned long long>(st.st_dev);
    version.inode = static_cast<unsigned long long>(st.st_ino);
    version.size = static_cast<unsigned long long>(st.st_size);
    version.modifiedSeconds = static_cast<long long>(st.st_mtim.tv_sec);
    version.modifiedNanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    return version;
}

bool WordListFileVersion::operator==(const WordListFileVersion &other) const {
    // An unknown version equals nothing, not even another unknown one, so a comparison with a
    // missing file always reports a change.
    return known && other.known && device == other.device && inode == other.inode &&
           size == other.size && modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds;
}

WordListFileVersion GetWordListFileVersion(const FileURL &file) {
    struct stat st;
    // stat follows links, so the version is that of the file a link leads to.
    if (file.IsEmpty() || ::stat(file.c_str(), &st) != 0)
        return WordListFileVersion();
    return WordListFileVersionOf(st);
}

bool IsWordListSeparatorByte(unsigned char byte) {
    // Tab to carriage return is 0x09 to 0x0D. NUL does not separate here, unlike in
    // IsEntrySeparator; an entry holding it is refused by EntryTextToWord.
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

std::vector<std::string> SplitWordListText(const std::string &text) {
    std::vector<std::string> entries;
    ForEachEntry(text, [&entries](const std::string &text, std::size_t start, std::size_t length) {
        entries.emplace_back(text, start, length);
    });
    return entries;
}

std::vector<std::string> SplitWordListText(const std::string &text, std::size_t maxBytes,
                                           unsigned &tooLong) {
    std::vector<std::string> entries;
    ForEachEntry(text, [&](const std::string &text, std::size_t start, std::size_t length) {
        // An entry of exactly maxBytes is kept. tooLong is added to and never reset, so the caller
        // sets its starting value.
        if (length > maxBytes)
            ++tooLong;
        else
            entries.emplace_back(text, start, length);
    });
    return entries;
}

int LoadWordListFile(const FileURL &file, std::string &text, WordListFileVersion *version,
                     std::size_t limit) {
    if (file.IsEmpty())
        return ENOENT;
    struct stat st;
    if (const int error = platform::ReadRegularFile(file.GetPath(), limit, text, &st))
        return error;
    // Uses the status delivered with the read; a second look at the path could describe a file put
    // there since.
    if (version)
        *version = WordListFileVersionOf(st);
    return 0;
}

int LoadWordListEntries(const FileURL &file, WordListEntries &entries,
                        WordListFileVersion *version) {
    std::string text;
    if (const int error = LoadWordListFile(file, text, version))
        return error;
    // Sorted first, the entries go into the set in order, which costs no search.
    std::vector<std::string> pieces = SplitWordListText(text);
    // Swapping with a temporary gives the memory back before the set is built, which clear() need
    // not do.
    std::string().swap(text);
    // A file written from a set is already in this order, as std::string compares bytes as
    // unsigned values; the sort serves files from elsewhere.
    if (!std::is_sorted(pieces.begin(), pieces.end()))
        std::sort(pieces.begin(), pieces.end());
    WordListEntries read;
    // The hint at the end makes each insertion constant time in sorted order. A repeated entry is
    // not inserted again.
    for (std::string &piece : pieces)
        read.emplace_hint(read.end(), std::move(piece));
    // The caller's set changes only here, once everything has been read.
    entries.swap(read);
    return 0;
}

std::string WordListFileText(const WordListEntries &entries) {
    std::size_t size = 0;
    // One byte more per entry for its line feed: "ab" and "c" need five bytes.
    for (const std::string &entry : entries)
        size += entry.size() + 1;
    std::string content;
    content.reserve(size);
    for (const std::string &entry : entries) {
        content += entry;
        content += '\n';
    }
    return content;
}

void WriteWordListFile(const FileURL &file, const WordListEntries &entries,
                       WordListFileVersion *version) {
    if (file.IsEmpty())
        WriteFailed();
    const std::string content = WordListFileText(entries);
    // The rename keeps the file's modification time: this is the version the path will show.
    struct stat written;
    if (platform::ReplaceFile(file.GetPath(), content.data(), content.size(), &written) != 0)
        WriteFailed();
    // Reached only after a successful replacement, so a failed write leaves the caller's version
    // as it was.
    if (version)
        *version = WordListFileVersionOf(written);
}

void CreateWordListFileIfMissing(const FileURL &file) {
    if (file.IsEmpty())
        return;
    struct stat st;
    // lstat does not follow links, so a link that leads nowhere counts as existing and is left
    // alone.
    if (::lstat(file.c_str(), &st) == 0)
        return;
    // Exclusive: a link (even one that leads nowhere) or anything else made meanwhile stays.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          platform::kNewFileMode);
    if (fd >= 0)
        ::close(fd);
}

std::mutex &WordListFileLock(const std::string &path) {
    // The path's hash picks one of a fixed number of locks, so the table never grows. As two paths
    // may share one and std::mutex is not recursive, a thread must not take the lock of a second
    // path while holding the first. Threads changing the same file must pass the same spelling of
    // its path, since the text is what is hashed.
    static std::mutex locks[64];
    return locks[std::hash<std::string>()(path) % 64];
}

} // namespace quorlex
