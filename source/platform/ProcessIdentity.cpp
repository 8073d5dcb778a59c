/*
 * Builds and takes apart keys that tell processes apart even when the system reuses a pid.
 * CurrentProcessKey joins the pid, the start time read from /proc and a random token, and keeps
 * the result in globals under a lock, so later calls in the same process return the same key.
 * ProcessNumberOfKey goes the other way and reads the pid back from the front of a key.
 */
#include "platform/ProcessIdentity.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace quorlex::platform {

namespace {

constexpr size_t kProcessTokenBytes = 8;
// The fields of /proc/<pid>/stat after the command name: state is field 3, start time 22.
constexpr int kStartTimeFieldAfterName = 22 - 2;

std::mutex g_keyLock; // guards g_keyPid and g_key
int g_keyPid = 0;
std::string g_key;

} // namespace

bool ReadProcessStartTime(int pid, uint64_t &ticks) {
    if (pid <= 0)
        return false;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat", std::ios::binary);
    if (!in)
        return false;
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces and parentheses.
    const std::string::size_type close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    std::string::size_type at = close + 1;
    // The first pass stands at the state, field 3, so the pass with field == 19 stands at field
    // 22. The loop breaks there before it skips the value, which leaves at on the first digit.
    for (int field = 0; field < kStartTimeFieldAfterName; ++field) {
        at = stat.find_first_not_of(' ', at);
        if (at == std::string::npos)
            return false;
        if (field + 1 == kStartTimeFieldAfterName)
            break;
        at = stat.find(' ', at);
        if (at == std::string::npos)
            return false;
    }
    uint64_t value = 0;
    bool digits = false;
    for (; at < stat.size() && stat[at] >= '0' && stat[at] <= '9'; ++at) {
        value = value * 10 + static_cast<uint64_t>(stat[at] - '0');
        digits = true;
    }
    if (!digits)
        return false;
    ticks = value;
    return true;
}

std::string RandomToken(size_t bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::vector<unsigned char> random(bytes);
    size_t have = 0;
    // getrandom may return fewer bytes than asked for, so each round asks for the rest only.
    while (have < bytes) {
        const ssize_t n = ::getrandom(random.data() + have, bytes - have, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::string();
        }
        have += static_cast<size_t>(n);
    }
    std::string token;
    for (unsigned char byte : random) {
        token += kHex[byte >> 4];
        token += kHex[byte & 0x0F];
    }
    return token;
}

std::string CurrentProcessKey() {
    const int pid = static_cast<int>(::getpid());
    std::lock_guard<std::mutex> guard(g_keyLock);
    // A forked child inherits both globals, but its pid differs from g_keyPid, so it makes a key
    // of its own instead of posing as its parent.
    if (g_keyPid != pid || g_key.empty()) {
        uint64_t start = 0;
        // The result can be ignored: start is written only on success and otherwise stays 0.
        ReadProcessStartTime(pid, start);
        std::string token = RandomToken(kProcessTokenBytes);
        if (token.empty()) // no randomness: the address of a stack variable still differs
            token = std::to_string(reinterpret_cast<uintptr_t>(&start));
        g_key = std::to_string(pid) + "-" + std::to_string(start) + "-" + token;
        g_keyPid = pid;
    }
    return g_key;
}

int ProcessNumberOfKey(const std::string &key) {
    long long pid = 0;
    std::string::size_type at = 0;
    for (; at < key.size() && key[at] >= '0' && key[at] <= '9'; ++at) {
        pid = pid * 10 + (key[at] - '0');
        // Tested after each digit, so pid cannot overflow however many digits follow.
        if (pid > INT_MAX)
            return 0;
    }
    // "42-7-ab" and "42" give 42, while "", "-7" and "42x" give 0.
    if (at == 0 || (at < key.size() && key[at] != '-'))
        return 0;
    return static_cast<int>(pid);
}

} // namespace quorlex::platform
