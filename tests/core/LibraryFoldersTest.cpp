// The library's folders from the XDG variables, which every case points at folders of its
// own; no case touches the real home or system folders.
#include <gtest/gtest.h>

#include "LM_exception.h"
#include "LibraryFolders.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace quorlex;

namespace {

// Sets (or, for nullopt, unsets) environment variables, and restores them when it goes away.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>> &vars) {
        for (const auto &v : vars) {
            // The old text is copied into a string before Set runs, because setenv may invalidate
            // the pointer that getenv returned.
            const char *old = std::getenv(v.first.c_str());
            saved_[v.first] = old ? std::optional<std::string>(old) : std::nullopt;
            Set(v.first, v.second);
        }
    }
    ~ScopedEnvironment() {
        for (const auto &v : saved_)
            Set(v.first, v.second);
    }

private:
    // Unset and set to empty are different states, and the tables below use both, so nullopt must
    // unset the variable instead of storing "".
    static void Set(const std::string &name, const std::optional<std::string> &value) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // The values from before the constructor's changes; nullopt marks a variable that was not set
    // and has to be unset again.
    std::map<std::string, std::optional<std::string>> saved_;
};

// The path of the folder, or "error: <code> <text>".
std::string PathOrError(const std::function<FileURL()> &get) {
    // Turning the exception into text lets one table column hold both paths and failures. Other
    // exception types pass through and fail the test.
    try {
        return get().GetPath();
    } catch (const LM_exception &e) {
        return "error: " + std::to_string(e.ErrorCode()) + " " + e.what();
    }
}

// Code and message are both part of the comparison. The tests also use these strings as the mark
// of a row that is expected to fail.
const std::string kNoSystem = "error: -1 Can't find system application support folder!";
const std::string kNoUser = "error: -1 Can't find user application support folder!";

} // namespace

TEST(LibraryFolders, SystemFolderFromXdgDataDirs) {
    struct Case {
        const char *name;
        std::optional<std::string> dirs;
        std::string expected;
    };
    // The first absolute entry of the colon-separated list wins. An empty variable counts as unset
    // and gives the default, but "rel::other", which has entries and no absolute one, is an error
    // and does not fall back.
    const std::vector<Case> cases = {
        {"unset", std::nullopt, "/usr/local/share"},
        {"empty", std::string(), "/usr/local/share"},
        {"first entry", std::string("/opt/data:/usr/share"), "/opt/data"},
        {"trailing slash dropped", std::string("/opt/data/:/usr/share"), "/opt/data"},
        {"relative entries passed over", std::string("rel:/srv/share"), "/srv/share"},
        {"no absolute entry", std::string("rel::other"), kNoSystem},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so the next row starts from the original environment.
        ScopedEnvironment env({{"XDG_DATA_DIRS", c.dirs}});
        EXPECT_EQ(PathOrError(GetSystemApplicationSupportFolder), c.expected);
        // The deeper folders build on the same base: "/opt/data" must give
        // "/opt/data/Tavro/Linguistics" and then "/10.0" below that. A failure of the base has to
        // come through with its own code and message.
        std::string linguistics =
            c.expected == kNoSystem ? kNoSystem : c.expected + "/Tavro/Linguistics";
        EXPECT_EQ(PathOrError(GetSystemLinguisticsFolder), linguistics);
        EXPECT_EQ(PathOrError(GetDefaultRootFolder),
                  c.expected == kNoSystem ? kNoSystem : linguistics + "/10.0");
    }
}

TEST(LibraryFolders, DefaultRootInTheFirstSystemFolderThatHoldsIt) {
    test::TempDir dir;
    const std::string empty = dir.file("empty"), other = dir.file("other"), data = dir.file("data");
    for (const std::string &folder :
         {empty, other + "/Tavro/Linguistics/10.0", data + "/Tavro/Linguistics/10.0"})
        std::filesystem::create_directories(folder);
    struct Case {
        const char *name;
        std::string dirs;
        std::string expected; // the folder the default root lies in
    };
    const std::vector<Case> cases = {
        {"a later entry that holds it", empty + ":" + data, data},
        {"the first of two that hold it", other + ":" + data, other},
        {"none holds it: the first", empty + ":" + dir.file("missing"), empty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment env({{"XDG_DATA_DIRS", c.dirs}});
        EXPECT_EQ(PathOrError(GetDefaultRootFolder), c.expected + "/Tavro/Linguistics/10.0");
        // The system folder itself stays the first entry.
        EXPECT_EQ(PathOrError(GetSystemApplicationSupportFolder),
                  c.dirs.substr(0, c.dirs.find(':')));
    }
}

TEST(LibraryFolders, UserFolderFromXdgDataHome) {
    struct Case {
        const char *name;
        std::optional<std::string> dataHome, home;
        std::string expected;
    };
    // An absolute XDG_DATA_HOME wins; otherwise an absolute HOME gets "/.local/share" added. The
    // slash in "/h/" is not doubled, and a relative HOME is as useless as a missing one.
    const std::vector<Case> cases = {
        {"data home", std::string("/x/data"), std::string("/h"), "/x/data"},
        {"home", std::nullopt, std::string("/h"), "/h/.local/share"},
        {"relative data home", std::string("rel"), std::string("/h/"), "/h/.local/share"},
        {"empty data home", std::string(), std::string("/h"), "/h/.local/share"},
        {"neither", std::nullopt, std::nullopt, kNoUser},
        {"relative home only", std::nullopt, std::string("h"), kNoUser},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or unset in each row, so the real HOME cannot slip in as a
        // fallback.
        ScopedEnvironment env({{"XDG_DATA_HOME", c.dataHome}, {"HOME", c.home}});
        EXPECT_EQ(PathOrError(GetUserApplicationSupportFolder), c.expected);
        bool failed = c.expected == kNoUser;
        // The flag picks the last folder: true for UserDictionaries, false for Dictionaries.
        EXPECT_EQ(PathOrError([] { return GetUserLinguisticsFolder(true); }),
                  failed ? kNoUser : c.expected + "/Tavro/Linguistics/UserDictionaries");
        EXPECT_EQ(PathOrError([] { return GetUserLinguisticsFolder(false); }),
                  failed ? kNoUser : c.expected + "/Tavro/Linguistics/Dictionaries");
    }
}

TEST(LibraryFolders, LanguageNamesAndProvidersFolders) {
    test::TempDir dir;
    FileURL root(dir.path());
    // Without the newer folder the older one is named, whether or not it exists.
    EXPECT_EQ(GetLanguageNamesFolder(root, true).GetPath(), dir.file("LanguageNames"));
    // From here on the newer folder exists, so the flag decides: true names it, false still names
    // the older one.
    ASSERT_EQ(mkdir(dir.file("LanguageNames2").c_str(), 0755), 0);
    EXPECT_EQ(GetLanguageNamesFolder(root, true).GetPath(), dir.file("LanguageNames2"));
    EXPECT_EQ(GetLanguageNamesFolder(root, false).GetPath(), dir.file("LanguageNames"));

    // A null name gives the Providers folder itself; a name is added below it. Neither folder is
    // created here, so only the path text is checked.
    EXPECT_EQ(GetProvidersFolder(root, nullptr).GetPath(), dir.file("Providers"));
    EXPECT_EQ(GetProvidersFolder(root, "Tavro").GetPath(), dir.file("Providers/Tavro"));
}
