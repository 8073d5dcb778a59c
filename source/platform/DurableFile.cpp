#include "platform/DurableFile.h"

#include "platform/FolderEntries.h"
#include "platform/ProcessIdentity.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace quorlex::platform {

namespace {

const char kSideFileInfix[] = ".new-";
// A side file is made private first and given its final permissions before any byte is in it.
constexpr mode_t kSideFileMode = 0600;
constexpr int kSideFileAttempts = 100;

std::atomic<unsigned long> g_sideFileCounter{0};

bool SameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string SideFilePrefix(const std::string &fileName) { return "." + fileName + kSideFileInfix; }

// Reads a decimal number at text[at...] up to the next '-' or the end; false for no digits or
// an overflow.
bool ReadNumber(const std::string &text, std::string::size_type &at, unsigned long long &value) {
    const std::string::size_type start = at;
    unsigned long long n = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const unsigned digit = static_cast<unsigned>(text[at] - '0');
        if (n > (~0ull - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    value = n;
    return at > start;
}

// The path of the file an open path-only descriptor stands for.
std::string ResolvedPath(int fd, const std::string &path) {
    char resolved[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(self.c_str(), resolved, sizeof resolved - 1);
    if (n > 0 && resolved[0] == '/') {
        resolved[n] = '\0';
        return resolved;
    }
    if (::realpath(path.c_str(), resolved))
        return resolved;
    return std::string();
}

// The file a replacement of path replaces, refusing what is no regular file. 0 or the error.
int ResolveTarget(const std::string &path, std::string &target) {
    FileDescriptor at(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!at.IsOpen()) {
        if (errno != ENOENT)
            return errno;
        target = path; // a new file
        return 0;
    }
    struct stat st;
    if (::fstat(at.get(), &st) != 0)
        return errno;
    if (S_ISREG(st.st_mode)) {
        target = path;
        return 0;
    }
    if (!S_ISLNK(st.st_mode))
        return kErrorNotRegularFile;
    // A link is written through when it leads to a regular file.
    FileDescriptor to(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!to.IsOpen())
        return errno == ENOENT ? kErrorNotRegularFile : errno;
    if (::fstat(to.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return kErrorNotRegularFile;
    target = ResolvedPath(to.get(), path);
    return target.empty() ? ENOENT : 0;
}

int WriteAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Flushes a folder's entries. A folder that cannot be flushed at all (EINVAL: the file system
// has no such operation) has nothing to flush.
int SyncFolder(int folder) {
    if (::fsync(folder) == 0 || errno == EINVAL)
        return 0;
    return errno;
}

} // namespace

bool ParseSideFileName(const std::string &fileName, const std::string &name, int &pid,
                       unsigned long long &start) {
    const std::string prefix = SideFilePrefix(fileName);
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string::size_type at = prefix.size();
    unsigned long long process = 0, second = 0, counter = 0;
    if (!ReadNumber(name, at, process) || process == 0 || process > INT_MAX || at >= name.size() ||
        name[at++] != '-' || !ReadNumber(name, at, second))
        return false;
    pid = static_cast<int>(process);
    // The older form, "<pid>-<n>", tells no start time.
    if (at == name.size()) {
        start = kUnknownStartTime;
        return true;
    }
    if (at >= name.size() || name[at++] != '-' || !ReadNumber(name, at, counter) ||
        at != name.size())
        return false;
    start = second;
    return true;
}

int RemoveStaleSideFiles(int folder, const std::string &fileName) {
    std::vector<std::string> names;
    for (const FolderEntry &entry : ListOpenFolder(folder)) {
        int pid = 0;
        unsigned long long start = 0;
        if (ParseSideFileName(fileName, entry.name, pid, start))
            names.push_back(entry.name);
    }
    const int self = static_cast<int>(::getpid());
    int removed = 0;
    for (const std::string &name : names) {
        int pid = 0;
        unsigned long long start = 0;
        ParseSideFileName(fileName, name, pid, start);
        if (pid == self)
            continue;
        FileDescriptor fd(::openat(folder, name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st;
        if (!fd.IsOpen() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A live writer holds its side file's lock from just after making it until it is done.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // In the moment between making and locking, the writer itself still runs; a writer of
        // the older form, which locks nothing, counts as running while its number does.
        uint64_t running = 0;
        if (ReadProcessStartTime(pid, running) && (running == start || start == kUnknownStartTime))
            continue;
        struct stat now;
        if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, st) &&
            ::unlinkat(folder, name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Abandon() {
    if (side.IsOpen()) {
        ::unlinkat(folder.get(), sideName.c_str(), 0);
        side.Close();
    }
    sidePath.clear();
}

int FileReplacement::Begin(const std::string &path) {
    Abandon();
    if (path.empty())
        return ENOENT;
    if (const int error = ResolveTarget(path, target))
        return error;
    const std::string::size_type slash = target.rfind('/');
    folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    targetName = slash == std::string::npos ? target : target.substr(slash + 1);
    if (targetName.empty())
        return kErrorNotRegularFile;
    FileDescriptor opened(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.IsOpen())
        return errno;
    // What is at the target is looked at again in its folder, by descriptor from here on.
    struct stat old;
    const bool existing =
        ::fstatat(opened.get(), targetName.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (existing && !S_ISREG(old.st_mode))
        return kErrorNotRegularFile;
    if (!existing && errno != ENOENT)
        return errno;
    RemoveStaleSideFiles(opened.get(), targetName);

    uint64_t start = 0;
    ReadProcessStartTime(static_cast<int>(::getpid()), start);
    const std::string prefix =
        SideFilePrefix(targetName) + std::to_string(::getpid()) + "-" + std::to_string(start) + "-";
    int fd = -1;
    for (int attempt = 0; attempt < kSideFileAttempts && fd < 0; ++attempt) {
        sideName = prefix + std::to_string(g_sideFileCounter++);
        fd = ::openat(opened.get(), sideName.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      existing ? kSideFileMode : kNewFileMode);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    FileDescriptor made(fd);
    auto fail = [&](int error) {
        ::unlinkat(opened.get(), sideName.c_str(), 0);
        return error;
    };
    // The lock tells later writers that this side file is in use; a cleaner that holds it for a
    // moment lets it go at once.
    while (::flock(made.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return fail(errno);
    if (existing && ::fchmod(made.get(), old.st_mode & 07777) != 0)
        return fail(errno);
    if (::fstat(made.get(), &sideStatus) != 0)
        return fail(errno);
    folder = std::move(opened);
    side = std::move(made);
    sidePath = folderPath == "/" ? "/" + sideName : folderPath + "/" + sideName;
    return 0;
}

int FileReplacement::Write(const void *data, std::size_t size) {
    if (!side.IsOpen())
        return EBADF;
    return WriteAll(side.get(), static_cast<const char *>(data), size);
}

int FileReplacement::Commit(struct stat *written) {
    if (!side.IsOpen())
        return EBADF;
    auto fail = [&](int error) {
        Abandon();
        return error;
    };
    if (::fsync(side.get()) != 0)
        return fail(errno);
    struct stat done;
    if (::fstat(side.get(), &done) != 0)
        return fail(errno);
    // The side file must still be the one made, and the target no link or other thing.
    struct stat now;
    if (::fstatat(folder.get(), sideName.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(errno);
    if (!SameFile(now, sideStatus))
        return fail(kErrorNotRegularFile);
    if (::fstatat(folder.get(), targetName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(now.st_mode))
            return fail(kErrorNotRegularFile);
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    if (::renameat(folder.get(), sideName.c_str(), folder.get(), targetName.c_str()) != 0)
        return fail(errno);
    sidePath.clear();
    const bool closed = side.Close();
    const int closeError = closed ? 0 : errno;
    const int synced = SyncFolder(folder.get());
    folder.Close();
    if (written)
        *written = done;
    return closeError ? closeError : synced;
}

int ReplaceFile(const std::string &path, const void *data, std::size_t size, struct stat *written) {
    FileReplacement replacement;
    if (const int error = replacement.Begin(path))
        return error;
    if (const int error = replacement.Write(data, size))
        return error;
    return replacement.Commit(written);
}

} // namespace quorlex::platform
