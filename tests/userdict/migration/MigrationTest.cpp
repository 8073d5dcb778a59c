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
#include "userdict/WordListFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Declared first, so it exists before the constructor builds the paths below from it and is
    // destroyed after the other members.
    TempDir root;
    std::string user, shared, legacy, dictionaries, dataFolder;
    // The built-in fake stays the world's.
    std::unique_ptr<FakeProvider> builtIn{new FakeProvider("Meridian")};

    // Built on the first call and kept on the heap, so it lives until Destroy. The static pointer
    // is not cleared by Destroy, so Get must not be used afterwards.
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
        // Points the XDG data folder of the whole process at the test's own user folder, replacing
        // a value that is already set. The legacy and dictionaries paths are both built below the
        // same folder, so an import started by a test works on this tree and not on the real
        // user's files.
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        // Only the folder code "grm" gets phonetic data. The cases that put a clam under "eng"
        // depend on there being none for that code.
        WriteLegacyPhoneticData(dataFolder, "grm", "German");

        // The factory function below hands out this bare pointer while builtIn keeps ownership, so
        // the fake must outlive everything that may still call the factory.
        FakeProvider *meridian = builtIn.get();
        meridian->AddService(kServiceTypeSpelling)
            .AddLanguageNumber(kServiceTypeSpelling, kEnglish)
            .AddLanguageNumber(kServiceTypeSpelling, kGerman);
        // The seams go in before the provider manager is first fetched here, so what it loads
        // comes from the fake provider.
        SetProviderLoadSeams(FakeBuiltInSeams(
            [meridian]() -> IServiceFactory * { return meridian; }, {kEnglish, kGerman}));
        ProviderManager::GetInstance()->SetRootFolder(FileURL(shared));
        // Made up front because tests place files of their own directly in it, such as a FIFO
        // under the record's name, and mkfifo does not create parent folders.
        fs::create_directories(dictionaries);
    }
};

// Ties the world to the whole test run: it is made before the first test, so the environment
// variable and the seams are in place, and taken down after the last one.
class MigrationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { MigrationWorld::Get(); }
    // The order matters: the dictionary and provider managers go first, then the seams whose
    // factory holds a bare pointer to the fake provider, and only then the world that owns that
    // provider.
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
    // Creating the root here means that a test with a LegacyTree always has a legacy root, even an
    // empty one. The case without a root therefore has to do without this class.
    LegacyTree() { fs::create_directories(World().legacy); }
    // Removes the legacy files and the import record, so the next test starts as if nothing had
    // been imported. The user dictionaries made by the import stay, which is why tests use
    // dictionary names of their own and can check the results after the tree is gone. remove_all
    // deletes symbolic links themselves and does not follow them, so folders linked into the tree
    // keep their contents.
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
    // Makes a language folder without files. That is enough for the import to create the matching
    // user dictionary.
    void Folder(const std::string &dictionary, const std::string &language) {
        fs::create_directories(World().legacy + "/" + dictionary + "/" + language);
    }
    // Only builds the path. Callers that make a FIFO or a link there call Folder first, while
    // MakeSparse and WriteLegacyClam create the parent folder themselves.
    std::string Path(const std::string &dictionary, const std::string &language,
                     const std::string &name) {
        return World().legacy + "/" + dictionary + "/" + language + "/" + name;
    }
};

// What one import gave back: its return value, its result code and its counts. The tests read the
// code and the counts after a failed run too, since one bad file or folder does not undo what was
// imported beside it.
struct Outcome {
    bool ok;
    short result;
    LegacyImportCounts counts;
};

