// Usage logging through the recording stand-in of the framework: the set-up and its errors,
// the session, the records and their keys, the usage events of the services, and the end of
// a session while other threads write records.

#include "core/UsageLogger.h"
#include "IHyphenService.h"
#include "ISpellingService.h"
#include "IThesaurusWord.h"
#include "core/LinguisticServiceImp.h"
#include "core/ProviderManager.h"
#include "fakes/tallyweave/FakeTallyweave.h"
#include "platform/LoadableBundle.h"
#include "support/FakeProvider.h"
#include "support/ServiceTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quorlex::test {
namespace {

using Lines = std::vector<std::string>;

// These names are subfolders of QUORLEX_TALLYWEAVE_FAKES, and FrameworkFolder appends them
// unchanged, so they have to match the folders that hold the built fakes.
const char kFull[] = "full";
const char kNoOptional[] = "no-optional";
const char kNoLogEvent[] = "no-log-event";
// The fake records this line for a start that fails as well as for one that succeeds, so its
// presence shows an attempt, not an open session.
const char kStart[] = "UTStartSession|14.0|Vemo|14.0|null|neutral";

std::string FrameworkFolder(const std::string &variant) {
    return std::string(QUORLEX_TALLYWEAVE_FAKES) + "/" + variant;
}

// One build of the stand-in, opened by the test itself: the library loads the same file and
// so shares its state. Its record is cleared when it is opened.
class FakeFramework {
public:
    // The fixture's own handle and a second FakeFramework of the same variant share one loaded
    // library and therefore one record. Constructing the second one clears the lines that the
    // first would have returned.
    explicit FakeFramework(const std::string &variant)
        : folder(FrameworkFolder(variant)),
          handle(dlopen(
              platform::LoadableBundle::ExecutablePath(folder + "/" + UsageLogger::kFrameworkName)
                  .c_str(),
              RTLD_NOW | RTLD_LOCAL)) {
        if (!handle)
            throw std::runtime_error(std::string("cannot open the stand-in: ") + dlerror());
        Find("FakeTallyweaveReset", reset);
        Find("FakeTallyweaveCallCount", callCount);
        Find("FakeTallyweaveCall", call);
        Find("FakeTallyweaveSetStartFails", setStartFails);
        Find("FakeTallyweaveSetActive", setActive);
        Find("FakeTallyweaveOpenSessions", openSessions);
        // Besides the lines, the reset starts the session numbers again: consecutive cases on the
        // full variant all expect s1, although earlier cases opened sessions in the same library.
        reset();
    }
    // dlopen counts its handles, so this gives up one reference. The library stays mapped as long
    // as another handle to the same file is open.
    ~FakeFramework() { dlclose(handle); }

    // The lines recorded since the mark (a count of lines).
    Lines Calls(std::size_t mark = 0) const {
        Lines lines;
        // The count is read once at the start, so lines added while the loop runs are left out.
        for (std::size_t i = mark, n = callCount(); i < n; ++i) {
            // The fake hands over a malloc'd string. It is copied into the vector before it is
            // freed, and skipping the free would leak one string per recorded line.
            char *line = call(i);
            lines.push_back(line);
            std::free(line);
        }
        return lines;
    }
    // Take the mark before the action under test and pass it to Calls. After a full set-up, for
    // instance, three lines are recorded, so the mark is 3 and Calls(3) begins with the fourth
    // line.
    std::size_t Mark() const { return callCount(); }

    // Must stay declared before handle: members are initialized in declaration order, and the
    // initializer of handle builds the library path from folder.
    const std::string folder;
    FakeTallyweaveSetStartFailsProc setStartFails = nullptr;
    FakeTallyweaveSetActiveProc setActive = nullptr;
    FakeTallyweaveOpenSessionsProc openSessions = nullptr;

private:
    // Proc is deduced from the member passed in, and the cast from dlsym's untyped pointer is
    // unchecked, so the name and the member's type have to be kept in step by hand. A missing
    // symbol throws during construction instead of crashing later through a null pointer.
    template <class Proc> void Find(const char *name, Proc &proc) {
        proc = reinterpret_cast<Proc>(dlsym(handle, name));
        if (!proc)
            throw std::runtime_error(std::string("the stand-in lacks ") + name);
    }

