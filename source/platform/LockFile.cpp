/*
 * Wraps flock on a per-name file and stores a 64-bit counter in that file. Open must succeed
 * first; until then the lock and counter calls return EBADF. The counter calls do not check that
 * the lock is held, so a caller takes it before reading and keeps it until the new value is
 * written. Interrupted system calls are repeated, and other failures come back as error numbers.
 */
#include "platform/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorlex::platform {

namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr size_t kCounterSize = 8;

bool IsPlainNameByte(unsigned char byte, bool first) {
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || byte == '_' || byte == '-')
        return true;
    return byte == '.' && !first;
}

} // namespace

// "a/b" becomes "a%2Fb.lock". Since "%" is itself escaped, two different names never share a file.
std::string LockFileName(const std::string &name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string file;
    // Room for the worst case: three characters for each byte, plus the five of ".lock".
    file.reserve(name.size() * 3 + 5);
    for (std::string::size_type i = 0; i < name.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(name[i]);
        if (IsPlainNameByte(byte, i == 0)) {
            file += static_cast<char>(byte);
        } else {
            file += '%';
            file += kHex[byte >> 4];
            file += kHex[byte & 0x0F];
        }
    }
    return file + ".lock";
}

LockFile::~LockFile() { Close(); }

int LockFile::Open(const std::string &folder, const std::string &name) {
    Close();
    const std::string path = folder + "/" + LockFileName(name);
    const int opened =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
    // O_NOFOLLOW makes open fail with ELOOP when the last path component is a link, which callers
    // see as EPERM.
    if (opened < 0)
        return errno == ELOOP ? EPERM : errno;
    struct stat st;
    if (::fstat(opened, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(opened);
        return error;
    }
    // The check is made on the open descriptor, so it concerns the very file that will be locked,
    // even if the path is replaced meanwhile.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(opened);
        return EPERM;
    }
    fd = opened;
    return 0;
}

void LockFile::Close() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int LockFile::Lock() {
    if (fd < 0)
        return EBADF;
    // A signal that interrupts the wait must not cost the caller its change: wait again.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int LockFile::TryLock(bool &taken) {
    taken = false;
    if (fd < 0)
        return EBADF;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            taken = true;
            return 0;
        }
        // A lock held elsewhere is no error: the result is 0 and taken stays false.
        if (errno == EWOULDBLOCK)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

int LockFile::Unlock() {
    if (fd < 0)
        return EBADF;
    while (::flock(fd, LOCK_UN) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int LockFile::ReadCounter(uint64_t &value) const {
    if (fd < 0)
        return EBADF;
    unsigned char bytes[kCounterSize] = {};
    size_t have = 0;
    while (have < kCounterSize) {
        // Reads may return fewer bytes than asked, so each round continues at the offset reached;
        // pread leaves the file position alone.
        const ssize_t n = ::pread(fd, bytes + have, kCounterSize - have, have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    value = 0;
    if (have < kCounterSize)
        return 0;
    // Goes from the last byte down, so the first byte ends up lowest: bytes 01 02 followed by
    // zeros give 0x0201, or 513.
    for (size_t i = kCounterSize; i-- > 0;)
        value = (value << 8) | bytes[i];
    return 0;
}

int LockFile::WriteCounter(uint64_t value) {
    if (fd < 0)
        return EBADF;
    unsigned char bytes[kCounterSize];
    // Lowest byte first whatever the machine's byte order, matching ReadCounter.
    for (size_t i = 0; i < kCounterSize; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    size_t done = 0;
    while (done < kCounterSize) {
        const ssize_t n = ::pwrite(fd, bytes + done, kCounterSize - done, done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace quorlex::platform
