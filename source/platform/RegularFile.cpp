/*
 * Each way of opening ends in OpenRegularFileAt, which looks at a file through one descriptor and
 * reads it through a second. The helpers return 0 or an error number and fill their outputs only
 * on success. ReadRegularFile joins the opening to a bounded read loop, whose limit holds even if
 * the file grows after its size was checked.
 */
#include "platform/RegularFile.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace quorlex::platform {

namespace {

constexpr std::size_t kReadChunk = 65536;

std::string SelfDescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An inode number is unique only within its device, so both must match.
bool SameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

int OpenRegularFileAt(int folder, const std::string &name, FinalLink link, int &fd,
                      struct stat &st) {
    const int noFollow = link == FinalLink::Refuse ? O_NOFOLLOW : 0;
    // A path-only descriptor: opening it runs no driver and waits for no writer of a FIFO.
    FileDescriptor found(::openat(folder, name.c_str(), O_PATH | O_CLOEXEC | noFollow));
    if (!found.IsOpen())
        return errno;
    struct stat kind;
    if (::fstat(found.get(), &kind) != 0)
        return errno;
    // With O_NOFOLLOW, O_PATH opens a final link itself instead of failing, so the refusal has to
    // be made here.
    if (S_ISLNK(kind.st_mode))
        return ELOOP;
    if (!S_ISREG(kind.st_mode))
        return kErrorNotRegularFile;
    // Opened for reading through the checked descriptor, so no other file can take its place.
    int opened = ::open(SelfDescriptorPath(found.get()).c_str(),
                        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) {
        if (errno != ENOENT)
            return errno;
        // Without /proc the name is opened again, still without blocking, and the file is
        // taken only when it is the one checked.
        opened =
            ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
        if (opened < 0)
            return errno;
    }
    FileDescriptor reading(opened);
    struct stat now;
    if (::fstat(reading.get(), &now) != 0)
        return errno;
    // found is still open here, which keeps its inode number from being reused by a new file
    // during the comparison.
    if (!S_ISREG(now.st_mode) || !SameFile(now, kind))
        return kErrorNotRegularFile;
    st = now;
    fd = reading.Release();
    return 0;
}

int OpenRegularFile(const std::string &path, FinalLink link, int &fd, struct stat &st) {
    return OpenRegularFileAt(AT_FDCWD, path, link, fd, st);
}

int ReadWholeDescriptor(int fd, std::size_t limit, std::string &bytes) {
    std::string content;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        content.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit));
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        // content never exceeds limit, so the subtraction cannot wrap. With a limit of 100000 and
        // 65536 bytes held, a read of 34464 still fits and one of 34465 gives EFBIG.
        if (static_cast<std::size_t>(n) > limit - content.size())
            return EFBIG;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    bytes.swap(content);
    return 0;
}

int ReadRegularFile(const std::string &path, std::size_t limit, std::string &bytes,
                    struct stat *status) {
    int opened = -1;
    struct stat st;
    if (const int error = OpenRegularFile(path, FinalLink::Follow, opened, st))
        return error;
    FileDescriptor fd(opened);
    // The sign is tested first, since a negative size would turn into a huge unsigned one.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit)
        return EFBIG;
    if (const int error = ReadWholeDescriptor(fd.get(), limit, bytes))
        return error;
    if (status)
        *status = st;
    return 0;
}

// The /proc/self path holds only inside this process and while fd stays open, so the caller must
// keep the descriptor until the other reader has opened the path.
std::string PathOfDescriptor(int fd, const std::string &fallback) {
    const std::string self = SelfDescriptorPath(fd);
    struct stat viaProc, open;
    if (::stat(self.c_str(), &viaProc) == 0 && ::fstat(fd, &open) == 0 && SameFile(viaProc, open))
        return self;
    return fallback;
}

} // namespace quorlex::platform
