// The engine word stores: the in-memory word cache, the unidict of added words and the clam
// that a user dictionary is exported to.
#include "LM_exception.h"
#include "core/FileSystem.h"
#include "core/UniCharPath.h"
#include "engine/wordlists/clam.h"
#include "engine/wordlists/unidict.h"
#include "meridian/ClamBackstore.h"
#include "meridian/MemoryBackstore.h"
#include "meridian/MerPageCache.h"
#include "meridian/MerWord.h"
#include "meridian/MeridianPhoneticData.h"
#include "meridian/MeridianTestData.h"
#include "meridian/UniClamBackstore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quorlex {
namespace {

using test::TempDir;
using test::Units;
using test::Utf8;

// Fetches a word before asking AtEnd, so whatever the call that runs off the end returns is left
// out. It needs a store that supports First and Next; a UniClamBackstore would give an empty list.
std::vector<std::string> Iterate(Backstore &store) {
    std::vector<std::string> words;
    for (LM_UniString w = store.First(); !store.AtEnd(); w = store.Next())
        words.push_back(Utf8(w));
    return words;
}

// The entries of one clam of a unidict, as UTF-8.
std::vector<std::string> Entries(mer_unidict *unidict, std::uint32_t language) {
    std::vector<std::string> words;
    for (const std::u16string &word : test::UnidictEntries(unidict, language))
        words.push_back(Utf8(Units(word)));
    return words;
}

constexpr std::uint32_t kUtf8Clam = 0;

// Three adds leave two words: U+2019 is folded to the plain apostrophe, so the second "don't" is a
// duplicate. Removal must fold the same way, or the curly spelling would not find the stored one.
TEST(MemoryBackstore, StoresEachWordOnceWithQuotesFolded) {
    MemoryBackstore store(1, false);
    store.AddWord(LM_UniString("don't"));
    store.AddWord(Units(u"don\u2019t"));
    store.AddWord(LM_UniString("apple"));
    EXPECT_EQ(Iterate(store), (std::vector<std::string>{"apple", "don't"}));
    std::set<LM_UniString> words;
    store.GetWords(words);
    EXPECT_EQ(words.size(), 2u);
    store.RemoveWord(Units(u"don\u2019t"));
    EXPECT_EQ(Iterate(store), (std::vector<std::string>{"apple"}));
    EXPECT_FALSE(store.DeleteFile());
    EXPECT_EQ(store.GetFileURL().GetLastPathComponent(), "XQK1V5Z");
    try {
        store.AddWord(LM_UniString(std::string(64, 'a')));
        FAIL();
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), -203);
    }
}

TEST(MemoryBackstore, GrowsWhenFullAndKeepsSortedOrder) {
    MemoryBackstore store(1, false);
    std::set<std::string> expected;
    // 5,120 bytes hold 320 entries of 16 bytes (one marker, 14 letters, a NUL); then more.
    for (int i = 0; i < 400; ++i) {
        // The step 7919 shares no factor with 100000, so the 400 numbers differ, and the remainder
        // makes them arrive out of order: i = 12 gives 195028 and i = 13 gives 102947. Each number
        // has six digits, so resize pads ten characters with four x's to exactly 14.
        std::string word = "word" + std::to_string(100000 + i * 7919 % 100000);
        word.resize(14, 'x');
        store.AddWord(LM_UniString(word));
        expected.insert(word);
    }
    const std::vector<std::string> all = Iterate(store);
    // 400 entries of 16 bytes need 6,400 bytes, so the list is complete only if growing lost
    // nothing.
    EXPECT_EQ(all, std::vector<std::string>(expected.begin(), expected.end()));
    EXPECT_TRUE(store.AtEnd());
    store.Clear();
    EXPECT_TRUE(Iterate(store).empty());
    store.Clear(); // an empty store returns at once
}

