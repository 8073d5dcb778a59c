#pragma once
// MerSearchLock: the search locks of the shared engine handles one search path reaches, taken
// together, always in the same order (by address), around each engine call that searches the
// path. Handles owned by one thread have no lock to take, so a path of only such handles costs
// nothing; services of different languages, which share no handle, never wait for each other.
//
// Concurrency: an object belongs to one service; the locks it takes are shared.

#include <boost/thread/mutex.hpp>

#include <vector>

namespace quorlex {

class MerSearchList;

class MerSearchLock {
public:
    MerSearchLock() = default;
    // The locks of the list's items that need one.
    explicit MerSearchLock(const MerSearchList &list);

    // BasicLockable, for boost::lock_guard.
    void lock();
    void unlock();

    std::size_t size() const { return locks.size(); }

private:
    std::vector<boost::mutex *> locks; // ascending addresses, each once
};

} // namespace quorlex
