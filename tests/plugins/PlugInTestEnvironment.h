#pragma once
// The shared data root and the user's data folder of a plug-in test program: both below one
// temporary folder, set before the program's first test runs (the registry and the dictionary
// manager read them when they are made), removed when the program ends. So nothing of the
// machine's own folders plays a part.

#include "platform/SystemLog.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace plugin_test {

class DataFolders {
public:
    DataFolders() {
        setenv("XDG_DATA_DIRS", (dir.path() + "/system").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir.path() + "/user").c_str(), 1);
    }
    const std::string &Path() const { return dir.path(); }
    // The registry's default shared data root below the system folder.
    std::string Root() const { return dir.path() + "/system/Tavro/Linguistics/10.0"; }

private:
    quorlex::test::TempDir dir;
};

// One per program, made during start-up.
inline DataFolders g_dataFolders;

// The lines the library writes to the system log while a plug-in test program runs, kept here
// instead of reaching the machine's log.
class SystemLogLines {
public:
    SystemLogLines() { quorlex::platform::SetSystemLogSinkForTesting(&Record); }
    ~SystemLogLines() { quorlex::platform::SetSystemLogSinkForTesting(nullptr); }
    // The lines written since the last Take, in order.
    static std::vector<std::string> Take() {
        std::lock_guard<std::mutex> linesLocker(Lock());
        std::vector<std::string> taken;
        taken.swap(Lines());
        return taken;
    }

private:
    static void Record(const std::string &line) {
        std::lock_guard<std::mutex> linesLocker(Lock());
        Lines().push_back(line);
    }
    // Never destroyed: the library may still write while the program's statics go.
    static std::mutex &Lock() {
        static std::mutex *lock = new std::mutex; // guards Lines()
        return *lock;
    }
    static std::vector<std::string> &Lines() {
        static std::vector<std::string> *lines = new std::vector<std::string>;
        return *lines;
    }
};

inline SystemLogLines g_systemLog;

} // namespace plugin_test
