#pragma once
// NotificationHandler: an observer of the changes that other processes of the user announce
// for shared user word-list files (SharedDictionaryCenter.h).
//
// Concurrency: the center calls a handler on the thread that pumps, one call at a time, and
// never again once RemoveSharedDictionaryObserver returned.

#include "FileURL.h"
#include "userdict/SharedDictionaryChange.h"

#include <cstdint>

namespace quorlex {

class NotificationHandler {
public:
    virtual ~NotificationHandler();

    // Another process changed the file; number is the file's change number of the change (0
    // when the sender gave none). An LM_exception is dropped by the center, unless it is
    // running out of memory.
    virtual void Handle(const SharedDictionaryChange &change, const FileURL &file,
                        uint64_t number) = 0;
    // Announcements to this process were lost on the way: every shared file must be read
    // again. An LM_exception is dropped by the center, unless it is running out of memory.
    virtual void HandleLostChanges() = 0;
};

} // namespace quorlex