    void *handle;
    FakeTallyweaveResetProc reset = nullptr;
    FakeTallyweaveCallCountProc callCount = nullptr;
    FakeTallyweaveCallProc call = nullptr;
};

// What a LinguisticManager's destruction does to the logger.
void EndLogging() { UsageLogger::ShutdownInstance(); }

// Builds the four lines of one usage record in the order the logger must write them. Both numbers
// count from 1, the group within its session: after a product record has taken group 1, the next
// usage record is group 2, and a new session starts at group 1 again.
Lines UsageRecord(int session, unsigned group, const std::string &provider,
                  const std::string &locale, const std::string &type) {
    const std::string s = "s" + std::to_string(session), g = std::to_string(group);
    return {"UTNewDataGroup|" + s + "|LinguisticUsageInfo|LinguisticUsageInfo|" +
                "LinguisticUsageInfo|null|0",
            "UTAddToGroup|" + s + "|" + g + "|Provider Name|" + provider,
            "UTAddToGroup|" + s + "|" + g + "|Service Language|" + locale,
            "UTAddToGroup|" + s + "|" + g + "|Service Type|" + type};
}

// The service types of the usage records among the lines, in order.
Lines ServiceTypes(const Lines &lines) {
    // The bars on both sides make the match cover the whole field. "UTAddToGroup|s1|1|Service
    // Type|Hyphen" yields "Hyphen", while set-up lines and the other fields of a record are
    // skipped.
    const std::string key = "|Service Type|";
    Lines types;
    for (const std::string &line : lines)
        if (line.find(key) != std::string::npos)
            types.push_back(line.substr(line.find(key) + key.size()));
    return types;
}

// The logger is shared by the whole process, so a session left open would carry over into the next
// test. Logging is therefore ended on both sides of a test, which also covers a test that returns
// early from a failed ASSERT.
class UsageLogging : public testing::Test {
protected:
    void SetUp() override { EndLogging(); }
    void TearDown() override { EndLogging(); }

