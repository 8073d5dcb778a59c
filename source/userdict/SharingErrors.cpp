/*
 * Defines the message texts thrown along with kErrorSharing, in one place so that all users share
 * the same pointers.
 */
#include "userdict/SharingErrors.h"

namespace quorlex {

const char *const kMessageCannotCreateLock = "Unable to create semaphore";
const char *const kMessageCannotWaitLock = "Wait on SimpleMutex";
const char *const kMessageCannotReleaseLock = "Release on SimpleMutex";
const char *const kMessageNoNotificationCenter = "Cannot get notification center";

} // namespace quorlex
