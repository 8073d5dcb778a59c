// A stand-in for the usage-logging framework written in C++ that throws out of its entry
// points, as a framework that is another module may: starting a session throws, and so does
// every other call once UTStartSession has been asked to let a session open
// (FakeTallyweaveLetStart). The library must turn all of it into its own failures.
#include "platform/Tallyweave.h"

#include <atomic>
#include <cstdint>
#include <stdexcept>

#define EXPORT __attribute__((visibility("default")))

struct UTSession {
    int id;
};

namespace {

std::atomic<bool> g_letStart{false};
UTSession g_session{1};

} // namespace

extern "C" {

EXPORT void FakeTallyweaveLetStart(int let) { g_letStart = let != 0; }

int UTSetSerializationState(uint32_t) { return 0; }

int UTIsTallyweaveActive(void) { throw std::runtime_error("cannot say"); }

int UTInitialize(const char *, const char *, const char *, const char *, int32_t, const void *,
                 uint32_t) {
    return 0;
}

int UTStartSession(UTSessionRef *session, const char *, const char *, const char *, const char *,
                   const char *) {
    if (!g_letStart)
        throw std::runtime_error("no session today");
    *session = &g_session;
    return 0;
}

int UTNewDataGroup(UTSessionRef, const char *, const char *, const char *, uint32_t *, const void *,
                   uint32_t) {
    throw std::runtime_error("no group");
}

int UTAddToGroup(UTSessionRef, uint32_t, const char *, const char *) {
    throw std::runtime_error("no key");
}

int UTLogEvent(UTSessionRef, const char *, uint32_t) { return 0; }

int UTCloseSession(UTSessionRef *) { throw std::logic_error("cannot close"); }
}