    // Records three lines on the full variant: the serialization state, the initialization and the
    // session start. The result tells whether a session is open.
    bool SetUpLogging() {
        return UsageLogger::GetInstance()->Initialize("key", full.folder, "Quill", "12.1", 1);
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the library is
    // still mapped when TearDown closes the session.
    FakeFramework full{kFull};
};

// The cases follow the stages of a set-up: the key gives -250, the folder -251, and a library that
// is absent or incomplete -252. Both key cases name a working folder, so the error can come from
// nothing but the key.
TEST_F(UsageLogging, RefusesBadSetUps) {
    TempDir empty;
    const struct {
        const char *name;
        const char *key;
        std::string folder;
        Thrown thrown;
    } cases[] = {
        {"empty key", "", full.folder, {-250, "Invalid LumivaneUsageKey"}},
        {"no key", nullptr, full.folder, {-250, "Invalid LumivaneUsageKey"}},
        {"missing folder", "key", empty.file("missing"), {-251, "Invalid lumivaneLibFolder Path"}},
        {"no framework in the folder",
         "key",
         empty.path(),
         {-252, "Failed to Load Tallyweave Library(Lumivane)"}},
        {"a framework without UTLogEvent",
         "key",
         FrameworkFolder(kNoLogEvent),
         {-252, "Failed to Load Tallyweave Library(Lumivane)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThrownBy([&] {
                      UsageLogger::GetInstance()->Initialize(c.key, c.folder, "Quill", "12.1", 1);
                  }),
                  c.thrown);
        EXPECT_FALSE(UsageLogger::GetInstance()->IsEnabled());
        // Ends logging after each refusal so that no case depends on what the one before it left
        // in the logger.
        EndLogging();
    }
    // The two key cases pointed at this framework, so an empty record shows that a bad key is
    // refused before any entry point is called.
    EXPECT_EQ(full.Calls(), Lines());
}

// UTSetSerializationState and UTInitialize are expected when both product strings have text. With
// two empty strings, or with one of them null, the session starts without either call. The last
// field of UTInitialize is 2 in the form without a notice argument and 0 when kNoticeNotShown is
// passed.
TEST_F(UsageLogging, StartsASessionWithWhatTheHostGave) {
    const struct {
        const char *name;
        const char *variant;
        const char *productA;
        const char *productB;
        bool withNotice;
        Lines calls;
    } cases[] = {
        {"first form",
         kFull,
         "Quill",
         "12.1",
         false,
         {"UTSetSerializationState|1", "UTInitialize|Quill|12.1|null|null|0|null|2", kStart}},
        {"second form",
         kFull,
         "Quill",
         "12.1",
         true,
         {"UTSetSerializationState|1", "UTInitialize|Quill|12.1|null|null|0|null|0", kStart}},
        {"empty product strings", kFull, "", "", false, {kStart}},
        {"one product string missing", kFull, "Quill", nullptr, false, {kStart}},
        {"no optional entry points",
         kNoOptional,
         "Quill",
         "12.1",
         false,
         {"UTInitialize|Quill|12.1|null|null|0|null|2", kStart}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeFramework framework(c.variant);
        std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
        const bool open = c.withNotice
                              ? logger->Initialize("key", framework.folder, kNoticeNotShown,
                                                   c.productA, c.productB, kSerializationLocal)
                              : logger->Initialize("key", framework.folder, c.productA, c.productB,
                                                   kSerializationLocal);
        EXPECT_TRUE(open);
        EXPECT_TRUE(logger->IsEnabled());
        EXPECT_EQ(framework.Calls(), c.calls);
        // The local logger pointer is still held here, so the close line has to come from the
        // shutdown itself and not from the destruction of the logger.
        EndLogging();
        // The number of expected set-up lines serves as the mark. The first case expects three, so
        // reading starts at index 3 and must find just the close.
        EXPECT_EQ(framework.Calls(c.calls.size()), Lines{"UTCloseSession|s1"});
        EXPECT_EQ(framework.openSessions(), 0);
    }
}

// A failed start is reported by the return value, not by an exception. The empty product strings
// keep the initialization calls out, so the single start line proves that the two record calls and
// the shutdown reached no entry point.
TEST_F(UsageLogging, WithoutASessionNothingIsRecorded) {
    full.setStartFails(1);
    std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
    EXPECT_FALSE(logger->Initialize("key", full.folder, "", "", 0));
    EXPECT_FALSE(logger->IsEnabled());
    EXPECT_FALSE(logger->LogLinguisticUsage(LM_UniString("Fake"), "en_US", "Spelling"));
    logger->LogProductInfo(LM_UniString("Quill"), LM_UniString("12.1"), LM_UniString("en"));
    logger->Shutdown();
    EXPECT_EQ(full.Calls(), Lines{kStart});
}

TEST_F(UsageLogging, WritesTheRecordsWithTheirKeysInOrder) {
    ASSERT_TRUE(SetUpLogging());
    // Taken after the set-up, so the comparison begins with the product record and the three
    // set-up lines stay out of it.
    const std::size_t mark = full.Mark();
    std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
    // The accented letters in this record and the next check that text beyond ASCII arrives in the
    // framework's lines as the same UTF-8 bytes as in the literals here.
    logger->LogProductInfo(LM_UniString("Quill Écrit"), LM_UniString("12.1"),
                           LM_UniString("fr_FR"));
    EXPECT_TRUE(logger->LogLinguisticUsage(LM_UniString("Fake Ökonom"), "de_DE", "Hyphen"));
    Lines expected = {
        "UTNewDataGroup|s1|ClientProductInfo|ClientProductInfo|ClientProductInfo|null|0",
        "UTAddToGroup|s1|1|Product Name|Quill Écrit",
        "UTAddToGroup|s1|1|Product Version|12.1",
        "UTAddToGroup|s1|1|Product Locale|fr_FR",
    };
    const Lines usage = UsageRecord(1, 2, "Fake Ökonom", "de_DE", "Hyphen");
    expected.insert(expected.end(), usage.begin(), usage.end());
    EXPECT_EQ(full.Calls(mark), expected);
}

TEST_F(UsageLogging, ASecondSetUpStartsNoSecondSessionAndKeepsItsFramework) {
    ASSERT_TRUE(SetUpLogging());
    std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
    // Another complete framework: the settings are stored, the open session keeps the
    // framework that opened it.
    FakeFramework other(kNoOptional);
    // True here means that a session is open, not that this call opened one: the other framework's
    // record is still empty at the end.
    EXPECT_TRUE(logger->Initialize("key2", other.folder, "Quill", "12.2", 2));
    // A framework that fails to load part-way changes nothing of the one in use.
    EXPECT_EQ(ThrownBy([&] {
                  logger->Initialize("key", FrameworkFolder(kNoLogEvent), "Quill", "12.1", 1);
              }),
              (Thrown{-252, "Failed to Load Tallyweave Library(Lumivane)"}));
    EXPECT_TRUE(logger->IsEnabled());
    const std::size_t mark = full.Mark();
    EXPECT_TRUE(logger->LogLinguisticUsage(LM_UniString("Fake"), "en_US", "Spelling"));
    // Session 1 and group 1 together show that the record went into the first session and that
    // neither later set-up wrote a group into it.
    EXPECT_EQ(full.Calls(mark), UsageRecord(1, 1, "Fake", "en_US", "Spelling"));
    EXPECT_EQ(other.Calls(), Lines());
    EXPECT_EQ(full.openSessions(), 1);
}

// Covers the state between loading and starting: the library is loaded but no session is open. A
// reload that fails in this state must leave the logger able to open a session afterwards.
TEST_F(UsageLogging, AFailedReloadWithoutASessionKeepsTheCompleteFramework) {
    full.setStartFails(1);
    std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
    EXPECT_FALSE(logger->Initialize("key", full.folder, "", "", 0));
    EXPECT_THROW(logger->Initialize("key", FrameworkFolder(kNoLogEvent), "", "", 0), LM_exception);
    full.setStartFails(0);
    // The next set-up names the working framework again and opens its session.
    EXPECT_TRUE(logger->Initialize("key", full.folder, "", "", 0));
    // One start line belongs to the refused first attempt and one to the last set-up. The failed
    // reload in between adds nothing to this record.
    EXPECT_EQ(full.Calls(), (Lines{kStart, kStart}));
}

TEST_F(UsageLogging, EndingLoggingClosesTheSessionAndTheNextSetUpStartsAfresh) {
    ASSERT_TRUE(SetUpLogging());
    EXPECT_TRUE(UsageLogger::AnySessionOpen());
    EndLogging();
    EXPECT_EQ(full.openSessions(), 0);
    EXPECT_FALSE(UsageLogger::AnySessionOpen());
    // GetInstance still returns a usable logger after the shutdown, one that is not enabled until
    // the next set-up.
    EXPECT_FALSE(UsageLogger::GetInstance()->IsEnabled());
    const std::size_t mark = full.Mark();
    ASSERT_TRUE(SetUpLogging());
    EXPECT_TRUE(
        UsageLogger::GetInstance()->LogLinguisticUsage(LM_UniString("Fake"), "en_US", "Thesaurus"));
    Lines expected = {"UTSetSerializationState|1", "UTInitialize|Quill|12.1|null|null|0|null|2",
                      kStart};
    // The session number goes on to 2 because the fake has not been reset, while the group number
    // returns to 1 with the new session. The set-up lines before it are expected in full again, so
    // a later set-up repeats the initialization.
    const Lines usage = UsageRecord(2, 1, "Fake", "en_US", "Thesaurus");
    expected.insert(expected.end(), usage.begin(), usage.end());
    EXPECT_EQ(full.Calls(mark), expected);
}

TEST_F(UsageLogging, WhatAFrameworkThrowsBecomesTheLibrarysFailure) {
    // A framework in C++ that throws out of its entry points: starting a session fails with the
    // framework's text as -252, and a later set-up tries again; records and the end of the
    // session are written as far as they go, and nothing the framework throws reaches the host.
    const std::string folder = FrameworkFolder("throwing");
    // Opening the same file as the logger gives access to the same library state, so the switch
    // set through this handle also governs the copy the logger calls.
    void *handle =
        dlopen(platform::LoadableBundle::ExecutablePath(folder + "/" + UsageLogger::kFrameworkName)
                   .c_str(),
               RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto letStart = reinterpret_cast<void (*)(int)>(dlsym(handle, "FakeTallyweaveLetStart"));
    ASSERT_NE(letStart, nullptr);
    letStart(0);
    std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
    // The second attempt must fail with the same text, which shows that it really called the
    // framework again and that the first failure left no half-open state behind.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(ThrownBy([&] { logger->Initialize("key", folder, "Quill", "12.1", 1); }),
                  (Thrown{-252, "no session today"}));
        EXPECT_FALSE(logger->IsEnabled());
    }
    letStart(1);
    EXPECT_TRUE(logger->Initialize("key", folder, "Quill", "12.1", 1));
    EXPECT_TRUE(logger->LogLinguisticUsage(LM_UniString("Fake"), "en_US", "Spelling"));
    EndLogging();
    EXPECT_FALSE(UsageLogger::GetInstance()->IsEnabled());
    // Drops the test's reference to the logger while this handle still keeps the library mapped.
    // Closing the handle first could leave the logger's destruction running against an unmapped
    // library.
    logger.reset();
    dlclose(handle);
}

// Four writers run against fifty rounds of opening and closing on the main thread. The timing
// differs from run to run, so the checks concern what must hold for any interleaving and not the
// number of records.
TEST_F(UsageLogging, ClosingWaitsForTheRecordsOfOtherThreads) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([&] {
            const LM_UniString provider("Fake");
            while (!stop) {
                // Fetched anew on every pass because a shutdown may have come in between. The
                // shared pointer keeps the logger alive for the whole call, even if the main
                // thread ends logging meanwhile.
                std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
                // This check merely saves needless calls. The session can close between it and the
                // next line, so LogLinguisticUsage has to cope with a closed session itself, and
                // its result is ignored here.
                if (logger->IsEnabled())
                    logger->LogLinguisticUsage(provider, "en_US", "Spelling");
            }
        });
    // Each round opens a session and ends it as a manager's destruction does, while the
    // writers are inside the logger; a record written into a closed (freed) session, or a
    // logger freed under a writer, would be reported by the address sanitizer.
    for (int round = 0; round < 50; ++round) {
        SetUpLogging();
        // The main thread logs too, so a round makes a record call between opening and closing
        // even if no writer happens to be scheduled.
        UsageLogger::GetInstance()->LogLinguisticUsage(LM_UniString("Fake"), "en_US", "Hyphen");
        EndLogging();
    }
    stop = true;
    for (std::thread &writer : writers)
        writer.join();
    // Read after the joins, when no thread can add lines any more. The search text below fits both
    // UTNewDataGroup and UTAddToGroup lines whose session field is null.
    EXPECT_EQ(full.openSessions(), 0);
    // Every record went into an open session.
    for (const std::string &line : full.Calls())
        EXPECT_EQ(line.find("Group|null|"), std::string::npos) << line;
}

