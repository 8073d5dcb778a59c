// The hub's replay of other processes' changes, with another process played over the in-memory
// loopback: every kind of change reaches a second store in order, a process never replays its
// own posts, change numbers keep the copies in step with the file, losses rebuild everything,
// replays run on the thread that owns the store, and a read-only shared stack refuses edits.
#include <gtest/gtest.h>

#include "SharedDictionaryPump.h"
#include "platform/LoopbackChangeTransport.h"
#include "support/RecordingUserDictionaryService.h"
#include "userdict/CustomWordList.h"
#include "userdict/IStitch.h"
#include "userdict/MutexLocker.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/SharedDictionaryNotification.h"
#include "userdict/SharedMutex.h"
#include "userdict/UnicodeBackstore.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/sharing/SharingTestSupport.h"

#include <poll.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace quorlex;
using quorlex::test::ErrorOf;
using quorlex::test::ReadBytes;
using quorlex::test::RecordingUserDictionaryService;
using quorlex::test::Units;
using quorlex::test::WordsOf;

namespace {

constexpr unsigned short kLanguage = test::kEnglish;
// Another process of the test's own process number: the loopback vouches for that number.
const std::string kOtherPeer = std::to_string(::getpid()) + "-7-other";

bool Readable(int fd) {
    pollfd p = {fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// An engine-side copy that also notes the thread of every call.
class ThreadNotingCopy : public RecordingUserDictionaryService {
public:
    void AddWord(LM_UniString const &word, unsigned kind) override {
        threads.push_back(std::this_thread::get_id());
        RecordingUserDictionaryService::AddWord(word, kind);
    }
    std::vector<std::thread::id> threads;
};

// An engine-side copy that runs out of memory at the first word it is given.
class ExhaustedOnceCopy : public RecordingUserDictionaryService {
public:
    void AddWord(LM_UniString const &word, unsigned kind) override {
        if (!exhausted) {
            exhausted = true;
            throw std::bad_alloc();
        }
        RecordingUserDictionaryService::AddWord(word, kind);
    }
    bool exhausted = false;
};

class HubOverLoopback : public ::testing::Test {
protected:
    void SetUp() override { Join(0); }
    void TearDown() override {
        lists.clear();
        SharedDictionaryCenter::Instance().UseTransport(nullptr);
    }
    void Join(size_t capacity) {
        network = std::make_unique<platform::LoopbackNetwork>(capacity);
        SharedDictionaryCenter::Instance().UseTransport(
            std::shared_ptr<platform::ChangeTransport>(network->Join("1-1-self")));
        other = network->Join(kOtherPeer);
    }
    IStitch *Hub() { return IStitch::GetInstance(); }
    std::string Added() const { return dir.path() + "/added.txt"; }
    // A shared list of this process over the added words, with the copies given.
    CustomWordList *List(std::vector<UserDictionaryService *> &copies, bool readOnly = false) {
        lists.emplace_back(new CustomWordList(
            Hub()->CreateAddedWordsStore(&copies, FileURL(dir.path()), kLanguage, readOnly)));
        return lists.back().get();
    }
    CustomWordList *ExcludedList(std::vector<UserDictionaryService *> &copies) {
        lists.emplace_back(new CustomWordList(
            Hub()->CreateExcludedWordsStore(&copies, FileURL(dir.path()), kLanguage, false)));
        return lists.back().get();
    }
    // Another process changes the added words as a shared store does: under the file's lock it
    // takes the next change number, rewrites the file, and announces the change (unless told
    // not to, as when its announcement is lost).
    void ChangeAsOther(const std::string &action, const std::function<void(Backstore &)> &write,
                       const LM_UniString &word = LM_UniString(), bool announce = true) {
        SharedMutex mutex{FileURL(Added())};
        MutexLocker locker(&mutex);
        const uint64_t number = mutex.TakeNextChangeNumber();
        UnicodeBackstore file(FileURL(Added()), kLanguage, false);
        write(file);
        last = EncodeSharedDictionaryNotification(
            MakeSharedDictionaryNotification(action, word, Added(), kOtherPeer, number));
        if (announce)
            other->Broadcast(last);
    }
    void AddAsOther(const char *word, bool announce = true) {
        ChangeAsOther(
            "addword", [&](Backstore &file) { file.AddWord(word); }, word, announce);
    }

    test::PrivateRuntime runtime;
    test::TempDir dir;
    std::unique_ptr<platform::LoopbackNetwork> network;
    std::unique_ptr<platform::LoopbackChangeTransport> other;
    std::vector<std::unique_ptr<CustomWordList>> lists;
    std::string last; // the last announcement of the other process
};

TEST_F(HubOverLoopback, EveryKindOfChangeReachesASecondStoreInOrder) {
    RecordingUserDictionaryService copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    CustomWordList *list = List(copies);
    struct Case {
        const char *what;
        std::function<void()> change;
        std::vector<std::string> copyCalls;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"a word", [&] { AddAsOther("cat"); }, {"AddWord 0 cat"}, {"cat"}},
        {"a pair arrives as one word",
         [&] {
             ChangeAsOther(
                 "addword", [](Backstore &file) { file.AddWordPair("teh", "the"); },
                 Units(u"teh\u0001the"));
         },
         {"AddWord 0 teh\x01the"},
         {"cat", "teh\x01the"}},
        {"words in bulk rebuild the copies from the file",
         [&] {
             ChangeAsOther("reload", [](Backstore &file) {
                 file.AddWords({LM_UniString("emu"), LM_UniString("dog")});
             });
         },
         {"Clear 0", "AddWordList 0 cat,dog,emu,teh\x01the"},
         {"cat", "dog", "emu", "teh\x01the"}},
        {"a removal",
         [&] {
             ChangeAsOther(
                 "removeword", [](Backstore &file) { file.RemoveWord("cat"); }, "cat");
         },
         {"RemoveWord 0 cat"},
         {"dog", "emu", "teh\x01the"}},
        {"a clear",
         [&] { ChangeAsOther("clear", [](Backstore &file) { file.Clear(); }); },
         {"Clear 0"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        copy.calls.clear();
        c.change();
        EXPECT_TRUE(copy.calls.empty()) << "nothing is replayed before the pump";
        EXPECT_EQ(PumpSharedDictionaryChanges(), 1);
        EXPECT_EQ(copy.calls, c.copyCalls);
        EXPECT_TRUE(list->IsStale());
        EXPECT_EQ(WordsOf(list), c.words);
        EXPECT_EQ(std::vector<std::string>(copy.words[0].begin(), copy.words[0].end()), c.words);
    }
    // Several changes before one pump are replayed in the order they were written.
    copy.calls.clear();
    AddAsOther("a");
    AddAsOther("b");
    ChangeAsOther(
        "removeword", [](Backstore &file) { file.RemoveWord("a"); }, "a");
    EXPECT_EQ(PumpSharedDictionaryChanges(), 3);
    EXPECT_EQ(copy.calls,
              (std::vector<std::string>{"AddWord 0 a", "AddWord 0 b", "RemoveWord 0 a"}));
}

TEST_F(HubOverLoopback, AProcessNeverReplaysItsOwnPosts) {
    network->SetEchoToSender(true);
    RecordingUserDictionaryService copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    CustomWordList *list = List(copies);
    list->AddWord("own");
    EXPECT_EQ(copy.calls, std::vector<std::string>{"AddWord 0 own"});
    platform::TransportMessage message;
    ASSERT_TRUE(other->Receive(message)) << "the other process hears it";
    SharedDictionaryNotification n;
    ASSERT_TRUE(DecodeSharedDictionaryNotification(message.bytes, n));
    EXPECT_EQ(n.action, "addword");
    EXPECT_EQ(n.dict, Added());
    EXPECT_NE(n.change, 0u);
    EXPECT_EQ(PumpSharedDictionaryChanges(), 0) << "its own echo is not replayed";
    EXPECT_EQ(copy.calls, std::vector<std::string>{"AddWord 0 own"});
    EXPECT_FALSE(list->IsStale());
}

TEST_F(HubOverLoopback, ChangeNumbersKeepTheCopiesInStepWithTheFile) {
    RecordingUserDictionaryService copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    CustomWordList *list = List(copies);
    // A gap (an announcement that never came) rebuilds the copies from the file.
    AddAsOther("a");
    AddAsOther("b", false);
    AddAsOther("c");
    EXPECT_EQ(PumpSharedDictionaryChanges(), 2);
    EXPECT_EQ(copy.calls,
              (std::vector<std::string>{"AddWord 0 a", "Clear 0", "AddWordList 0 a,b,c"}));
    // An announcement the copies hold already changes nothing.
    copy.calls.clear();
    other->Broadcast(last);
    PumpSharedDictionaryChanges();
    EXPECT_TRUE(copy.calls.empty());
    // An own change written while another process's change is still on its way takes that
    // change first, so both reach the copies in the order they were written...
    AddAsOther("d");
    list->AddWord("e");
    EXPECT_EQ(copy.calls, (std::vector<std::string>{"AddWord 0 d", "AddWord 0 e"}));
    copy.calls.clear();
    EXPECT_EQ(PumpSharedDictionaryChanges(), 0);
    // ... and when that change was never announced, the copies are rebuilt from the file.
    AddAsOther("f", false);
    list->AddWord("g");
    EXPECT_EQ(copy.calls, (std::vector<std::string>{"Clear 0", "AddWordList 0 a,b,c,d,e,f,g"}));
    EXPECT_EQ(WordsOf(list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
}

TEST_F(HubOverLoopback, AForgedChangeNeitherHidesTheRealOneNorEditsACopy) {
    RecordingUserDictionaryService copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    CustomWordList *list = List(copies);
    AddAsOther("a");
    ASSERT_EQ(PumpSharedDictionaryChanges(), 1);
    copy.calls.clear();
    // A third process sends, in the writer's name, the next change number of the file with a
    // word of its own: the kernel tells who sent it, and it is dropped.
    std::unique_ptr<platform::LoopbackChangeTransport> forger = network->Join("forger");
    forger->SetSenderPid(static_cast<int>(::getpid()) + 1);
    {
        SharedMutex mutex{FileURL(Added())};
        MutexLocker locker(&mutex);
        forger->Broadcast(EncodeSharedDictionaryNotification(MakeSharedDictionaryNotification(
            "addword", LM_UniString("evil"), Added(), kOtherPeer, mutex.GetChangeNumber() + 1)));
    }
    const unsigned long refused = SharedDictionaryCenter::Instance().GetRefusedCount();
    AddAsOther("real");
    EXPECT_EQ(PumpSharedDictionaryChanges(), 1);
    EXPECT_EQ(SharedDictionaryCenter::Instance().GetRefusedCount(), refused + 1);
    EXPECT_EQ(copy.calls, std::vector<std::string>{"AddWord 0 real"});
    // A process that names itself truly, but announces changes without a number that the file
    // does not bear out, edits no copy.
    copy.calls.clear();
    std::unique_ptr<platform::LoopbackChangeTransport> honest = network->Join("honest");
    for (const char *action : {"addword", "removeword", "clear"})
        honest->Broadcast(EncodeSharedDictionaryNotification(MakeSharedDictionaryNotification(
            action, LM_UniString(std::string(action) == "addword" ? "evil" : "a"), Added(),
            "honest", 0)));
    EXPECT_EQ(PumpSharedDictionaryChanges(), 3);
    EXPECT_TRUE(copy.calls.empty());
    EXPECT_EQ(WordsOf(list), (std::vector<std::string>{"a", "real"}));
    EXPECT_EQ(std::vector<std::string>(copy.words[0].begin(), copy.words[0].end()),
              (std::vector<std::string>{"a", "real"}));
}

TEST_F(HubOverLoopback, LostAnnouncementsRebuildEveryStoreOfTheProcess) {
    TearDown();
    Join(2);
    RecordingUserDictionaryService added, excluded;
    std::vector<UserDictionaryService *> addedCopies = {&added}, excludedCopies = {&excluded};
    List(addedCopies);
    CustomWordList *excludedList = ExcludedList(excludedCopies);
    for (const char *word : {"w1", "w2", "w3", "w4"})
        AddAsOther(word);
    PumpSharedDictionaryChanges();
    EXPECT_EQ(added.calls, (std::vector<std::string>{"Clear 0", "AddWordList 0 w1,w2,w3,w4"}));
    EXPECT_EQ(excluded.calls, (std::vector<std::string>{"Clear 1", "AddWordList 1 "}));
    EXPECT_TRUE(excludedList->IsStale());
}

TEST_F(HubOverLoopback, RunningOutOfMemoryInAReplayIsReportedAndTheNextPumpRebuilds) {
    ExhaustedOnceCopy copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    List(copies);
    AddAsOther("cat");
    AddAsOther("dog");
    EXPECT_EQ(ErrorOf([] { PumpSharedDictionaryChanges(); }), kErrorOutOfMemory);
    EXPECT_TRUE(copy.calls.empty());
    // The replays taken with the failing one are not lost: the copies are read anew.
    EXPECT_EQ(PumpSharedDictionaryChanges(), 1);
    EXPECT_EQ(copy.calls, (std::vector<std::string>{"Clear 0", "AddWordList 0 cat,dog"}));
}

TEST_F(HubOverLoopback, ReplaysRunOnTheThreadThatOwnsTheStore) {
    ThreadNotingCopy copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    CustomWordList *list = nullptr;
    int descriptor = -1;
    std::thread::id owner;
    std::promise<void> made, pumpNow, pumped, finish;
    std::thread worker([&] {
        owner = std::this_thread::get_id();
        list = new CustomWordList(
            Hub()->CreateAddedWordsStore(&copies, FileURL(dir.path()), kLanguage, false));
        descriptor = GetSharedDictionaryChangeDescriptor();
        made.set_value();
        pumpNow.get_future().wait();
        PumpSharedDictionaryChanges();
        pumped.set_value();
        finish.get_future().wait();
        delete list;
    });
    made.get_future().wait();
    ASSERT_GE(descriptor, 0);
    EXPECT_FALSE(Readable(descriptor));
    AddAsOther("cat");
    EXPECT_TRUE(Readable(descriptor));
    // This thread pumps: the worker's list is stale at once, its copy waits for the worker.
    EXPECT_EQ(PumpSharedDictionaryChanges(), 0);
    EXPECT_TRUE(list->IsStale());
    EXPECT_TRUE(copy.calls.empty());
    EXPECT_TRUE(Readable(descriptor)) << "the change waits for the worker";
    pumpNow.set_value();
    pumped.get_future().wait();
    EXPECT_EQ(copy.calls, std::vector<std::string>{"AddWord 0 cat"});
    ASSERT_EQ(copy.threads.size(), 1u);
    EXPECT_EQ(copy.threads[0], owner);
    EXPECT_FALSE(Readable(descriptor));
    finish.set_value();
    worker.join();
    EXPECT_TRUE(Hub()->GetRegisteredStores(FileURL(Added())).empty());
}

TEST_F(HubOverLoopback, AReadOnlySharedStackRefusesEveryEdit) {
    test::WriteBytes(Added(), "cat\n");
    RecordingUserDictionaryService copy;
    std::vector<UserDictionaryService *> copies = {&copy};
    CustomWordList *list = List(copies, true);
    const std::vector<std::function<void()>> edits = {
        [&] { list->AddWord("dog"); },
        [&] { list->RemoveWord("cat"); },
        [&] { list->Clear(); },
        [&] { list->AddWords({LM_UniString("emu")}); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ErrorOf(edits[i]), kErrorStoreRefused);
    }
    EXPECT_TRUE(copy.calls.empty()) << "no edit reaches the copies";
    EXPECT_EQ(ReadBytes(Added()), "cat\n");
    platform::TransportMessage message;
    EXPECT_FALSE(other->Receive(message)) << "nothing is announced";
    EXPECT_EQ(WordsOf(list), std::vector<std::string>{"cat"});
}

} // namespace
