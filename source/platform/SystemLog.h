#pragma once
// The system log: the library writes one kind of line to it, "Error: <text>", for a folder that
// cannot be listed and for a plug-in bundle that cannot be loaded. Any thread may write at any
// time.

#include <string>

namespace quorlex::platform {

void LogError(const std::string &text);

// Tests: while a sink is set, each line ("Error: <text>") goes to it instead of the system log;
// null sends the lines to the system log again. The sink may be called from any thread.
typedef void (*SystemLogSink)(const std::string &line);
void SetSystemLogSinkForTesting(SystemLogSink sink);

} // namespace quorlex::platform
