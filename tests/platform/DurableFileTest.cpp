// Whole-file replacement: what is replaced (the path, or the regular file a link leads to) and
// what is refused (a FIFO, a device, a folder, links to them, a link that leads nowhere), the
// permissions kept, failures that leave the old file, and the side files of writers that were
// killed, which the next replacement of the file removes while those of live writers stay.
#include <gtest/gtest.h>

#include "platform/ChildProcess.h"
#include "platform/DurableFile.h"
#include "platform/ProcessIdentity.h"
#include "platform/RegularFile.h"
#include "support/TestSupport.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace quorlex;
using quorlex::test::ChildProcess;
using quorlex::test::ReadBytes;
using quorlex::test::TempDir;
using quorlex::test::WriteBytes;

namespace {

namespace fs = std::filesystem;

// Runs whole-file replacement on real files in temporary folders and judges each run by the
// returned status, the bytes and permissions at the path, and the names left in the folder.
// Replace makes the replacement in one call, while tests that must stop halfway drive a
// FileReplacement through Begin, Write and Commit. Side files are told by the ".new-" in their
// names, which ParseSideFileName turns back into the writer's process number and start time. The
// later tests use child processes, so that a side file can belong to a writer that is alive or
// killed.
int Replace(const std::string &path, const std::string &bytes) {
    return platform::ReplaceFile(path, bytes.data(), bytes.size());
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Follows links, so for a link this gives the mode of the file it leads to. The mask 07777 drops
// the file type bits, and a failed stat gives 0 instead of an error.
mode_t Permissions(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The mask can't be read without setting it, so it is set to 022 for a moment and put back. It
// belongs to the whole process: a file made by another thread between the two calls would get the
// wrong mode. With a mask of 022, 0666 & ~022 gives 0644.
mode_t Umask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

TEST(ReplaceFile, ReplacesThePathOrTheRegularFileALinkLeadsTo) {
    TempDir dir;
    const std::string outside = dir.file("outside");
    fs::create_directory(outside);
    struct Case {
        const char *what;
        std::function<std::string()> make; // makes what is at the path, returns the path
        std::string replaced;              // the file that holds the new bytes
        bool link;                         // the path stays a link
        mode_t mode;
    };
    // Building the table makes no files: each make runs in the loop below, just before its
    // replacement. The functions hold dir and outside by reference, so both must outlive the
    // table.
    const std::vector<Case> cases = {
        {"nothing there", [&] { return dir.file("new.txt"); }, dir.file("new.txt"), false,
         static_cast<mode_t>(platform::kNewFileMode & ~Umask())},
        {"a regular file keeps its permissions",
         [&] {
             // The mode is set with chmod, which the umask does not touch, so the expected 0640 is
             // exact whatever mask the tests run under.
             WriteBytes(dir.file("old.txt"), "old\n");
             ::chmod(dir.file("old.txt").c_str(), 0640);
             return dir.file("old.txt");
         },
         dir.file("old.txt"), false, 0640},
        {"a link to a file in another folder is written through",
         [&] {
             WriteBytes(outside + "/target.txt", "old\n");
             ::chmod((outside + "/target.txt").c_str(), 0600);
             fs::create_symlink(outside + "/target.txt", dir.file("link.txt"));
             return dir.file("link.txt");
         },
         outside + "/target.txt", true, 0600},
        {"a relative link to a link to a file",
         [&] {
             WriteBytes(dir.file("last.txt"), "old\n");
             // A relative target is looked up from the folder that holds the link, not from the
             // working folder. The path leads first.txt, middle.txt, last.txt, and the new bytes
             // must land in the last of these while the path itself stays a link.
             fs::create_symlink("last.txt", dir.file("middle.txt"));
             fs::create_symlink("middle.txt", dir.file("first.txt"));
             return dir.file("first.txt");
         },
         dir.file("last.txt"), true, static_cast<mode_t>(0666 & ~Umask())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        struct stat written;
        // The length 4 leaves out the terminating zero. A failure ends the test here, because the
        // inode check below reads the status that this call hands back.
        ASSERT_EQ(platform::ReplaceFile(path, "new\n", 4, &written), 0);
        EXPECT_EQ(ReadBytes(c.replaced), "new\n");
        // Looks at the path itself without following it. A rename onto the link's own name would
        // put a regular file there and fail this check, even though the bytes read back would be
        // right.
        EXPECT_EQ(fs::is_symlink(path), c.link);
        EXPECT_EQ(Permissions(c.replaced), c.mode);
        struct stat now;
        ASSERT_EQ(::stat(c.replaced.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, written.st_ino) << "the status of the new file is handed back";
    }
    // No side file is left anywhere.
    for (const std::string &name : Names(dir.path()))
        EXPECT_EQ(name.find(".new-"), std::string::npos) << name;
    // Names does not go down into subfolders, so the folder that holds the link's target is looked
    // at separately.
    EXPECT_EQ(Names(outside), std::vector<std::string>{"target.txt"});
}

TEST(ReplaceFile, RefusesAnythingButARegularFileAndLeavesItAsItWas) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder"));
    struct Case {
        const char *what;
        std::function<std::string()> make;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { return dir.file("fifo"); }},
        {"a link to a FIFO",
         [&] {
             fs::create_symlink(dir.file("fifo"), dir.file("to-fifo"));
             return dir.file("to-fifo");
         }},
        {"a link to a device",
         [&] {
             fs::create_symlink("/dev/null", dir.file("to-null"));
             return dir.file("to-null");
         }},
        {"a folder", [&] { return dir.file("folder"); }},
        {"a link to a folder",
         [&] {
             fs::create_symlink(dir.file("folder"), dir.file("to-folder"));
             return dir.file("to-folder");
         }},
        {"a link that leads nowhere",
         [&] {
             // Making a link does not need its target to exist, so this succeeds and leaves a link
             // to nothing.
             fs::create_symlink(dir.file("missing"), dir.file("dangling"));
             return dir.file("dangling");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        struct stat before;
        // Reads the status of the link, not of what it leads to. With stat the dangling link would
        // fail here, and a link swapped for another file could go unnoticed.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        EXPECT_EQ(Replace(path, "new\n"), platform::kErrorNotRegularFile);
        struct stat after;
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        // The same inode shows that no other file was renamed onto the path, and the same st_mode
        // covers both the file type and the permissions.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    // Opening the dangling link for writing with creation allowed would have made its target, so
    // the target must still be missing.
    EXPECT_FALSE(fs::exists(dir.file("missing")));
    EXPECT_TRUE(fs::is_empty(dir.file("folder")));
    for (const std::string &name : Names(dir.path()))
        EXPECT_EQ(name.find(".new-"), std::string::npos) << name;
}

TEST(ReplaceFile, AFailureLeavesTheOldFileAndNoSideFile) {
    TempDir dir;
    const std::string path = dir.file("list.txt");
    WriteBytes(path, "old\n");
    {
        SCOPED_TRACE("abandoned before the commit");
        // The inner block matters: the replacement is destroyed at its closing brace without a
        // Commit, and the checks after the block see what that leaves behind.
        platform::FileReplacement replacement;
        ASSERT_EQ(replacement.Begin(path), 0);
        ASSERT_EQ(replacement.Write("new\n", 4), 0);
        // Shows that a side file did exist while the replacement was under way, so that its
        // absence further down means it was removed.
        EXPECT_TRUE(fs::exists(replacement.GetSidePath()));
    }
    EXPECT_EQ(ReadBytes(path), "old\n");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"list.txt"});
    {
        SCOPED_TRACE("a FIFO put in the file's place before the commit");
        platform::FileReplacement replacement;
        ASSERT_EQ(replacement.Begin(path), 0);
        ASSERT_EQ(replacement.Write("new\n", 4), 0);
        // Begin has already accepted the regular file, so the refusal below can come about only if
        // Commit looks at the path again. The old file is kept under another name to be put back
        // afterwards.
        fs::rename(path, dir.file("kept.txt"));
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        EXPECT_EQ(replacement.Commit(), platform::kErrorNotRegularFile);
        EXPECT_TRUE(fs::is_fifo(path));
        fs::remove(path);
        fs::rename(dir.file("kept.txt"), path);
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"list.txt"});
    {
        SCOPED_TRACE("a folder that is gone");
        // A system error comes back as its plain errno value, unlike the refusals above, which
        // have a code of their own.
        EXPECT_EQ(Replace(dir.file("gone/list.txt"), "new\n"), ENOENT);
    }
    EXPECT_EQ(ReadBytes(path), "old\n");
}

TEST(SideFileName, CarriesTheWritersNumberAndStartTime) {
    struct Case {
        const char *name;
        bool parsed;
        int pid;
        unsigned long long start;
    };
    // A full name is a dot, the file's name, ".new-" and three numbers:
    // ".added.txt.new-4711-123456-0" gives process 4711 and start time 123456, and the last number
    // is not handed back. With one number fewer the start time is reported as unknown.
    const std::vector<Case> cases = {
        {".added.txt.new-4711-123456-0", true, 4711, 123456},
        {".added.txt.new-1-0-99", true, 1, 0},
        {".added.txt.new-4711-1", true, 4711, platform::kUnknownStartTime}, // the older form
        {".added.txt.new-0-1-2", false, 0, 0},                              // no process 0
        {".added.txt.new-4711-1-2x", false, 0, 0},                          // trailing text
        {".added.txt.new--1-2", false, 0, 0},                               // no number
        {".other.txt.new-4711-1-2", false, 0, 0},                           // another file's
        {"added.txt.new-4711-1-2", false, 0, 0},                            // not hidden
        {".added.txt.new-99999999999-1-2", false, 0, 0},                    // too large a number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int pid = 0;
        unsigned long long start = 0;
        EXPECT_EQ(platform::ParseSideFileName("added.txt", c.name, pid, start), c.parsed);
        if (c.parsed) {
            EXPECT_EQ(pid, c.pid);
            EXPECT_EQ(start, c.start);
        }
    }
}

// A writer that began a replacement and wrote into its side file, and then waits.
std::function<void()> BeginWriting(const std::string &path) {
    // The path is captured by value, because the returned function is run after this call's
    // reference may have ended.
    return [path] {
        // Made with new and not deleted, so that no destructor runs when the function returns and
        // the side file stays while the child waits. On failure _exit ends the child without
        // running the exit handlers it inherited from the test program.
        auto *replacement = new platform::FileReplacement();
        if (replacement->Begin(path) != 0 || replacement->Write("half", 4) != 0)
            ::_exit(2);
    };
}

std::vector<std::string> SideFiles(const std::string &folder) {
    std::vector<std::string> names;
    for (const std::string &name : Names(folder))
        if (name.find(".new-") != std::string::npos)
            names.push_back(name);
    return names;
}

TEST(ReplaceFile, RemovesTheSideFilesOfKilledWritersAndKeepsThoseOfLiveOnes) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    WriteBytes(path, "old\n");
    {
        SCOPED_TRACE("a writer killed while it writes leaves its side file");
        ChildProcess writer(BeginWriting(path));
        ASSERT_TRUE(writer.Started());
        // SIGKILL can't be caught, so the writer gets no chance to tidy up. Its four bytes went to
        // the side file, which is why the old file still reads as before.
        writer.Kill(SIGKILL);
        EXPECT_EQ(SideFiles(dir.path()).size(), 1u);
        EXPECT_EQ(ReadBytes(path), "old\n");
    }
    int killed = 0;
    unsigned long long killedStart = 0;
    ASSERT_TRUE(
        platform::ParseSideFileName("added.txt", SideFiles(dir.path())[0], killed, killedStart));
    {
        SCOPED_TRACE("the next writer of the file removes it; a writer that lives keeps its own");
        ChildProcess live(BeginWriting(path));
        ASSERT_TRUE(live.Started());
        ASSERT_EQ(Replace(path, "new\n"), 0);
        EXPECT_EQ(ReadBytes(path), "new\n");
        const std::vector<std::string> left = SideFiles(dir.path());
        // Two writers left side files, the killed one and the live one. Just one may remain, and
        // the number in its name tells whose it is.
        ASSERT_EQ(left.size(), 1u);
        int pid = 0;
        unsigned long long start = 0;
        ASSERT_TRUE(platform::ParseSideFileName("added.txt", left[0], pid, start));
        EXPECT_EQ(pid, live.Pid());
        EXPECT_NE(pid, killed);
        // Killed only after the checks, so that its side file turns from one to be kept into one
        // that the next replacement removes.
        live.Kill(SIGKILL);
    }
    ASSERT_EQ(Replace(path, "newer\n"), 0);
    EXPECT_TRUE(SideFiles(dir.path()).empty());
    EXPECT_EQ(ReadBytes(path), "newer\n");
}

TEST(ReplaceFile, JudgesAnUnlockedSideFileByItsWritersStartTime) {
    TempDir dir;
    const std::string path = dir.file("added.txt");
    WriteBytes(path, "old\n");
    // Does no work and serves as a running process whose number and start time can be put into
    // file names.
    ChildProcess sleeper([] {});
    ASSERT_TRUE(sleeper.Started());
    uint64_t start = 0;
    ASSERT_TRUE(platform::ReadProcessStartTime(sleeper.Pid(), start));
    const std::string prefix = ".added.txt.new-";
    struct Case {
        const char *what;
        std::string name;
        bool stays;
    };
    // These files are plain files that nobody locks, so their names decide. If the sleeper were
    // process 500 started at 9000, "500-9000-7" would stay, while "500-9001-7" would go, since the
    // number now belongs to a process with another start. The older form has no start time, so a
    // running process with that number is enough to keep it. 99999999 lies above the highest
    // process number Linux hands out.
    const std::vector<Case> cases = {
        // Between making and locking its side file, a live writer holds no lock yet.
        {"a running writer that has not locked it yet",
         prefix + std::to_string(sleeper.Pid()) + "-" + std::to_string(start) + "-7", true},
        {"another process now has the number of its writer",
         prefix + std::to_string(sleeper.Pid()) + "-" + std::to_string(start + 1) + "-7", false},
        {"this process's own (one of its threads may be writing it)",
         prefix + std::to_string(::getpid()) + "-1-7", true},
        {"the older form, of a running process", prefix + std::to_string(sleeper.Pid()) + "-7",
         true},
        {"the older form, of a process that is gone", prefix + "99999999-7", false},
        {"a name of another form", prefix + "1-7-x", true},
        {"another file's", ".exceptions.txt.new-" + std::to_string(sleeper.Pid()) + "-1-7", true},
    };
    // All of them exist before the single replacement below, so one pass has to tell them apart.
    for (const Case &c : cases)
        WriteBytes(dir.file(c.name), "half");
    ASSERT_EQ(Replace(path, "new\n"), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fs::exists(dir.file(c.name)), c.stays);
    }
}

} // namespace
