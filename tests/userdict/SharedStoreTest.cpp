// The store stacks of shared word lists and the hub: what a change announces, locks and writes
// and in which order, what reaches the engine-side copies, the registry of stores by file, and
// the replay of another process's change.
#include "userdict/IStitch.h"

#include "UserDictTestSupport.h"
#include "support/RecordingUserDictionaryService.h"
#include "support/TestSupport.h"
#include "userdict/CustomWordList.h"
#include "userdict/DistributedStore.h"
#include "userdict/SharingErrors.h"
#include "userdict/SharingSeams.h"
#include "userdict/StitchBackstore.h"
#include "userdict/UnicodeBackstore.h"
#include "userdict/UserDictionaryErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>

namespace quorlex::test {
namespace {

// Replaces the sharing hooks so that announcements and locks become lines in one list of events,
// which lets a test compare their order and the file's content at each step. The hub is reached
// through GetInstance and so is shared by the tests, which is why lists have to unregister their
// stores when they go away.
class SharedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from the defaults, so the hooks not replaced below keep their usual behaviour.
        SharingSeams seams = DefaultSharingSeams();
        seams.postChange = [this](const FileURL &file, const SharedDictionaryChange &change,
                                  uint64_t number) {
            // An announcement without a word leaves two spaces in a row, as in "post reload
            // added.txt #3". The line is stored before failPosting runs, so a failed announcement
            // is listed as well.
            events.push_back("post " + change.action + " " + Utf8(change.word) + " " +
                             file.GetLastPathComponent() + " #" + std::to_string(number));
            if (failPosting)
                failPosting();
        };
        seams.runLocked = [this](const FileURL &file,
                                 const std::function<void(FileChangeNumber &)> &step) {
            // The brackets show the file's bytes on entry and on exit: "lock []" followed by
            // "unlock [cat\n]" means that the write happened inside. No real lock is taken. When
            // the step throws, the unlock line is missing.
            events.push_back("lock [" + ReadBytes(file.GetPath()) + "]");
            step(counter);
            events.push_back("unlock [" + ReadBytes(file.GetPath()) + "]");
        };
        SetSharingSeams(seams);
    }
    // The hooks hold a pointer to this fixture, so they have to be gone before it is destroyed.
    // The lists are destroyed after this call, with the default hooks in place.
    void TearDown() override { ResetSharingSeams(); }

    IStitch *Hub() { return IStitch::GetInstance(); }
    std::string Added() const { return dir.file("added.txt"); }
    // The fixture owns each list through its own pointer, so the returned address stays valid when
    // further lists are added.
    CustomWordList *SharedList(bool readOnly = false) {
        lists.emplace_back(new CustomWordList(
            Hub()->CreateAddedWordsStore(&listeners, FileURL(dir.path()), kEnglish, readOnly)));
        return lists.back().get();
    }

    // The file's change number, as its lock would keep it.
    struct Counter : FileChangeNumber {
        uint64_t Get() const override { return number; }
        // Counts up before returning, so the first change of a test is #1.
        uint64_t TakeNext() override { return ++number; }
        uint64_t number = 0;
    } counter;
    TempDir dir;
    std::vector<std::string> events;
    // Set: the announcement fails so.
    std::function<void()> failPosting;
    // Declared before the lists because their stores are handed its address; in this order it is
    // destroyed after them.
    std::vector<UserDictionaryService *> listeners;
    std::vector<std::unique_ptr<CustomWordList>> lists;
};

