/*
 * Checks that a TempDir's directory exists while the object lives and is gone after its scope.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <filesystem>

TEST(TestSupport, TempDirIsMadeAndRemoved) {
    std::string path;
    {
        quorlex::test::TempDir dir;
        path = dir.path();
        EXPECT_TRUE(std::filesystem::is_directory(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}
