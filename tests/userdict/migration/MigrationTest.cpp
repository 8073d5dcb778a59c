// The legacy user-dictionary import over fixture trees: statuses, the words that arrive (pairs
// and hyphen marks translated, refused tokens counted), clam files written by the engine, and
// the record that makes a later run import only what changed.
#include "IDictionary.h"
#include "IWordList.h"
#include "LanguageLocaleTable.h"
#include "LegacyFixture.h"
#include "core/ProviderLoadSeams.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "core/TempFiles.h"
#include "core/manager/FakeBuiltInSeams.h"
#include "support/FakeProvider.h"
#include "support/TestSupport.h"
#include "userdict/DictionaryManager.h"
#include "userdict/LegacyImportRecord.h"
#include "userdict/LegacyMigration.h"
#include "userdict/UserDictTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorlex::test {
namespace {

namespace fs = std::filesystem;

// The process: a user folder (its legacy tree made by each test), a shared data folder whose
// Meridian data folder holds German phonetic data, and a registry whose built-in provider is a
// fake that knows en_US and de_DE.
struct MigrationWorld {
    TempDir root;
    std::string user, shared, legacy, dictionaries, dataFolder;
    // The built-in fake stays the world's.
    std::unique_ptr<FakeProvider> builtIn{new FakeProvider("Meridian")};

    static MigrationWorld &Get() {
        static MigrationWorld *world = new MigrationWorld();
        return *world;
    }
    static void Destroy() { delete &Get(); }

private:
    MigrationWorld() {
        user = root.file("user");
        shared = root.file("shared");
        legacy = user + "/Tavro/Linguistics/Dictionaries";
        dictionaries = user + "/Tavro/Linguistics/UserDictionaries";
        dataFolder = shared + "/Providers/Meridian/11.00";
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        WriteLegacyPhoneticData(dataFolder, "grm", "German");

        FakeProvider *meridian = builtIn.get();
        meridian->AddService(kServiceTypeSpelling)
            .AddLanguageNumber(kServiceTypeSpelling, kEnglish)
            .AddLanguageNumber(kServiceTypeSpelling, kGerman);
        SetProviderLoadSeams(FakeBuiltInSeams(
            [meridian]() -> IServiceFactory * { return meridian; }, {kEnglish, kGerman}));
        ProviderManager::GetInstance()->SetRootFolder(FileURL(shared));
        fs::create_directories(dictionaries);
    }
};

class MigrationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { MigrationWorld::Get(); }
    void TearDown() override {
        DictionaryManager::Reset();
        ProviderManager::Reset();
        ResetProviderLoadSeams();
        MigrationWorld::Destroy();
        std::error_code ignored;
        fs::remove_all(TempFolderPathIn("/tmp/"), ignored);
    }
};

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new MigrationEnvironment);

// A legacy tree of one test, removed with the record when the test ends.
class LegacyTree {
public:
    LegacyTree() { fs::create_directories(World().legacy); }
    ~LegacyTree() {
        std::error_code ignored;
        fs::remove_all(World().legacy, ignored);
        fs::remove(World().dictionaries + "/" + kLegacyImportRecordName, ignored);
    }
    static MigrationWorld &World() { return MigrationWorld::Get(); }

    // Writes a legacy file below the tree: dictionary / language folder / name.
    void File(const std::string &dictionary, const std::string &language, const std::string &name,
              const std::string &bytes) {
        const std::string folder = World().legacy + "/" + dictionary + "/" + language;
        fs::create_directories(folder);
        WriteBytes(folder + "/" + name, bytes);
    }
    void Folder(const std::string &dictionary, const std::string &language) {
        fs::create_directories(World().legacy + "/" + dictionary + "/" + language);
    }
    std::string Path(const std::string &dictionary, const std::string &language,
                     const std::string &name) {
        return World().legacy + "/" + dictionary + "/" + language + "/" + name;
    }
};

struct Outcome {
    bool ok;
    short result;
    LegacyImportCounts counts;
};

