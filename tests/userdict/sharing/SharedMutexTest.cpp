// The machine-wide lock of a user word-list file: its name, its lock file in the user's private
// runtime folder, exclusion, the change number, and waits that signals interrupt.
#include <gtest/gtest.h>

#include "LM_exception.h"
#include "platform/LockFile.h"
#include "platform/PrivateRuntimeFolder.h"
#include "userdict/MutexLocker.h"
#include "userdict/SharedMutex.h"
#include "userdict/SharingErrors.h"
#include "userdict/sharing/SharingTestSupport.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace quorlex;
using quorlex::test::ModeOf;
using quorlex::test::PrivateRuntime;

namespace {

const std::string kUserFolder = "/home/someone/.local/share/Tavro/Linguistics/UserDictionaries";

// The name is cut by bytes, not characters: "tom Dictionary" is 14, "/en_US" 6 and "/added.txt"
// 10, which makes 30. Two files whose paths end in the same thirty bytes get the same name and so
// share one lock.
TEST(SharedMutexName, IsTheLastThirtyBytesAndFallsBackToTheInnerFolders) {
    struct Case {
        std::string path, name, fallback;
    };
    const std::vector<Case> cases = {
        {kUserFolder + "/Tavro Custom Dictionary/en_US/added.txt", "tom Dictionary/en_US/added.txt",
         "en_US"},
        {kUserFolder + "/Medical/all/excluded.txt", "aries/Medical/all/excluded.txt",
         "Medical/all"},
        // Exactly 30 bytes stay whole; 31 lose the first.
        {"/abcdefghijklmnopqrstuvwxyz012", "/abcdefghijklmnopqrstuvwxyz012", ""},
        {"/abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz0123",
         "abcdefghijklmnopqrstuvwxyz0123"},
        {"/short/added.txt", "/short/added.txt", "short"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const std::string name = SharedMutex::NameOfPath(c.path);
        EXPECT_EQ(name, c.name);
        // The fallback is taken from the shortened name, not the path. It is what lies between the
        // first and last slash, so "/abcdefghijklmnopqrstuvwxyz012", whose only slash comes first,
        // yields an empty string.
        EXPECT_EQ(SharedMutex::FallbackName(name), c.fallback);
    }
    // The fallback of a name with one slash keeps what precedes it; without a slash, all.
    EXPECT_EQ(SharedMutex::FallbackName("abc/def"), "abc");
    EXPECT_EQ(SharedMutex::FallbackName("no-slash"), "no-slash");
}

TEST(LockFileName, KeepsPlainBytesAndEscapesTheRest) {
    struct Case {
        std::string name, file;
    };
    // Escaping the slashes keeps the whole name one file in the lock folder. A dot is escaped only
    // at the start, so "added.txt" keeps its own. The percent sign is escaped too, or a name
    // containing one could look like an escape. An e acute is two bytes in UTF-8 and gives two
    // escapes.
    const std::vector<Case> cases = {
        {"tom Dictionary/en_US/added.txt", "tom%20Dictionary%2Fen_US%2Fadded.txt.lock"},
        {".hidden", "%2Ehidden.lock"},
        {"caf\xC3\xA9", "caf%C3%A9.lock"},
        {"50%", "50%25.lock"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::LockFileName(c.name), c.file);
    }
}

// The function returns 0 or an errno value and hands the path back through its second argument.
// Both levels, the library's folder and the one asked for, have to end up with mode 0700.
TEST(PrivateRuntimeFolder, IsMadePrivateAndRefusesFoldersOthersCouldReach) {
    PrivateRuntime runtime;
    std::string path;
    ASSERT_EQ(platform::GetPrivateRuntimeFolder("locks", path), 0);
    EXPECT_EQ(path, runtime.library("locks"));
    EXPECT_EQ(ModeOf(runtime.library()), 0700u);
    EXPECT_EQ(ModeOf(path), 0700u);

    // A folder that group or others may enter, or a link in its place, is refused.
    ASSERT_EQ(::chmod(path.c_str(), 0750), 0);
    // A folder that already exists with a wider mode is refused, not narrowed.
    EXPECT_EQ(platform::GetPrivateRuntimeFolder("locks", path), EPERM);
    // The link's target has mode 0700 itself, so the refusal below is due to the link and not to
    // the mode.
    ASSERT_EQ(::mkdir(runtime.scratch("elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(runtime.scratch("elsewhere").c_str(), runtime.library("link").c_str()), 0);
    EXPECT_EQ(platform::GetPrivateRuntimeFolder("link", path), EPERM);
    // A name that leads out of the folder is a bad argument, hence EINVAL and not EPERM.
    EXPECT_EQ(platform::GetPrivateRuntimeFolder("../locks", path), EINVAL);
}

TEST(SharedMutex, LocksThroughAPrivateLockFileThatOutlivesIt) {
    PrivateRuntime runtime;
    const FileURL file(kUserFolder + "/Medical/all/excluded.txt");
    // The shortened name is written out instead of computed, so a change in how names are made
    // shows up here.
    const std::string lockPath =
        runtime.library("locks") + "/" + platform::LockFileName("aries/Medical/all/excluded.txt");
    ino_t inode = 0;
    {
        SharedMutex mutex(file);
        EXPECT_EQ(mutex.GetName(), "aries/Medical/all/excluded.txt");
        struct stat st;
        // The file is looked at before anything is locked, so the constructor must have created
        // it. The mask 07777 drops the file type and keeps the permission bits.
        ASSERT_EQ(::stat(lockPath.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        inode = st.st_ino;

        // This second, separate opening of the lock file stands in for another process.
        platform::LockFile other;
        ASSERT_EQ(other.Open(runtime.library("locks"), mutex.GetName()), 0);
        bool taken = false;
        {
            MutexLocker locker(&mutex);
            // TryLock returns 0 even when the lock is held elsewhere; whether it was taken is told
            // only by the argument.
            ASSERT_EQ(other.TryLock(taken), 0);
            EXPECT_FALSE(taken) << "a second lock on the same file must wait";
        }
        ASSERT_EQ(other.TryLock(taken), 0);
        EXPECT_TRUE(taken) << "the locker's end releases the lock";
        other.Unlock();
    }
    // A later lock of the file opens the same lock file.
    SharedMutex again(file);
    struct stat st;
    ASSERT_EQ(::stat(lockPath.c_str(), &st), 0);
    // The same inode matters: if the file were removed and made anew, one process could hold the
    // old file and another the new one, both believing they have the lock.
    EXPECT_EQ(st.st_ino, inode);
}

TEST(SharedMutex, ExcludesTheThreadsOfOneProcess) {
    PrivateRuntime runtime;
    const FileURL file("/tmp/some/added.txt");
    // Each thread adds to a counter file under the lock by reading and rewriting it; without
    // exclusion, updates would be lost.
    const std::string counter = runtime.scratch("counter");
    std::ofstream(counter) << 0;
    constexpr int kThreads = 4, kRounds = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                // Each round makes its own SharedMutex, so exclusion has to work between separate
                // objects and not just within one. The locker is declared after it and so releases
                // the lock before the mutex is destroyed.
                SharedMutex mutex(file);
                MutexLocker locker(&mutex);
                int value = 0;
                std::ifstream(counter) >> value;
                // The temporary stream is flushed and closed at the end of this statement, while
                // the lock is still held, so the next holder reads the new value.
                std::ofstream(counter) << value + 1;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    int value = 0;
    std::ifstream(counter) >> value;
    // Four threads with 25 rounds each must reach 100; one lost update would leave less.
    EXPECT_EQ(value, kThreads * kRounds);
}

TEST(SharedMutex, KeepsTheFilesChangeNumberAcrossLocksAndStartsANewCountWithANewEpoch) {
    PrivateRuntime runtime;
    const FileURL file("/tmp/some/added.txt");
    uint64_t first = 0;
    {
        SharedMutex mutex(file);
        MutexLocker locker(&mutex);
        EXPECT_EQ(mutex.GetChangeNumber(), 0u);
        first = mutex.TakeNextChangeNumber();
        // The low 32 bits hold the count and the bits above them the epoch, so only the low half
        // has a known value here.
        EXPECT_EQ(first & 0xFFFFFFFFu, 1u) << "the count starts at one";
        EXPECT_TRUE(IsNextChangeNumber(0, first));
        EXPECT_EQ(mutex.TakeNextChangeNumber(), first + 1);
    }
    {
        SharedMutex mutex(file);
        MutexLocker locker(&mutex);
        // A new object reads the number that the previous one left, so it is kept outside the
        // object.
        EXPECT_EQ(mutex.GetChangeNumber(), first + 1);
        EXPECT_TRUE(IsNextChangeNumber(first + 1, first + 2));
        // From first to first + 2 one number is missing, which is how a reader notices a change it
        // has not seen.
        EXPECT_FALSE(IsNextChangeNumber(first, first + 2));
    }
    // The lock file goes (as the runtime folder does when the user's last session ends): the
    // next count has another epoch, so no number of it is taken for an old one.
    std::string folder;
    ASSERT_EQ(platform::GetPrivateRuntimeFolder("locks", folder), 0);
    // Both earlier mutexes are gone by now, so the next one has to create the file again.
    ASSERT_EQ(
        ::unlink((folder + "/" + platform::LockFileName(SharedMutex::NameOfPath(file.GetPath())))
                     .c_str()),
        0);
    SharedMutex mutex(file);
    MutexLocker locker(&mutex);
    const uint64_t again = mutex.TakeNextChangeNumber();
    EXPECT_EQ(again & 0xFFFFFFFFu, 1u);
    EXPECT_FALSE(IsSameChangeEpoch(again, first)) << "a 1 in 2^32 chance";
}

TEST(SharedMutex, FailsCleanlyWithoutAPrivateFolder) {
    PrivateRuntime runtime;
    ASSERT_EQ(::mkdir(runtime.library().c_str(), 0755), 0);
    try {
        // The constructor itself throws, before any attempt to lock.
        SharedMutex mutex(FileURL("/tmp/some/added.txt"));
        FAIL() << "a lock in a folder others can reach was made";
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), kErrorInternal);
        EXPECT_STREQ(e.what(), kMessageCannotCreateLock);
    }
}

// Atomic because the handler adds to it on the waiting thread while the test's thread reads it.
std::atomic<int> g_interruptions{0};
void CountInterruption(int) { g_interruptions.fetch_add(1); }

TEST(SharedMutex, AWaitThatSignalsInterruptGoesOnWaiting) {
    PrivateRuntime runtime;
    const FileURL file("/tmp/some/added.txt");
    SharedMutex holder(file);
    holder.Lock();

    struct sigaction action = {}, old = {};
    action.sa_handler = CountInterruption; // no SA_RESTART: the wait returns EINTR
    sigemptyset(&action.sa_mask);
    // Installed before the thread starts, since the default action of SIGUSR1 ends the process. A
    // failed assertion here also returns while there is no thread left to join.
    ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
    g_interruptions = 0;

    std::atomic<pid_t> waiterId{0};
    std::atomic<bool> locked{false};
    std::atomic<bool> failed{false};
    std::thread waiter([&] {
        // The system call is looked up by the kernel's thread id, while pthread_kill needs the
        // pthread handle, so the test keeps both.
        waiterId = static_cast<pid_t>(::syscall(SYS_gettid));
        try {
            SharedMutex mutex(file);
            MutexLocker locker(&mutex);
            // Set while the lock is held, so it turns true only once the wait has succeeded. An
            // exception is caught below because one that left the thread would end the process.
            locked = true;
        } catch (const LM_exception &) {
            failed = true;
        }
    });
    while (waiterId == 0)
        std::this_thread::yield();
    const pthread_t handle = waiter.native_handle();
    bool observed = true;
    for (int round = 0; round < 3 && observed; ++round) {
        // Interrupt the waiter only while it is inside the wait.
        long call;
        // The loop ends when the waiter is inside flock, when its call cannot be read (-1), or
        // when it got the lock. Only the first lets the round go on.
        while ((call = test::CurrentSystemCall(waiterId)) != SYS_flock && call != -1 && !locked)
            std::this_thread::yield();
        observed = call == SYS_flock;
        if (!observed)
            break;
        // Read before the signal is sent, so any later difference means the handler has run.
        const int before = g_interruptions;
        pthread_kill(handle, SIGUSR1);
        // A thread sanitizer holds signals back until the thread leaves the wait; the deadline
        // only keeps the test from hanging then.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g_interruptions == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        observed = g_interruptions != before;
    }
    EXPECT_FALSE(locked) << "the lock was taken while it was held";
    // The order from here on matters: the waiter can finish only after the unlock, the old handler
    // returns only once no signal can still reach the waiter, and the skip leaves the function
    // only after the join, since destroying a joinable thread ends the process.
    holder.Unlock();
    waiter.join();
    sigaction(SIGUSR1, &old, nullptr);
    if (!observed)
        GTEST_SKIP() << "the wait cannot be watched or interrupted here";
    // Each of the three rounds sends one signal and waits for its handler, so the count is exact.
    EXPECT_EQ(g_interruptions, 3);
    EXPECT_TRUE(locked);
    EXPECT_FALSE(failed);
}

} // namespace
