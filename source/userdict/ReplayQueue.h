#pragma once
// ReplayQueue: the changes of other processes that wait for one thread, which owns the stores
// they are to be replayed on. The hub fills the queue on the thread that pumps and the owning
// thread empties it when it pumps itself (IStitch.h). An event descriptor is readable while the
// queue is not empty, and the thread's wait descriptor joins it with the process's mailbox.
//
// A queue that grows beyond its bound is replaced by one rebuild of every store of the thread,
// so a thread that never pumps costs a bounded amount of memory.
//
// Concurrency: every operation may run on any thread.

#include "LM_UniString.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace quorlex {

class Backstore;

// One change waiting to be replayed on one store. The word is held as its units, so that no
// string value is shared between threads.
struct PendingReplay {
    Backstore *store = nullptr;
    std::string action;
    std::vector<unsigned short> word;
    uint64_t number = 0;

    LM_UniString Word() const;
};

class ReplayQueue {
public:
    // At most this many changes wait; beyond, the thread's stores are rebuilt instead.
    static constexpr size_t kMaxPending = 1024;

    ReplayQueue();
    ~ReplayQueue();
    ReplayQueue(const ReplayQueue &) = delete;
    ReplayQueue &operator=(const ReplayQueue &) = delete;

    void Add(const PendingReplay &replay);
    // Every store of the thread is to be read again; earlier changes are dropped, since the
    // rebuild holds them.
    void AddRebuildOfAll();
    // Drops what waits for the store (it goes away).
    void Forget(Backstore *store);
    // Drops everything.
    void Clear();
    // Takes what waits: the changes in order, and whether every store must be rebuilt first.
    void Take(std::vector<PendingReplay> &replays, bool &rebuildAll);

    // Readable while something waits.
    int GetEventDescriptor() const { return event; }
    // The descriptor a thread waits on: readable when something waits here or in the mailbox.
    // -1 when the mailbox descriptor is -1.
    int GetWaitDescriptor(int mailbox);

private:
    void Ring();
    void Quiet();

    std::mutex lock; // guards the five fields below
    std::deque<PendingReplay> pending;
    bool rebuildAll = false;
    int waitSet = -1;
    int watchedMailbox = -1;
    unsigned long watchedMailboxInode = 0;
    int event = -1;
};

} // namespace quorlex
