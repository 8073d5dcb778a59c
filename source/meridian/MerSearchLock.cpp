/*
 * Collects the mutexes of a list's items once, then takes them in ascending order and releases
 * them in reverse.
 */
#include "meridian/MerSearchLock.h"

#include "meridian/MerDictionaryBase.h"
#include "meridian/MerSearchList.h"

#include <algorithm>
#include <functional>

namespace quorlex {

MerSearchLock::MerSearchLock(const MerSearchList &list) {
    for (MerDictionaryBase *item : list) {
        if (item->NeedsSearchLock())
            locks.push_back(&item->SearchLock());
    }
    // One global order keeps two services with overlapping paths from deadlocking; sorting also
    // brings duplicates together for unique, and locking a boost::mutex twice would block its own
    // thread.
    std::sort(locks.begin(), locks.end(), std::less<boost::mutex *>());
    locks.erase(std::unique(locks.begin(), locks.end()), locks.end());
}

void MerSearchLock::lock() {
    for (std::size_t i = 0; i < locks.size(); ++i) {
        try {
            locks[i]->lock();
        } catch (...) {
            while (i > 0)
                locks[--i]->unlock();
            throw;
        }
    }
}

void MerSearchLock::unlock() {
    for (std::size_t i = locks.size(); i > 0; --i)
        locks[i - 1]->unlock();
}

} // namespace quorlex
