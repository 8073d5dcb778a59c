// Files of memory alone: a stream that reads back what was written, seeks as a file does, is
// closed on exec, and stands in no folder.
#include <gtest/gtest.h>

#include "platform/AnonymousFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

using namespace quorlex;

namespace {

TEST(AnonymousFile, ReadsBackWhatWasWrittenAndStandsInNoFolder) {
    for (const char *name : {"quorlex-test", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(name ? name : "(no name)");
        std::FILE *stream = platform::OpenAnonymousFile(name);
        ASSERT_NE(stream, nullptr);
        const int fd = fileno(stream);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        struct stat st;
        ASSERT_EQ(fstat(fd, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_nlink, 0u);
        EXPECT_EQ(st.st_size, 0);

        const std::string text = "colour harbour";
        EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), stream), text.size());
        ASSERT_EQ(std::fseek(stream, 7, SEEK_SET), 0);
        char read[16] = {};
        EXPECT_EQ(std::fread(read, 1, sizeof read, stream), 7u);
        EXPECT_EQ(std::string(read), "harbour");
        ASSERT_EQ(std::fflush(stream), 0);
        ASSERT_EQ(fstat(fd, &st), 0);
        EXPECT_EQ(st.st_size, static_cast<off_t>(text.size()));
        std::fclose(stream);
    }
}

} // namespace
