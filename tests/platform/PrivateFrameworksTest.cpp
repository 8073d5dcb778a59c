// The private frameworks folders: the one below the folder of the library's own file, and a
// folder of the test's own in its place.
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

TEST(PrivateFrameworks, LieBelowTheFolderOfTheLibrarysOwnFile) {
    // The library's code is linked into this program, so its own file is the program's.
    EXPECT_EQ(PrivateFrameworksFolders(),
              std::vector<std::string>{ProgramFolder() + "/quorlex/Frameworks"});
}

TEST(PrivateFrameworks, TheWorkingFolderDoesNotDecide) {
    // A working folder laid out as an install is passed over: the folder is found from the
    // library's own file only.
    quorlex::test::TempDir dir;
    ASSERT_EQ(mkdir(dir.file("quorlex").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("quorlex/Frameworks").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("quorlex/Frameworks/Orthovane.framework").c_str(), 0755), 0);
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const std::vector<std::string> folders = PrivateFrameworksFolders();
    const std::string found = FindPrivateFramework("Orthovane.framework");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(folders, std::vector<std::string>{ProgramFolder() + "/quorlex/Frameworks"});
    EXPECT_EQ(found.rfind(dir.path(), 0), std::string::npos);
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