// Takes each stack apart from the top: the store that repeats changes to the copies, the one that
// announces and locks, and the one that writes the file. The file name depends on both the list
// and the language: excluded words go to excluded.txt when neutral, but to exceptions.txt for
// de_DE.
TEST_F(SharedStoreTest, SharedStacksLiveInTheDictionarysFolder) {
    struct Case {
        const char *what;
        unsigned short language;
        bool excluded;
        const char *file;
        unsigned kind;
    };
    const std::vector<Case> cases = {
        {"added words", kEnglish, false, "added.txt", kAddedWordList},
        {"added words for every language", kLanguageNeutral, false, "added.txt", kAddedWordList},
        {"excluded words for every language", kLanguageNeutral, true, "excluded.txt",
         kExcludedWordList},
        {"excluded words of de_DE", kGerman, true, "exceptions.txt", kExcludedWordList},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Backstore> store =
            c.excluded
                ? Hub()->CreateExcludedWordsStore(nullptr, FileURL(dir.path()), c.language, false)
                : Hub()->CreateAddedWordsStore(nullptr, FileURL(dir.path()), c.language, false);
        auto *top = dynamic_cast<DistributedStore *>(store.get());
        // Stops the test here when the layer is of another type, since the pointer is dereferenced
        // next.
        ASSERT_NE(top, nullptr);
        auto *middle = dynamic_cast<StitchBackstore *>(top->GetStoreBelow());
        ASSERT_NE(middle, nullptr);
        EXPECT_NE(dynamic_cast<UnicodeBackstore *>(middle->GetStoreBelow()), nullptr);
        EXPECT_EQ(top->GetKind(), c.kind);
        EXPECT_EQ(top->GetLanguage(), c.language);
        EXPECT_EQ(store->GetFileURL().GetPath(), dir.file(c.file));
        // Checked before a word is added: creating the stack is enough for the file to exist.
        EXPECT_TRUE(Exists(dir.file(c.file)));
        // The words are read through the word list; the stack itself iterates over none.
        store->AddWord("cat");
        store->First();
        EXPECT_TRUE(store->AtEnd());
    }
}

