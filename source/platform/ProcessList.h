#pragma once
// The numbers of the processes that run on this machine.

#include <vector>

namespace quorlex::platform {

// Fills pids from the numeric entries of /proc; returns 0, or the system error number when
// the list cannot be read (pids is then empty).
int GetProcessList(std::vector<int> &pids);

} // namespace quorlex::platform
