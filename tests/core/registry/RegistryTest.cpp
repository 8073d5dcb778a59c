// The provider registry: loading steps and their failures, priority order, the languages of
// the "User Dictionary Only" provider, default providers and concurrent first use.

#include "RegistryTestSupport.h"

#include "LM_exception.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

namespace quorlex::test {
namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProviderManager::Reset();
        loader.reset(new FakeLoader);
    }
    void TearDown() override {
        // The registry deletes the providers it took over; the loader keeps the rest.
        ProviderManager::Reset();
        ResetProviderLoadSeams();
        loader.reset();
    }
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
        std::vector<std::unique_ptr<FakeProvider>> fakes;
        std::list<IProvider *> list;
        for (const std::string &name : c.loaded) {
            fakes.emplace_back(new FakeProvider(name));
            list.push_back(fakes.back().get());
        }
        ProviderManager::SortProviderList(list);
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
    loader->os->SetDeletedFlag(&osDeleted).AddLocaleName("xx_YY").AddLocaleName("en_US");
    loader->hostPlugIns = {loader->Make("Lexhaus")};
    loader->hostPlugIns.front()->SetDeletedFlag(&plugInDeleted);
    loader->rootPlugIns = {loader->Make("Scriptwell"), loader->Make("Wordhoard")};

    ProviderManager *registry = Registry();
    registry->SetPlugInFolder(FileURL("/host/plugins"));
    EXPECT_EQ(
        NamesOf(registry->GetProviders()),
        (std::vector<std::string>{"Lexhaus", "Wordhoard", "Meridian", "Scriptwell", "Mac OS X"}));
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
    EXPECT_EQ(registry->GetLanguageIndex("xx_YY"), 256);
    EXPECT_EQ(registry->GetLanguageIndex("en_US"), 2);

    // The plug-in providers are the registry's; the built-in providers stay their own.
    ProviderManager::Reset();
    EXPECT_TRUE(plugInDeleted);
    EXPECT_FALSE(meridianDeleted);
    EXPECT_FALSE(osDeleted);
}

