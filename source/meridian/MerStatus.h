#pragma once
// The library's error code for an engine open status.
//
// Concurrency: a pure function.

#include <cstdint>
#include <string>

namespace quorlex {

// 1 -> -2, 2 -> -301, 3 -> -4, 4 -> -300, 5 -> -303; any other status unchanged (6, a language
// error, stays 6).
short MerStatusToErrorCode(std::uint32_t status);

// The engine's name and text of a status joined as "name:text", for the stores' messages.
std::string MerStatusMessage(std::uint32_t status);

} // namespace quorlex
