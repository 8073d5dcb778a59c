/*
 * Collects changes under one lock until Take hands them over in order and empties the queue. Add
 * and AddRebuildOfAll ring an eventfd counter, and Take and Clear reset it, so a thread can sleep
 * on the descriptor. GetWaitDescriptor joins that event with the mailbox in an epoll set made on
 * first use.
 */
#include "userdict/ReplayQueue.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace quorlex {

// An empty vector may have a null data pointer, so the empty word is made without it.
LM_UniString PendingReplay::Word() const {
    return word.empty() ? LM_UniString() : LM_UniString(word.data(), word.size());
}

ReplayQueue::ReplayQueue() : event(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ReplayQueue::~ReplayQueue() {
    if (waitSet >= 0)
        ::close(waitSet);
    if (event >= 0)
        ::close(event);
}

void ReplayQueue::Ring() {
    const uint64_t one = 1;
    if (event >= 0 && ::write(event, &one, sizeof one) < 0) {
        // The counter is far from full; a full one is readable anyway.
    }
}

// One read resets the whole counter, however often it was rung; being non-blocking, it returns at
// once on zero while the lock is held.
void ReplayQueue::Quiet() {
    uint64_t count;
    if (event >= 0 && ::read(event, &count, sizeof count) < 0) {
        // Nothing was rung.
    }
}

void ReplayQueue::Add(const PendingReplay &replay) {
    std::lock_guard<std::mutex> guard(lock);
    if (!rebuildAll) {
        if (pending.size() < kMaxPending) {
            pending.push_back(replay);
        } else {
            // With 1024 changes waiting, the 1025th drops them all and itself; later ones only
            // ring, until Take or Clear resets the flag.
            pending.clear();
            rebuildAll = true;
        }
    }
    Ring();
}

void ReplayQueue::AddRebuildOfAll() {
    std::lock_guard<std::mutex> guard(lock);
    pending.clear();
    rebuildAll = true;
    Ring();
}

void ReplayQueue::Forget(Backstore *store) {
    std::lock_guard<std::mutex> guard(lock);
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [store](const PendingReplay &r) { return r.store == store; }),
                  pending.end());
}

void ReplayQueue::Clear() {
    std::lock_guard<std::mutex> guard(lock);
    pending.clear();
    rebuildAll = false;
    Quiet();
}

void ReplayQueue::Take(std::vector<PendingReplay> &replays, bool &all) {
    std::lock_guard<std::mutex> guard(lock);
    replays.assign(pending.begin(), pending.end());
    pending.clear();
    all = rebuildAll;
    rebuildAll = false;
    Quiet();
}

int ReplayQueue::GetWaitDescriptor(int mailbox) {
    std::lock_guard<std::mutex> guard(lock);
    if (mailbox < 0 || event < 0)
        return -1;
    if (waitSet < 0) {
        waitSet = ::epoll_create1(EPOLL_CLOEXEC);
        if (waitSet < 0)
            return -1;
        epoll_event watch = {};
        watch.events = EPOLLIN;
        watch.data.fd = event;
        if (::epoll_ctl(waitSet, EPOLL_CTL_ADD, event, &watch) != 0) {
            ::close(waitSet);
            // Back to -1, so the next call tries again instead of returning a closed descriptor.
            waitSet = -1;
            return -1;
        }
    }
    struct stat st;
    if (::fstat(mailbox, &st) != 0)
        return -1;
    // The number alone is not enough: a new mailbox can get the closed one's descriptor number,
    // but its inode tells them apart.
    if (watchedMailbox != mailbox || watchedMailboxInode != st.st_ino) {
        // The mailbox was made anew (after fork, or a moved runtime folder); a closed one has
        // left the set by itself.
        if (watchedMailbox >= 0)
            ::epoll_ctl(waitSet, EPOLL_CTL_DEL, watchedMailbox, nullptr);
        epoll_event watch = {};
        watch.events = EPOLLIN;
        watch.data.fd = mailbox;
        if (::epoll_ctl(waitSet, EPOLL_CTL_ADD, mailbox, &watch) != 0)
            return -1;
        watchedMailbox = mailbox;
        watchedMailboxInode = st.st_ino;
    }
    return waitSet;
}

} // namespace quorlex
