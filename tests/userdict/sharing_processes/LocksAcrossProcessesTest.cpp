// The machine-wide lock between two processes: a held lock makes the other wait, a holder that
// is killed frees the file at once, and updates under the lock are never lost.
#include <gtest/gtest.h>

#include "platform/LockFile.h"
#include "userdict/MutexLocker.h"
#include "userdict/SharedMutex.h"
#include "userdict/sharing/SharingTestSupport.h"
#include "userdict/sharing_processes/PeerProcess.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace quorlex;
using quorlex::test::PeerProcess;
using quorlex::test::PrivateRuntime;

namespace {

const std::string kFile = "/home/someone/UserDictionaries/Medical/en_US/added.txt";

bool LockIsFree(const PrivateRuntime &runtime) {
    platform::LockFile probe;
    if (probe.Open(runtime.library("locks"), SharedMutex::NameOfPath(kFile)) != 0)
        return false;
    bool taken = false;
    probe.TryLock(taken);
    return taken;
}

TEST(LocksAcrossProcesses, AHeldLockMakesTheOtherProcessWait) {
    PrivateRuntime runtime;
    PeerProcess peer;
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(peer.Ask("lock " + kFile), "locked");
    EXPECT_FALSE(LockIsFree(runtime));
    {
        SharedMutex mine{FileURL(kFile)};
        // Ask the peer to let go while this process waits for the lock.
        peer.Send("unlock");
        MutexLocker locker(&mine);
        EXPECT_EQ(peer.Answer(), "unlocked");
        EXPECT_FALSE(LockIsFree(runtime));
        // The peer now waits in turn, until this process lets go.
        peer.Send("lock " + kFile);
    }
    EXPECT_EQ(peer.Answer(), "locked");
    EXPECT_EQ(peer.Ask("unlock"), "unlocked");
    EXPECT_TRUE(LockIsFree(runtime));
}

TEST(LocksAcrossProcesses, AHolderKilledWhileItHoldsTheLockFreesTheFile) {
    PrivateRuntime runtime;
    PeerProcess peer;
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(peer.Ask("lock " + kFile), "locked");
    const auto killed = std::chrono::steady_clock::now();
    peer.Kill(SIGKILL);
    SharedMutex mine{FileURL(kFile)};
    MutexLocker locker(&mine);
    const auto waited = std::chrono::steady_clock::now() - killed;
    RecordProperty(
        "wait_after_kill_us",
        std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(waited).count()));
}

TEST(LocksAcrossProcesses, UpdatesUnderTheLockAreNeverLost) {
    PrivateRuntime runtime;
    const std::string counter = runtime.scratch("counter");
    std::ofstream(counter) << 0;
    constexpr int kPeers = 4, kRounds = 25;
    std::vector<std::unique_ptr<PeerProcess>> peers;
    for (int i = 0; i < kPeers; ++i) {
        peers.emplace_back(new PeerProcess());
        ASSERT_TRUE(peers.back()->Started());
    }
    for (auto &peer : peers)
        peer->Send("count " + kFile + " " + counter + " " + std::to_string(kRounds));
    for (auto &peer : peers)
        EXPECT_EQ(peer->Answer(), "counted");
    long value = 0;
    std::ifstream(counter) >> value;
    EXPECT_EQ(value, kPeers * kRounds);
}

} // namespace
