#pragma once
// Who a process is, beyond its number: process numbers are reused, so a peer is known by its
// number, its start time and a random token that it draws once.
//
// Concurrency: may run on any thread.

#include <cstdint>
#include <string>

namespace quorlex::platform {

// The start time of the process in clock ticks after boot (field 22 of /proc/<pid>/stat);
// false when the process does not exist or the file cannot be read.
bool ReadProcessStartTime(int pid, uint64_t &ticks);

// Hex digits of bytes random bytes from the kernel (getrandom); empty when it has none.
std::string RandomToken(size_t bytes);

// This process's key: "<pid>-<start time>-<16 hex digits>". Made anew in a child after fork.
std::string CurrentProcessKey();

// The process number at the start of a key, or 0 when the key does not start with one.
int ProcessNumberOfKey(const std::string &key);

} // namespace quorlex::platform