// The usage events of the services, with a provider that offers every service for English.
class ServiceUsage : public UsageLogging {
protected:
    ServiceUsage() {
        for (unsigned short type : {0, 1, 2}) {
            provider.AddService(type);
            provider.AddLanguage("en_US", type, 0);
        }
        // "house" is the word the tests look up, and the provider has to accept it for IsWord to
        // return true.
        provider.AcceptWords({"house"});
    }

    // Returns a new object on every call, since the once-only reporting is counted per object. The
    // provider is passed by address and belongs to the fixture, so it outlives a service created
    // in a test body.
    std::unique_ptr<LinguisticServiceImp> MakeService() {
        return std::make_unique<LinguisticServiceImp>(
            &provider, ProviderManager::GetInstance()->RegisterLanguage("en_US"), "en_US", 2);
    }

    FakeProvider provider{"Fake"};
};

// Repeated calls of one kind collapse into one event, and the thesaurus lookup and the thesaurus
// suggestions count as the same kind. Suggestions, status and context on the spelling side report
// nothing at all.
TEST_F(ServiceUsage, OneUseOfEachKindIsReportedOncePerServiceObject) {
    const LM_UniString word("house");
    std::vector<LM_UniString> related;
    const struct {
        const char *name;
        std::function<void(LM_LinguisticService &)> use;
        Lines reported;
    } cases[] = {
        {"one IsWord", [&](LM_LinguisticService &s) { s.IsWord(word); }, {"Spelling"}},
        {"ten IsWord",
         [&](LM_LinguisticService &s) {
             for (int i = 0; i < 10; ++i)
                 s.IsWord(word);
         },
         {"Spelling"}},
        {"suggestions, status and context",
         [&](LM_LinguisticService &s) {
             s.ReleaseSpellCheckedWord(s.GetSuggestions(word));
             s.GetSpellingStatus();
             s.SetContext(1);
         },
         {}},
        {"hyphenation twice",
         [&](LM_LinguisticService &s) {
             s.ReleaseHyphenWord(s.Hyphenate(word));
             s.ReleaseHyphenWord(s.Hyphenate(word));
         },
         {"Hyphen"}},
        {"thesaurus lookup, then suggestions",
         [&](LM_LinguisticService &s) {
             s.ReleaseThesaurusWord(s.QueryThesaurusWord(word));
             s.GetThesaurusSuggestions(word, related);
         },
         {"Thesaurus"}},
    };
    ASSERT_TRUE(SetUpLogging());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The service must be created inside the loop. With one object for all cases, "ten IsWord"
        // would find Spelling already reported by "one IsWord" and record nothing.
        auto service = MakeService();
        const std::size_t mark = full.Mark();
        c.use(*service);
        EXPECT_EQ(ServiceTypes(full.Calls(mark)), c.reported);
    }
}

