#pragma once
// Helpers of the sharing tests: a private runtime folder of the test's own, and words.

#include "LM_UniString.h"
#include "support/TestSupport.h"
#include "userdict/UserDictTestSupport.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace quorlex::test {

// Points XDG_RUNTIME_DIR at a new private folder for the object's life, so locks and mailboxes
// of a test meet no other test's.
class PrivateRuntime {
public:
    PrivateRuntime() : folder(temp.file("run")) {
        ::mkdir(folder.c_str(), 0700);
        const char *old = std::getenv("XDG_RUNTIME_DIR");
        hadOld = old != nullptr;
        if (old)
            oldValue = old;
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~PrivateRuntime() {
        if (hadOld)
            ::setenv("XDG_RUNTIME_DIR", oldValue.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    PrivateRuntime(const PrivateRuntime &) = delete;
    PrivateRuntime &operator=(const PrivateRuntime &) = delete;

    const std::string &path() const { return folder; }
    // The library's folder inside it, and a sub-folder of that.
    std::string library() const { return folder + "/quorlex"; }
    std::string library(const std::string &leaf) const { return library() + "/" + leaf; }
    // A scratch folder beside the runtime folder.
    std::string scratch(const std::string &name) const { return temp.file(name); }

private:
    TempDir temp;
    std::string folder;
    bool hadOld = false;
    std::string oldValue;
};

// The units of a word, to compare with u"" literals.
inline std::u16string UnitsOf(const LM_UniString &word) {
    return std::u16string(reinterpret_cast<const char16_t *>(word.c_str()), word.length());
}

// What CurrentSystemCall answers for a thread that runs.
constexpr long kRunning = -2;

// The system call that a thread of this process waits in, from /proc: kRunning while it runs,
// -1 when /proc does not tell.
inline long CurrentSystemCall(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string first;
    if (!(in >> first))
        return -1;
    if (first == "running")
        return kRunning;
    try {
        return std::stol(first);
    } catch (const std::exception &) {
        return -1;
    }
}

inline mode_t ModeOf(const std::string &path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace quorlex::test
