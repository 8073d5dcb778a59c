#pragma once
// The user word-list file: UTF-8 entries, each followed by one line feed (0x0A), in ascending
// order of their bytes compared as unsigned values, each once; a pair is the misspelling, 0x01
// and the correction; an empty list is an empty file. Reading splits the bytes at space, tab,
// line feed, vertical tab, form feed and carriage return, so files with other line ends load.
//
// A file is replaced as a whole and durably (platform/DurableFile.h): the new content goes to a
// side file beside it, is flushed to disk and renamed over the old one, and the folder is
// flushed, so that a reader sees either the old or the new list and a failed write leaves the
// old list in place. A link to a regular file is written through (the link stays); anything
// else at the path, or a link to it, is neither read nor replaced. Files are opened without
// blocking (a FIFO in place of a list never hangs a reader) and read only up to a size limit.
//
// Concurrency: the functions may run on any thread; WordListFileLock serialises the threads of
// this process that change one file.

#include "FileURL.h"

#include <sys/stat.h>

#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace quorlex {

typedef std::set<std::string> WordListEntries;

// The file name and folder names below a user dictionary's language folder.
extern const char *const kAddedWordsFileName;      // "added.txt"
extern const char *const kExcludedWordsFileName;   // "excluded.txt" (the "all" folder)
extern const char *const kExceptionsWordsFileName; // "exceptions.txt" (every other folder)

// What tells one version of a file from another: a replacement gives a new file, a change in
// place a new size or modification time.
struct WordListFileVersion {
    bool known = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedSeconds = 0, modifiedNanoseconds = 0;

    bool operator==(const WordListFileVersion &other) const;
    bool operator!=(const WordListFileVersion &other) const { return !(*this == other); }
};

// The version of a file of that status; not known for anything but a regular file.
WordListFileVersion WordListFileVersionOf(const struct stat &st);
// The version of the file now; not known when there is no regular file at the path.
WordListFileVersion GetWordListFileVersion(const FileURL &file);

// True for the bytes that separate entries when a file is read.
bool IsWordListSeparatorByte(unsigned char byte);
// The entries of the text in their order, repeats kept.
std::vector<std::string> SplitWordListText(const std::string &text);
// The same, leaving out (and counting in tooLong) every entry longer than maxBytes, which is
// never copied.
std::vector<std::string> SplitWordListText(const std::string &text, std::size_t maxBytes,
                                           unsigned &tooLong);

// The largest word-list file that is read (64 MiB); a larger one counts as unreadable.
constexpr std::size_t kWordListFileLimit = std::size_t(64) << 20;

// The whole content of a regular file (a link to one is followed) of at most limit bytes. 0, or
// the error number (ENOENT when nothing is there, EFBIG when it is larger, another when it
// cannot be read or is no regular file); text is then left as it was. version, when given,
// receives the version that was read.
int LoadWordListFile(const FileURL &file, std::string &text, WordListFileVersion *version = nullptr,
                     std::size_t limit = kWordListFileLimit);
// The file's entries, replacing those given; as LoadWordListFile (entries untouched on failure).
int LoadWordListEntries(const FileURL &file, WordListEntries &entries,
                        WordListFileVersion *version = nullptr);
// The file's content for the entries.
std::string WordListFileText(const WordListEntries &entries);
// Replaces the file with the entries; LM_exception(-4) when it cannot, the old file then stays.
// version, when given, receives the version written.
void WriteWordListFile(const FileURL &file, const WordListEntries &entries,
                       WordListFileVersion *version = nullptr);
// Creates the file empty when nothing exists at the path; an existing file is never truncated.
// Reports nothing.
void CreateWordListFileIfMissing(const FileURL &file);

// The lock that this process's threads hold while they re-read, change and rewrite the file at
// the path. Different paths may share a lock.
std::mutex &WordListFileLock(const std::string &path);

} // namespace quorlex