TEST_F(ServiceUsage, OneIsWordAfterSetUpWritesOneRecord) {
    ASSERT_TRUE(SetUpLogging());
    auto service = MakeService();
    const std::size_t mark = full.Mark();
    EXPECT_TRUE(service->IsWord(LM_UniString("house")));
    // Group 1 is the first group of the session, so creating the service has written no record of
    // its own.
    EXPECT_EQ(full.Calls(mark), UsageRecord(1, 1, "Fake", "en_US", "Spelling"));
}

TEST_F(ServiceUsage, TheFirstUseAfterSetUpIsTheOneReported) {
    auto service = MakeService();
    // Without a session this use cannot be recorded, and it must not use up the object's single
    // report. Otherwise the two calls after the set-up would yield no line instead of one.
    service->IsWord(LM_UniString("house"));
    ASSERT_TRUE(SetUpLogging());
    const std::size_t mark = full.Mark();
    service->IsWord(LM_UniString("house"));
    service->IsWord(LM_UniString("house"));
    EXPECT_EQ(ServiceTypes(full.Calls(mark)), Lines{"Spelling"});
}

TEST_F(ServiceUsage, EachFactoryCallReportsOneEvent) {
    ASSERT_TRUE(SetUpLogging());
    // Taken before the factories run, because here the creation itself is the reported event. Two
    // spelling services for the same provider and locale give two events, so nothing is merged
    // across calls.
    const std::size_t mark = full.Mark();
    ISpellingService *first = ISpellingService::createInstance(&provider, "en_US");
    ISpellingService *second = ISpellingService::createInstance(&provider, "en_US");
    IHyphenService *hyphenation = IHyphenService::createInstance(&provider, "en_US");
    ASSERT_TRUE(first && second && hyphenation);
    first->IsWord(LM_UniString("house")); // the text services report nothing more
    EXPECT_EQ(ServiceTypes(full.Calls(mark)), (Lines{"Spelling", "Spelling", "Hyphen"}));
    first->Release();
    second->Release();
    hyphenation->Release();
}

} // namespace
} // namespace quorlex::test