// Runs one import over the current tree. The incoming status has to be kMigrationDone, because a
// caller's kMigrationNoDataFolder makes the import return at once.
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
             // Both languages belong to the same dictionary, so the case shows that a folder with
             // an unknown code changes the result but does not keep its neighbour from being
             // imported.
             t.File("Known", "grm", kLegacyAddedText, "Apfel\n");
             t.File("Known", "xyz", kLegacyAddedText, "Birne\n");
         },
         kMigrationUnknownLanguage},
        {"the last failure wins",
         [](LegacyTree &t) {
             // A fails for its unknown language and B for its missing phonetic data. The expected
             // code is B's, so the case also relies on A being handled before B.
             t.File("A", "xyz", kLegacyAddedText, "eins\n");
             t.File("B", "eng", kLegacyAddedClam, "zwei");
         },
         kMigrationNoPhoneticData},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make) {
            // Removes the root by hand, since constructing a LegacyTree would create it.
            fs::remove_all(MigrationWorld::Get().legacy);
            const Outcome run = Migrate();
            EXPECT_FALSE(run.ok);
            EXPECT_EQ(run.result, c.result);
            continue;
        }
        // Lives for one round of the loop, so each case starts with an empty legacy root and no
        // record of the case before.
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
    // A folder that is not created, so there is no provider data below the registry's root.
    registry->SetRootFolder(FileURL(MigrationWorld::Get().root.file("elsewhere")));
    const Outcome run = Migrate();
    // Put back right after the run, because the provider manager is shared by the whole process
    // and later tests need its data folder again.
    registry->SetRootFolder(FileURL(MigrationWorld::Get().shared));
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.result, kMigrationNoDataFolder);
    // Even a folder without files normally gets its dictionary, so a missing one shows that the
    // import stopped before it handled any folder.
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
    // Six tokens, parted by spaces, a tab and line ends: three different words, the two refused
    // ones, and "Straße" a second time. The literals are split after \x9F because a following "e"
    // would be read as another digit of the hex escape.
    tree.File("Custom", "grm", kLegacyAddedText,
              "Stra\xC3\x9F"
              "e Hasue\x08Hause\r\n.\t" +
                  tooLong + " Kinder\x04garten Stra\xC3\x9F" + "e\n");
    tree.File("Custom", "grm", kLegacyExcludedText, "Haus\n");
    tree.File("Custom", "grm", kLegacyExceptionsText, "Maus\n");
    const Outcome run = Migrate();
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result, kMigrationDone);
    // Three added words, one excluded word and one exception make 5. The repeated "Straße" counts
    // neither as imported nor as refused.
    EXPECT_EQ(run.counts.imported, 5u);
    EXPECT_EQ(run.counts.refused, 2u);
    // The file is in sorted order, not in the order of the legacy text. The pair byte 8 has become
    // 1 and the hyphen mark 4 has become 2.
    EXPECT_EQ(UserFile("Custom", "de_DE", "added.txt"), "Hasue\x01Hause\n"
                                                        "Kinder\x02garten\n"
                                                        "Stra\xC3\x9F"
                                                        "e\n");
    // Excluded words and exceptions are two legacy files but arrive in one user file.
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
    // The removal reaches the file at once, without a separate save, so the check below can read
    // it directly. It also makes a repeated import visible, since that would bring "Birne" back.
    again->GetAddedWords()->RemoveWord(LM_UniString("Birne"));
    EXPECT_EQ(UserFile("Again", "de_DE", "added.txt"), "Apfel\n");

    // Nothing changed in the tree: nothing is read, the removed word stays removed.
    Outcome run = Migrate();
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.counts.imported, 0u);
    // Skipped counts files, not words: the added and the excluded text.
    EXPECT_EQ(run.counts.skipped, 2u);
    EXPECT_EQ(UserFile("Again", "de_DE", "added.txt"), "Apfel\n");

    // The same bytes written anew (a copy, a restored backup): the content was imported.
    tree.File("Again", "grm", kLegacyAddedText, "Apfel Birne\n");
    run = Migrate();
    // The file was written again but its bytes are the same, so the record has to recognise
    // content and cannot rely on the time of writing alone.
    EXPECT_EQ(run.counts.imported, 0u);
    EXPECT_EQ(run.counts.skipped, 2u);
    EXPECT_EQ(UserFile("Again", "de_DE", "added.txt"), "Apfel\n");

    // A legacy file that changed is imported again, whole.
    tree.File("Again", "grm", kLegacyAddedText, "Apfel Birne Quitte\n");
    run = Migrate();
    EXPECT_TRUE(run.ok);
    // The whole changed file counts, so "Apfel" is included although the dictionary already has
    // it, and "Birne" returns despite its earlier removal. The unchanged excluded text is the one
    // skipped file.
    EXPECT_EQ(run.counts.imported, 3u);
    EXPECT_EQ(run.counts.skipped, 1u);
    EXPECT_EQ(UserFile("Again", "de_DE", "added.txt"), "Apfel\nBirne\nQuitte\n");

    // A dictionary the user deleted is not made again by a run with nothing new.
    tree.Folder("Gone", "grm");
    // A tree with nothing but an empty folder gives kMigrationNothingFound. Here the result is
    // kMigrationDone because the tree still holds the files of "Again", which are found and
    // skipped.
    ASSERT_EQ(Migrate().result, kMigrationDone);
    fs::remove_all(MigrationWorld::Get().dictionaries + "/Gone");
    Migrate();
    EXPECT_FALSE(fs::exists(MigrationWorld::Get().dictionaries + "/Gone"));
}