TEST_F(RegistryTest, AFailingStepLeavesTheOtherProvidersListed) {
    struct Case {
        const char *what;
        std::function<void(FakeLoader &)> breakIt;
        std::vector<std::string> expected;
        int rootCalls;
    };
    const std::vector<Case> cases = {
        {"the built-in provider throws",
         [](FakeLoader &l) { l.failMeridian = true; },
         {"Lexhaus", "Wordhoard", "Mac OS X"},
         1},
        {"the operating system's provider throws",
         [](FakeLoader &l) { l.failOS = true; },
         {"Lexhaus", "Wordhoard", "Meridian"},
         1},
        {"its language names cannot be read",
         [](FakeLoader &l) { l.os->FailOn(FakeOp::GetLanguageNames, FakeFailure::Unknown); },
         {"Lexhaus", "Wordhoard", "Meridian", "Mac OS X"},
         1},
        {"no spell-checker framework",
         [](FakeLoader &l) { l.framework = false; },
         {"Lexhaus", "Wordhoard", "Meridian"},
         1},
        {"the host's plug-in folder fails: the root folder is skipped",
         [](FakeLoader &l) { l.failHost = true; },
         {"Lexhaus", "Meridian", "Mac OS X"},
         0},
        {"the root plug-in folder fails",
         [](FakeLoader &l) { l.failRoot = true; },
         {"Lexhaus", "Wordhoard", "Meridian", "Mac OS X"},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        loader->meridian = loader->Make("Meridian");
        loader->meridianLanguages = {2};
        loader->framework = true;
        loader->os = loader->Make("Mac OS X");
        loader->hostPlugIns = {loader->Make("Lexhaus")};
        loader->rootPlugIns = {loader->Make("Wordhoard")};
        c.breakIt(*loader);
        ProviderManager *registry = Registry();
        EXPECT_EQ(NamesOf(registry->GetProviders()), c.expected);
        EXPECT_EQ(loader->rootCalls, c.rootCalls);
        TearDown();
    }
}

TEST_F(RegistryTest, AFailureAfterTheProviderStepsListsNoProviderTwiceWhenAskedAgain) {
    loader->meridian = loader->Make("Meridian");
    loader->meridianLanguages = {2};
    FakeProvider *plugIn = loader->Make("Lexhaus");
    plugIn->AddService(0).FailOn(FakeOp::GetServiceTypes);
    loader->hostPlugIns = {plugIn};

    ProviderManager *registry = Registry();
    EXPECT_THROW(registry->GetProviders(), LM_exception);
    plugIn->ClearFailures();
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
    plugIn->AddService(0).AddService(3).AddLanguageNumber(0, 300);
    FakeProvider *update = loader->Make("Scriptwell Update");
    update->AddService(1);
    plugIn->AddUpdateProvider(update);
    loader->plugInLanguages[plugIn] = {{3, "es_ES"}, {0, "qq_QQ"}};
    FakeProvider *udo = loader->Make("User Dictionary Only");
    udo->AddService(0).AddService(1).AddService(3);
    loader->plugInLanguages[udo] = {{0, "en_US"}};
    loader->hostPlugIns = {udo, plugIn};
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
    const std::vector<Case> cases = {
        {0, {2, 3, qq}, {2, 3, qq}}, // en_US was its own already and is not added twice
        {1, {2, 6}, {2, 6}},
        {2, {4}, {}}, // thesaurus languages are not given
        {3, {5}, {5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("service type " + std::to_string(c.type));
        std::vector<unsigned short> numbers;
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
    EXPECT_EQ(registry->GetDefaultProvider("xx_XX", 0), nullptr);
}

TEST_F(RegistryTest, LoadingStepsMayAskTheRegistryWithoutDeadlockOrSecondLoad) {
    loader->meridian = loader->Make("Meridian");
    loader->meridianLanguages = {2};
    loader->hostPlugIns = {loader->Make("Lexhaus")};
    std::vector<std::string> seen;
    loader->duringHostPlugIns = [&seen] {
        ProviderManager *registry = ProviderManager::GetInstance();
        // The list is put in place when the provider steps are done.
        seen = NamesOf(registry->GetProviders());
        EXPECT_EQ(registry->GetLanguageIndex("en_US"), 2);
        EXPECT_EQ(registry->GetDefaultProvider("lang_neutral", 0), nullptr);
    };
    ProviderManager *registry = Registry();
    EXPECT_EQ(NamesOf(registry->GetProviders()), (std::vector<std::string>{"Lexhaus", "Meridian"}));
    EXPECT_TRUE(seen.empty());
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
    loader->Install();

    const int threads = 8;
    std::vector<std::vector<std::string>> lists(threads);
    std::vector<IProvider *> defaults(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([i, &lists, &defaults] {
            ProviderManager *registry = ProviderManager::GetInstance();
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
    loader->duringExtended = [&] {
        std::unique_lock<std::mutex> hold(lock);
        loading = true;
        changed.notify_all();
        changed.wait(hold, [&] { return readerDone; });
    };
    std::thread reader([&] {
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return loading; });
        }
        for (int i = 0; i < 50; ++i)
            readDuring.push_back(NamesOf(registry->GetProviders()));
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
    EXPECT_EQ(registry->GetLanguageIndexList(2).count(3), 1u);
}

TEST_F(RegistryTest, TheUserDictionaryPlugInProviderIsBuiltOnceAndNeverListed) {
    std::atomic<int> builds{0};
    std::atomic<bool> deleted{false};
    FakeProvider *plugIn = nullptr;
    loader->Install();
    ProviderLoadSeams seams = CurrentProviderLoadSeams();
    seams.createUserDictionaryPlugInProvider = [&]() -> IServiceFactory * {
        ++builds;
        plugIn = new FakeProvider("VemoUDPlugin");
        plugIn->SetDeletedFlag(&deleted);
        return plugIn;
    };
    SetProviderLoadSeams(seams);
    ProviderManager *registry = ProviderManager::GetInstance();
    IServiceFactory *first = registry->GetUserDictionaryPlugInProvider();
    EXPECT_EQ(first, plugIn);
    EXPECT_EQ(registry->GetUserDictionaryPlugInProvider(), first);
    EXPECT_TRUE(registry->GetProviders().empty());
    EXPECT_EQ(builds, 1);
    // The registry owns it: it goes with the registry.
    ProviderManager::Reset();
    EXPECT_TRUE(deleted);
}

} // namespace
} // namespace quorlex::test
