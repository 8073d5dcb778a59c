/*
 * Forwards to std::mutex, so the thread that locked must also unlock.
 */
#include "userdict/SimpleMutex.h"

namespace quorlex {

SimpleMutex::SimpleMutex() = default;

SimpleMutex::~SimpleMutex() = default;

void SimpleMutex::Lock() { mutex.lock(); }

void SimpleMutex::Unlock() { mutex.unlock(); }

} // namespace quorlex
