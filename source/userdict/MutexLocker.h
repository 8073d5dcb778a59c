#pragma once
// MutexLocker: holds a SimpleMutex (or a SharedMutex) for the length of a scope.
//
// Concurrency: a locker belongs to the thread that made it.

namespace quorlex {

class SimpleMutex;

class MutexLocker {
public:
    // Locks the mutex (not owned); a failure to lock passes on and nothing is held.
    explicit MutexLocker(SimpleMutex *mutex);
    // Unlocks; a failure to unlock is dropped here (use Release to see it).
    ~MutexLocker();
    MutexLocker(const MutexLocker &) = delete;
    MutexLocker &operator=(const MutexLocker &) = delete;

    // Unlocks now; its failure passes on. The destructor then does nothing.
    void Release();

private:
    SimpleMutex *mutex;
};

} // namespace quorlex