TEST(UniClamBackstore, WordsGoToTheClamThatCanHoldThem) {
    TempDir dir;
    ASSERT_TRUE(test::BuildEnglishPhonetic(dir.file("usa.env")));
    MeridianPhoneticData phonetic{FileURL(dir.file("usa.env"))};
    {
        // The last argument makes the file temporary: it exists while the store is open and is
        // gone once the store is destroyed, which the inner block forces before the final check.
        UniClamBackstore store(FileURL(dir.file("added.udc")), &phonetic, false, true);
        store.AddWord(LM_UniString("colour"));
        store.AddWord(Units(u"\u0434\u043e\u043c"));
        // This store offers no iteration: First is empty and already at the end although two words
        // were added. The checks therefore read the clams of the unidict directly.
        EXPECT_TRUE(store.First().length() == 0 && store.AtEnd());
        mer_unidict *u = store.GetUnidict();
        EXPECT_EQ(Entries(u, 1), (std::vector<std::string>{"colour"}));
        EXPECT_EQ(Entries(u, kUtf8Clam), (std::vector<std::string>{"\xd0\xb4\xd0\xbe\xd0\xbc"}));
        // Entries left the UTF-8 clam selected; clam 1, which holds "colour", is selected again
        // before the removal.
        mer_unidict_select(u, 1);
        store.RemoveWord(LM_UniString("colour"));
        EXPECT_TRUE(Entries(u, 1).empty());
        store.RemoveWord(LM_UniString("absent"));
        // A word for the UTF-8 clam whose UTF-8 form has 64 bytes or more: nothing happens.
        store.RemoveWord(Units(std::u16string(40, u'\u0434')));
        store.Clear();
        EXPECT_TRUE(Entries(u, kUtf8Clam).empty());
        EXPECT_TRUE(FileExists(FileURL(dir.file("added.udc"))));
    }
    EXPECT_FALSE(FileExists(FileURL(dir.file("added.udc"))));
}

TEST(UniClamBackstore, ADeleteTheEngineRefusesThrows) {
    TempDir dir;
    ASSERT_TRUE(test::BuildEnglishPhonetic(dir.file("usa.env")));
    MeridianPhoneticData phonetic{FileURL(dir.file("usa.env"))};
    const FileURL file(dir.file("added.udc"));
    { UniClamBackstore(file, &phonetic, false, false).AddWord(LM_UniString("colour")); }
    // The temporary store above is destroyed at the end of its statement, so the word is in the
    // file before it is opened again, here read-only.
    UniClamBackstore readOnly(file, &phonetic, true, false);
    EXPECT_EQ(Entries(readOnly.GetUnidict(), 1), (std::vector<std::string>{"colour"}));
    try {
        readOnly.RemoveWord(LM_UniString("colour"));
        FAIL();
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), -400);
        EXPECT_STREQ(e.what(), "Unable to delete from uniclam");
    }
}

TEST(UniClamBackstore, KnowsWhenItSurelyHoldsNoWord) {
    TempDir dir;
    ASSERT_TRUE(test::BuildEnglishPhonetic(dir.file("usa.env")));
    MeridianPhoneticData phonetic{FileURL(dir.file("usa.env"))};
    const FileURL file(dir.file("added.udc"));
    {
        UniClamBackstore store(file, &phonetic, false, false);
        // The answer follows the present content, not past additions: it turns false again once
        // the one word is removed. Words in the UTF-8 clam and pairs both count.
        EXPECT_FALSE(store.MayHoldWords());
        store.AddWord(Units(u"\u0434\u043e\u043c"));
        EXPECT_TRUE(store.MayHoldWords());
        store.RemoveWord(Units(u"\u0434\u043e\u043c"));
        EXPECT_FALSE(store.MayHoldWords());
        store.AddWordPair(LM_UniString("teh"), LM_UniString("the"));
        EXPECT_TRUE(store.MayHoldWords());
    }
    // Reopened, the file's words count.
    UniClamBackstore reopened(file, &phonetic, true, false);
    EXPECT_TRUE(reopened.MayHoldWords());
}

TEST(UniClamBackstore, WithoutPhoneticDataEverythingIsUtf8) {
    TempDir dir;
    UniClamBackstore store(FileURL(dir.file("added.udc")), nullptr, false, false);
    store.AddWord(LM_UniString("colour"));
    store.AddWordPair(LM_UniString("teh"), LM_UniString("the"));
    // Without phonetic data no language clam is used, so "colour", which otherwise goes to clam 1,
    // lands here. A pair is a single entry, with a backspace between the word and its replacement.
    EXPECT_EQ(Entries(store.GetUnidict(), kUtf8Clam),
              (std::vector<std::string>{"colour", "teh\bthe"}));
    EXPECT_EQ(store.GetEngineLanguage(), 1u);
}

