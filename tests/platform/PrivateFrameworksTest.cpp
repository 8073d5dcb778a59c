// The private frameworks folders: the folder of the library's own file, and a folder of the
// test's own in their place.
#include <gtest/gtest.h>

#include "platform/PrivateFrameworks.h"
#include "support/TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace quorlex::platform;

namespace {

// The folder of this program, into which the library's code is linked statically.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    std::string file(path, static_cast<std::size_t>(n));
    return file.substr(0, file.rfind('/'));
}

// Restores the built-in folders when a test ends, however it ends.
struct TestFolder {
    explicit TestFolder(const std::string &folder) { SetPrivateFrameworksFolderForTesting(folder); }
    ~TestFolder() { SetPrivateFrameworksFolderForTesting(std::string()); }
};

TEST(PrivateFrameworks, StartsWithTheFolderOfTheLibrarysOwnFile) {
    const std::vector<std::string> folders = PrivateFrameworksFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), ProgramFolder());
    for (const std::string &folder : folders) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(folder[0], '/');
    }
}

TEST(PrivateFrameworks, FindsFrameworkFoldersInTheTestsFolderInstead) {
    const std::vector<std::string> builtIn = PrivateFrameworksFolders();
    quorlex::test::TempDir dir;
    ASSERT_EQ(mkdir(dir.file("Orthovane.framework").c_str(), 0755), 0);
    std::ofstream(dir.file("File.framework")) << "not a folder";
    {
        TestFolder only(dir.path());
        EXPECT_EQ(PrivateFrameworksFolders(), std::vector<std::string>{dir.path()});
        struct Case {
            const char *name;
            std::string found;
        };
        const std::vector<Case> cases = {
            {"Orthovane.framework", dir.file("Orthovane.framework")},
            {"Missing.framework", ""},
            {"File.framework", ""},
            {"../Orthovane.framework", ""},
            {".", ""},
            {"", ""},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(FindPrivateFramework(c.name), c.found);
        }
    }
    EXPECT_EQ(PrivateFrameworksFolders(), builtIn);
    EXPECT_EQ(FindPrivateFramework("Orthovane.framework").rfind(dir.path(), 0), std::string::npos);
}

} // namespace
