// The engine-handle wrappers: lazy opens and their errors, the search list and the engine
// search path made from it, the search locks of shared handles, the guard of a made file.
#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "engine/base/status.h"
#include "engine/verify/verify.h"
#include "meridian/MerCoreLex.h"
#include "meridian/MerHsp.h"
#include "meridian/MerLex.h"
#include "meridian/MerSearchList.h"
#include "meridian/MerStatus.h"
#include "meridian/MerTempFileGuard.h"
#include "meridian/MerWordCache.h"
#include "meridian/MeridianPhoneticData.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quorlex {
namespace {

using test::TempDir;

// The code and text of the LM_exception a call throws; code 0 when it throws none.
template <typename F> std::pair<short, std::string> Thrown(F f) {
    // Only LM_exception is turned into a result; another exception type passes through and fails
    // the test. The text is copied into a string because what() points into an exception that ends
    // with the handler.
    try {
        f();
    } catch (const LM_exception &e) {
        return {e.ErrorCode(), e.what()};
    }
    return {0, ""};
}

// Statuses with a library equivalent are mapped, and the others keep their number: 9 stays 9, and
// ERR_LANGUAGE stays itself, which is why a language error shows up as code 6 in the MerLex test
// below.
TEST(MerStatusToErrorCode, MapsEveryOpenStatus) {
    const std::pair<std::uint32_t, short> cases[] = {
        {MER_OK, 0},
        {ERR_ALLOC, kErrorOutOfMemory},
        {ERR_OPEN, kErrorCannotOpenDictionary},
        {ERR_IO, kErrorIO},
        {ERR_TYPE, kErrorWrongFileType},
        {ERR_VERSION, kErrorWrongFileVersion},
        {ERR_LANGUAGE, static_cast<short>(ERR_LANGUAGE)},
        {9, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(MerStatusToErrorCode(c.first), c.second);
    }
    // The message is the status name, a colon and the text. The exceptions thrown by the wrappers
    // carry just the text part, "file open error".
    EXPECT_EQ(MerStatusMessage(2), "ERR_OPEN:file open error");
}

TEST(MerCoreLex, AFailedOpenStaysRetryable) {
    TempDir dir;
    const std::string path = dir.file("usa.clx");
    // Braces matter here: with parentheses, MerCoreLex lexicon(FileURL(path)) would declare a
    // function taking a parameter named path. Construction succeeds although the file doesn't
    // exist yet, since the open waits for GetHandle.
    MerCoreLex lexicon{FileURL(path)};
    EXPECT_EQ(Thrown([&] { lexicon.GetHandle(); }),
              std::make_pair(short(-301), "MerCoreLex: " + path + ": file open error"));
    // The file appears after the first failure, so the next GetHandle succeeds only if the wrapper
    // did not remember that failure. The call after it returns the same pointer, so a successful
    // open is kept.
    ASSERT_TRUE(test::BuildCoreLexicon({"cat", "dog"}, path));
    void *handle = lexicon.GetHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(lexicon.GetHandle(), handle);
}

TEST(MerLex, TwoThreadsOpenOnceAndShareTheHandle) {
    TempDir dir;
    ASSERT_TRUE(test::BuildEnglishPhonetic(dir.file("usa.env")));
    // The lexicon is built against the phonetic file, so usa.env has to be made first.
    ASSERT_TRUE(test::BuildLexicon({"apple", "banana"}, dir.file("usa.env"), dir.file("usa.lex")));
    MeridianPhoneticData phonetic{FileURL(dir.file("usa.env"))};
    EXPECT_EQ(phonetic.GetLanguage(), 1u);
    MerLex lexicon(FileURL(dir.file("usa.lex")), &phonetic);
    void *first = nullptr;
    void *second = nullptr;
    // Both threads may make the first call at the same moment, so the lazy open has to be
    // serialised inside GetHandle. Each thread writes its own variable, and both are read after
    // the joins, which keeps the test itself free of data races.
    std::thread a([&] { first = lexicon.GetHandle(); });
    std::thread b([&] { second = lexicon.GetHandle(); });
    a.join();
    b.join();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

TEST(MerLex, OpenErrorsBecomeLibraryCodes) {
    TempDir dir;
    ASSERT_TRUE(test::BuildEnglishPhonetic(dir.file("usa.env")));
    // A German lexicon, opened with English phonetic data: the engine's language error.
    test::WriteText(dir.file("german.rules"),
                    "version 2\nlanguage German\nletters abcdefghijklmnopqrstuvwxyz\ngroups 0\n");
    ASSERT_TRUE(test::RunTool("mkphon", test::Quoted(dir.file("german.rules")) + " " +
                                            test::Quoted(dir.file("deu.env"))));
    // Built against deu.env, the lexicon is German. Opening it below with the data of usa.env is
    // what brings out the language mismatch, while the file itself is sound.
    ASSERT_TRUE(test::BuildLexicon({"haus"}, dir.file("deu.env"), dir.file("deu.lex")));
    MeridianPhoneticData phonetic{FileURL(dir.file("usa.env"))};
    MerLex missing(FileURL(dir.file("none.lex")), &phonetic);
    // Each message names the kind and the file, and says what is wrong with it.
    EXPECT_EQ(Thrown([&] { missing.GetHandle(); }),
              std::make_pair(short(-301), "MerLex: " + dir.file("none.lex") + ": file open error"));
    MerLex german(FileURL(dir.file("deu.lex")), &phonetic);
    EXPECT_EQ(
        Thrown([&] { german.GetHandle(); }),
        std::make_pair(short(6), "MerLex: " + dir.file("deu.lex") + ": product language error"));
}

TEST(MerHsp, TheCompanionOpensFirst) {
    TempDir dir;
    ASSERT_TRUE(test::BuildTri({"apple", "banana"}, dir.file("usa.hsp"), dir.file("usa.fca")));
    test::WriteText(dir.file("bad.hsp"), std::string(100, 'x'));
    // The trie file is good and just its companion is missing, so the "MerHsp:fca:" prefix tells
    // which of the two files failed.
    MerHsp noCompanion(FileURL(dir.file("usa.hsp")), FileURL(dir.file("none.fca")));
    EXPECT_EQ(
        Thrown([&] { noCompanion.GetHandle(); }),
        std::make_pair(short(-301), "MerHsp:fca: " + dir.file("none.fca") + ": file open error"));
    // Here the companion is good, so the open gets past it and fails on the trie.
    MerHsp badTrie(FileURL(dir.file("bad.hsp")), FileURL(dir.file("usa.fca")));
    const auto thrown = Thrown([&] { badTrie.GetHandle(); });
    // The exact code isn't pinned, only that it is negative like the library's own codes, not a
    // small positive engine status passed through.
    EXPECT_LT(thrown.first, 0);
    // rfind with position 0 can match only at the start, so this is a "starts with" test; the end
    // of the message is left open.
    EXPECT_EQ(thrown.second.rfind("MerHsp: " + dir.file("bad.hsp") + ": ", 0), 0u) << thrown.second;
    MerHsp good(FileURL(dir.file("usa.hsp")), FileURL(dir.file("usa.fca")));
    EXPECT_NE(good.GetHandle(), nullptr);
}

TEST(MeridianPhoneticData, LoadFailureNamesPhon) {
    TempDir dir;
    // The object is made inside the lambda because its constructor loads the file and throws; the
    // lazy wrappers throw from GetHandle instead. The message starts with "phon", not with the
    // class name.
    EXPECT_EQ(Thrown([&] { MeridianPhoneticData data{FileURL(dir.file("none.env"))}; }),
              std::make_pair(short(-301), "phon: " + dir.file("none.env") + ": file open error"));
}

TEST(MerSearchList, FrontItemsGetDescendingRanksAndTheExcludingFlags) {
    std::vector<std::unique_ptr<MerWordCache>> caches;
    for (int i = 0; i < 5; ++i)
        caches.emplace_back(new MerWordCache(64, 1, 1));
    MerSearchList list;
    // PushFront puts each item before the earlier ones, so the calls leave caches 0, 1, 2, 3, 4 in
    // index order. Three of them came through PushFront, which gives the front count of 3.
    list.PushBack(caches[3].get());
    list.PushFront(caches[2].get());
    list.PushFront(caches[1].get());
    list.PushFront(caches[0].get());
    list.PushBack(caches[4].get());
    // Null items are ignored at both ends: the size stays 5 and the front count 3.
    list.PushFront(nullptr);
    list.PushBack(nullptr);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(list.GetFrontCount(), 3u);

    mer_searchpath *path = BuildSearchPath(list);
    ASSERT_EQ(mer_searchpath_count(path), 5u);
    // A front item at index i gets the front count minus i, so 3, 2, 1 for indexes 0 to 2. Items
    // pushed at the back all get rank 0 and the default flag.
    const std::uint32_t ranks[] = {3, 2, 1, 0, 0};
    const std::uint32_t flags[] = {MER_SEARCH_FRONT, MER_SEARCH_FRONT, MER_SEARCH_FRONT,
                                   MER_SEARCH_DEFAULT, MER_SEARCH_DEFAULT};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(path->items[i].handle, caches[i]->GetHandle());
        EXPECT_EQ(path->items[i].rank, ranks[i]);
        EXPECT_EQ(path->items[i].flags, flags[i]);
    }
    // The path belongs to the caller of BuildSearchPath and must be freed here, also when it has
    // no items, as at the end of this test.
    mer_searchpath_free(path);

    MerSearchList copy;
    // Assignment has to carry the front count along with the items, or a path built from the copy
    // would rank its front items wrongly.
    copy = list;
    EXPECT_EQ(copy.GetFrontCount(), 3u);
    list.Clear();
    EXPECT_EQ(list.GetFrontCount(), 0u);
    mer_searchpath *empty = BuildSearchPath(list);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(mer_searchpath_count(empty), 0u);
    mer_searchpath_free(empty);
}

TEST(MerSearchList, RemovingItemsKeepsTheFrontCountOfTheRest) {
    MerWordCache a(64, 1, 1), b(64, 1, 1), c(64, 1, 1);
    MerSearchList list;
    list.PushBack(&c);
    list.PushFront(&b);
    list.PushFront(&a);
    list.PushBack(&a);
    // The list is a, b, c, a with a front count of 2. Both entries of a go, but only the first was
    // a front item, so the count drops by one to 1 and b, c remain.
    list.Remove(&a);
    EXPECT_EQ(list.GetFrontCount(), 1u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(*list.begin(), &b);
    // Removing c, a back item, leaves the front count at 1; removing b afterwards takes it to 0.
    list.Remove(&c);
    EXPECT_EQ(list.GetFrontCount(), 1u);
    list.Remove(&b);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.GetFrontCount(), 0u);
}

// Building the path asks each item for its handle, so a lazy open can fail here. The item's own
// message reaches the caller unchanged, and no path is returned to be freed.
TEST(MerSearchList, AnItemThatCannotOpenFailsTheWholePath) {
    TempDir dir;
    MerCoreLex missing{FileURL(dir.file("none.clx"))};
    MerSearchList list;
    list.PushBack(&missing);
    EXPECT_EQ(Thrown([&] { BuildSearchPath(list); }).second,
              "MerCoreLex: " + dir.file("none.clx") + ": file open error");
}

TEST(MerTempFileGuard, RemovesTheFileUnlessKept) {
    struct Case {
        // No case sets both keep and fail: the throw comes before Keep(), so a failing case never
        // reaches it.
        const char *name;
        bool keep;
        bool fail;
        bool stays;
    };
    const Case cases[] = {
        {"kept", true, false, true},
        {"left", false, false, false},
        {"failed", false, true, false},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        test::WriteText(path, "x");
        try {
            // With parentheses this would declare a function and no guard would exist. The guard
            // lives inside the try block, so its destructor has run by the time the file is looked
            // for, whether the block ended normally or by the exception.
            MerTempFileGuard guard{FileURL(path)};
            if (c.fail)
                throw LM_exception(kErrorIO);
            if (c.keep)
                guard.Keep();
        } catch (const LM_exception &) {
        }
        EXPECT_EQ(std::filesystem::exists(path), c.stays);
    }
}

} // namespace
} // namespace quorlex