// The record's lines.
std::vector<std::string> RecordLines() {
    return SplitWordListText(
        ReadBytes(MigrationWorld::Get().dictionaries + "/" + kLegacyImportRecordName));
}

TEST(Migration, TheRecordKeepsALinePerFileAndFolderAndNoWord) {
    LegacyTree tree;
    std::string words;
    // With this many words, a record that kept a line per word would be far longer than the three
    // lines expected below.
    for (int i = 0; i < 5000; ++i)
        words += "Wort" + std::to_string(i) + "\n";
    tree.File("Many", "grm", kLegacyAddedText, words);
    tree.File("Many", "grm", kLegacyExcludedText, "Kirsche\n");
    ASSERT_TRUE(Migrate().ok);
    const std::vector<std::string> lines = RecordLines();
    ASSERT_EQ(lines.size(), 3u);
    // rfind with start position 0 can match only at the beginning, so comparing with 0 tests for a
    // prefix. What follows the last bar is left unchecked.
    EXPECT_EQ(lines[0].rfind("file|Many/grm/added.txt|", 0), 0u);
    EXPECT_EQ(lines[1].rfind("file|Many/grm/excluded.txt|", 0), 0u);
    EXPECT_EQ(lines[2], "folder|Many/grm");
    for (const std::string &line : lines)
        EXPECT_EQ(line.find("Wort"), std::string::npos);
    // A record of an older form (a line per word) is read for what it can use and shrinks.
    WriteBytes(MigrationWorld::Get().dictionaries + "/" + kLegacyImportRecordName,
               ReadBytes(MigrationWorld::Get().dictionaries + "/" + kLegacyImportRecordName) +
                   "word|Many/grm/added.txt|Wort1\n");
    const Outcome run = Migrate();
    // Both file lines are still honoured despite the foreign line after them. Although nothing is
    // imported, the record is written again without that line, which brings it back to three.
    EXPECT_EQ(run.counts.skipped, 2u);
    EXPECT_EQ(RecordLines().size(), 3u);
}