TEST(UniClamBackstore, AnUnusableFileIsReplacedWhenWritable) {
    TempDir dir;
    test::WriteText(dir.file("added.udc"), ""); // the empty file a temporary name leaves
    UniClamBackstore store(FileURL(dir.file("added.udc")), nullptr, false, false);
    EXPECT_NE(store.GetHandle(), nullptr);
    try {
        // Read-only and in a folder that does not exist: there is no file to open and none may be
        // made, so the constructor throws.
        UniClamBackstore missing(FileURL(dir.file("none/added.udc")), nullptr, true, false);
        FAIL();
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), -301);
        EXPECT_STREQ(e.what(), "ERR_OPEN:file open error");
    }
}

TEST(ClamBackstore, WritesWholeWordsAndPairs) {
    TempDir dir;
    ASSERT_TRUE(test::BuildEnglishPhonetic(dir.file("usa.env")));
    MeridianPhoneticData phonetic{FileURL(dir.file("usa.env"))};
    const FileURL file(dir.file("out.clam"));
    {
        ClamBackstore store(file, &phonetic);
        EXPECT_EQ(store.AddWord(LM_UniString("colour")), kBackstoreWordStored);
        // AddWord reports a word it cannot take by its result, while AddWordPair below throws when
        // a part has 64 letters. The 30 Cyrillic letters would be only 60 bytes as UTF-8, yet they
        // are refused as well.
        EXPECT_EQ(store.AddWord(LM_UniString(std::string(64, 'a'))), kBackstoreWordRefused);
        EXPECT_EQ(store.AddWord(Units(std::u16string(30, u'\u0434'))), kBackstoreWordRefused);
        EXPECT_EQ(store.AddWordPair(LM_UniString("teh"), LM_UniString("the")),
                  kBackstoreWordStored);
        try {
            store.AddWordPair(LM_UniString(std::string(64, 'a')), LM_UniString("b"));
            FAIL();
        } catch (const LM_exception &e) {
            EXPECT_EQ(e.ErrorCode(), -400);
            EXPECT_STREQ(e.what(), "String too long");
        }
        EXPECT_EQ(Iterate(store), (std::vector<std::string>{"colour", "teh\bthe"}));
        EXPECT_FALSE(store.IsFileReadOnly());
        EXPECT_TRUE(store.Close());
    }
    // Read back from the file.
    std::uint32_t status = 0;
    const UniCharPath path(file);
    MerPageCache cache;
    // Opened through the engine's own functions, so the check does not rely on ClamBackstore to
    // read what it wrote. The clam is given the cache and the phonetic data, so it is closed
    // before either is destroyed.
    mer_clam *clam =
        mer_u_clamopen(path.get(), MER_CLAM_READONLY, cache.get(), phonetic.GetData(), &status);
    ASSERT_NE(clam, nullptr);
    char text[256];
    std::vector<std::string> words;
    mer_clam_rewind(clam);
    while (mer_clam_next(text, sizeof text, clam))
        words.push_back(text);
    mer_clamclose(clam);
    EXPECT_EQ(words, (std::vector<std::string>{"colour", "teh\bthe"}));
}

TEST(ClamBackstore, CreationFailureNamesTheStep) {
    TempDir dir;
    ASSERT_TRUE(test::BuildEnglishPhonetic(dir.file("usa.env")));
    MeridianPhoneticData phonetic{FileURL(dir.file("usa.env"))};
    try {
        ClamBackstore store(FileURL(dir.file("none/out.clam")), &phonetic);
        FAIL();
    } catch (const LM_exception &e) {
        // The same code as for a unidict that cannot be opened, but this message adds the step and
        // the path.
        EXPECT_EQ(e.ErrorCode(), -301);
        EXPECT_EQ(e.what(), "Creating Clam: " + dir.file("none/out.clam") + ": file open error");
    }
}

} // namespace
} // namespace quorlex
