#include "userdict/MutexLocker.h"

#include "userdict/SimpleMutex.h"

namespace quorlex {

MutexLocker::MutexLocker(SimpleMutex *mutex_) : mutex(mutex_) { mutex->Lock(); }

MutexLocker::~MutexLocker() {
    if (!mutex)
        return;
    try {
        mutex->Unlock();
    } catch (...) {
        // A destructor must not throw; a SharedMutex's lock also ends when it is closed.
    }
}

void MutexLocker::Release() {
    SimpleMutex *held = mutex;
    mutex = nullptr;
    if (held)
        held->Unlock();
}

} // namespace quorlex
