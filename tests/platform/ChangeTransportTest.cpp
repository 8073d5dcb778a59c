// The mailboxes between processes, beyond delivery: a send that fails leaves a loss mark as a
// full mailbox does (and a loss that cannot be marked is reported to the sender), and a process
// that ends normally takes its mailbox along, while one that ends abruptly leaves it to the next
// sender.
#include <gtest/gtest.h>

#include "platform/ChildProcess.h"
#include "platform/LoopbackChangeTransport.h"
#include "platform/SocketChangeTransport.h"
#include "support/TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using namespace quorlex;
using quorlex::test::ChildProcess;
using quorlex::test::TempDir;

namespace {

bool Exists(const std::string &path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A private mailbox folder of the test's own.
struct MailboxFolder {
    MailboxFolder() : path(temp.file("notify")) { ::mkdir(path.c_str(), 0700); }
    std::string Mailbox(const std::string &key) const {
        return path + "/" + platform::SocketChangeTransport::MailboxName(key);
    }
    std::string LossMark(const std::string &key) const {
        return path + "/" + platform::SocketChangeTransport::LossMarkName(key);
    }
    TempDir temp;
    std::string path;
};

TEST(SocketChangeTransport, ASendThatFailsIsMarkedAsALoss) {
    MailboxFolder folder;
    platform::SocketChangeTransport receiver, sender;
    ASSERT_EQ(receiver.Open(folder.path, true, "6-6-rrrr"), 0);
    ASSERT_EQ(sender.Open(folder.path, false, "6-6-ssss"), 0);
    // Larger than any datagram a socket takes: the send fails, and not for a full queue.
    const std::string tooLarge(4 << 20, 'x');
    EXPECT_EQ(sender.Broadcast(tooLarge), 0);
    EXPECT_TRUE(Exists(folder.LossMark("6-6-rrrr")));
    platform::TransportMessage message;
    EXPECT_FALSE(receiver.Receive(message));
    EXPECT_TRUE(receiver.TakeLostMessages());
    EXPECT_FALSE(receiver.TakeLostMessages());
    // A loss that cannot be marked leaves the peer unreached: the sender is told.
    ASSERT_EQ(::mkdir(folder.LossMark("6-6-rrrr").c_str(), 0700), 0);
    EXPECT_EQ(sender.Broadcast(tooLarge), EISDIR);
    ::rmdir(folder.LossMark("6-6-rrrr").c_str());
    EXPECT_EQ(sender.Broadcast("small"), 0);
    ASSERT_TRUE(receiver.Receive(message));
    EXPECT_EQ(message.bytes, "small");
}

// The transport a child leaves open when it ends; reachable, so never counted as a leak.
platform::SocketChangeTransport *g_leftOpen = nullptr;

TEST(SocketChangeTransport, AProcessThatEndsNormallyTakesItsMailboxAlong) {
    MailboxFolder folder;
    struct Case {
        const char *what;
        ChildProcess::Ending ending;
        const char *key;
        bool mailboxStays;
    };
    const std::vector<Case> cases = {
        {"a normal end, the transport never closed", ChildProcess::Ending::Exit, "8-8-exit", false},
        {"an abrupt end", ChildProcess::Ending::Abrupt, "8-8-abrupt", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = folder.path, key = c.key;
        ChildProcess child([dir, key] {
            g_leftOpen = new platform::SocketChangeTransport();
            if (g_leftOpen->Open(dir, true, key) != 0)
                ::_exit(1);
        });
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(Exists(folder.Mailbox(key)));
        child.End(c.ending);
        EXPECT_EQ(Exists(folder.Mailbox(key)), c.mailboxStays);
    }
    // The mailbox left behind goes with the next sender.
    platform::SocketChangeTransport sender;
    ASSERT_EQ(sender.Open(folder.path, false, "8-8-send"), 0);
    EXPECT_EQ(sender.Broadcast("anyone?"), 0);
    EXPECT_FALSE(Exists(folder.Mailbox("8-8-abrupt")));
}

TEST(SocketChangeTransport, AChildMadeByForkLeavesItsParentsMailbox) {
    MailboxFolder folder;
    platform::SocketChangeTransport parent;
    ASSERT_EQ(parent.Open(folder.path, true, "9-9-parent"), 0);
    ChildProcess child([] {});
    ASSERT_TRUE(child.Started());
    child.End(ChildProcess::Ending::Exit);
    EXPECT_TRUE(Exists(folder.Mailbox("9-9-parent")));
}

TEST(LoopbackChangeTransport, VouchesForTheSenderNumberItWasGiven) {
    platform::LoopbackNetwork network;
    std::unique_ptr<platform::LoopbackChangeTransport> a = network.Join("a"), b = network.Join("b");
    platform::TransportMessage message;
    ASSERT_EQ(a->Broadcast("one"), 0);
    ASSERT_TRUE(b->Receive(message));
    EXPECT_EQ(message.senderPid, ::getpid());
    a->SetSenderPid(4711);
    ASSERT_EQ(a->Broadcast("two"), 0);
    ASSERT_TRUE(b->Receive(message));
    EXPECT_TRUE(message.credentialsChecked);
    EXPECT_EQ(message.senderPid, 4711);
}

} // namespace
