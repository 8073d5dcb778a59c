#include "userdict/WordListFile.h"

#include "platform/FileDescriptor.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "userdict/UserDictionaryErrors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <limits>

namespace quorlex {

const char *const kAddedWordsFileName = "added.txt";
const char *const kExcludedWordsFileName = "excluded.txt";
const char *const kExceptionsWordsFileName = "exceptions.txt";

namespace {

WordListFileVersion VersionOf(const struct stat &st) {
    WordListFileVersion version;
    version.known = S_ISREG(st.st_mode);
    version.device = static_cast<unsigned long long>(st.st_dev);
    version.inode = static_cast<unsigned long long>(st.st_ino);
    version.size = static_cast<unsigned long long>(st.st_size);
    version.modifiedSeconds = static_cast<long long>(st.st_mtim.tv_sec);
    version.modifiedNanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    return version;
}

[[noreturn]] void WriteFailed() { throw LM_exception(kErrorIO, kMessageCannotWriteFile); }

bool WriteAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The path whose file a rewrite replaces: a link is followed, so that the link stays and its
// target gets the new content.
std::string TargetPath(const std::string &path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return path;
    return resolved;
}

// A new file beside target, created exclusively with the mode the umask allows; its name is
// left in name. -1 when none can be made.
int CreateSideFile(const std::string &target, std::string &name) {
    static std::atomic<unsigned> counter{0};
    const std::string::size_type slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // The process number and a counter make the name new; a name left behind by an earlier
    // process of the same number is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + ".new-" + std::to_string(::getpid()) + "-" +
               std::to_string(counter++);
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Calls take(text, start, length) for every entry of the text, in order.
template <class Take> void ForEachEntry(const std::string &text, Take take) {
    std::size_t at = 0;
    const std::size_t size = text.size();
    while (at < size) {
        while (at < size && IsWordListSeparatorByte(static_cast<unsigned char>(text[at])))
            ++at;
        const std::size_t start = at;
        while (at < size && !IsWordListSeparatorByte(static_cast<unsigned char>(text[at])))
            ++at;
        if (at > start)
            take(text, start, at - start);
    }
}

} // namespace

bool WordListFileVersion::operator==(const WordListFileVersion &other) const {
    return known && other.known && device == other.device && inode == other.inode &&
           size == other.size && modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds;
}

WordListFileVersion GetWordListFileVersion(const FileURL &file) {
    struct stat st;
    if (file.IsEmpty() || ::stat(file.c_str(), &st) != 0)
        return WordListFileVersion();
    return VersionOf(st);
}

bool IsWordListSeparatorByte(unsigned char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

std::vector<std::string> SplitWordListText(const std::string &text) {
    std::vector<std::string> entries;
    ForEachEntry(text, [&entries](const std::string &text, std::size_t start, std::size_t length) {
        entries.emplace_back(text, start, length);
    });
    return entries;
}

bool ReadWordListFile(const FileURL &file, std::string &text, WordListFileVersion *version) {
    if (file.IsEmpty())
        return false;
    platform::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::string content;
    if (st.st_size > 0)
        content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    text.swap(content);
    if (version)
        *version = VersionOf(st);
    return true;
}

bool ReadWordListEntries(const FileURL &file, WordListEntries &entries,
                         WordListFileVersion *version) {
    std::string text;
    if (!ReadWordListFile(file, text, version))
        return false;
    // Sorted first, the entries go into the set in order, which costs no search.
    std::vector<std::string> pieces;
    ForEachEntry(text, [&pieces](const std::string &text, std::size_t start, std::size_t length) {
        pieces.emplace_back(text, start, length);
    });
    if (!std::is_sorted(pieces.begin(), pieces.end()))
        std::sort(pieces.begin(), pieces.end());
    WordListEntries read;
    for (std::string &piece : pieces)
        read.emplace_hint(read.end(), std::move(piece));
    entries.swap(read);
    return true;
}

void WriteWordListFile(const FileURL &file, const WordListEntries &entries,
                       WordListFileVersion *version) {
    if (file.IsEmpty())
        WriteFailed();
    const std::string target = TargetPath(file.GetPath());
    std::string content;
    std::size_t size = 0;
    for (const std::string &entry : entries)
        size += entry.size() + 1;
    content.reserve(size);
    for (const std::string &entry : entries) {
        content += entry;
        content += '\n';
    }
    std::string sideName;
    platform::FileDescriptor fd(CreateSideFile(target, sideName));
    if (fd.get() < 0)
        WriteFailed();
    bool written = true;
    // The new file keeps the permissions of the one it replaces.
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        written = ::fchmod(fd.get(), st.st_mode & 07777) == 0;
    written = written && WriteAll(fd.get(), content.data(), content.size());
    written = written && ::fsync(fd.get()) == 0;
    // Renaming keeps the file's modification time: this is the version the path will show.
    struct stat done;
    written = written && ::fstat(fd.get(), &done) == 0;
    written = fd.Close() && written;
    written = written && ::rename(sideName.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(sideName.c_str());
        WriteFailed();
    }
    if (version)
        *version = VersionOf(done);
}

void CreateWordListFileIfMissing(const FileURL &file) {
    if (file.IsEmpty())
        return;
    struct stat st;
    if (::stat(file.c_str(), &st) == 0)
        return;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::close(fd);
}

std::mutex &WordListFileLock(const std::string &path) {
    static std::mutex locks[64];
    return locks[std::hash<std::string>()(path) % 64];
}

} // namespace quorlex
