// The engine-side copies of user dictionaries: what reaches the engine stores, translated.
#include "LM_exception.h"
#include "core/FileSystem.h"
#include "core/TempFiles.h"
#include "engine/base/word_cache.h"
#include "engine/wordlists/unidict.h"
#include "meridian/MemoryBackstore.h"
#include "meridian/MeridianPhoneticData.h"
#include "meridian/MeridianTestData.h"
#include "meridian/MeridianUserDictionary.h"
#include "meridian/UniClamBackstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

namespace quorlex {
namespace {

using test::TempDir;
using test::Units;
using test::Utf8;

std::vector<std::u16string> Entries(mer_unidict *unidict, std::uint32_t language) {
    return test::UnidictEntries(unidict, language);
}

// The word is fetched before AtEnd is asked, so the value that comes back at the end is dropped
// and an empty store gives an empty vector. Words come in the store's own order, which need not be
// the order they were added in.
std::vector<std::string> Words(Backstore *store) {
    std::vector<std::string> words;
    for (LM_UniString w = store->First(); !store->AtEnd(); w = store->Next())
        words.push_back(Utf8(w));
    return words;
}

// Gives each test its own folder with freshly built English phonetic data. The tests pass phonetic
// as a raw pointer to copies and stores that are locals of the test body, so those are destroyed
// before the fixture's members.
class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file must exist before the next line, because MeridianPhoneticData loads it in its
        // constructor and throws when it can't. A failed assertion here ends SetUp, and googletest
        // then skips the test body.
        ASSERT_TRUE(test::BuildEnglishPhonetic(dir.file("usa.env")));
        phonetic.reset(new MeridianPhoneticData(FileURL(dir.file("usa.env"))));
    }
    // The cast is unchecked and the store is used without a null test. Call this only on a copy
    // whose added store is a UniClamBackstore and already exists, which means after a first added
    // word; before that GetAddedStore() is null.
    mer_unidict *Unidict(MeridianUserDictionary &copy) {
        return static_cast<UniClamBackstore *>(copy.GetAddedStore())->GetUnidict();
    }
    TempDir dir;
    std::unique_ptr<MeridianPhoneticData> phonetic;
};

