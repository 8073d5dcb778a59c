#pragma once
// SuspendedNotifications: keeps a store's notify switch off for the length of a scope, and
// turns it on again at its end, also when a step throws. A store replays another process's
// change so: the change reaches its copies but neither the file nor the other processes.
//
// Concurrency: used on the thread that owns the store.

#include "stores/Backstore.h"

namespace quorlex {

class SuspendedNotifications {
public:
    explicit SuspendedNotifications(Backstore *store) : store(store) {
        store->SuspendNotifications();
    }
    ~SuspendedNotifications() { store->ResumeNotifications(); }
    SuspendedNotifications(const SuspendedNotifications &) = delete;
    SuspendedNotifications &operator=(const SuspendedNotifications &) = delete;

private:
    Backstore *store;
};

} // namespace quorlex
