// The provider registry: loading steps and their failures, priority order, the languages of
// the "User Dictionary Only" provider, default providers and concurrent first use.

#include "RegistryTestSupport.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

namespace quorlex::test {
namespace {

// The loader sits behind a pointer so that SetUp can replace it with a fresh one. A test with a
// table of cases can therefore call SetUp and TearDown itself for each row, and the extra TearDown
// that the framework runs at the end finds nothing left to do.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProviderManager::Reset();
        loader.reset(new FakeLoader);
    }
    void TearDown() override {
        // The registry deletes the providers it took over; the loader keeps the rest.
        ProviderManager::Reset();
        // The seams go before the loader, because the installed steps work on the loader's
        // providers and counters.
        ResetProviderLoadSeams();
        loader.reset();
    }
    // GetInstance starts no load by itself; the steps run at the first request. A test can still
    // set folders on the returned registry, and a step that fails does so inside the request,
    // where the test can catch it.
    ProviderManager *Registry() {
        loader->Install();
        return ProviderManager::GetInstance();
    }
    std::unique_ptr<FakeLoader> loader;
};

TEST_F(RegistryTest, SortsByPriorityNamesThenLoadOrderThenUserDictionaryOnly) {
    struct Case {
        const char *what;
        std::vector<std::string> loaded; // names in load order
        std::vector<int> expected;       // indexes into loaded, in sorted order
    };
    // In the first row {2, 0, 1, 3} means that loaded[2], "Wordhoard", comes first, then
    // "Meridian", then "Mac OS X", which has no priority of its own, and "User Dictionary Only"
    // last. The row loaded in reverse spells out the whole priority order when read from its end:
    // "Lexhaus" is highest and "Scriptwell Extended" lowest.
    const std::vector<Case> cases = {
        {"the usual four",
         {"Meridian", "Mac OS X", "Wordhoard", "User Dictionary Only"},
         {2, 0, 1, 3}},
        {"a second provider of a priority name follows the priority block",
         {"Wordhoard", "Other", "Wordhoard", "Lexhaus"},
         {3, 0, 1, 2}},
        {"letter case matters", {"meridian", "Scriptwell", "Meridian"}, {2, 1, 0}},
        {"every priority name, loaded in reverse",
         {"Scriptwell Extended", "Scriptwell", "Meridian", "Wordhoard", "Lexhaus: Tolerant",
          "Lexhaus: Presse", "Lexhaus: Konservativ", "Lexhaus"},
         {7, 6, 5, 4, 3, 2, 1, 0}},
        {"several User Dictionary Only providers keep their order at the end",
         {"User Dictionary Only", "X", "User Dictionary Only", "Scriptwell Extended"},
         {3, 1, 0, 2}},
        {"no provider", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fakes own the providers and the list only points at them. SortProviderList is static
        // and works on the list it is given, so no registry is loaded here.
        std::vector<std::unique_ptr<FakeProvider>> fakes;
        std::list<IProvider *> list;
        for (const std::string &name : c.loaded) {
            fakes.emplace_back(new FakeProvider(name));
            list.push_back(fakes.back().get());
        }
        ProviderManager::SortProviderList(list);
        // Pointers are compared, not names: two providers called "Wordhoard" would look the same
        // by name, and a swap between them would go unnoticed.
        std::vector<IProvider *> expected;
        for (int index : c.expected)
            expected.push_back(fakes[index].get());
        EXPECT_EQ(std::vector<IProvider *>(list.begin(), list.end()), expected);
    }
}

TEST_F(RegistryTest, LoadsEveryStepOnceInPriorityOrderAndDeletesThePlugInProvidersItOwns) {
    std::atomic<bool> meridianDeleted{false}, osDeleted{false}, plugInDeleted{false};
    loader->meridian = loader->Make("Meridian");
    loader->meridian->SetDeletedFlag(&meridianDeleted);
    loader->meridianLanguages = {2, 3};
    loader->framework = true;
    loader->os = loader->Make("Mac OS X");
    // One name is missing from the registry's table and the other is already in it, so that both
    // ways of numbering a name from the operating system are seen below.
    loader->os->SetDeletedFlag(&osDeleted).AddLocaleName("xx_YY").AddLocaleName("en_US");
    loader->hostPlugIns = {loader->Make("Lexhaus")};
    loader->hostPlugIns.front()->SetDeletedFlag(&plugInDeleted);
    // Loaded in the opposite of their priority order. The load order is Meridian, Mac OS X,
    // Lexhaus, Scriptwell, Wordhoard, so the expected list can only come from sorting.
    loader->rootPlugIns = {loader->Make("Scriptwell"), loader->Make("Wordhoard")};

    ProviderManager *registry = Registry();
    registry->SetPlugInFolder(FileURL("/host/plugins"));
    EXPECT_EQ(
        NamesOf(registry->GetProviders()),
        (std::vector<std::string>{"Lexhaus", "Wordhoard", "Meridian", "Scriptwell", "Mac OS X"}));
    // A second request must be answered from the list already built; the counters below would show
    // 2 if it ran the steps again.
    registry->GetProviders();
    EXPECT_EQ(loader->meridianCalls, 1);
    EXPECT_EQ(loader->osCalls, 1);
    EXPECT_EQ(loader->hostCalls, 1);
    EXPECT_EQ(loader->rootCalls, 1);
    // The host's plug-in folder first, then the shared data root.
    ASSERT_EQ(loader->plugInFolders.size(), 2u);
    EXPECT_EQ(loader->plugInFolders[0].GetPath(), "/host/plugins");
    EXPECT_EQ(loader->plugInFolders[1].GetPath(), registry->GetRootFolder().GetPath());
    // The operating system's names the table lacks get run-time numbers after the seeding.
    EXPECT_EQ(registry->GetLanguageIndex("de_DE"), 3);
    // 256 is the first number given out at run time. en_US keeps its 2 although the operating
    // system named it as well, so a known name is not numbered twice.
    EXPECT_EQ(registry->GetLanguageIndex("xx_YY"), 256);
    EXPECT_EQ(registry->GetLanguageIndex("en_US"), 2);

    // The plug-in providers are the registry's; the built-in providers stay their own.
    ProviderManager::Reset();
    EXPECT_TRUE(plugInDeleted);
    EXPECT_FALSE(meridianDeleted);
    EXPECT_FALSE(osDeleted);
}

TEST_F(RegistryTest, AFailingStepLeavesTheOtherProvidersListedAndRunningOutOfMemoryIsReported) {
    struct Case {
        const char *what;
        std::function<void(FakeLoader &)> breakIt;
        std::vector<std::string> expected;
        int rootCalls;
        // When the step runs out of memory: the steps that ran before the first request
        // failed with LM_exception(-2); the next request goes on after the step.
        int stepsRunBeforeOutOfMemory;
    };
    // Rows ending in 0 fail in an ordinary way: the failure is swallowed and the first request
    // already succeeds. In the other rows the last number is the position of the failing step.
    // When the operating system's provider runs out of memory, two steps have run by then, and the
    // second request runs the remaining two. A plug-in step that fails keeps what it had already
    // appended, which is why "Lexhaus" stays listed when the host's folder fails while
    // "Wordhoard", from the skipped root folder, is missing.
    const std::vector<Case> cases = {
        {"the built-in provider throws",
         [](FakeLoader &l) { l.failMeridian = true; },
         {"Lexhaus", "Wordhoard", "Mac OS X"},
         1,
         0},
        {"the operating system's provider throws",
         [](FakeLoader &l) { l.failOS = true; },
         {"Lexhaus", "Wordhoard", "Meridian"},
         1,
         0},
        {"its language names cannot be read",
         [](FakeLoader &l) { l.os->FailOn(FakeOp::GetLanguageNames, FakeFailure::Unknown); },
         {"Lexhaus", "Wordhoard", "Meridian", "Mac OS X"},
         1,
         0},
        {"no spell-checker framework",
         [](FakeLoader &l) { l.framework = false; },
         {"Lexhaus", "Wordhoard", "Meridian"},
         1,
         0},
        {"the host's plug-in folder fails: the root folder is skipped",
         [](FakeLoader &l) { l.failHost = true; },
         {"Lexhaus", "Meridian", "Mac OS X"},
         0,
         0},
        {"the root plug-in folder fails",
         [](FakeLoader &l) { l.failRoot = true; },
         {"Lexhaus", "Wordhoard", "Meridian", "Mac OS X"},
         1,
         0},
        {"the built-in provider runs out of memory",
         [](FakeLoader &l) { l.meridianOutOfMemory = true; },
         {"Lexhaus", "Wordhoard", "Mac OS X"},
         1,
         1},
        {"the operating system's provider runs out of memory",
         [](FakeLoader &l) { l.osOutOfMemory = true; },
         {"Lexhaus", "Wordhoard", "Meridian"},
         1,
         2},
        {"the host's plug-in folder runs out of memory: the root folder is skipped",
         [](FakeLoader &l) { l.hostOutOfMemory = true; },
         {"Lexhaus", "Meridian", "Mac OS X"},
         0,
         3},
        {"the root plug-in folder runs out of memory",
         [](FakeLoader &l) { l.rootOutOfMemory = true; },
         {"Lexhaus", "Wordhoard", "Meridian", "Mac OS X"},
         1,
         4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs an unloaded registry and counters at zero, so the fixture's own steps are
        // repeated around it.
        SetUp();
        loader->meridian = loader->Make("Meridian");
        loader->meridianLanguages = {2};
        loader->framework = true;
        loader->os = loader->Make("Mac OS X");
        loader->hostPlugIns = {loader->Make("Lexhaus")};
        loader->rootPlugIns = {loader->Make("Wordhoard")};
        // Must come after the loader is filled: one row reaches through l.os, and another turns
        // off the framework flag that was set just above.
        c.breakIt(*loader);
        ProviderManager *registry = Registry();
        // Only the rows that run out of memory make a request that fails; in the others the
        // request further down is the first one.
        if (c.stepsRunBeforeOutOfMemory) {
            try {
                registry->GetProviders();
                ADD_FAILURE() << "running out of memory was not reported";
            } catch (const LM_exception &e) {
                EXPECT_EQ(e.ErrorCode(), kErrorOutOfMemory);
            }
            // The sum of the four counters tells how far the load got, as each step counts itself
            // even when it fails.
            EXPECT_EQ(loader->meridianCalls + loader->osCalls + loader->hostCalls +
                          loader->rootCalls,
                      c.stepsRunBeforeOutOfMemory);
        }
        // Every step ran once, the failing one included.
        EXPECT_EQ(NamesOf(registry->GetProviders()), c.expected);
        EXPECT_EQ(loader->meridianCalls, 1);
        // Without the framework the step that makes the operating system's provider is not called
        // at all, which differs from a call that fails.
        EXPECT_EQ(loader->osCalls, loader->framework ? 1 : 0);
        EXPECT_EQ(loader->hostCalls, 1);
        EXPECT_EQ(loader->rootCalls, c.rootCalls);
        TearDown();
    }
}

TEST_F(RegistryTest, AFailureAfterTheProviderStepsListsNoProviderTwiceWhenAskedAgain) {
    loader->meridian = loader->Make("Meridian");
    loader->meridianLanguages = {2};
    FakeProvider *plugIn = loader->Make("Lexhaus");
    // GetServiceTypes is asked once the provider steps are over, so this failure hits the load
    // when both providers have already been taken over.
    plugIn->AddService(0).FailOn(FakeOp::GetServiceTypes);
    loader->hostPlugIns = {plugIn};

    ProviderManager *registry = Registry();
    EXPECT_THROW(registry->GetProviders(), LM_exception);
    plugIn->ClearFailures();
    // Only the part after the steps is repeated. If the steps ran again, "Lexhaus" and "Meridian"
    // would each be listed twice and the counters below would read 2.
    EXPECT_EQ(NamesOf(registry->GetProviders()), (std::vector<std::string>{"Lexhaus", "Meridian"}));
    EXPECT_EQ(loader->meridianCalls, 1);
    EXPECT_EQ(loader->hostCalls, 1);
}

TEST_F(RegistryTest, UserDictionaryOnlyGetsEveryLanguageOfSpellingHyphenationAndUserDictionaries) {
    // Built-in: spelling en_US, de_DE; hyphenation en_US; thesaurus fr_FR.
    loader->meridian = loader->Make("Meridian");
    loader->meridian->AddService(0).AddService(1).AddService(2);
    loader->meridian->AddLanguageNumber(0, 2).AddLanguageNumber(0, 3).AddLanguageNumber(1, 2);
    loader->meridian->AddLanguageNumber(2, 4);
    loader->meridianLanguages = {2, 3, 4};
    // A plug-in registers es_ES for user dictionaries and a new name for spelling while it
    // loads; its update plug-in adds it_IT hyphenation; a number nobody named is left out.
    FakeProvider *plugIn = loader->Make("Scriptwell");
    // 300 is the number without a name: the plug-in offers it for spelling, yet it must reach
    // neither the table nor the "User Dictionary Only" provider.
    plugIn->AddService(0).AddService(3).AddLanguageNumber(0, 300);
    FakeProvider *update = loader->Make("Scriptwell Update");
    update->AddService(1);
    plugIn->AddUpdateProvider(update);
    loader->plugInLanguages[plugIn] = {{3, "es_ES"}, {0, "qq_QQ"}};
    FakeProvider *udo = loader->Make("User Dictionary Only");
    udo->AddService(0).AddService(1).AddService(3);
    // The provider brings en_US for spelling itself, the same language the built-in provider
    // offers, to show that handing out languages makes no duplicates.
    loader->plugInLanguages[udo] = {{0, "en_US"}};
    loader->hostPlugIns = {udo, plugIn};
    // The update provider is not in the list of providers; its language counts only because the
    // registry also looks at the update providers of a listed plug-in.
    loader->duringHostPlugIns = [update] { update->AddLanguage("it_IT", 1, 0); };

    ProviderManager *registry = Registry();
    EXPECT_EQ(NamesOf(registry->GetProviders()),
              (std::vector<std::string>{"Meridian", "Scriptwell", "User Dictionary Only"}));
    const unsigned short qq = registry->GetLanguageIndex("qq_QQ");
    EXPECT_EQ(qq, 256);

    struct Case {
        unsigned short type;
        std::vector<unsigned short> tableNumbers; // the registry's table for the type
        std::vector<unsigned short> udoLanguages; // the provider's list afterwards
    };
    // Spelling traced: the built-in provider gives 2 and 3, the plug-in gives qq_QQ as 256, and
    // 300 is dropped, so the table has 2, 3 and 256. Hyphenation joins the built-in 2 with 6 from
    // the update provider. For user dictionaries the plug-in's es_ES, number 5, is the only
    // source.
    const std::vector<Case> cases = {
        {0, {2, 3, qq}, {2, 3, qq}}, // en_US was its own already and is not added twice
        {1, {2, 6}, {2, 6}},
        {2, {4}, {}}, // thesaurus languages are not given
        {3, {5}, {5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("service type " + std::to_string(c.type));
        std::vector<unsigned short> numbers;
        // The table is a map, so its numbers come out in ascending order and can be compared with
        // the rows directly.
        for (const auto &entry : registry->GetLanguageIndexList(c.type))
            numbers.push_back(entry.first);
        EXPECT_EQ(numbers, c.tableNumbers);
        EXPECT_EQ(udo->GetLanguageList(c.type), c.udoLanguages);
    }
    EXPECT_TRUE(registry->GetLanguageIndexList(4).empty());
    EXPECT_EQ(registry->GetLanguageIndexList(1).at(6), "it_IT");
}

TEST_F(RegistryTest, DefaultProviderIsTheFirstInPriorityOrderThatOffersTheLanguage) {
    loader->meridian = loader->Make("Meridian");
    // Spelling is offered for 2 and 44 but not for 3, the plain de_DE. A request for de_DE can
    // therefore only succeed through the alias below, which ties it to number 44.
    loader->meridian->AddService(0).AddLanguageNumber(0, 2).AddLanguageNumber(0, 44);
    loader->meridianLanguages = {2, 3, 44};
    loader->meridianAliases["de_DE"] = LanguageAlias{"2006", 44};
    FakeProvider *wordhoard = loader->Make("Wordhoard");
    wordhoard->AddService(0).AddService(1).AddLanguageNumber(0, 2).AddLanguageNumber(1, 2);
    loader->rootPlugIns = {wordhoard};
    ProviderManager *registry = Registry();
    IProvider *meridian = loader->meridian;

    struct Case {
        const char *language;
        unsigned short type;
        IProvider *expected;
    };
    // "Wordhoard" sorts before "Meridian", so it wins en_US spelling although both offer it. For
    // de_DE spelling nobody offers 3, the alias leads to 44, and "Meridian" has that. For de_DE
    // hyphenation neither 3 nor 44 is offered, so the answer is null, as it is for a service type
    // that no provider has.
    const std::vector<Case> cases = {
        {"lang_neutral", 2, wordhoard}, // the first provider, though it has no thesaurus
        {"en_US", 0, wordhoard},        {"en_US", 1, wordhoard},
        {"de_DE", 0, meridian}, // through the installed variant de_DE@2006
        {"de_DE@2006", 0, meridian},    {"de_DE", 1, nullptr},
        {"en_US", 9, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " type " + std::to_string(c.type));
        EXPECT_EQ(registry->GetDefaultProvider(c.language, c.type), c.expected);
    }
    EXPECT_TRUE(wordhoard->IsDefaultProvider());
    try {
        // A name the registry does not know is an error, while a known language that nobody offers
        // gave null above. Callers have to be ready for both.
        registry->GetDefaultProvider("xx_XX", 0);
        ADD_FAILURE() << "an unregistered language was accepted";
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), -201);
        EXPECT_STREQ(e.what(), "Language Not Found");
    }
}

TEST_F(RegistryTest, WithoutProvidersEveryDefaultProviderIsNull) {
    ProviderManager *registry = Registry();
    EXPECT_TRUE(registry->GetProviders().empty());
    EXPECT_EQ(registry->GetDefaultProvider("lang_neutral", 0), nullptr);
    // The same unknown name throws when providers are listed. Here the answer is null, so the
    // empty provider list is noticed before the language is looked up.
    EXPECT_EQ(registry->GetDefaultProvider("xx_XX", 0), nullptr);
}

TEST_F(RegistryTest, LoadingStepsMayAskTheRegistryWithoutDeadlockOrSecondLoad) {
    loader->meridian = loader->Make("Meridian");
    loader->meridianLanguages = {2};
    loader->hostPlugIns = {loader->Make("Lexhaus")};
    loader->extendedPlugIns = {loader->Make("Other")};
    // These starting values are ones the step must not leave behind: if the callback never ran, or
    // a question in it went unanswered, the checks after the load would fail.
    std::vector<std::string> seen = {"not asked"};
    LanguageIndex english = kLanguageUnknown;
    IProvider *neutral = loader->meridian;
    int extendedCallsInside = -1;
    std::size_t waitingInside = 1;
    loader->duringHostPlugIns = [&] {
        // On the loading thread, inside the host's plug-in step: every answer comes from what
        // is loaded so far, and none starts a load.
        ProviderManager *registry = ProviderManager::GetInstance();
        seen = NamesOf(registry->GetProviders());
        english = registry->GetLanguageIndex("en_US");
        neutral = registry->GetDefaultProvider("lang_neutral", kServiceTypeSpelling);
        // Asked in the middle of a load, this only leaves a wish behind; the counter read below is
        // still 0, and the extended step runs later.
        registry->LoadExtendedPlugIns();
        seen = NamesOf(registry->GetProvidersWithExtendedPlugIns());
        extendedCallsInside = loader->extendedCalls;
        waitingInside = registry->ThreadsWaitingForLoad();
    };
    ProviderManager *registry = Registry();
    EXPECT_EQ(NamesOf(registry->GetProviders()), (std::vector<std::string>{"Lexhaus", "Meridian"}));
    // The list is put in place when the provider steps are done; the built-in provider's
    // languages are there from the first step on.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(english, 2);
    EXPECT_EQ(neutral, nullptr);
    EXPECT_EQ(extendedCallsInside, 0);
    EXPECT_EQ(waitingInside, 0u); // the loading thread never waits for itself
    EXPECT_EQ(loader->meridianCalls, 1);
    EXPECT_EQ(loader->hostCalls, 1);
    EXPECT_EQ(loader->rootCalls, 1);
    // The extended plug-ins the step asked for arrive with the next request, once.
    EXPECT_EQ(NamesOf(registry->GetProvidersWithExtendedPlugIns()),
              (std::vector<std::string>{"Lexhaus", "Meridian", "Other"}));
    // The wish has been met by now, so one more call must not run the extended step again.
    registry->LoadExtendedPlugIns();
    EXPECT_EQ(loader->extendedCalls, 1);
}

TEST_F(RegistryTest, AThreadAskingWhileAnotherLoadsWaitsForTheWholeLoad) {
    loader->meridian = loader->Make("Meridian");
    loader->meridian->AddService(kServiceTypeSpelling).AddLanguageNumber(kServiceTypeSpelling, 2);
    loader->meridianLanguages = {2};
    loader->hostPlugIns = {loader->Make("Lexhaus")};
    loader->rootPlugIns = {loader->Make("Wordhoard")};
    struct Asked {
        std::vector<std::string> providers;
        std::map<unsigned short, std::string> languages;
        IProvider *english = nullptr;
    };
    Asked asked;
    std::atomic<bool> askerDone{false};
    // Declared outside the callback because it must be joined after the load. Joining it inside
    // the step would never end: the thread waits for the load, and the load would wait for the
    // thread. The step may also run only once, since assigning to a thread that is still joinable
    // terminates the process.
    std::thread asker;
    loader->duringHostPlugIns = [&] {
        asker = std::thread([&] {
            ProviderManager *registry = ProviderManager::GetInstance();
            asked.providers = NamesOf(registry->GetProviders());
            asked.languages = registry->GetLanguageIndexList(kServiceTypeSpelling);
            asked.english = registry->GetDefaultProvider("en_US", kServiceTypeSpelling);
            askerDone = true;
        });
        // The step goes on only once the other thread waits for the load (or, were it not
        // made to wait, has its answers already).
        ProviderManager *registry = ProviderManager::GetInstance();
        // Without the second condition a registry that did not make the thread wait would leave
        // this loop spinning for ever; with it, the test goes on and fails in its checks.
        while (registry->ThreadsWaitingForLoad() == 0 && !askerDone)
            std::this_thread::yield();
    };
    ProviderManager *registry = Registry();
    const std::vector<std::string> loaded = NamesOf(registry->GetProviders());
    // The results are read only after the join, which makes the other thread's writes visible here
    // without a lock.
    asker.join();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Lexhaus", "Wordhoard", "Meridian"}));
    // "Wordhoard" is loaded by the root step, which comes after the step the thread was started
    // in. Finding it in the answer proves that the thread waited for the whole load and not just
    // for the current step.
    EXPECT_EQ(asked.providers, loaded);
    EXPECT_EQ(asked.languages, (std::map<unsigned short, std::string>{{2, "en_US"}}));
    EXPECT_EQ(asked.english, loader->meridian);
    EXPECT_EQ(registry->ThreadsWaitingForLoad(), 0u);
    EXPECT_EQ(loader->meridianCalls, 1);
    EXPECT_EQ(loader->hostCalls, 1);
    EXPECT_EQ(loader->rootCalls, 1);
}

TEST_F(RegistryTest, AThreadWaitingForAFailedLoadRunsWhatIsLeftOfIt) {
    loader->meridian = loader->Make("Meridian");
    loader->meridianLanguages = {2};
    FakeProvider *plugIn = loader->Make("Lexhaus");
    // Fails for the first call and answers from the second on, so no one has to clear the failure
    // while the two threads are running.
    plugIn->AddService(kServiceTypeSpelling).FailTimes(FakeOp::GetServiceTypes, 1);
    loader->hostPlugIns = {plugIn};
    std::vector<std::string> asked;
    std::atomic<bool> askerDone{false};
    std::thread asker;
    loader->duringHostPlugIns = [&] {
        asker = std::thread([&] {
            // Waits for the load, which fails after its steps; this thread's own request then
            // builds the tables again, and the plug-in answers this time.
            asked = NamesOf(ProviderManager::GetInstance()->GetProviders());
            askerDone = true;
        });
        ProviderManager *registry = ProviderManager::GetInstance();
        while (registry->ThreadsWaitingForLoad() == 0 && !askerDone)
            std::this_thread::yield();
    };
    loader->Install();
    ProviderManager *registry = ProviderManager::GetInstance();
    // The failure reaches the loading thread only.
    EXPECT_THROW(registry->GetProviders(), LM_exception);
    asker.join();
    EXPECT_EQ(asked, (std::vector<std::string>{"Lexhaus", "Meridian"}));
    // One call belongs to the failed load and one to the waiting thread's own request. The step
    // counters below stay at 1, so only the tables were built again.
    EXPECT_EQ(plugIn->Calls(FakeOp::GetServiceTypes), 2u);
    EXPECT_EQ(loader->meridianCalls, 1);
    EXPECT_EQ(loader->hostCalls, 1);
}

TEST_F(RegistryTest, ThreadsAskingAtOnceShareOneLoad) {
    loader->meridian = loader->Make("Meridian");
    loader->meridian->AddService(0).AddLanguageNumber(0, 2);
    loader->meridianLanguages = {2};
    loader->framework = true;
    loader->os = loader->Make("Mac OS X");
    loader->hostPlugIns = {loader->Make("Lexhaus")};
    // The registry is deliberately not fetched here: the threads also race for the first
    // GetInstance call.
    loader->Install();

    const int threads = 8;
    // Both vectors get their full size before a thread starts. Each thread then writes only the
    // elements with its own index and nothing is reallocated, so no lock is needed.
    std::vector<std::vector<std::string>> lists(threads);
    std::vector<IProvider *> defaults(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([i, &lists, &defaults] {
            ProviderManager *registry = ProviderManager::GetInstance();
            // Odd threads begin with the default provider and even ones with the list, so the one
            // load is entered through two different methods at the same time.
            if (i % 2)
                defaults[i] = registry->GetDefaultProvider("en_US", 0);
            lists[i] = NamesOf(registry->GetProviders());
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    for (int i = 0; i < threads; ++i) {
        SCOPED_TRACE("thread " + std::to_string(i));
        EXPECT_EQ(lists[i], (std::vector<std::string>{"Lexhaus", "Meridian", "Mac OS X"}));
        if (i % 2) {
            EXPECT_EQ(defaults[i], loader->meridian);
        }
    }
    EXPECT_EQ(loader->meridianCalls, 1);
    EXPECT_EQ(loader->osCalls, 1);
    EXPECT_EQ(loader->hostCalls, 1);
    EXPECT_EQ(loader->rootCalls, 1);
}

TEST_F(RegistryTest, ExtendedPlugInsArriveOnceAndReadersNeverSeeAHalfChangedList) {
    loader->meridian = loader->Make("Meridian");
    loader->meridianLanguages = {2, 3};
    FakeProvider *lexhaus = loader->Make("Lexhaus");
    lexhaus->AddService(2);
    // "Lexhaus" is handed over last but has the highest priority, so the list has to be sorted
    // again after the extended step.
    loader->extendedPlugIns = {loader->Make("Other"), lexhaus};
    loader->plugInLanguages[lexhaus] = {{2, "de_DE"}};
    ProviderManager *registry = Registry();
    const std::vector<std::string> before = NamesOf(registry->GetProviders());
    ASSERT_EQ(before, std::vector<std::string>{"Meridian"});

    // While the extended step runs, a reader on another thread keeps reading.
    std::mutex lock;
    std::condition_variable changed;
    bool loading = false, readerDone = false;
    std::vector<std::vector<std::string>> readDuring;
    // Runs inside the extended step and holds it open until the reader has finished, so all 50
    // reads fall into the load. Should a change ever make readers wait for the extended step, the
    // reader and the step would wait for each other and this test would hang instead of failing.
    loader->duringExtended = [&] {
        std::unique_lock<std::mutex> hold(lock);
        loading = true;
        changed.notify_all();
        changed.wait(hold, [&] { return readerDone; });
    };
    std::thread reader([&] {
        {
            std::unique_lock<std::mutex> hold(lock);
            // The predicate covers the case that the step announced itself before this thread
            // began to wait; the notification alone would then be lost.
            changed.wait(hold, [&] { return loading; });
        }
        for (int i = 0; i < 50; ++i)
            readDuring.push_back(NamesOf(registry->GetProviders()));
        // The flag is set under the lock, so the waiting step cannot miss the change between
        // testing the flag and going to sleep.
        std::lock_guard<std::mutex> hold(lock);
        readerDone = true;
        changed.notify_all();
    });
    const std::vector<std::string> after = NamesOf(registry->GetProvidersWithExtendedPlugIns());
    reader.join();
    for (const auto &seen : readDuring)
        EXPECT_EQ(seen, before);
    EXPECT_EQ(after, (std::vector<std::string>{"Lexhaus", "Meridian", "Other"}));
    registry->LoadExtendedPlugIns();
    EXPECT_EQ(loader->extendedCalls, 1);
    EXPECT_EQ(NamesOf(registry->GetProviders()), after);
    // 3 is de_DE, which "Lexhaus" registered for the thesaurus during the extended step: the
    // language tables were rebuilt along with the list.
    EXPECT_EQ(registry->GetLanguageIndexList(2).count(3), 1u);
}

TEST_F(RegistryTest, ExtendedPlugInsRunningOutOfMemoryAreReportedAndNotLoadedAgain) {
    loader->meridian = loader->Make("Meridian");
    loader->meridianLanguages = {2, 3};
    FakeProvider *lexhaus = loader->Make("Lexhaus");
    lexhaus->AddService(kServiceTypeThesaurus);
    loader->extendedPlugIns = {lexhaus};
    loader->plugInLanguages[lexhaus] = {{kServiceTypeThesaurus, "de_DE"}};
    // The fake step hands over its provider first and runs out of memory afterwards, so the load
    // stops with the list longer but not yet sorted, and with the tables still old.
    loader->extendedOutOfMemory = true;
    ProviderManager *registry = Registry();
    ASSERT_EQ(NamesOf(registry->GetProviders()), std::vector<std::string>{"Meridian"});
    try {
        registry->GetProvidersWithExtendedPlugIns();
        ADD_FAILURE() << "running out of memory was not reported";
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), kErrorOutOfMemory);
    }
    // What the step appended before it ran out of memory stays listed (unsorted), and the next
    // request builds the language tables it left unbuilt.
    EXPECT_EQ(NamesOf(registry->GetProvidersWithExtendedPlugIns()),
              (std::vector<std::string>{"Meridian", "Lexhaus"}));
    EXPECT_EQ(registry->GetLanguageIndexList(kServiceTypeThesaurus).count(3), 1u);
    // Still one call after two requests: the step counts as done although it failed, as otherwise
    // "Lexhaus" would be appended again.
    EXPECT_EQ(loader->extendedCalls, 1);
}

TEST_F(RegistryTest, TheUserDictionaryPlugInProviderIsBuiltOnceAndNeverListed) {
    std::atomic<int> builds{0};
    std::atomic<bool> deleted{false};
    FakeProvider *plugIn = nullptr;
    loader->Install();
    // Starts from the seams the loader has just installed and replaces a single one, so the other
    // steps keep going to the loader.
    ProviderLoadSeams seams = CurrentProviderLoadSeams();
    seams.createUserDictionaryPlugInProvider = [&]() -> IServiceFactory * {
        ++builds;
        // Made with new and not through the loader, which therefore does not know it; the registry
        // is its only owner and has to delete it.
        plugIn = new FakeProvider("VemoUDPlugin");
        plugIn->SetDeletedFlag(&deleted);
        return plugIn;
    };
    SetProviderLoadSeams(seams);
    ProviderManager *registry = ProviderManager::GetInstance();
    IServiceFactory *first = registry->GetUserDictionaryPlugInProvider();
    EXPECT_EQ(first, plugIn);
    EXPECT_EQ(registry->GetUserDictionaryPlugInProvider(), first);
    // Asked after the provider was built, so an empty list shows that building it does not add it
    // to the listed providers.
    EXPECT_TRUE(registry->GetProviders().empty());
    EXPECT_EQ(builds, 1);
    // The registry owns it: it goes with the registry.
    ProviderManager::Reset();
    EXPECT_TRUE(deleted);
}

} // namespace
} // namespace quorlex::test