// The user list and the engine use different control units for the same marks: the pair separator
// U+0001 becomes U+0008, and marks 2, 3 and 4 become 4, 5 and 6. Ordinary letters pass through
// unchanged.
TEST_F(CopyTest, AddedEntriesReachTheEngineInItsUnitsAndLeaveAgain) {
    MeridianUserDictionary copy(nullptr, 1, phonetic.get());
    copy.Open(FileURL(), false);
    struct Case {
        const char *name;
        std::u16string listed; // as the user word list holds it
        std::u16string stored; // as the engine holds it
    };
    const Case cases[] = {
        {"plain word", u"colour", u"colour"},
        {"pair", u"teh\u0001the", u"teh\u0008the"},
        {"marks 2, 3, 4", u"hy\u0002phen\u0003a\u0004te", u"hy\u0004phen\u0005a\u0006te"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The copy is shared by all cases and compared with a one-entry list, so each case relies
        // on the one before having removed its word. An entry left behind would make the next case
        // fail too.
        copy.AddWord(Units(c.listed), kWordListAdded);
        EXPECT_EQ(Entries(Unidict(copy), 1), std::vector<std::u16string>{c.stored});
        // Removed as it was added: the translated entry goes.
        copy.RemoveWord(Units(c.listed), kWordListAdded);
        // Reading the unidict here also needs the store to outlive its last word: removal empties
        // it but doesn't drop it.
        EXPECT_TRUE(Entries(Unidict(copy), 1).empty());
    }
    // The two words end up as one entry joined by U+0008, the same form that a single listed
    // string with U+0001 between its halves gets.
    copy.AddWordPair(LM_UniString("recieve"), LM_UniString("receive"));
    EXPECT_EQ(Entries(Unidict(copy), 1), std::vector<std::u16string>{u"recieve\u0008receive"});
    copy.Clear(kWordListAdded);
    EXPECT_TRUE(Entries(Unidict(copy), 1).empty());
}

// Kind 7 is neither the added nor the excluded list, so each of the four calls made with it must
// leave both lists alone. Removing "apple" and clearing with kind 7 are the telling ones, since
// "apple" is present under the excluded kind.
TEST_F(CopyTest, ExcludedWordsAreStoredAsGivenAndOtherKindsChangeNothing) {
    MeridianUserDictionary copy(nullptr, 1, phonetic.get());
    copy.Open(FileURL(), false);
    // Added as zebra, apple and read back as apple, zebra: the expected order below is the
    // store's, not that of insertion.
    copy.AddWordList({LM_UniString("zebra"), LM_UniString("apple")}, kWordListExcluded);
    copy.AddWord(LM_UniString("mango"), 7);
    copy.RemoveWord(LM_UniString("apple"), 7);
    copy.Clear(7);
    copy.AddWordList({LM_UniString("kiwi")}, 7);
    EXPECT_EQ(Words(copy.GetExcludedStore()), (std::vector<std::string>{"apple", "zebra"}));
    // No added word came: the copy made no store for them.
    EXPECT_EQ(copy.GetAddedStore(), nullptr);
    copy.RemoveWord(LM_UniString("apple"), kWordListExcluded);
    EXPECT_EQ(Words(copy.GetExcludedStore()), (std::vector<std::string>{"zebra"}));
    EXPECT_TRUE(copy.IsFileBacked());
}

TEST_F(CopyTest, WordsTheEngineCannotHoldAreSkippedAndCounted) {
    MeridianUserDictionary copy(nullptr, 1, phonetic.get());
    copy.Open(FileURL(), false);
    // Seventy units are too many for the engine. The word stands between two good ones in the
    // list, so "pear" arriving shows that a skipped word doesn't end the loop over the rest.
    const LM_UniString tooLong(std::string(70, 'a'));
    copy.AddWordList({LM_UniString("apple"), tooLong, LM_UniString("pear")}, kWordListExcluded);
    copy.AddWords({LM_UniString("fig"), Units(std::u16string(130, u'\u0434'))}, kWordListAdded);
    EXPECT_EQ(Words(copy.GetExcludedStore()), (std::vector<std::string>{"apple", "pear"}));
    EXPECT_EQ(Entries(Unidict(copy), 1), std::vector<std::u16string>{u"fig"});
    // One skip came from the excluded list and one from the added list, so a single counter serves
    // both.
    EXPECT_EQ(copy.GetSkippedWordCount(), 2u);
    copy.RemoveWord(tooLong, kWordListExcluded); // nothing to remove, nothing thrown
}

// The names in the process's temporary folder (none when there is no such folder).
std::vector<std::string> TemporaryFiles() {
    std::vector<std::string> names;
    if (DIR *folder = opendir(TempFolderPathIn("/tmp/").c_str())) {
        while (dirent *entry = readdir(folder))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(folder);
    }
    // readdir promises no order, so the names are sorted to let two snapshots be compared with a
    // plain ==.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(CopyTest, TheUnidictOfACopyLivesInMemoryAndWritesNoFile) {
    // Taken after SetUp has written its files, so a difference later on comes from what happens in
    // this test.
    const std::vector<std::string> before = TemporaryFiles();
    {
        MeridianUserDictionary copy(nullptr, 1, phonetic.get());
        copy.Open(FileURL(), false);
        copy.AddWord(LM_UniString("colour"), kWordListAdded);
        EXPECT_TRUE(copy.GetAddedStore()->GetFileURL().IsEmpty());
        EXPECT_EQ(Entries(Unidict(copy), 1), std::vector<std::u16string>{u"colour"});
        EXPECT_EQ(TemporaryFiles(), before);
        // Close drops the added store, so a store or unidict pointer taken earlier must not be
        // used past this point. The next added word makes a new store, and "harbour" standing
        // alone in it shows that "colour" was not carried over.
        copy.Close();
        EXPECT_EQ(copy.GetAddedStore(), nullptr);
        // Opened again, the copy starts without added words, and without their store.
        copy.Open(FileURL(), false);
        EXPECT_EQ(copy.GetAddedStore(), nullptr);
        copy.AddWord(LM_UniString("harbour"), kWordListAdded);
        EXPECT_EQ(Entries(Unidict(copy), 1), std::vector<std::u16string>{u"harbour"});
    }
    EXPECT_EQ(TemporaryFiles(), before);
}

// The inner block ends the store's life, so the last check sees what its destructor left: the file
// exists while the store does and is gone afterwards.
TEST_F(CopyTest, AUnidictInATemporaryFileGoesWithItsStore) {
    // Where the system makes no file in memory, a copy keeps its unidict in such a file.
    const FileURL file(dir.file("copy.udc"));
    {
        UniClamBackstore store(file, phonetic.get(), false, true);
        store.AddWord(LM_UniString("colour"));
        EXPECT_TRUE(FileExists(file));
        EXPECT_EQ(Entries(store.GetUnidict(), 1), std::vector<std::u16string>{u"colour"});
    }
    EXPECT_FALSE(FileExists(file));
}

// Unlike the file-backed copy, this one has its added store right after Open, before any word is
// added, and needs no phonetic data. The pair separator is translated here as well: "\b" in the
// expected text is U+0008, and removal again takes the listed form with U+0001.
TEST(MeridianMemoryUserDictionary, KeepsBothListsInMemory) {
    MeridianMemoryUserDictionary copy(nullptr, 1);
    copy.Open(FileURL(), true);
    EXPECT_FALSE(copy.IsFileBacked());
    EXPECT_EQ(copy.GetAddedStore()->GetFileURL().GetLastPathComponent(), "XQK1V5Z");
    copy.AddWord(Units(u"teh\u0001the"), kWordListAdded);
    copy.AddWord(LM_UniString("nope"), kWordListExcluded);
    EXPECT_EQ(Words(copy.GetAddedStore()), (std::vector<std::string>{"teh\bthe"}));
    EXPECT_EQ(Words(copy.GetExcludedStore()), (std::vector<std::string>{"nope"}));
    copy.RemoveWord(Units(u"teh\u0001the"), kWordListAdded);
    EXPECT_TRUE(Words(copy.GetAddedStore()).empty());
}

} // namespace
} // namespace quorlex
