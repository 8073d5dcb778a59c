// The change notification between two processes over the user's mailboxes: what one posts the
// other is handed when it pumps, in order, a process never hears itself, a notification in
// another process's name is dropped and counted, and a process that ends takes its mailbox
// along.
#include <gtest/gtest.h>

#include "userdict/NotificationHandler.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/sharing/SharingTestSupport.h"
#include "userdict/sharing_processes/PeerProcess.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace quorlex;
using quorlex::test::PeerProcess;
using quorlex::test::PrivateRuntime;

namespace {

const std::string kFile = "/home/ren\xC3\xA9/UserDictionaries/Medical/en_US/added.txt";

class Recorder : public NotificationHandler {
public:
    void Handle(const SharedDictionaryChange &change, const FileURL &file, uint64_t) override {
        seen.push_back(change.action + ":" + test::Utf8(change.word) + "@" + file.GetPath());
    }
    void HandleLostChanges() override { seen.push_back("lost"); }
    std::vector<std::string> seen;
};

TEST(NotificationsAcrossProcesses, WhatOneProcessPostsTheOtherIsHandedWhenItPumps) {
    PrivateRuntime runtime;
    Recorder recorder;
    AddSharedDictionaryObserver(&recorder);
    PeerProcess peer;
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(peer.Ask("listen"), "listening");

    // This process to the peer: a word, a pair, a removal and a clear, in order; the
    // mailbox holds them as soon as the post returns.
    PostSharedDictionaryChange(FileURL(kFile), SharedDictionaryChange("addword", "cat"));
    PostSharedDictionaryChange(FileURL(kFile),
                               SharedDictionaryChange("addword", LM_UniString("teh\x01the")));
    PostSharedDictionaryChange(FileURL(kFile), SharedDictionaryChange("removeword", "cat"));
    PostSharedDictionaryChange(FileURL(kFile), SharedDictionaryChange("clear", ""));
    EXPECT_EQ(peer.Ask("hear"), "heard 4 addword:cat@" + kFile + "#0,addword:teh\x01the@" + kFile +
                                    "#0,removeword:cat@" + kFile + "#0,clear:@" + kFile + "#0");
    EXPECT_EQ(peer.Ask("hear"), "heard 0 ");

    // The peer to this process; this process never hears its own posts.
    ASSERT_EQ(peer.Ask("post reload " + kFile), "posted");
    const int fd = SharedDictionaryCenter::Instance().GetWaitDescriptor();
    pollfd p = {fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 1);
    EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), 1);
    const std::vector<std::string> expected = {"reload:@" + kFile};
    EXPECT_EQ(recorder.seen, expected);
    RemoveSharedDictionaryObserver(&recorder);
}

TEST(NotificationsAcrossProcesses, ABurstBeyondTheMailboxIsReportedAsALoss) {
    PrivateRuntime runtime;
    PeerProcess peer;
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(peer.Ask("listen"), "listening");
    constexpr int kBurst = 100;
    for (int i = 0; i < kBurst; ++i)
        PostSharedDictionaryChange(FileURL(kFile),
                                   SharedDictionaryChange("addword", std::to_string(i)));
    const std::string answer = peer.Ask("hear");
    // Either everything arrived, or what arrived comes first and the loss last.
    ASSERT_EQ(answer.rfind("heard ", 0), 0u);
    if (answer.rfind("heard " + std::to_string(kBurst) + " ", 0) != 0) {
        EXPECT_EQ(answer.substr(answer.size() - 5), ",lost");
        EXPECT_NE(answer.find("addword:0@"), std::string::npos);
    }
    EXPECT_EQ(peer.Ask("hear"), "heard 0 ");
}

TEST(NotificationsAcrossProcesses, ANotificationInAnotherProcesssNameIsDropped) {
    PrivateRuntime runtime;
    Recorder recorder;
    AddSharedDictionaryObserver(&recorder);
    PeerProcess peer;
    ASSERT_TRUE(peer.Started());
    const unsigned long refused = SharedDictionaryCenter::Instance().GetRefusedCount();
    // In the name of this very process, and of a process that is not the peer.
    for (const std::string &claimed : {std::to_string(::getpid()), std::string("1")})
        ASSERT_EQ(peer.Ask("forge addword " + kFile + " evil " + claimed + " 7"), "forged");
    ASSERT_EQ(peer.Ask("forge addword " + kFile + " fair " + std::to_string(peer.Pid()) + " 8"),
              "forged");
    EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), 1);
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"addword:fair@" + kFile});
    EXPECT_EQ(SharedDictionaryCenter::Instance().GetRefusedCount(), refused + 2);
    RemoveSharedDictionaryObserver(&recorder);
}

TEST(NotificationsAcrossProcesses, AProcessThatEndsTakesItsMailboxAlong) {
    PrivateRuntime runtime;
    std::string mailbox;
    {
        PeerProcess peer;
        ASSERT_TRUE(peer.Started());
        ASSERT_EQ(peer.Ask("listen"), "listening");
        const std::string answer = peer.Ask("mailbox");
        ASSERT_EQ(answer.rfind("mailbox ", 0), 0u);
        mailbox = answer.substr(8);
        struct stat st;
        ASSERT_EQ(::lstat(mailbox.c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
    }
    struct stat st;
    EXPECT_NE(::lstat(mailbox.c_str(), &st), 0) << mailbox;
}

} // namespace
