#pragma once
// The system log: the library writes one kind of line to it, "Error: <text>".

#include <string>

namespace quorlex::platform {

void LogError(const std::string &text);

} // namespace quorlex::platform
