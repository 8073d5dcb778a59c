// A provider of the test's own over a tree of zero-byte dictionary files below a temporary
// shared data root.
#pragma once

#include "meridian/MeridianProvider.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace quorlex::test {

// What each of count threads answers when they all call ask at once: they start together, so
// that the others ask while the first one is still at work.
template <class Ask> auto AskAtOnce(int count, Ask ask) -> std::vector<decltype(ask())> {
    std::promise<void> start;
    const std::shared_future<void> go = start.get_future().share();
    std::vector<std::future<decltype(ask())>> asked;
    for (int t = 0; t < count; ++t) {
        asked.push_back(std::async(std::launch::async, [&ask, go] {
            go.wait();
            return ask();
        }));
    }
    start.set_value();
    std::vector<decltype(ask())> answers;
    for (auto &answer : asked)
        answers.push_back(answer.get());
    return answers;
}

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
