#pragma once
// FileDescriptor: an open file descriptor, closed when the holder goes unless it was handed
// over.
//
// Concurrency: a value of one caller.

#include <unistd.h>

namespace quorlex::platform {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd_ = -1) : fd(fd_) {}
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor(FileDescriptor &&other) noexcept : fd(other.Release()) {}
    // Closes the descriptor held, then takes the other's.
    FileDescriptor &operator=(FileDescriptor &&other) noexcept {
        if (this != &other) {
            if (fd >= 0)
                ::close(fd);
            fd = other.Release();
        }
        return *this;
    }

    int get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }
    // Hands the descriptor over: the holder no longer closes it.
    int Release() {
        const int released = fd;
        fd = -1;
        return released;
    }
    // Closes now and reports whether the close succeeded.
    bool Close() { return ::close(Release()) == 0; }

private:
    int fd;
};

} // namespace quorlex::platform