Outcome Migrate() {
    Outcome run;
    short status = kMigrationDone;
    run.ok = MigrateUserDictionaries(status, run.result, &run.counts);
    return run;
}

// The bytes of a user dictionary's word-list file.
std::string UserFile(const std::string &dictionary, const std::string &language,
                     const std::string &name) {
    return ReadBytes(MigrationWorld::Get().dictionaries + "/" + dictionary + "/" + language + "/" +
                     name);
}

TEST(Migration, StatusOfEachTree) {
    struct Case {
        const char *name;
        std::function<void(LegacyTree &)> make; // null: no legacy root at all
        short result;
    };
    const std::string garbage(2048, 'x');
    const std::vector<Case> cases = {
        {"no legacy root", nullptr, kMigrationNothingFound},
        {"folders without files", [](LegacyTree &t) { t.Folder("Empty", "grm"); },
         kMigrationNothingFound},
        {"a clam whose language has no phonetic data",
         [](LegacyTree &t) { t.File("NoPhon", "eng", kLegacyAddedClam, "whatever"); },
         kMigrationNoPhoneticData},
        {"a clam that is no clam",
         [&](LegacyTree &t) { t.File("Broken", "grm", kLegacyAddedClam, garbage); },
         kMigrationClamNotOpened},
        {"an unknown language folder beside a good one",
         [](LegacyTree &t) {
             t.File("Known", "grm", kLegacyAddedText, "Apfel\n");
             t.File("Known", "xyz", kLegacyAddedText, "Birne\n");
         },
         kMigrationUnknownLanguage},
        {"the last failure wins",
         [](LegacyTree &t) {
             t.File("A", "xyz", kLegacyAddedText, "eins\n");
             t.File("B", "eng", kLegacyAddedClam, "zwei");
         },
         kMigrationNoPhoneticData},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make) {
            fs::remove_all(MigrationWorld::Get().legacy);
            const Outcome run = Migrate();
            EXPECT_FALSE(run.ok);
            EXPECT_EQ(run.result, c.result);
            continue;
        }
        LegacyTree tree;
        c.make(tree);
        const Outcome run = Migrate();
        EXPECT_EQ(run.ok, c.result == kMigrationDone);
        EXPECT_EQ(run.result, c.result);
    }
    // The empty folder's dictionary was made, and the good folder beside the unknown one was
    // imported.
    EXPECT_TRUE(fs::is_directory(MigrationWorld::Get().dictionaries + "/Empty/de_DE"));
    EXPECT_EQ(UserFile("Known", "de_DE", "added.txt"), "Apfel\n");
    EXPECT_FALSE(fs::exists(MigrationWorld::Get().dictionaries + "/Known/xyz"));
}

TEST(Migration, NoMeridianDataFolderReadsNothing) {
    LegacyTree tree;
    tree.File("Unread", "grm", kLegacyAddedText, "Apfel\n");
    ProviderManager *registry = ProviderManager::GetInstance();
    registry->SetRootFolder(FileURL(MigrationWorld::Get().root.file("elsewhere")));
    const Outcome run = Migrate();
    registry->SetRootFolder(FileURL(MigrationWorld::Get().shared));
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.result, kMigrationNoDataFolder);
    EXPECT_FALSE(fs::exists(MigrationWorld::Get().dictionaries + "/Unread"));
    // A caller's -452 stops the import before it looks.
    short status = kMigrationNoDataFolder, result = 0;
    EXPECT_FALSE(MigrateUserDictionaries(status, result));
    EXPECT_EQ(result, kMigrationNoDataFolder);
}