// The rows build on each other and cannot be reordered: each finds the file as the row before left
// it, and the numbers run from #1 to #4.
TEST_F(SharedStoreTest, ChangesAreAnnouncedWithTheirNumberAfterTheWriteUnderTheLock) {
    RecordingUserDictionaryService copy;
    listeners.push_back(&copy);
    CustomWordList *list = SharedList();
    struct Case {
        const char *what;
        std::function<void()> change;
        std::vector<std::string> events;
        std::vector<std::string> copyCalls;
    };
    // Each change: lock, write, announce, unlock; then the list re-reads under the lock.
    const std::vector<Case> cases = {
        {"a word",
         [&] { list->AddWord("cat"); },
         {"lock []", "post addword cat added.txt #1", "unlock [cat\n]", "lock [cat\n]",
          "unlock [cat\n]"},
         {"AddWord 0 cat"}},
        {"a removal",
         [&] { list->RemoveWord("cat"); },
         {"lock [cat\n]", "post removeword cat added.txt #2", "unlock []", "lock []", "unlock []"},
         {"RemoveWord 0 cat"}},
        {"many words",
         [&] {
             list->AddWords({LM_UniString("b"), LM_UniString("a")});
         },
         {"lock []", "post reload  added.txt #3", "unlock [a\nb\n]"},
         {"AddWords 0 b,a"}},
        {"clearing",
         [&] { list->Clear(); },
         {"lock [a\nb\n]", "post clear  added.txt #4", "unlock []"},
         {"Clear 0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the lines left by building the list and by the row before, so that each comparison
        // covers one change alone.
        events.clear();
        copy.calls.clear();
        c.change();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(copy.calls, c.copyCalls);
    }
}

// Shows the order write, announce, tell the copies: when announcing fails, the word is already in
// the file, but the copies have not heard of it.
TEST_F(SharedStoreTest, AFailedAnnouncementIsReportedAfterTheWrite) {
    RecordingUserDictionaryService copy;
    listeners.push_back(&copy);
    CustomWordList *list = SharedList();
    failPosting = [] { throw LM_exception(kErrorInternal, kMessageNoNotificationCenter); };
    EXPECT_EQ(ErrorOf([&] { list->AddWord("cat"); }), kErrorInternal);
    EXPECT_EQ(ReadBytes(Added()), "cat\n");
    EXPECT_TRUE(copy.calls.empty());
}

// Clear treats a failed announcement differently from AddWord: an ordinary error is dropped, which
// the first row expects as code 0, while both forms of running out of memory reach the caller as
// kErrorOutOfMemory.
TEST_F(SharedStoreTest, ClearingDropsAFailedAnnouncementButNeverRunningOutOfMemory) {
    CustomWordList *list = SharedList();
    struct Case {
        const char *what;
        std::function<void()> fail;
        short code;
    };
    const std::vector<Case> cases = {
        {"no notification center",
         [] { throw LM_exception(kErrorInternal, kMessageNoNotificationCenter); }, 0},
        {"out of memory", [] { throw std::bad_alloc(); }, kErrorOutOfMemory},
        {"out of memory as the library reports it", [] { throw LM_exception(kErrorOutOfMemory); },
         kErrorOutOfMemory},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Announcing has to work again for the setup below. The added word gives Clear something
        // to remove; over a file that was already empty, the last check would prove nothing.
        failPosting = nullptr;
        list->AddWord("cat");
        failPosting = c.fail;
        EXPECT_EQ(ErrorOf([&] { list->Clear(); }), c.code);
        EXPECT_EQ(ReadBytes(Added()), "") << "the file was emptied before the announcement";
    }
}

// The copies and the other processes must not learn of a word that never reached the file.
TEST_F(SharedStoreTest, AFailedWriteTellsNoCopy) {
    const std::string folder = dir.file("gone");
    std::filesystem::create_directory(folder);
    RecordingUserDictionaryService copy;
    listeners.push_back(&copy);
    std::unique_ptr<CustomWordList> list(new CustomWordList(
        Hub()->CreateAddedWordsStore(&listeners, FileURL(folder), kEnglish, false)));
    std::filesystem::remove_all(folder);
    events.clear();
    EXPECT_EQ(ErrorOf([&] { list->AddWord("cat"); }), kErrorIO);
    EXPECT_EQ(ErrorOf([&] { list->Clear(); }), kErrorIO);
    EXPECT_TRUE(copy.calls.empty());
    // Looks for announcements alone, since lock lines may be present. rfind with position 0
    // returns 0 just when the line begins with "post".
    for (const std::string &event : events)
        EXPECT_NE(event.rfind("post", 0), 0u) << "a failed write is announced to no one";
}

// At this layer a read-only change is ignored without an error, whereas a read-only CustomWordList
// throws. Not even a lock line appears, and the file is not created.
TEST_F(SharedStoreTest, AReadOnlyStitchStorePostsAndWritesNothing) {
    StitchBackstore store(FileURL(Added()),
                          std::make_unique<UnicodeBackstore>(FileURL(Added()), kEnglish, true),
                          true);
    store.AddWord("cat");
    store.AddWordPair("teh", "the");
    store.RemoveWord("cat");
    store.Clear();
    store.AddWords({LM_UniString("a")});
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Exists(Added()));
}

TEST_F(SharedStoreTest, APairIsAnnouncedAsOneWordAndReachesTheCopiesAsAPair) {
    RecordingUserDictionaryService copy;
    listeners.push_back(&copy);
    SharedList();
    // Works on the store directly in order to pass a pair through the whole stack.
    Backstore *store = lists.back()->GetStore();
    events.clear();
    store->AddWordPair("teh", "the");
    // Index 0 is the lock line, so the announcement is at index 1. It carries both parts joined by
    // U+0001, the same form as the line in the file.
    EXPECT_EQ(events.at(1), "post addword teh\x01the added.txt #1");
    EXPECT_EQ(copy.calls, std::vector<std::string>{"AddWordPair teh the"});
    EXPECT_EQ(ReadBytes(Added()), "teh\x01the\n");
}

// Two lists over one file, each with its own listeners, stand for two users of the file in one
// process. Each copy hears the change once, from its own store.
TEST_F(SharedStoreTest, ReplaysAnotherProcesssChangeOnEveryStoreOfTheFile) {
    RecordingUserDictionaryService firstCopy, secondCopy;
    std::vector<UserDictionaryService *> otherListeners = {&secondCopy};
    listeners.push_back(&firstCopy);
    CustomWordList *first = SharedList();
    std::unique_ptr<CustomWordList> second(new CustomWordList(
        Hub()->CreateAddedWordsStore(&otherListeners, FileURL(dir.path()), kEnglish, false)));
    EXPECT_EQ(Hub()->GetRegisteredStores(FileURL(Added())).size(), 2u);

    // Another process wrote the file and announced the word.
    WriteBytes(Added(), "cat\n");
    FileWatch watch(Added());
    events.clear();
    // This change carries no number, so the file has to confirm it: cat was written above, hence
    // the copies are told.
    Hub()->OnStitchNotification(SharedDictionaryChange("addword", LM_UniString("cat").c_str()),
                                FileURL(Added()));
    // A replay announces nothing; one without a change number reads the file under its lock,
    // once for each of the two stores.
    EXPECT_EQ(events, (std::vector<std::string>{"lock [cat\n]", "unlock [cat\n]", "lock [cat\n]",
                                                "unlock [cat\n]"}));
    EXPECT_FALSE(watch.Replaced()) << "a replay does not write";
    EXPECT_EQ(firstCopy.calls, std::vector<std::string>{"AddWord 0 cat"});
    EXPECT_EQ(secondCopy.calls, std::vector<std::string>{"AddWord 0 cat"});
    EXPECT_TRUE(first->IsStale());
    EXPECT_TRUE(second->IsStale());
    EXPECT_EQ(WordsOf(first), std::vector<std::string>{"cat"});
    EXPECT_TRUE(first->GetStore()->IsNotifying()) << "notifications are on again";

    struct Case {
        const char *action;
        std::u16string word;
        std::string file; // what the other process left in the file
        std::vector<std::string> copyCalls;
        bool stale;
    };
    // A reload reads the file again and gives the copies its words anew. A change without a
    // number is taken only as far as the file bears it out.
    const std::vector<Case> cases = {
        {"addword", u"teh\x0001the", "cat\nteh\x01the\n", {"AddWord 0 teh\x01the"}, true},
        {"removeword", u"cat", "teh\x01the\n", {"RemoveWord 0 cat"}, true},
        {"clear", u"", "", {"Clear 0"}, true},
        {"reload", u"", "cat\n", {"Clear 0", "AddWordList 0 cat"}, true},
        {"rename", u"cat", "cat\n", {}, false},
        {"addword", u"dog", "cat\n", {}, true},
        {"removeword", u"cat", "cat\n", {}, true},
        {"clear", u"", "cat\n", {}, true},
        {"addword", std::u16string(64, u'a'), "cat\n" + std::string(64, 'a') + "\n", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.action) + " over " + std::to_string(c.file.size()) + " bytes");
        WriteBytes(Added(), c.file);
        // Takes away the stale mark left by the row before; without this, the row that expects
        // false would fail.
        first->Refresh();
        firstCopy.calls.clear();
        Hub()->OnStitchNotification(SharedDictionaryChange(c.action, Units(c.word)),
                                    FileURL(Added()));
        EXPECT_EQ(firstCopy.calls, c.copyCalls);
        EXPECT_EQ(first->IsStale(), c.stale);
    }
    // Covers all the replays above. The test's own WriteBytes calls do not count as a replacement,
    // or this check could not hold.
    EXPECT_FALSE(watch.Replaced());
    // A change of another file reaches none of them.
    firstCopy.calls.clear();
    Hub()->OnStitchNotification(SharedDictionaryChange("clear", LM_UniString()),
                                FileURL(dir.file("exceptions.txt")));
    EXPECT_TRUE(firstCopy.calls.empty());
}

