#include "platform/SystemLog.h"

#include <syslog.h>

#include <atomic>

namespace quorlex::platform {

namespace {

const char kErrorPrefix[] = "Error: ";

std::atomic<SystemLogSink> g_sink{nullptr};

} // namespace

void LogError(const std::string &text) {
    if (SystemLogSink sink = g_sink.load(std::memory_order_acquire)) {
        sink(kErrorPrefix + text);
        return;
    }
    // The text is an argument, never the format.
    syslog(LOG_USER | LOG_ERR, "%s%s", kErrorPrefix, text.c_str());
}

void SetSystemLogSinkForTesting(SystemLogSink sink) {
    g_sink.store(sink, std::memory_order_release);
}

} // namespace quorlex::platform
