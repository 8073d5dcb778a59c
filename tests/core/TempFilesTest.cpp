// The process's temporary folder, unique temporary files, and the clean-up of the temporary
// folders of processes that no longer run.
#include <gtest/gtest.h>

#include "LM_exception.h"
#include "core/TempFiles.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

void Touch(const std::string &path) { std::ofstream(path) << "x"; }

bool Exists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A child process that runs until the object goes away (it waits for its pipe to close).
class LiveChild {
public:
    LiveChild() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[1]);
            char c;
            while (read(fds[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(fds[0]);
        writeEnd_ = fds[1];
    }
    ~LiveChild() {
        if (writeEnd_ >= 0)
            close(writeEnd_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int writeEnd_ = -1;
};

// The number of a process that has ended.
pid_t DeadPid() {
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// This process's own temporary folder below /tmp, removed when the object goes away.
struct OwnTempFolder {
    std::string path = TempFolderPathIn("/tmp/");
    ~OwnTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

TEST(TempFiles, FolderNumbers) {
    struct Case {
        const char *text;
        long number;
    };
    const std::vector<Case> cases = {
        {"4711", 4711}, {"abc", 0}, {"", 0},
        {" 42", 42},    {"+7", 7},  {"-5", -5},
        {"12abc", 12},  {"007", 7}, {"12345678901234", 1234567890},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ParseTempFolderNumber(c.text), c.number);
    }
}

TEST(TempFiles, FolderAndFileNames) {
    OwnTempFolder own;
    EXPECT_EQ(own.path, "/tmp/vemo." + std::to_string(getpid()));
    EXPECT_FALSE(CreateTempFolder()) << "always false";

    struct stat st;
    ASSERT_EQ(lstat(own.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());

    const std::string prefix = "/tmp/vemo." + std::to_string(getpid()) + "/.vemo";
    auto hasForm = [&](const std::string &path) {
        if (path.size() != prefix.size() + 6 || path.compare(0, prefix.size(), prefix) != 0)
            return false;
        for (std::size_t i = prefix.size(); i < path.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(path[i])))
                return false;
        return true;
    };
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        FileURL url = MakeTempFileURL(kTempFileTemplate);
        SCOPED_TRACE(url.GetPath());
        EXPECT_TRUE(hasForm(url.GetPath()));
        // The file exists already, empty and private, so that nobody else can take the name.
        ASSERT_EQ(lstat(url.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        names.insert(url.GetPath());
    }
    EXPECT_EQ(names.size(), 20u);
}

TEST(TempFiles, FileNameMakesMissingFolder) {
    OwnTempFolder own;
    ASSERT_FALSE(Exists(own.path));
    FileURL url = MakeTempFileURL(kTempFileTemplate);
    EXPECT_EQ(url.GetParentFolderURL().GetPath(), own.path);
    EXPECT_TRUE(Exists(url.GetPath()));
}

TEST(TempFiles, UnusableTemplatesAndFolders) {
    test::TempDir elsewhere;
    struct Case {
        const char *name;
        std::string templ;
    };
    const std::vector<Case> cases = {
        {"no trailing XXXXXX", "/tmp/vemo.%d/.vemo"},
        {"too few X", elsewhere.file("aXXXXX")},
        {"another conversion", elsewhere.file("%sXXXXXX")},
        {"folder missing", elsewhere.file("none/fileXXXXXX")},
        {"too long", "/tmp/" + std::string(2100, 'a') + "XXXXXX"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            MakeTempFileURL(c.templ.c_str());
            ADD_FAILURE() << "no exception";
        } catch (const LM_exception &e) {
            EXPECT_EQ(e.ErrorCode(), -4);
        }
    }
    // Another folder works, and "%%" stands for "%".
    FileURL url = MakeTempFileURL((elsewhere.path() + "/p%%XXXXXX").c_str());
    EXPECT_EQ(url.GetPath().rfind(elsewhere.file("p%"), 0), 0u);
    EXPECT_TRUE(Exists(url.GetPath()));

    // A link standing where the process's folder belongs is not used.
    OwnTempFolder own;
    ASSERT_EQ(symlink(elsewhere.path().c_str(), own.path.c_str()), 0);
    EXPECT_THROW(MakeTempFileURL(kTempFileTemplate), LM_exception);
    unlink(own.path.c_str());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing was made through the link";
}

TEST(TempFiles, OwnFolderIsPrivate) {
    test::TempDir root;
    const std::string own = TempFolderPathIn(root.path());
    struct Case {
        const char *name;
        std::function<bool()> prepare; // false: the case cannot be set up here
        bool usable;
    };
    const std::vector<Case> cases = {
        {"made here", [] { return true; }, true},
        {"already there", [&] { return mkdir(own.c_str(), 0700) == 0; }, true},
        {"a link to a folder", [&] { return symlink(root.path().c_str(), own.c_str()) == 0; },
         false},
        {"a plain file",
         [&] {
             Touch(own);
             return true;
         },
         false},
        // Only a privileged test run can give a folder to another user.
        {"another user's folder",
         [&] {
             return mkdir(own.c_str(), 0700) == 0 &&
                    chown(own.c_str(), geteuid() + 1000, static_cast<gid_t>(-1)) == 0;
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(own, ec);
        if (!c.prepare())
            continue;
        EXPECT_EQ(CreateTempFolderIn(root.path()), c.usable);
    }
}

TEST(TempFiles, CleanUpRemovesOnlyFoldersOfEndedProcesses) {
    test::TempDir root, outside;
    LiveChild child;
    ASSERT_GT(child.pid(), 0);
    const std::string r = root.path() + "/";
    auto folder = [&](pid_t pid) { return r + "vemo." + std::to_string(pid); };

    Touch(outside.file("target"));
    const pid_t dead = DeadPid(), deadWithSub = DeadPid(), deadLink = DeadPid(),
                deadForeign = DeadPid(), deadHolder = DeadPid();

    // An ended process's folder with a visible and a hidden file: removed.
    mkdir(folder(dead).c_str(), 0700);
    Touch(folder(dead) + "/file");
    Touch(folder(dead) + "/.vemoAbC123");
    // A running process's folder: kept with its file.
    mkdir(folder(child.pid()).c_str(), 0700);
    Touch(folder(child.pid()) + "/file");
    // This process's folder: removed.
    mkdir(folder(getpid()).c_str(), 0700);
    Touch(folder(getpid()) + "/file");
    // A folder with a sub-folder loses its files and stays, because it is not empty.
    mkdir(folder(deadWithSub).c_str(), 0700);
    mkdir((folder(deadWithSub) + "/sub").c_str(), 0700);
    Touch(folder(deadWithSub) + "/sub/inner");
    Touch(folder(deadWithSub) + "/file");
    // A link named like a folder is never followed.
    symlink(outside.path().c_str(), folder(deadLink).c_str());
    // A folder holding a link to a file outside: the link goes, the file stays.
    mkdir(folder(deadHolder).c_str(), 0700);
    symlink(outside.file("target").c_str(), (folder(deadHolder) + "/link").c_str());
    // A plain file, a name without a number, and an unrelated folder are left alone.
    Touch(r + "vemo.5");
    mkdir((r + "vemo.abc").c_str(), 0700);
    Touch(r + "vemo.abc/file");
    mkdir((r + "other").c_str(), 0700);
    // Another user's folder is left alone (only a privileged run can make one).
    mkdir(folder(deadForeign).c_str(), 0700);
    Touch(folder(deadForeign) + "/file");
    const bool foreign =
        chown(folder(deadForeign).c_str(), geteuid() + 1000, static_cast<gid_t>(-1)) == 0;

    DeleteStaleTempFoldersIn(root.path());

    struct Expect {
        std::string path;
        bool exists;
    };
    std::vector<Expect> expected = {
        {folder(dead), false},
        {folder(child.pid()) + "/file", true},
        {folder(getpid()), false},
        {folder(deadWithSub) + "/sub/inner", true},
        {folder(deadWithSub) + "/file", false},
        {folder(deadLink), true},
        {outside.file("target"), true},
        {folder(deadHolder), false},
        {r + "vemo.5", true},
        {r + "vemo.abc/file", true},
        {r + "other", true},
    };
    if (foreign)
        expected.push_back({folder(deadForeign) + "/file", true});
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.path);
        EXPECT_EQ(Exists(e.path), e.exists);
    }

    // A missing folder to clean is no error.
    DeleteStaleTempFoldersIn(root.file("missing"));
}