// An exception from a copy travels out through the hub, and the store must be switched back on
// regardless: while suspended, a change reaches the copies but not the file.
TEST_F(SharedStoreTest, AFailingCopyEndsTheReplayAndNotificationsResume) {
    RecordingUserDictionaryService copy;
    copy.failOn = "AddWord";
    listeners.push_back(&copy);
    CustomWordList *list = SharedList();
    // Without x in the file the change would not be confirmed, the copy would not be called and
    // nothing would fail.
    WriteBytes(Added(), "x\n");
    EXPECT_EQ(ErrorOf([&] {
                  Hub()->OnStitchNotification(SharedDictionaryChange("addword", LM_UniString("x")),
                                              FileURL(Added()));
              }),
              kErrorInternal);
    EXPECT_TRUE(list->GetStore()->IsNotifying());
}

// Runs both orders of destruction, so that removing either the first or the second entry of the
// file is covered.
TEST_F(SharedStoreTest, StoresAreUnregisteredOneByOne) {
    const FileURL file(Added());
    for (bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "first list destroyed first" : "second list destroyed first");
        SharedList();
        SharedList();
        // After the lists are gone these addresses serve only for comparison and lookup; they are
        // not dereferenced.
        Backstore *firstStore = lists[0]->GetStore();
        Backstore *secondStore = lists[1]->GetStore();
        EXPECT_EQ(Hub()->GetRegisteredStores(file),
                  (std::vector<Backstore *>{firstStore, secondStore}));
        EXPECT_EQ(Hub()->FindWordList(firstStore), lists[0].get());
        {
            // A further store of the same file (as an export makes) leaves the others alone.
            UnicodeBackstore further(file, kEnglish, false);
        }
        EXPECT_EQ(Hub()->GetRegisteredStores(file).size(), 2u);
        lists[firstGoesFirst ? 0 : 1].reset();
        EXPECT_EQ(Hub()->GetRegisteredStores(file),
                  std::vector<Backstore *>{firstGoesFirst ? secondStore : firstStore});
        // Also prepares the next round, which expects its new lists at indexes 0 and 1.
        lists.clear();
        EXPECT_TRUE(Hub()->GetRegisteredStores(file).empty());
        EXPECT_EQ(Hub()->FindWordList(firstStore), nullptr);
        // No replay reaches a destroyed store (the sanitizer would see it).
        Hub()->OnStitchNotification(SharedDictionaryChange("addword", LM_UniString("x")), file);
    }
}

