// Opening files from outside: only regular files are opened for reading, without blocking on a
// FIFO (whose plain open would wait for a writer for ever) and without opening a device; a final
// link is followed or refused as asked; reading stops at the caller's limit, before a byte of a
// larger file is read.
#include <gtest/gtest.h>

#include "platform/FileDescriptor.h"
#include "platform/RegularFile.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace quorlex;
using quorlex::test::TempDir;
using quorlex::test::WriteBytes;

namespace {

namespace fs = std::filesystem;

int Open(const std::string &path, platform::FinalLink link) {
    int fd = -1;
    struct stat st;
    const int error = platform::OpenRegularFile(path, link, fd, st);
    if (fd >= 0)
        ::close(fd);
    return error;
}

TEST(OpenRegularFile, OpensOnlyRegularFilesAndNeverBlocks) {
    TempDir dir;
    WriteBytes(dir.file("file"), "words\n");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder"));
    fs::create_symlink(dir.file("file"), dir.file("to-file"));
    fs::create_symlink(dir.file("fifo"), dir.file("to-fifo"));
    fs::create_symlink("/dev/zero", dir.file("to-zero"));
    fs::create_symlink(dir.file("missing"), dir.file("dangling"));
    struct Case {
        const char *name;
        int follow; // the result when a final link is followed
        int refuse; // the result when it is refused
    };
    const int notRegular = platform::kErrorNotRegularFile;
    const std::vector<Case> cases = {
        {"file", 0, 0},
        {"to-file", 0, ELOOP},
        {"fifo", notRegular, notRegular},
        {"to-fifo", notRegular, ELOOP},
        {"to-zero", notRegular, ELOOP},
        {"folder", notRegular, notRegular},
        {"dangling", ENOENT, ELOOP},
        {"missing", ENOENT, ENOENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Open(dir.file(c.name), platform::FinalLink::Follow), c.follow);
        EXPECT_EQ(Open(dir.file(c.name), platform::FinalLink::Refuse), c.refuse);
    }
}

TEST(OpenRegularFile, OpensByNameInAFolderAndReadsWhatItChecked) {
    TempDir dir;
    WriteBytes(dir.file("list"), "a b\n");
    const platform::FileDescriptor folder(
        ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.IsOpen());
    int fd = -1;
    struct stat st;
    ASSERT_EQ(
        platform::OpenRegularFileAt(folder.get(), "list", platform::FinalLink::Refuse, fd, st), 0);
    const platform::FileDescriptor opened(fd);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 4);
    // The file is replaced by a FIFO after it was opened: what is read is the file opened.
    fs::remove(dir.file("list"));
    ASSERT_EQ(::mkfifo(dir.file("list").c_str(), 0600), 0);
    std::string bytes;
    EXPECT_EQ(platform::ReadWholeDescriptor(opened.get(), 100, bytes), 0);
    EXPECT_EQ(bytes, "a b\n");
    // Another reader reaches the same file through the descriptor.
    const std::string path = platform::PathOfDescriptor(opened.get(), dir.file("list"));
    EXPECT_NE(path, dir.file("list"));
    EXPECT_EQ(quorlex::test::ReadBytes(path), "a b\n");
}

TEST(ReadRegularFile, StopsAtTheLimitBeforeReadingALargerFile) {
    TempDir dir;
    const std::string sparse = dir.file("sparse");
    {
        // 64 GB of nothing: a file system keeps it in no space at all.
        const platform::FileDescriptor fd(
            ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        ASSERT_TRUE(fd.IsOpen());
        if (::ftruncate(fd.get(), 64ll << 30) != 0)
            GTEST_SKIP() << "no sparse files here";
    }
    WriteBytes(dir.file("eight"), "12345678");
    struct Case {
        const char *name;
        std::size_t limit;
        int result;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"sparse", 1 << 20, EFBIG, "unchanged"},
        {"eight", 8, 0, "12345678"},
        {"eight", 7, EFBIG, "unchanged"},
        {"eight", 0, EFBIG, "unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.limit));
        std::string bytes = "unchanged";
        EXPECT_EQ(platform::ReadRegularFile(dir.file(c.name), c.limit, bytes), c.result);
        EXPECT_EQ(bytes, c.bytes);
    }
    // A file that grows past the limit after its size was looked at is still cut off.
    const platform::FileDescriptor fd(::open(dir.file("eight").c_str(), O_RDONLY | O_CLOEXEC));
    std::string bytes = "unchanged";
    EXPECT_EQ(platform::ReadWholeDescriptor(fd.get(), 4, bytes), EFBIG);
    EXPECT_EQ(bytes, "unchanged");
}

} // namespace
