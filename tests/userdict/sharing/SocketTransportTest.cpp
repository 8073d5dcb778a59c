// The mailboxes between processes: delivery with the kernel's word on the sender, the loss mark
// of a full mailbox, and the removal of mailboxes whose process is gone.
#include <gtest/gtest.h>

#include "platform/PrivateRuntimeFolder.h"
#include "platform/ProcessIdentity.h"
#include "platform/SocketChangeTransport.h"
#include "userdict/sharing/SharingTestSupport.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

using namespace quorlex;
using quorlex::test::ModeOf;
using quorlex::test::PrivateRuntime;

namespace {

// lstat looks at the name itself, so even a symbolic link to nothing counts as present. Any
// failure of lstat, not just a missing name, reads as absent.
bool Exists(const std::string &path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The zero timeout makes poll return at once, and nothing is taken from the descriptor, so a later
// Receive still gets the message.
bool Readable(int fd) {
    pollfd p = {fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TEST(ProcessIdentity, KnowsAProcessByNumberStartAndToken) {
    uint64_t start = 0;
    ASSERT_TRUE(platform::ReadProcessStartTime(static_cast<int>(::getpid()), start));
    const std::string key = platform::CurrentProcessKey();
    // Searching from position 0 can match only at the front, so a result of 0 means that the key
    // begins with the process number, a dash, the start time and a dash. The token after them is
    // left open.
    EXPECT_EQ(key.rfind(std::to_string(::getpid()) + "-" + std::to_string(start) + "-", 0), 0u);
    EXPECT_EQ(key, platform::CurrentProcessKey());
    EXPECT_EQ(platform::ProcessNumberOfKey(key), ::getpid());
    EXPECT_EQ(platform::ProcessNumberOfKey("x-1"), 0);
    EXPECT_FALSE(platform::ReadProcessStartTime(0, start));
}

TEST(SocketChangeTransport, DeliversToEveryOtherMailboxWithTheSendersCredentials) {
    PrivateRuntime runtime;
    platform::SocketChangeTransport a, b, sender;
    ASSERT_EQ(a.Open("", true, "1-1-aaaa"), 0);
    ASSERT_EQ(b.Open("", true, "1-1-bbbb"), 0);
    // Opened with false, the sender has no mailbox of its own but can still broadcast to the other
    // two.
    ASSERT_EQ(sender.Open("", false, "1-1-cccc"), 0);
    EXPECT_EQ(a.GetFolder(), runtime.library(platform::kMailboxFolderName));
    EXPECT_EQ(ModeOf(a.GetFolder()), 0700u);
    EXPECT_EQ(sender.GetWaitDescriptor(), -1) << "a sender without mailbox receives nothing";

    ASSERT_EQ(a.Broadcast("hello"), 0);
    platform::TransportMessage message;
    EXPECT_FALSE(a.Receive(message)) << "a mailbox gets none of its own messages";
    ASSERT_TRUE(Readable(b.GetWaitDescriptor()));
    ASSERT_TRUE(b.Receive(message));
    EXPECT_EQ(message.bytes, "hello");
    EXPECT_TRUE(message.credentialsChecked);
    // All three transports live in this process, so the expected sender is the test itself.
    EXPECT_EQ(message.senderPid, ::getpid());
    EXPECT_EQ(message.senderUid, ::geteuid());
    // One broadcast leaves one message for each receiver. The second Receive proves that b is
    // empty again before the next round.
    EXPECT_FALSE(b.Receive(message));

    ASSERT_EQ(sender.Broadcast("both"), 0);
    ASSERT_TRUE(a.Receive(message));
    ASSERT_TRUE(b.Receive(message));
    EXPECT_FALSE(a.TakeLostMessages());
}

TEST(SocketChangeTransport, NoOneListeningIsASuccess) {
    PrivateRuntime runtime;
    platform::SocketChangeTransport sender;
    ASSERT_EQ(sender.Open("", false), 0);
    EXPECT_EQ(sender.Broadcast("nobody hears this"), 0);
}

TEST(SocketChangeTransport, AFullMailboxIsMarkedAndTheLossReportedOnceAfterTheMessages) {
    PrivateRuntime runtime;
    platform::SocketChangeTransport receiver, sender;
    ASSERT_EQ(receiver.Open("", true, "2-2-rrrr"), 0);
    ASSERT_EQ(sender.Open("", false, "2-2-ssss"), 0);
    // Far more than a datagram queue holds by default.
    constexpr int kBurst = 300;
    // Nothing is read during the burst, so the mailbox can fill up. Broadcast must return 0 even
    // then: a full mailbox is the receiver's loss, not an error of the sender.
    for (int i = 0; i < kBurst; ++i)
        ASSERT_EQ(sender.Broadcast("message " + std::to_string(i)), 0);
    const std::string mark =
        receiver.GetFolder() + "/" + platform::SocketChangeTransport::LossMarkName("2-2-rrrr");
    int received = 0;
    platform::TransportMessage message;
    std::string last;
    while (receiver.Receive(message)) {
        // The count so far is also the number expected next, so a gap fails the test: losses may
        // only cut off the end of the burst.
        EXPECT_EQ(message.bytes, "message " + std::to_string(received)) << "arrival order";
        ++received;
    }
    EXPECT_GT(received, 0);
    // Where the queue holds all 300 messages nothing is lost, so a mark is demanded only when
    // fewer arrived. Reading the messages leaves the mark in place; TakeLostMessages removes it,
    // as the two checks after this block show.
    if (received < kBurst) {
        EXPECT_TRUE(Exists(mark));
        EXPECT_TRUE(receiver.TakeLostMessages());
    }
    EXPECT_FALSE(receiver.TakeLostMessages());
    EXPECT_FALSE(Exists(mark));
}

TEST(SocketChangeTransport, RemovesTheMailboxOfAProcessThatIsGone) {
    PrivateRuntime runtime;
    platform::SocketChangeTransport sender;
    ASSERT_EQ(sender.Open("", false), 0);
    // A child binds a mailbox and ends without removing it, as a killed process would.
    const pid_t child = ::fork();
    if (child == 0) {
        auto *left = new platform::SocketChangeTransport();
        // _exit runs no destructors, and the transport on the heap is never deleted, so its
        // mailbox stays behind. The exit status carries the result of Open to the parent.
        _exit(left->Open("", true, "3-3-gone") == 0 ? 0 : 1);
    }
    int status = 0;
    // The child must have ended before the broadcast, or its mailbox would still belong to a
    // living process.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string mailbox =
        sender.GetFolder() + "/" + platform::SocketChangeTransport::MailboxName("3-3-gone");
    ASSERT_TRUE(Exists(mailbox));
    EXPECT_EQ(sender.Broadcast("anyone?"), 0);
    EXPECT_FALSE(Exists(mailbox));
}

TEST(SocketChangeTransport, RemovesItsMailboxWhenClosedAndRefusesAnUnsafeFolder) {
    PrivateRuntime runtime;
    std::string mailbox;
    {
        // The inner scope destroys this transport before the test looks for its mailbox again.
        platform::SocketChangeTransport t;
        ASSERT_EQ(t.Open("", true, "4-4-mine"), 0);
        mailbox = t.GetFolder() + "/" + platform::SocketChangeTransport::MailboxName("4-4-mine");
        EXPECT_TRUE(Exists(mailbox));
    }
    EXPECT_FALSE(Exists(mailbox));
    const std::string open = runtime.scratch("open");
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // mkdir's mode is subject to the umask, chmod's is not. 0733 lets group and others write to
    // the folder, which Open has to refuse with EPERM.
    ASSERT_EQ(::chmod(open.c_str(), 0733), 0);
    platform::SocketChangeTransport t;
    EXPECT_EQ(t.Open(open, true, "5-5-x"), EPERM);
}

} // namespace
