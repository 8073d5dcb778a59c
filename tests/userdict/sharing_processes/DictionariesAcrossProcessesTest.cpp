// Shared user dictionaries between this process and a peer: every change of one reaches the
// other's word list and engine-side copy when it pumps, writers of one list wait for each
// other's lock (also for a holder that is killed), and no update is lost.
#include <gtest/gtest.h>

#include "IDictionary.h"
#include "IWordList.h"
#include "SharedDictionaryPump.h"
#include "support/RecordingUserDictionaryService.h"
#include "userdict/DictionaryManager.h"
#include "userdict/UserDictTestSupport.h"
#include "userdict/sharing/SharingTestSupport.h"
#include "userdict/sharing_processes/PeerProcess.h"
#include "userdict/sharing_processes/SharingWorld.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace quorlex;
using quorlex::test::PeerProcess;
using quorlex::test::RecordingUserDictionaryService;

namespace {

// A named user dictionary of this process with an engine-side copy attached, as a provider's
// spelling service holds it.
class LocalDictionary {
public:
    explicit LocalDictionary(const std::string &name) {
        const std::u16string units(name.begin(), name.end());
        dictionary = DictionaryManager::GetInstance()->CreateUserDictionary(
            reinterpret_cast<const unsigned short *>(units.c_str()), test::kSharedLanguage);
        if (dictionary)
            DictionaryManager::GetInstance()->AttachUserDictionaryService(&copy, dictionary);
    }
    ~LocalDictionary() {
        if (dictionary)
            DictionaryManager::GetInstance()->DetachUserDictionaryService(&copy, dictionary);
    }
    IWordList *Added() { return dictionary->GetAddedWords(); }
    std::string Words() { return test::JoinedWords(test::WordsOf(Added())); }
    std::string Copy() const { return test::JoinedWords(copy.WordsOf(0)); }
    std::string File() const { return std::string(dictionary->GetPath()) + "/added.txt"; }

    IDictionary *dictionary = nullptr;
    RecordingUserDictionaryService copy;
};

TEST(DictionariesAcrossProcesses, EveryChangeReachesTheOtherProcessWhenItPumps) {
    LocalDictionary mine("Alpha");
    ASSERT_NE(mine.dictionary, nullptr);
    PeerProcess peer;
    ASSERT_EQ(peer.Ask("open Alpha"), "opened " + mine.File());
    struct Case {
        const char *command;
        std::string words;
    };
    const std::vector<Case> cases = {
        {"add Alpha cat", "cat"},
        {"pair Alpha teh the", "cat,teh\x01the"},
        {"remove Alpha cat", "teh\x01the"},
        {"addwords Alpha emu,dog", "dog,emu,teh\x01the"},
        {"clear Alpha", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(peer.Ask(c.command), "ok");
        EXPECT_GT(PumpSharedDictionaryChanges(), 0);
        // The copy is what the spelling service consults: the word is accepted at once.
        EXPECT_EQ(mine.Copy(), c.words);
        EXPECT_EQ(mine.Words(), c.words);
        EXPECT_EQ(test::ReadBytes(mine.File()).empty(), c.words.empty());
    }
    // The other way round; this process never replays its own change.
    mine.Added()->AddWord("fox");
    EXPECT_EQ(PumpSharedDictionaryChanges(), 0);
    EXPECT_EQ(peer.Ask("copy Alpha"), "copy ") << "not before the peer pumps";
    EXPECT_EQ(peer.Ask("pump"), "pumped 1");
    EXPECT_EQ(peer.Ask("copy Alpha"), "copy fox");
    EXPECT_EQ(peer.Ask("words Alpha"), "words fox");
}

TEST(DictionariesAcrossProcesses, AWriterWaitsForTheOthersLockAndGoesOnWhenTheHolderIsKilled) {
    LocalDictionary mine("Beta");
    ASSERT_NE(mine.dictionary, nullptr);
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the holder is killed" : "the holder lets go");
        PeerProcess peer;
        ASSERT_EQ(peer.Ask("open Beta"), "opened " + mine.File());
        ASSERT_EQ(peer.Ask("lock " + mine.File()), "locked");
        std::atomic<pid_t> writerId{0};
        std::atomic<bool> written{false};
        const std::string word = killed ? "after-kill" : "after-unlock";
        std::thread writer([&] {
            writerId = static_cast<pid_t>(::syscall(SYS_gettid));
            mine.Added()->AddWord(LM_UniString(word));
            written = true;
        });
        // Wait until the writer waits for the lock.
        while (writerId == 0)
            std::this_thread::yield();
        long call;
        while ((call = test::CurrentSystemCall(writerId)) != SYS_flock && call != -1 && !written)
            std::this_thread::yield();
        EXPECT_FALSE(written) << "the change was written while the other process held the lock";
        const auto released = std::chrono::steady_clock::now();
        if (killed)
            peer.Kill(SIGKILL);
        else
            EXPECT_EQ(peer.Ask("unlock"), "unlocked");
        writer.join();
        const auto waited = std::chrono::steady_clock::now() - released;
        RecordProperty(
            killed ? "wait_after_kill_us" : "wait_after_unlock_us",
            std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(waited).count()));
        EXPECT_TRUE(written);
        EXPECT_NE(test::ReadBytes(mine.File()).find(word + "\n"), std::string::npos);
    }
}

TEST(DictionariesAcrossProcesses, NoUpdateIsLostBetweenWritersThatHaveNotPumped) {
    LocalDictionary mine("Gamma");
    ASSERT_NE(mine.dictionary, nullptr);
    PeerProcess peer;
    ASSERT_EQ(peer.Ask("open Gamma"), "opened " + mine.File());
    // Both loaded the empty list; each adds without hearing of the other's change first.
    for (int i = 0; i < 5; ++i) {
        mine.Added()->AddWord(LM_UniString("mine" + std::to_string(i)));
        ASSERT_EQ(peer.Ask("add Gamma theirs" + std::to_string(i)), "ok");
    }
    ASSERT_EQ(peer.Ask("remove Gamma mine0"), "ok");
    mine.Added()->RemoveWord("theirs0");
    const std::string expected = "mine1,mine2,mine3,mine4,theirs1,theirs2,theirs3,theirs4";
    EXPECT_EQ(test::ReadBytes(mine.File()),
              "mine1\nmine2\nmine3\nmine4\ntheirs1\ntheirs2\ntheirs3\ntheirs4\n");
    PumpSharedDictionaryChanges();
    EXPECT_EQ(peer.Ask("settle"), "settled");
    EXPECT_EQ(mine.Words(), expected);
    EXPECT_EQ(mine.Copy(), expected);
    EXPECT_EQ(peer.Ask("words Gamma"), "words " + expected);
    EXPECT_EQ(peer.Ask("copy Gamma"), "copy " + expected);
}

} // namespace
