// The library's termination: the order of its steps, what it leaves alone while other threads
// run, and a process that exits while a host thread still checks words.
#include "library/LibraryTermination.h"
#include "IProvider.h"
#include "LM_LinguisticService.h"
#include "LinguisticManager.h"
#include "core/HyphenManager.h"
#include "core/SpellingManager.h"
#include "core/ThesaurusManager.h"
#include "core/UsageLogger.h"
#include "core/manager/ManagerWorld.h"
#include "userdict/IStitch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace quorlex::test {
namespace {

namespace fs = std::filesystem;

// The state of the library when a provider goes.
struct SeenAtDeletion {
    bool managersGone = false;
    bool dictionariesGone = false;
    bool tempFolderThere = false;
};

class WatchingProvider : public FakeProvider {
public:
    WatchingProvider(SeenAtDeletion &seen_) : FakeProvider("Lexhaus"), seen(seen_) {
        for (unsigned short type : {0, 1, 2})
            AddService(type).AddLanguageNumber(type, kEnglish);
        AcceptWords({"house"});
    }
    ~WatchingProvider() override {
        seen.managersGone = !SpellingManager::GetInstance() && !HyphenManager::GetInstance() &&
                            !ThesaurusManager::GetInstance();
        seen.dictionariesGone = !DictionaryManager::GetInstance() && !IStitch::GetInstance();
        seen.tempFolderThere = fs::exists(TempFolderPathIn("/tmp/"));
    }

private:
    SeenAtDeletion &seen;
};

// A registry whose only spelling provider is a watching plug-in provider (which the registry
// owns and deletes), loaded by a manager on a fresh root beside a built-in provider that
// offers nothing.
class TerminationWorld {
public:
    TerminationWorld() {
        setenv("XDG_DATA_HOME", root.file("user").c_str(), 1);
        fs::create_directories(root.file("shared"));
        FakeProvider *empty = &builtIn;
        ProviderLoadSeams seams =
            FakeBuiltInSeams([empty]() -> IServiceFactory * { return empty; }, {kEnglish});
        seams.loadPlugIns = [this](std::list<IProvider *> &providers, const FileURL &, bool) {
            if (!handed) {
                handed = true;
                providers.push_back(new WatchingProvider(seen));
            }
        };
        SetProviderLoadSeams(seams);
    }
    ~TerminationWorld() { ResetProviderLoadSeams(); }

    LM_FileSpec Root() const { return LM_FileSpec(root.file("shared").c_str()); }

    TempDir root;
    SeenAtDeletion seen;
    FakeProvider builtIn{"Meridian"};
    bool handed = false;
};

// Runs fn in a child process and returns its exit status (-1 when it did not exit).
int InChild(const std::function<int()> &fn, pid_t *child = nullptr) {
    const pid_t pid = fork();
    if (pid == 0)
        std::exit(fn()); // static destructors and the library's termination run
    if (child)
        *child = pid;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(LibraryTermination, RunsItsStepsInOrderAndRemovesTheTemporaryFolder) {
    // In a child, since the managers are gone for good once the library terminates; each
    // check that fails has an exit status of its own.
    const int status = InChild([] {
        TerminationWorld world;
        {
            LinguisticManager manager(nullptr, world.Root());
            if (!fs::is_directory(TempFolderPathIn("/tmp/")))
                return 2;
            LM_LinguisticService *service = manager.CreateLinguisticService(nullptr, "en_US");
            if (!service->IsWord(LM_UniString("house")))
                return 3;
            manager.CreateUserDictionary(LM_UniString(), kEnglish, false);
            manager.ReleaseLinguisticService(service);
        }
        if (OtherThreadsRunning())
            return 4;
        TerminateLibrary();
        if (!world.seen.managersGone)
            return 5; // the service managers go before the providers
        if (!world.seen.dictionariesGone)
            return 6; // and the user-dictionary manager with its hub
        if (!world.seen.tempFolderThere)
            return 7; // the temporary folder goes last
        if (fs::exists(TempFolderPathIn("/tmp/")))
            return 8;
        if (UsageLogger::GetInstance())
            return 9; // the usage logger is gone as well
        // A second run finds nothing left to tear down.
        TerminateLibrary();
        return 0;
    });
    EXPECT_EQ(status, 0);
}

TEST(LibraryTermination, LeavesWhatRunningThreadsUseAndExitsWhileOneChecksWords) {
    pid_t child = 0;
    const int status = InChild(
        [] {
            // Kept to the end of the process, which ends with them in use.
            static TerminationWorld *world = new TerminationWorld();
            static LinguisticManager *manager = new LinguisticManager(nullptr, world->Root());
            static std::mutex lock;
            static std::condition_variable started;
            static bool running = false;
            std::thread checker([] {
                // A host thread with a service of its own, checking until the process ends.
                LM_LinguisticService *service = manager->CreateLinguisticService(nullptr, "en_US");
                {
                    std::lock_guard<std::mutex> guard(lock);
                    running = true;
                    started.notify_one();
                }
                for (;;)
                    if (!service->IsWord(LM_UniString("house")))
                        std::_Exit(3);
            });
            checker.detach();
            std::unique_lock<std::mutex> guard(lock);
            started.wait(guard, [] { return running; });
            guard.unlock();
            if (!OtherThreadsRunning())
                return 4;
            // What the termination does while the checker runs: the provider and the managers
            // stay, the temporary folder goes.
            TerminateLibrary();
            if (world->seen.managersGone || !SpellingManager::GetInstance() ||
                !DictionaryManager::GetInstance())
                return 5;
            if (fs::exists(TempFolderPathIn("/tmp/")))
                return 6;
            return 0; // exit runs the termination again, with the checker still at work
        },
        &child);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists("/tmp/vemo." + std::to_string(child)));
}

} // namespace
} // namespace quorlex::test
