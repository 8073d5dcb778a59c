// The default behaviour of the provider and service base classes.

#include "DictionaryEvent.h"
#include "HyphenPoint.h"
#include "UserDictionaryService.h"
#include "support/FakeProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlex::test {
namespace {

struct Heard {
    std::string listener;
    DictionaryService *source;
    unsigned event;
    bool operator==(const Heard &o) const {
        return listener == o.listener && source == o.source && event == o.event;
    }
};

// Several listeners write to one shared log, so the log shows the order in which they were told as
// well as who was told. The log must outlive them, as they hold a reference to it.
class RecordingListener : public LinguisticService {
public:
    RecordingListener(std::string name_, std::vector<Heard> &log_)
        : LinguisticService(nullptr), name(std::move(name_)), log(log_) {}
    void OnDictionaryChanged(DictionaryService *source, unsigned const &event) override {
        log.push_back(Heard{name, source, event});
    }

private:
    std::string name;
    std::vector<Heard> &log;
};

TEST(ServiceInterfaces, DictionaryServiceKeepsEachListenerOnceAndTellsThemInOrder) {
    FakeProvider provider("Fake");
    FakeDictionaryService service(&provider, 2);
    std::vector<Heard> log;
    RecordingListener first("first", log), second("second", log), stranger("stranger", log);

    service.NotifyListeners(kUserDictionariesChanged); // nobody listens yet
    EXPECT_TRUE(log.empty());

    service.AddListener(&first);
    service.AddListener(&second);
    // A repeated registration must neither add an entry nor move the listener: the count stays 2
    // and "first" is still told before "second".
    service.AddListener(&first);
    EXPECT_EQ(service.ListenerCount(), 2u);
    // Removing a listener that was not registered leaves the others in place.
    service.RemoveListener(&stranger);
    EXPECT_EQ(service.ListenerCount(), 2u);

    service.NotifyListeners(kUserDictionariesChanged);
    // The sources are compared by address, so each listener must receive the very service that
    // sent the event.
    EXPECT_EQ(log, (std::vector<Heard>{{"first", &service, 0}, {"second", &service, 0}}));

    log.clear();
    service.RemoveListener(&first);
    // The event number is passed on as given, even one with no name here.
    service.NotifyListeners(7);
    EXPECT_EQ(log, (std::vector<Heard>{{"second", &service, 7}}));
}

TEST(ServiceInterfaces, SpellingServiceDefaults) {
    FakeProvider provider("Fake");
    provider.AcceptWords({"house"});
    FakeSpellingService service(&provider, 2, 2);
    // A new service reports status 1 until a check succeeds. Each check then sets the status anew,
    // 0 for an accepted word and 1 for a rejected one, so "hoose" does not keep the 0 left by
    // "house".
    EXPECT_EQ(service.GetStatus(), 1u); // not found, before any check
    EXPECT_EQ(service.GetLanguage(), 2);
    EXPECT_EQ(service.GetProvider(), &provider);

    struct Case {
        const char *word;
        bool accepted;
    };
    for (const Case &c : std::vector<Case>{{"house", true}, {"hoose", false}}) {
        SCOPED_TRACE(c.word);
        bool contextReset = true; // an old value the check must clear
        EXPECT_EQ(service.CheckWord(LM_UniString(c.word), &contextReset), c.accepted);
        EXPECT_FALSE(contextReset);
        EXPECT_EQ(service.GetStatus(), c.accepted ? 0u : 1u);
    }
    // By default, enabling a capability has no effect: the query answers false after both calls,
    // for small numbers as well as for the largest 16-bit value.
    for (unsigned short id : {0, 1, 5, 10, 23, 0xFFFF}) {
        SCOPED_TRACE(id);
        service.EnableCapability(id);
        EXPECT_FALSE(service.IsCapabilityEnabled(id));
        service.DisableCapability(id);
        EXPECT_FALSE(service.IsCapabilityEnabled(id));
    }
}

// The three constructor arguments are given different values, so that two swapped fields would be
// noticed; the flag is not an argument and must start as false.
TEST(ServiceInterfaces, HyphenPointsStartUnflaggedAndUserDictionaryCopiesTakeTheOwnersProvider) {
    const HyphenPoint point(3, 1, 2);
    EXPECT_EQ(point.position, 3);
    EXPECT_EQ(point.kind, 1);
    EXPECT_EQ(point.value, 2);
    EXPECT_FALSE(point.flag);

    // Gives the word and file operations empty bodies so that the class can be instantiated. The
    // inherited constructor is what the test is about.
    class Copy : public UserDictionaryService {
    public:
        using UserDictionaryService::UserDictionaryService;
        void Open(FileURL const &, bool) override {}
        void Close() override {}
        void AddWords(std::vector<LM_UniString> const &, unsigned) override {}
        void AddWordList(std::set<LM_UniString> const &, unsigned) override {}
        void AddWord(LM_UniString const &, unsigned) override {}
        void RemoveWord(LM_UniString const &, unsigned) override {}
        void Clear(unsigned) override {}
        void AddWordPair(LM_UniString const &, LM_UniString const &) override {}
    };
    FakeProvider provider("Fake");
    FakeDictionaryService owner(&provider, 2);
    // The copy is given just its owner, so the provider it reports must come from there. Owner and
    // provider are declared earlier and therefore outlive it.
    Copy copy(&owner);
    EXPECT_EQ(copy.GetOwner(), &owner);
    EXPECT_EQ(copy.GetProvider(), &provider);
}

} // namespace
} // namespace quorlex::test
