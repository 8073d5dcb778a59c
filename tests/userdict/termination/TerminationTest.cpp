// Library termination: the manager goes with the calling thread's dictionaries and the hub, and
// threads that end afterwards tear their own dictionaries down without touching either.
#include "../UserDictEnvironment.h"
#include "userdict/CustomWordList.h"
#include "userdict/IStitch.h"
#include "userdict/UnicodeBackstore.h"
#include "userdict/UserDictionary.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

namespace quorlex::test {
namespace {

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new UserDictEnvironment);

TEST(Termination, LaterThreadEndsAndCallsUseNeitherTheManagerNorTheHub) {
    DictionaryManager *manager = DictionaryManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    // The calling thread's dictionaries, services and copies go with the manager.
    ASSERT_TRUE(manager->GetDictionaryService(UserDictWorld::Get().meridian, kEnglish));
    manager->CreateUserDictionary(kEnglish)->GetAddedWords()->AddWord("cat");

    // Another thread holds sets, services with copies, shared word lists and a temporary
    // dictionary while the library terminates.
    std::promise<void> ready, terminated;
    std::thread other([&] {
        DictionaryManager *theirs = DictionaryManager::GetInstance();
        theirs->GetDictionaryService(UserDictWorld::Get().meridian, kEnglish);
        for (auto it = theirs->GetUserDictionarySet(kEnglish)->Begin();
             it != theirs->GetUserDictionarySet(kEnglish)->End(); ++it)
            (*it)->GetExcludedWords();
        theirs->CreateUserDictionary(kEnglish);
        ready.set_value();
        terminated.get_future().wait();
    });
    ready.get_future().wait();
    DictionaryManager::Terminate();
    EXPECT_EQ(DictionaryManager::GetInstance(), nullptr);
    EXPECT_EQ(IStitch::GetInstance(), nullptr);
    DictionaryManager::Terminate();
    terminated.set_value();
    other.join();

    // Word lists still work on their own, unregistered.
    TempDir dir;
    CustomWordList list(
        std::make_unique<UnicodeBackstore>(FileURL(dir.file("late.txt")), kEnglish, false));
    list.AddWord("late");
    EXPECT_EQ(ReadBytes(dir.file("late.txt")), "late\n");
    EXPECT_EQ(IStitch::GetInstance(), nullptr) << "the hub is not made again";
}

} // namespace
} // namespace quorlex::test