// Places the store directly on a file store, without the announcing layer, so this test needs
// neither the hub nor the replaced hooks.
TEST(DistributedStore, RepeatsEveryChangeToEachCopyInOrder) {
    TempDir dir;
    const std::string path = dir.file("list.txt");
    RecordingUserDictionaryService one, two;
    std::vector<UserDictionaryService *> listeners = {&one, &two};
    DistributedStore store(&listeners,
                           std::make_unique<UnicodeBackstore>(FileURL(path), kGerman, false), 3,
                           kExcludedWordList, false);
    store.AddWord("cat");
    // The two bulk calls reach the copies differently: AddWords arrives as AddWordList with the
    // words sorted, a,b, while AddWordsAndGetWords arrives as AddWords with the caller's vector.
    store.AddWords({LM_UniString("b"), LM_UniString("a")});
    std::set<LM_UniString> out;
    store.AddWordsAndGetWords({LM_UniString("d")}, out);
    store.RemoveWord("cat");
    store.Clear();
    const std::vector<std::string> expected = {"AddWord 1 cat", "AddWordList 1 a,b", "AddWords 1 d",
                                               "RemoveWord 1 cat", "Clear 1"};
    EXPECT_EQ(one.calls, expected);
    EXPECT_EQ(two.calls, expected);
    // The result is everything the store held at that moment, not just the added d: cat was
    // removed only afterwards.
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"a", "b", "cat", "d"}));
    EXPECT_FALSE(store.DeleteFile());
    EXPECT_TRUE(Exists(path));
    EXPECT_FALSE(store.IsFileReadOnly());
    // Suspended, a change reaches only the copies.
    store.SuspendNotifications();
    store.AddWord("zebra");
    store.ResumeNotifications();
    // The file is still empty from the Clear above, so zebra was not written, although both the
    // call and the copies took it.
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(one.calls.back(), "AddWord 1 zebra");
}

} // namespace
} // namespace quorlex::test
