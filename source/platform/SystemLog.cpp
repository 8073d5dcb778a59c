#include "platform/SystemLog.h"

#include <syslog.h>

namespace quorlex::platform {

void LogError(const std::string &text) {
    // The text is an argument, never the format.
    syslog(LOG_USER | LOG_ERR, "Error: %s", text.c_str());
}

} // namespace quorlex::platform
