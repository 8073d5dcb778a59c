#pragma once
// SimpleMutex: a lock among the threads of this process. It is not recursive: a thread that
// locks a mutex it holds waits forever. Lock and Unlock are virtual, so a MutexLocker takes a
// SharedMutex's machine-wide lock through the same pointer.
//
// Concurrency: Lock and Unlock may run on any thread.

#include <mutex>

namespace quorlex {

class SimpleMutex {
public:
    SimpleMutex();
    virtual ~SimpleMutex();
    SimpleMutex(const SimpleMutex &) = delete;
    SimpleMutex &operator=(const SimpleMutex &) = delete;

    // Waits without time limit.
    virtual void Lock();
    virtual void Unlock();

private:
    std::mutex mutex;
};

} // namespace quorlex