TEST(Migration, GermanFolderArrivesInWordListUnits) {
    LegacyTree tree;
    // Two added words, one a pair (byte 8), one with a hyphen mark (byte 4), and the tokens a
    // word list refuses: "." and one of 64 letters. One excluded word and one exception.
    const std::string tooLong(64, 'a');
    tree.File("Custom", "grm", kLegacyAddedText,
              "Stra\xC3\x9F"
              "e Hasue\x08Hause\r\n.\t" +
                  tooLong + " Kinder\x04garten Stra\xC3\x9F" + "e\n");
    tree.File("Custom", "grm", kLegacyExcludedText, "Haus\n");
    tree.File("Custom", "grm", kLegacyExceptionsText, "Maus\n");
    const Outcome run = Migrate();
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result, kMigrationDone);
    EXPECT_EQ(run.counts.imported, 5u);
    EXPECT_EQ(run.counts.refused, 2u);
    EXPECT_EQ(UserFile("Custom", "de_DE", "added.txt"), "Hasue\x01Hause\n"
                                                        "Kinder\x02garten\n"
                                                        "Stra\xC3\x9F"
                                                        "e\n");
    EXPECT_EQ(UserFile("Custom", "de_DE", "exceptions.txt"), "Haus\nMaus\n");

    // The dictionary serves the words at once: the calling thread's dictionary has them.
    IDictionary *custom = DictionaryManager::GetInstance()->CreateUserDictionary(
        LM_UniString("Custom").c_str(), LocaleToLanguageId("de_DE"));
    ASSERT_NE(custom, nullptr);
    std::vector<std::string> added;
    for (auto it = custom->GetAddedWords()->Begin(); it != custom->GetAddedWords()->End(); ++it)
        added.push_back(UniCharsToUTF8String(it->c_str()));
    EXPECT_EQ(added, (std::vector<std::string>{"Hasue\x01Hause", "Kinder\x02garten",
                                               "Stra\xC3\x9F"
                                               "e"}));
}

TEST(Migration, LaterRunsImportOnlyWhatChanged) {
    LegacyTree tree;
    tree.File("Again", "grm", kLegacyAddedText, "Apfel Birne\n");
    tree.File("Again", "grm", kLegacyExcludedText, "Kirsche\n");
    ASSERT_TRUE(Migrate().ok);
    IDictionary *again = DictionaryManager::GetInstance()->CreateUserDictionary(
        LM_UniString("Again").c_str(), LocaleToLanguageId("de_DE"));
    ASSERT_NE(again, nullptr);
    again->GetAddedWords()->RemoveWord(LM_UniString("Birne"));
    EXPECT_EQ(UserFile("Again", "de_DE", "added.txt"), "Apfel\n");

    // Nothing changed in the tree: nothing is read, the removed word stays removed.
    Outcome run = Migrate();
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.counts.imported, 0u);
    EXPECT_EQ(run.counts.skipped, 2u);
    EXPECT_EQ(UserFile("Again", "de_DE", "added.txt"), "Apfel\n");

    // A word added to the legacy file arrives alone.
    tree.File("Again", "grm", kLegacyAddedText, "Apfel Birne Quitte\n");
    run = Migrate();
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.counts.imported, 1u);
    EXPECT_EQ(run.counts.skipped, 1u);
    EXPECT_EQ(UserFile("Again", "de_DE", "added.txt"), "Apfel\nQuitte\n");

    // A dictionary the user deleted is not made again by a run with nothing new.
    tree.Folder("Gone", "grm");
    ASSERT_EQ(Migrate().result, kMigrationDone);
    fs::remove_all(MigrationWorld::Get().dictionaries + "/Gone");
    Migrate();
    EXPECT_FALSE(fs::exists(MigrationWorld::Get().dictionaries + "/Gone"));
}

TEST(Migration, ClamWrittenByTheEngineArrives) {
    LegacyTree tree;
    // The engine keeps a pair's misspelling in lower case.
    WriteLegacyClam(tree.Path("Clams", "grm", kLegacyAddedClam),
                    MigrationWorld::Get().dataFolder + "/grmphon.env",
                    {"Apfel",
                     "Stra\xC3\x9F"
                     "e",
                     "Kinder\x04garten", "hasue\x08Hause"});
    const Outcome run = Migrate();
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result, kMigrationDone);
    EXPECT_EQ(UserFile("Clams", "de_DE", "added.txt"), "Apfel\n"
                                                       "Kinder\x02garten\n"
                                                       "Stra\xC3\x9F"
                                                       "e\n"
                                                       "hasue\x01Hause\n");
}

} // namespace
} // namespace quorlex::test
