#pragma once
// SharedMutex: the lock of one user word-list file among every thread of every process of the
// user. It is a lock file in the user's private runtime folder (platform/LockFile.h), named
// after the last 30 bytes of the word-list file's path, so two paths that end alike share a
// lock. The kernel releases the lock when its holder dies, so a killed process never blocks
// the file; a wait that a signal interrupts is resumed, never given up.
//
// The lock also keeps the file's change number: the holder that rewrites the file takes the
// next number, and the change that it announces carries it, so that other processes can tell
// in which order changes were written and whether one went missing. The high 32 bits of a
// number are a random epoch drawn when the count starts (a new lock file, or one that was
// removed with the runtime folder), the low 32 bits count the changes of the epoch; numbers
// of different epochs are not comparable.
//
// A SharedMutex lives for one operation on the file: made, locked through a MutexLocker, and
// destroyed; the lock file stays for the next one.
//
// Concurrency: one object belongs to one thread; any number of objects may exist for a file.

#include "FileURL.h"
#include "platform/LockFile.h"
#include "userdict/SimpleMutex.h"

#include <cstdint>
#include <string>

namespace quorlex {

// A lock name holds at most this many bytes of the end of the path.
constexpr std::string::size_type kSharedMutexNameLength = 30;

// Whether two change numbers belong to one count, so that their order means something.
inline bool IsSameChangeEpoch(uint64_t a, uint64_t b) { return (a >> 32) == (b >> 32); }
// Whether next is the change right after previous; after 0 (no change yet) that is the first
// change of any count.
inline bool IsNextChangeNumber(uint64_t previous, uint64_t next) {
    return previous == 0 ? (next & 0xFFFFFFFFu) == 1 : next == previous + 1;
}

class SharedMutex : public SimpleMutex {
public:
    // Opens the lock of the file; LM_exception (-1, "Unable to create semaphore") when the
    // lock folder or file cannot be made.
    explicit SharedMutex(const FileURL &file);
    // Closes the lock file (which also ends a lock still held); the file stays.
    ~SharedMutex() override;

    // LM_exception (-1, "Wait on SimpleMutex") when the wait fails; the lock is then not held.
    void Lock() override;
    // LM_exception (-1, "Release on SimpleMutex").
    void Unlock() override;

    // The lock's name (after the fallback, when that was used).
    const std::string &GetName() const { return name; }

    // For the holder: the change number of the last change written under this lock (0 before
    // the first), and the next one, which is taken (kept in the lock file) at once.
    uint64_t GetChangeNumber() const;
    uint64_t TakeNextChangeNumber();

    // The name of a path: its last 30 bytes, or the whole path when it is not longer.
    static std::string NameOfPath(const std::string &path);
    // The name used when the first cannot be opened for want of permission: the name without
    // its last "/" and what follows, then without everything up to its first "/" and that
    // "/"; a name without "/" stays as it is.
    static std::string FallbackName(const std::string &name);

private:
    std::string name;
    platform::LockFile lock;
};

} // namespace quorlex
