#pragma once
// The shared data root and the user's data folder of a plug-in test program: both below one
// temporary folder, set before the program's first test runs (the registry and the dictionary
// manager read them when they are made), removed when the program ends. So nothing of the
// machine's own folders plays a part.

#include "support/TestSupport.h"

#include <cstdlib>
#include <string>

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

} // namespace plugin_test