// Makes a file of the size that holds nothing (a sparse file); false where there are none.
bool MakeSparse(const std::string &path, long long size) {
    fs::create_directories(fs::path(path).parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // ftruncate sets the length without writing data, so even a very large file takes up hardly
    // any disk space where sparse files are supported.
    const bool made = fd >= 0 && ::ftruncate(fd, size) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

TEST(Migration, HostileTreesNeitherHangNorReachOutsideTheLegacyRoot) {
    TempDir outside;
    // Laid out like a dictionary folder with a valid language code, so that following a link to it
    // would find an importable word, and the cases with linked folders would fail visibly.
    fs::create_directories(outside.file("grm"));
    WriteBytes(outside.file("grm/added.txt"), "Geheim\n");
    WriteBytes(outside.file("passwd"), "root:x:0:0:root:/root:/bin/sh\n");
    // Opening a FIFO for reading normally blocks until a writer appears. None does here, so an
    // import that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(outside.file("fifo").c_str(), 0600), 0);
    const std::string record = MigrationWorld::Get().dictionaries + "/" + kLegacyImportRecordName;
    struct Case {
        const char *what;
        std::function<bool(LegacyTree &)> make; // false: cannot be made here
        short result;
        unsigned refusedFiles;
        std::vector<std::string> dictionaries; // the user dictionaries made, with added.txt
    };
    const std::vector<Case> cases = {
        {"a FIFO as a text file",
         [](LegacyTree &t) {
             t.Folder("Fifo", "grm");
             // A refused text file alone counts as nothing found, while a refused clam gives
             // kMigrationClamNotOpened. The user dictionary is made in both cases, just without
             // words.
             return ::mkfifo(t.Path("Fifo", "grm", kLegacyAddedText).c_str(), 0600) == 0;
         },
         kMigrationNothingFound,
         1,
         {"Fifo"}},
        {"a FIFO as a clam",
         [](LegacyTree &t) {
             t.Folder("FifoClam", "grm");
             return ::mkfifo(t.Path("FifoClam", "grm", kLegacyAddedClam).c_str(), 0600) == 0;
         },
         kMigrationClamNotOpened,
         1,
         {"FifoClam"}},
        {"a FIFO as the record",
         [&](LegacyTree &t) {
             t.File("Recorded", "grm", kLegacyAddedText, "Apfel\n");
             // The record is not a legacy file, so it does not count as a refused one. The word
             // still arrives, and only the result tells that the record could not be used.
             return ::mkfifo(record.c_str(), 0600) == 0;
         },
         kErrorIO,
         0,
         {"Recorded"}},
        {"a text file linked to a file outside",
         [&](LegacyTree &t) {
             t.Folder("Passwd", "grm");
             // The target is an ordinary readable file, so a check of the target's file type alone
             // would let it through. What rules it out is that it is reached by a link out of the
             // tree.
             fs::create_symlink(outside.file("passwd"), t.Path("Passwd", "grm", kLegacyAddedText));
             return true;
         },
         kMigrationNothingFound,
         1,
         {"Passwd"}},
        {"a text file linked to a FIFO outside",
         [&](LegacyTree &t) {
             t.Folder("ToFifo", "grm");
             fs::create_symlink(outside.file("fifo"), t.Path("ToFifo", "grm", kLegacyExcludedText));
             return true;
         },
         kMigrationNothingFound,
         1,
         {"ToFifo"}},
        {"a clam linked to a device",
         [&](LegacyTree &t) {
             t.Folder("Device", "grm");
             // Reading this device never reaches an end, so an import that read the clam until end
             // of file would not return.
             fs::create_symlink("/dev/zero", t.Path("Device", "grm", kLegacyAddedClam));
             return true;
         },
         kMigrationClamNotOpened,
         1,
         {"Device"}},
        {"a dictionary folder linked elsewhere",
         [&](LegacyTree &t) {
             fs::create_symlink(outside.path(), t.World().legacy + "/Linked");
             return true;
         },
         kMigrationNothingFound,
         0,
         {}},
        {"a language folder linked elsewhere",
         [&](LegacyTree &t) {
             fs::create_directories(t.World().legacy + "/Language");
             fs::create_symlink(outside.file("grm"), t.World().legacy + "/Language/grm");
             return true;
         },
         kMigrationNothingFound,
         0,
         {}},
        {"a text file of 64 GB of nothing",
         [](LegacyTree &t) {
             // 64 shifted left by 30 is 68,719,476,736 bytes. The ll suffix is needed because the
             // value does not fit a 32-bit int.
             return MakeSparse(t.Path("Sparse", "grm", kLegacyAddedText), 64ll << 30);
         },
         kErrorIO,
         1,
         {"Sparse"}},
        {"a clam of 64 GB of nothing",
         [](LegacyTree &t) {
             return MakeSparse(t.Path("SparseClam", "grm", kLegacyAddedClam), 64ll << 30);
         },
         kMigrationClamNotOpened,
         1,
         {"SparseClam"}},
        {"a text file just above the limit",
         [](LegacyTree &t) {
             // One byte over the limit, so the file is refused for its size although it could
             // easily be read.
             t.File("Large", "grm", kLegacyAddedText, std::string(kLegacyFileLimit + 1, 'a'));
             return true;
         },
         kErrorIO,
         1,
         {"Large"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Outcome run;
        {
            // The inner block ends the tree's life before the checks, which look only at the
            // outcome and at the user dictionaries.
            LegacyTree tree;
            if (!c.make(tree)) {
                ADD_FAILURE() << "cannot be made here";
                continue;
            }
            run = Migrate();
            fs::remove(record);
        }
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.counts.refusedFiles, c.refusedFiles);
        // The comparison yields true or false, which compares equal to 1 or 0. So exactly one word
        // is expected in the "Recorded" case and none in the others.
        EXPECT_EQ(run.counts.imported, c.dictionaries == std::vector<std::string>{"Recorded"});
        for (const std::string &name : c.dictionaries)
            EXPECT_TRUE(
                fs::is_directory(MigrationWorld::Get().dictionaries + "/" + name + "/de_DE"))
                << name;
    }
    // Nothing from outside arrived anywhere.
    for (const char *name : {"Linked", "Language"})
        EXPECT_FALSE(fs::exists(MigrationWorld::Get().dictionaries + "/" + name)) << name;
    EXPECT_EQ(UserFile("Passwd", "de_DE", "added.txt"), "");
    EXPECT_EQ(UserFile("Recorded", "de_DE", "added.txt"), "Apfel\n");
    // Still a FIFO, so the import did not replace it through the link and neither did the clean-up
    // of the tree.
    EXPECT_TRUE(fs::is_fifo(outside.file("fifo")));
}

TEST(Migration, RefusesJunkControlCharactersAndOverlongTokens) {
    LegacyTree tree;
    const std::string huge(1 << 20, 'x'); // one token of 1 MB
    // Ten tokens parted by spaces. "ok", the pair with byte 8 and the word with hyphen mark 4
    // pass, and the other seven are refused whole, not cut at the control character. Byte 1 is
    // refused here although it marks a pair in a user file: in legacy text only byte 8 does.
    // U+0085 does not part tokens either.
    tree.File("Junk", "grm", kLegacyAddedText,
              "ok bell\x07word raw\x01pair \x7F del\x7F"
              "ete next\xC2\x85line \x01 " +
                  huge + " Hasue\x08Hause Kinder\x04garten\n");
    // A dictionary folder whose name no dictionary may have.
    tree.File("a\nb", "grm", kLegacyAddedText, "Apfel\n");
    const Outcome run = Migrate();
    // The result reports the dictionary that could not be made, while the three words of "Junk"
    // arrive all the same. The "Apfel" in the refused folder appears in neither word count.
    EXPECT_EQ(run.result, kErrorNotCreated);
    EXPECT_EQ(run.counts.imported, 3u);
    EXPECT_EQ(run.counts.refused, 7u);
    EXPECT_EQ(run.counts.refusedFolders, 1u);
    EXPECT_EQ(UserFile("Junk", "de_DE", "added.txt"), "Hasue\x01Hause\n"
                                                      "Kinder\x02garten\n"
                                                      "ok\n");
    EXPECT_FALSE(fs::exists(MigrationWorld::Get().dictionaries + "/a\nb"));
    // A run of x occurs only in the token of 1 MB, so finding one in the record would mean that a
    // token had been written there.
    for (const std::string &line : RecordLines())
        EXPECT_EQ(line.find("xxxx"), std::string::npos) << "no token is recorded";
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
    // The clam was written with the same phonetic data file that lies in the provider's data
    // folder, so the import has what it needs for the "grm" folder.
    const Outcome run = Migrate();
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result, kMigrationDone);
    // The marks are translated just as in a text file. The pair comes last here because its first
    // letter is lower case, which sorts after the capitals.
    EXPECT_EQ(UserFile("Clams", "de_DE", "added.txt"), "Apfel\n"
                                                       "Kinder\x02garten\n"
                                                       "Stra\xC3\x9F"
                                                       "e\n"
                                                       "hasue\x01Hause\n");
}

} // namespace
} // namespace quorlex::test
