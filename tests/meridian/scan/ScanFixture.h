// A provider of the test's own over a tree of zero-byte dictionary files below a temporary
// shared data root.
#pragma once

#include "meridian/MeridianProvider.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorlex::test {

class ScanFixture : public ::testing::Test {
protected:
    std::string Folder() const { return root.path() + "/Providers/Meridian/11.00"; }
    // Zero-byte files below the dictionary folder ("sub/name" for subfolders).
    void Touch(const std::vector<std::string> &names) {
        for (const std::string &name : names) {
            const std::filesystem::path path = std::filesystem::path(Folder()) / name;
            std::filesystem::create_directories(path.parent_path());
            WriteText(path.string(), "");
        }
    }
    // Made on first use, so that a test can lay out its tree first.
    MeridianProvider &Provider() {
        if (!provider)
            provider.reset(new MeridianProvider(FileURL(root.path())));
        return *provider;
    }
    TempDir root;
    std::unique_ptr<MeridianProvider> provider;
};

} // namespace quorlex::test
