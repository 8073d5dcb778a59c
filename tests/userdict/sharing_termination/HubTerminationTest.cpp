// The hub's termination while another process keeps announcing changes: stopping the receiving
// waits for a pump that is handing a change to the hub, the hub is deleted, and the threads that
// used it pump, wait and detach afterwards without reaching it. Termination happens once per
// process, hence a program of its own.
#include <gtest/gtest.h>

#include "SharedDictionaryPump.h"
#include "platform/LoopbackChangeTransport.h"
#include "support/RecordingUserDictionaryService.h"
#include "userdict/CustomWordList.h"
#include "userdict/IStitch.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/SharedDictionaryNotification.h"
#include "userdict/sharing/SharingTestSupport.h"

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace quorlex;

namespace {

constexpr unsigned short kLanguage = test::kEnglish;
constexpr int kOwners = 2;

// What an owning thread saw once the hub was gone.
struct SeenAfter {
    int replayed = -2;
    int descriptor = -2;
};

TEST(HubTermination, StopsReceivingUnderARunningPumpAndLeavesLaterCallsNothingToReach) {
    test::PrivateRuntime runtime;
    test::TempDir dir;
    platform::LoopbackNetwork network;
    SharedDictionaryCenter::Instance().UseTransport(
        std::shared_ptr<platform::ChangeTransport>(network.Join("1-1-self")));
    std::unique_ptr<platform::LoopbackChangeTransport> other = network.Join("2-2-other");
    const std::string added = dir.path() + "/added.txt";
    // Another process changes the file over and over.
    auto announce = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            other->Broadcast(EncodeSharedDictionaryNotification(MakeSharedDictionaryNotification(
                i % 2 ? "removeword" : "addword", LM_UniString("w" + std::to_string(i / 2)), added,
                "2-2-other", 0)));
    };

    // Owning threads make lists over the file and pump until the library terminates; like every
    // thread but the one that terminates, they are out of the library then, and go on after it.
    std::atomic<bool> park{false};
    std::promise<void> ready[kOwners], parked[kOwners], resume;
    std::shared_future<void> resumed = resume.get_future().share();
    SeenAfter seen[kOwners];
    std::vector<std::thread> threads;
    for (int t = 0; t < kOwners; ++t) {
        threads.emplace_back([&, t] {
            test::RecordingUserDictionaryService copy;
            std::vector<UserDictionaryService *> copies = {&copy};
            std::unique_ptr<CustomWordList> list(
                new CustomWordList(IStitch::GetInstance()->CreateAddedWordsStore(
                    &copies, FileURL(dir.path()), kLanguage, false)));
            ready[t].set_value();
            while (!park)
                PumpSharedDictionaryChanges();
            parked[t].set_value();
            resumed.wait();
            seen[t].replayed = PumpSharedDictionaryChanges();
            seen[t].descriptor = GetSharedDictionaryChangeDescriptor();
            // The list goes after termination: its detach finds no hub.
            list.reset();
        });
    }
    // A host thread pumps the process's mailbox all along, handing changes to the hub while it
    // goes.
    std::atomic<bool> stop{false};
    threads.emplace_back([&] {
        while (!stop)
            SharedDictionaryCenter::Instance().Pump();
    });
    for (std::promise<void> &owner : ready)
        owner.get_future().wait();

    announce(0, 100);
    park = true;
    for (std::promise<void> &owner : parked)
        owner.get_future().wait();
    announce(100, 150);
    IStitch::Terminate();
    announce(150, 200);
    EXPECT_EQ(IStitch::GetInstance(), nullptr);
    EXPECT_EQ(PumpSharedDictionaryChanges(), 0);
    EXPECT_EQ(GetSharedDictionaryChangeDescriptor(), -1);
    resume.set_value();
    stop = true;
    for (std::thread &thread : threads)
        thread.join();
    for (const SeenAfter &after : seen) {
        EXPECT_EQ(after.replayed, 0);
        EXPECT_EQ(after.descriptor, -1);
    }
    IStitch::Terminate();
    EXPECT_EQ(IStitch::GetInstance(), nullptr) << "the hub is not made again";
    SharedDictionaryCenter::Instance().UseTransport(nullptr);
}

} // namespace
