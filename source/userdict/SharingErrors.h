#pragma once
// The error code and messages of the locks and the change notification that share user
// dictionaries between processes.
//
// Concurrency: constants only.

#include "core/ErrorCodes.h"

namespace quorlex {

extern const char *const kMessageCannotCreateLock;     // "Unable to create semaphore"
extern const char *const kMessageCannotWaitLock;       // "Wait on SimpleMutex"
extern const char *const kMessageCannotReleaseLock;    // "Release on SimpleMutex"
extern const char *const kMessageNoNotificationCenter; // "Cannot get notification center"

} // namespace quorlex
