// A linguistic manager is made whatever the user's legacy tree holds: a FIFO in place of a
// legacy file or of the import's record, a file of 64 GB of nothing, links out of the tree. The
// constructor neither hangs nor throws, and the manager's user dictionaries work afterwards.
// The program runs the real library over folders of its own.
#include <gtest/gtest.h>

#include "IDictionary.h"
#include "IWordList.h"
#include "LinguisticManager.h"
#include "support/TestSupport.h"
#include "userdict/LegacyImportRecord.h"
#include "userdict/LegacyMigration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace quorlex;
using quorlex::test::TempDir;
using quorlex::test::WriteBytes;

namespace {

namespace fs = std::filesystem;

// A construction that does not end within this time is a hang: the process is ended with
// SIGALRM, and the test fails.
constexpr unsigned kHangSeconds = 120;

struct StartWorld {
    TempDir root;
    std::string user, shared, legacy, dictionaries;
    StartWorld() {
        user = root.file("user");
        shared = root.file("shared");
        legacy = user + "/Tavro/Linguistics/Dictionaries";
        dictionaries = user + "/Tavro/Linguistics/UserDictionaries";
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        setenv("XDG_DATA_DIRS", root.file("system").c_str(), 1);
        // The legacy import runs only beside a Meridian data folder.
        fs::create_directories(shared + "/Providers/Meridian/11.00");
    }
};

StartWorld *g_world = nullptr;

StartWorld &World() {
    if (!g_world)
        g_world = new StartWorld();
    return *g_world;
}

// The folders go when the program ends; the library's termination removes its temporary
// folder.
class StartEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete g_world;
        g_world = nullptr;
    }
};

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new StartEnvironment);

// The language folder of every language ("all"), which the registry knows without providers.
const char kAllLanguages[] = "all";
constexpr unsigned short kLanguageNeutral = 1;

std::string LegacyFile(const std::string &dictionary, const char *name) {
    const std::string folder = World().legacy + "/" + dictionary + "/" + kAllLanguages;
    fs::create_directories(folder);
    return folder + "/" + name;
}

TEST(LegacyStart, AManagerIsMadeAndWorksWhateverTheLegacyTreeHolds) {
    TempDir outside;
    WriteBytes(outside.file("passwd"), "root:x:0:0:root:/root:/bin/sh\n");
    struct Case {
        const char *what;
        std::function<bool()> make; // false: cannot be made here
    };
    const std::vector<Case> cases = {
        {"a FIFO as a legacy text file",
         [] { return ::mkfifo(LegacyFile("Fifo", kLegacyAddedText).c_str(), 0600) == 0; }},
        {"a FIFO as a legacy clam",
         [] { return ::mkfifo(LegacyFile("FifoClam", kLegacyAddedClam).c_str(), 0600) == 0; }},
        {"a FIFO as the import's record",
         [] {
             fs::create_directories(World().dictionaries);
             const std::string record = World().dictionaries + "/" + kLegacyImportRecordName;
             fs::remove(record);
             return ::mkfifo(record.c_str(), 0600) == 0;
         }},
        {"a legacy file of 64 GB of nothing",
         [] {
             const int fd = ::open(LegacyFile("Sparse", kLegacyAddedText).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
             const bool made = fd >= 0 && ::ftruncate(fd, 64ll << 30) == 0;
             if (fd >= 0)
                 ::close(fd);
             return made;
         }},
        {"a legacy file linked to a file outside",
         [&] {
             fs::create_symlink(outside.file("passwd"), LegacyFile("Linked", kLegacyAddedText));
             return true;
         }},
    };
    ::alarm(kHangSeconds);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make()) {
            ADD_FAILURE() << "cannot be made here";
            continue;
        }
        std::unique_ptr<LinguisticManager> manager;
        EXPECT_NO_THROW(
            manager.reset(new LinguisticManager(nullptr, LM_FileSpec(World().shared.c_str()))));
        ASSERT_TRUE(manager);
        IDictionary *works =
            manager->CreateUserDictionary(LM_UniString("Works"), kLanguageNeutral, true);
        ASSERT_NE(works, nullptr);
        works->GetAddedWords()->AddWord(LM_UniString("Haus"));
        EXPECT_NE(works->GetAddedWords()->Begin(), works->GetAddedWords()->End());
        // The import reports in its status, and the manager goes on.
        short status = 0;
        manager->MigrateUD(true, status);
        manager->DeleteUserDictionary(works);
    }
    ::alarm(0);
    // The import ran: the dictionaries of the tree's folders are there, and nothing from
    // outside came with them.
    for (const char *name : {"Fifo", "FifoClam", "Sparse", "Linked"})
        EXPECT_TRUE(fs::is_directory(World().dictionaries + "/" + name + "/all")) << name;
    EXPECT_EQ(test::ReadBytes(World().dictionaries + "/Linked/all/added.txt"), "");
}

} // namespace
