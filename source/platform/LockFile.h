#pragma once
// A lock shared by every thread and process of the user through a lock file: an exclusive
// flock(2) on the file's own open file description. The kernel drops the lock when its holder
// closes the file or dies, so a process that is killed while it holds the lock never blocks
// the others. Two LockFile objects on one file exclude each other also inside one process.
//
// The file also keeps a counter in its first eight bytes (little-endian) that the holder may
// read and replace; a new or short file reads as 0.
//
// Concurrency: one object is used by one thread at a time; any number of objects, threads and
// processes may use the same file.

#include <cstdint>
#include <string>

namespace quorlex::platform {

class LockFile {
public:
    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    // Opens the lock file named name in the folder, making it with mode 0600 when missing. A
    // link or anything but a regular file of this user is refused with EPERM. 0 or the error
    // number.
    int Open(const std::string &folder, const std::string &name);
    bool IsOpen() const { return fd >= 0; }
    // Closes the file, which also releases a held lock.
    void Close();

    // Waits without time limit for the lock; a wait that a signal interrupts is resumed. 0 or
    // the error number.
    int Lock();
    // Takes the lock when it is free: 0 with taken set, or the error number.
    int TryLock(bool &taken);
    int Unlock();

    // The counter, for the holder of the lock.
    int ReadCounter(uint64_t &value) const;
    int WriteCounter(uint64_t value);

private:
    int fd = -1;
};

// The file name that holds the lock of a name: bytes other than ASCII letters, digits, "_",
// "-" and "." (and a leading ".") become "%" and two upper-case hex digits, and ".lock" is
// appended, so any name of bytes, slashes included, is one file name of the folder.
std::string LockFileName(const std::string &name);

} // namespace quorlex::platform
