// Library termination while other threads pump and replay: the hub is retired under them, no
// replay or detach reaches a freed hub, and the threads' later pumps and detaches do nothing.
// Termination happens once per process, hence a program of its own.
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

TEST(HubTermination, RetiresTheHubUnderThreadsThatPumpAndReplay) {
    test::PrivateRuntime runtime;
    test::TempDir dir;
    platform::LoopbackNetwork network;
    SharedDictionaryCenter::Get().UseTransport(
        std::shared_ptr<platform::ChangeTransport>(network.Join("1-1-self")));
    std::unique_ptr<platform::LoopbackChangeTransport> other = network.Join("2-2-other");
    const std::string added = dir.path() + "/added.txt";

    std::atomic<bool> stop{false};
    std::atomic<int> ready{0};
    // Two threads own lists over the file and pump all the time; a third only pumps.
    auto owner = [&] {
        test::RecordingUserDictionaryService copy;
        std::vector<UserDictionaryService *> copies = {&copy};
        IStitch *hub = IStitch::GetInstance();
        std::unique_ptr<CustomWordList> list(
            new CustomWordList(hub->CreateAddedWordsStore(&copies, FileURL(dir.path()), 2, false)));
        ++ready;
        while (!stop)
            PumpSharedDictionaryChanges();
        // The list goes after termination: its detach meets a retired hub, or none.
        list.reset();
    };
    auto pumper = [&] {
        ++ready;
        while (!stop)
            PumpSharedDictionaryChanges();
    };
    std::vector<std::thread> threads;
    threads.emplace_back(owner);
    threads.emplace_back(owner);
    threads.emplace_back(pumper);
    while (ready < 3)
        std::this_thread::yield();

    // Another process changes the file over and over while the library terminates.
    for (int i = 0; i < 200; ++i) {
        other->Broadcast(EncodeSharedDictionaryNotification(MakeSharedDictionaryNotification(
            i % 2 ? "removeword" : "addword", LM_UniString("w" + std::to_string(i / 2)), added,
            "2-2-other", 0)));
        if (i == 100)
            IStitch::DeleteInstance();
    }
    EXPECT_EQ(IStitch::GetInstance(), nullptr);
    EXPECT_EQ(PumpSharedDictionaryChanges(), 0);
    EXPECT_EQ(GetSharedDictionaryChangeDescriptor(), -1);
    stop = true;
    for (std::thread &t : threads)
        t.join();
    IStitch::DeleteInstance();
    SharedDictionaryCenter::Get().UseTransport(nullptr);
}

} // namespace
