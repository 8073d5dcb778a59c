// The word list of a user dictionary over a word-list file store: the checks of added words
// and pairs in their order, edits that re-read the store, stale lists, and stream output.
#include "userdict/CustomWordList.h"

#include "UserDictTestSupport.h"
#include "support/TestSupport.h"
#include "userdict/UnicodeBackstore.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/WordChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

namespace quorlex::test {
namespace {

// A store that counts how the list reaches it.
class CountingStore : public UnicodeBackstore {
public:
    using UnicodeBackstore::UnicodeBackstore;
    // Counts and then forwards, so the list under test still works on a real file and its results
    // can be checked beside the counts.
    unsigned AddWord(const LM_UniString &word) override {
        ++singleAdds;
        return UnicodeBackstore::AddWord(word);
    }
    unsigned AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                 std::set<LM_UniString> &out) override {
        ++bulkAdds;
        // Holds the words of the latest bulk call only, as the list passed them on: after its
        // checks, before the store merges them with the file.
        bulkWords = Texts(words);
        return UnicodeBackstore::AddWordsAndGetWords(words, out);
    }
    int singleAdds = 0, bulkAdds = 0;
    std::vector<std::string> bulkWords;
};

// A code of 0 with an empty message means that the step did not throw, so rows for accepted words
// expect {0, ""}.
struct Refusal {
    short code;
    std::string message;
};

// Catches LM_exception alone; an exception of another type leaves the helper and fails the test.
// The message is copied into a std::string because what() points into the exception, which ends
// with the handler.
Refusal RefusalOf(const std::function<void()> &step) {
    try {
        step();
    } catch (const LM_exception &e) {
        return {e.ErrorCode(), e.what()};
    }
    return {0, ""};
}

// Calls the check directly, without a list or a store. Several rows break more than one rule at
// once, and the expected code and message then show which rule is tested first.
TEST(WordChecks, RefuseAddedWordsInTheirOrder) {
    struct Case {
        const char *what;
        LM_UniString word;
        bool readOnly;
        short code;
        const char *message;
    };
    // The limit lies between the first two: 63 units pass and 64 are refused. The third is one
    // space and 69 letters, 70 units in all, so it is both too long and badly started.
    const std::string long63(63, 'a'), long64(64, 'a'), spaced70 = " " + std::string(69, 'a');
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: in u"\x0002der" the letters d and e would become part of the character. Codes alone
    // do not tell the rules apart, since a lone dot shares kErrorPrecedingSpace with a leading
    // space, and a separator shares kErrorEmptyString with an empty word; the message does.
    const std::vector<Case> cases = {
        {"empty", "", false, kErrorEmptyString, kMessageEmptyString},
        {"leading space", " cat", false, kErrorPrecedingSpace, kMessagePrecedingSpace},
        {"leading tab", "\tcat", false, kErrorPrecedingSpace, kMessagePrecedingSpace},
        {"trailing space", "cat ", false, kErrorTrailingSpace, kMessageTrailingSpace},
        {"trailing tab", "cat\t", false, kErrorTrailingSpace, kMessageTrailingSpace},
        {"a dot", ".", false, kErrorPrecedingSpace, kMessageDot},
        {"two dots", "..", false, 0, ""},
        {"63 units", long63.c_str(), false, 0, ""},
        {"64 units", long64.c_str(), false, kErrorWordTooLong, kMessageWordTooLong},
        {"70 units with a leading space: the space is found first", spaced70.c_str(), false,
         kErrorPrecedingSpace, kMessagePrecedingSpace},
        {"an inner space", "New York", false, kErrorEmptyString, kMessageSeparatorInWord},
        {"an inner line feed", "New\nYork", false, kErrorEmptyString, kMessageSeparatorInWord},
        {"a leading line feed", "\ncat", false, kErrorEmptyString, kMessageSeparatorInWord},
        {"the pair mark", Units(u"teh\x0001the"), false, kErrorEmptyString,
         kMessageSeparatorInWord},
        {"a lone surrogate", Units(u"ca\xD800t"), false, kErrorCannotConvert,
         kMessageCannotConvert},
        {"a surrogate pair", Units(u"\xD83D\xDE00"), false, 0, ""},
        {"a bell", Units(u"be\x0007ll"), false, kErrorEmptyString, kMessageSeparatorInWord},
        {"an escape", Units(u"\x001B[0m"), false, kErrorEmptyString, kMessageSeparatorInWord},
        {"a lone delete", Units(u"\x007F"), false, kErrorEmptyString, kMessageSeparatorInWord},
        {"a control of the second set", Units(u"next\x0085line"), false, kErrorEmptyString,
         kMessageSeparatorInWord},
        {"the last of them", Units(u"a\x009F"), false, kErrorEmptyString, kMessageSeparatorInWord},
        {"hyphen marks are the format's own",
         Units(u"Kin\x0002"
               u"der\x0003"
               u"gar\x0004"
               u"ten"),
         false, 0, ""},
        {"a no-break space is no control",
         Units(u"a\x00A0"
               u"b"),
         false, 0, ""},
        {"read-only comes before everything", "", true, kErrorStoreRefused, kMessageReadOnly},
        {"read-only refuses good words", "cat", true, kErrorStoreRefused, kMessageReadOnly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Refusal refusal = RefusalOf([&] { CheckWordToAdd(c.word, c.readOnly); });
        EXPECT_EQ(refusal.code, c.code);
        EXPECT_EQ(refusal.message, c.message);
    }
}

// The length rule counts both parts together and comes before the checks of each part, while
// read-only comes before the length. A lone dot, refused as a word, is accepted as a part of a
// pair.
TEST(WordChecks, RefusePairsInTheirOrder) {
    struct Case {
        const char *what;
        LM_UniString misspelling, correction;
        bool readOnly;
        short code;
        const char *message;
    };
    // 30 + 33 = 63 units is the longest pair accepted here, and 30 + 34 = 64 is refused. The 70
    // units exceed the limit alone, so that row can pair them with an empty correction and still
    // expect the length error.
    const std::string a30(30, 'a'), b33(33, 'b'), b34(34, 'b'), a70(70, 'a');
    const std::vector<Case> cases = {
        {"30 and 33 units", a30.c_str(), b33.c_str(), false, 0, ""},
        {"30 and 34 units", a30.c_str(), b34.c_str(), false, kErrorWordTooLong,
         kMessagePairTooLong},
        {"a long misspelling before an empty correction", a70.c_str(), "", false, kErrorWordTooLong,
         kMessagePairTooLong},
        {"an empty misspelling", "", "the", false, kErrorEmptyString, kMessageEmptyString},
        {"an empty correction", "teh", "", false, kErrorEmptyString, kMessageEmptyString},
        {"leading space", "teh", " the", false, kErrorPrecedingSpace, kMessagePrecedingSpace},
        {"trailing tab", "teh\t", "the", false, kErrorTrailingSpace, kMessageTrailingSpace},
        {"a lone dot is a part", ".", "the", false, 0, ""},
        {"an inner space", "teh", "t he", false, kErrorEmptyString, kMessageSeparatorInWord},
        {"the pair mark in a part", Units(u"t\x0001h"), "the", false, kErrorEmptyString,
         kMessageSeparatorInWord},
        {"a lone surrogate", "teh", Units(u"\xDFFF"), false, kErrorCannotConvert,
         kMessageCannotConvert},
        {"a control character in the misspelling",
         Units(u"t\x0008"
               u"eh"),
         "the", false, kErrorEmptyString, kMessageSeparatorInWord},
        {"a delete in the correction", "teh", Units(u"the\x007F"), false, kErrorEmptyString,
         kMessageSeparatorInWord},
        {"hyphen marks in a part",
         Units(u"t\x0002"
               u"eh"),
         "th\x04"
         "e",
         false, 0, ""},
        {"read-only first", "", "", true, kErrorStoreRefused, kMessageReadOnly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Refusal refusal =
            RefusalOf([&] { CheckWordPairToAdd(c.misspelling, c.correction, c.readOnly); });
        EXPECT_EQ(refusal.code, c.code);
        EXPECT_EQ(refusal.message, c.message);
    }
}

// Gives each test its own folder and one word list over added.txt in it.
class CustomWordListTest : public ::testing::Test {
protected:
    std::string Path() const { return dir.file("added.txt"); }
    // Writes the file before building the list, whose construction reads it. A second call
    // replaces the list, so a pointer returned earlier must not be used after it.
    CustomWordList *Make(const std::string &bytes, bool readOnly = false) {
        WriteBytes(Path(), bytes);
        list.reset(new CustomWordList(
            std::make_unique<UnicodeBackstore>(FileURL(Path()), kEnglish, readOnly)));
        return list.get();
    }
    // Declared before the list so that it is destroyed after it: the folder is still there while
    // the list and its store go away.
    TempDir dir;
    std::unique_ptr<CustomWordList> list;
};

// Alternates edits through the list with writes behind its back, to show which operations pick up
// foreign words and which do not.
TEST_F(CustomWordListTest, EditsReachTheFileAndTheListReReadsIt) {
    CustomWordList *words = Make("b\n");
    words->AddWord("a");
    EXPECT_EQ(WordsOf(words), (std::vector<std::string>{"a", "b"}));
    // Another writer's word shows after the next edit, which re-reads the store.
    WriteBytes(Path(), "a\nb\nz\n");
    words->AddWord("c");
    EXPECT_EQ(WordsOf(words), (std::vector<std::string>{"a", "b", "c", "z"}));
    words->RemoveWord("b");
    // Removing a word that the list does not hold is no error and leaves the other words alone.
    words->RemoveWord("not there");
    EXPECT_EQ(WordsOf(words), (std::vector<std::string>{"a", "c", "z"}));
    EXPECT_EQ(ReadBytes(Path()), "a\nc\nz\n");
    // A refused word changes nothing.
    EXPECT_EQ(ErrorOf([&] { words->AddWord("New York"); }), kErrorEmptyString);
    EXPECT_EQ(ReadBytes(Path()), "a\nc\nz\n");
    // Clearing empties the list at once, without reading the file again.
    WriteBytes(Path(), "a\nc\nz\nlate\n");
    // The word "late" never shows in the list, yet it leaves the file too, because clearing
    // empties the whole file rather than removing the known words.
    words->Clear();
    EXPECT_TRUE(WordsOf(words).empty());
    EXPECT_EQ(ReadBytes(Path()), "");
}

// Good words are added even when others in the same call are refused; the refusal is thrown only
// after the good ones have reached the store.
TEST_F(CustomWordListTest, AddsManyWordsInOneWriteAndReportsTheFirstRefusal) {
    WriteBytes(Path(), "b\n");
    std::unique_ptr<CountingStore> counting =
        std::make_unique<CountingStore>(FileURL(Path()), kEnglish, false);
    // Ownership moves into the list on the next line, so this plain pointer is the way left to
    // read the counters. It is valid as long as the list keeps its store.
    CountingStore *store = counting.get();
    list.reset(new CustomWordList(std::move(counting)));
    const Refusal refusal = RefusalOf([&] {
        // Two of the five words are refused, " bad" and ".". Both carry kErrorPrecedingSpace, so
        // only the message proves that the first refusal is the one reported. The word b is in the
        // file already and is still passed to the store, which merges it.
        list->AddWords({LM_UniString("d"), LM_UniString(" bad"), LM_UniString("a"),
                        LM_UniString("."), LM_UniString("b")});
    });
    EXPECT_EQ(refusal.code, kErrorPrecedingSpace);
    EXPECT_EQ(refusal.message, kMessagePrecedingSpace);
    EXPECT_EQ(store->singleAdds, 0);
    EXPECT_EQ(store->bulkAdds, 1);
    EXPECT_EQ(store->bulkWords, (std::vector<std::string>{"d", "a", "b"}));
    EXPECT_EQ(WordsOf(list.get()), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(ReadBytes(Path()), "a\nb\nd\n");
    // Words the file holds already cause no write at all.
    FileWatch watch(Path());
    list->AddWords({LM_UniString("a"), LM_UniString("d")});
    EXPECT_FALSE(watch.Replaced());
}

// Removing the folder after construction makes each later write fail while the list already holds
// its words. A failed edit must leave those words as they were, even when the edit is Clear.
TEST_F(CustomWordListTest, AListWhoseFileCannotBeWrittenRefusesTheEdit) {
    const std::string folder = dir.file("gone");
    std::filesystem::create_directory(folder);
    WriteBytes(folder + "/added.txt", "a\n");
    list.reset(new CustomWordList(
        std::make_unique<UnicodeBackstore>(FileURL(folder + "/added.txt"), kEnglish, false)));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(ErrorOf([&] { list->AddWord("b"); }), kErrorIO);
    EXPECT_EQ(ErrorOf([&] { list->AddWords({LM_UniString("b")}); }), kErrorIO);
    EXPECT_EQ(ErrorOf([&] { list->RemoveWord("a"); }), kErrorIO);
    EXPECT_EQ(ErrorOf([&] { list->Clear(); }), kErrorIO);
    EXPECT_EQ(WordsOf(list.get()), std::vector<std::string>{"a"});
}

TEST_F(CustomWordListTest, AListThatCannotReadItsStoreLeavesTheStoreToTheCaller) {
    // A store whose words cannot be read.
    class UnreadableStore : public UnicodeBackstore {
    public:
        using UnicodeBackstore::UnicodeBackstore;
        void GetWords(std::set<LM_UniString> &) override {
            throw LM_exception(kErrorCannotOpenFile, kMessageCannotOpenFile);
        }
    };
    // Declared as a pointer to Backstore, the type the constructor takes. From a pointer to the
    // derived class a temporary would be made, which would take the store with it, and the check
    // below would find the pointer empty whatever the constructor did.
    std::unique_ptr<Backstore> store =
        std::make_unique<UnreadableStore>(FileURL(Path()), kEnglish, false);
    EXPECT_EQ(ErrorOf([&] { CustomWordList refused(std::move(store)); }), kErrorCannotOpenFile);
    // Has to stop the test on failure, since the next line dereferences the pointer.
    ASSERT_TRUE(store) << "the caller keeps what a failed construction was handed";
    EXPECT_EQ(store->GetFileURL().GetPath(), Path());
}

TEST_F(CustomWordListTest, ReadOnlyListsRefuseEditsButStillReadChanges) {
    CustomWordList *words = Make("a\n", true);
    struct Case {
        const char *what;
        std::function<void()> edit;
    };
    // Adding an empty word expects kErrorStoreRefused and not kErrorEmptyString: the read-only
    // check comes first.
    const std::vector<Case> cases = {
        {"add", [&] { words->AddWord("b"); }},
        {"add empty", [&] { words->AddWord(""); }},
        {"remove", [&] { words->RemoveWord("a"); }},
        {"clear", [&] { words->Clear(); }},
        {"add many", [&] { words->AddWords({LM_UniString("b")}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(c.edit), kErrorStoreRefused);
    }
    EXPECT_EQ(ReadBytes(Path()), "a\n");
    // A stale read-only list is read again: reading is no edit.
    WriteBytes(Path(), "a\nb\n");
    words->MarkStale();
    EXPECT_EQ(WordsOf(words), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(words->IsStale());
}

// Staleness is a mark set from outside; the list does not notice a changed file by itself. Here
// the file gains b, which stays invisible until the mark is set and the list is used.
TEST_F(CustomWordListTest, StaleListsReadTheStoreAtTheirNextUse) {
    CustomWordList *words = Make("a\n");
    WriteBytes(Path(), "a\nb\n");
    EXPECT_EQ(WordsOf(words), std::vector<std::string>{"a"}) << "not stale: no read";
    words->MarkStale();
    // An edit re-reads the store but leaves the mark: the next Begin reads again.
    words->AddWord("c");
    EXPECT_TRUE(words->IsStale());
    // Reading the list performs the pending read and takes the mark away, as the next line checks.
    EXPECT_EQ(Texts(words->GetWordList()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(words->IsStale());
    WriteBytes(Path(), "z\n");
    words->MarkStale();
    EXPECT_EQ(WordsOf(words), std::vector<std::string>{"z"});
}

// The stream gets one word per line in the list's sorted order and not in the file's: "b, a, é"
// comes out as "a, b, é". An empty list writes nothing, not even a line feed.
TEST_F(CustomWordListTest, WritesItsWordsToAStream) {
    std::ostringstream empty, filled;
    empty << static_cast<const IWordList *>(Make(""));
    EXPECT_EQ(empty.str(), "");
    filled << static_cast<const IWordList *>(Make("b\na\n\xC3\xA9\n"));
    EXPECT_EQ(filled.str(), "a\nb\n\xC3\xA9\n");
}

} // namespace
} // namespace quorlex::test
