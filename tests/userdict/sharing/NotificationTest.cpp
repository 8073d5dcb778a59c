// The change notification: its bytes, the checks of its reader, and the center that posts it
// and hands other processes' notifications to its observers, over the in-memory loopback.
#include <gtest/gtest.h>

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "platform/LoopbackChangeTransport.h"
#include "userdict/NotificationHandler.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/SharedDictionaryNotification.h"
#include "userdict/sharing/SharingTestSupport.h"

#include <poll.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quorlex;
using quorlex::test::Units;
using quorlex::test::UnitsOf;

namespace {

// Two adjacent literals join here with no separator of their own, so the slash that ends the first
// one is part of the path. The folder name holds spaces, which the notification has to carry as
// they are.
const std::string kPath = "/home/someone/.local/share/Tavro/Linguistics/UserDictionaries/"
                          "Tavro Custom Dictionary/en_US/added.txt";

// Each case goes through make, encode and decode, and is compared field by field. The name, the
// object and the process number are not passed in, so their checks show what
// MakeSharedDictionaryNotification fills in by itself.
TEST(SharedDictionaryNotification, CarriesEveryValueUnchanged) {
    struct Case {
        const char *label;
        std::string action;
        std::u16string word;
        std::string path;
        uint64_t change;
    };
    // The word counts in UTF-16 units: U+1F600 followed by x is three units, a surrogate pair and
    // one more. A pair of words travels as one word with U+0001 between its halves. The removal's
    // change number 0 is also what the reader leaves when the field is absent, so the other cases
    // are the ones that prove the number is carried.
    const std::vector<Case> cases = {
        {"a word", "addword", u"cat", kPath, 7},
        {"a pair", "addword", u"teh\u0001the", kPath, 8},
        {"a removal", "removeword", u"cat", kPath, 0},
        {"clear carries no word", "clear", u"", kPath, 9},
        {"reload carries no word", "reload", u"", kPath, 10},
        // The path's UTF-8 bytes arrive as the same bytes.
        {"a path with e acute", "addword", u"caf\u00e9", "/home/ren\xC3\xA9/added.txt", 11},
        {"a word outside the basic plane", "addword", u"\U0001F600x", kPath, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const SharedDictionaryNotification sent =
            MakeSharedDictionaryNotification(c.action, Units(c.word), c.path, "peer-1", c.change);
        // A new object for each case keeps a value decoded earlier from satisfying a later
        // comparison.
        SharedDictionaryNotification got;
        ASSERT_TRUE(
            DecodeSharedDictionaryNotification(EncodeSharedDictionaryNotification(sent), got));
        EXPECT_EQ(got.name, kSharedDictionaryNotificationName);
        EXPECT_EQ(got.object, "Vemo");
        EXPECT_EQ(got.pid, std::to_string(::getpid()));
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(UnitsOf(got.word), c.word);
        EXPECT_EQ(got.dict, c.path);
        EXPECT_EQ(got.peer, "peer-1");
        EXPECT_EQ(got.change, c.change);
    }
}

// A field of the wire: key length, key, value length (little-endian), value.
std::string Field(const std::string &key, const std::string &value) {
    // Field("PID", "42") gives the eight bytes 03 P I D 02 00 4 2. A value of 1024 bytes gets the
    // length bytes 00 04. The key's length has to fit one byte and the value's two, so 255 and
    // 65535 are the largest sizes this helper can express.
    std::string out(1, static_cast<char>(key.size()));
    out += key;
    out += static_cast<char>(value.size() & 0xFF);
    out += static_cast<char>(value.size() >> 8);
    return out + value;
}

// The fifth byte is the version, added as a single char after the four letters of the magic.
const std::string kHead = std::string("QXSD") + '\x01';
const std::string kName = Field("Name", kSharedDictionaryNotificationName);
const std::string kPid = Field("PID", "42");
const std::string kAction = Field("Action", "addword");
// The explicit length of 6 is needed because the literal holds NUL bytes: without it the string
// would end after "c". Each UTF-16 unit takes two bytes, low byte first, so these are the three
// units of "cat".
const std::string kWord = Field("Word", std::string("c\0a\0t\0", 6));
const std::string kDict = Field("Dict", "/tmp/added.txt");

// A valid notification is assembled by hand, without the encoder, so reader and writer cannot
// agree on a mistake unnoticed. The cases then mostly change one thing in it, which ties a refusal
// to that change.
TEST(SharedDictionaryNotification, ReaderRefusesWhatItCannotTrust) {
    // Peer and change number are left out, which shows they are optional. The required Dict field
    // stands last, so even a cut that falls exactly between two fields leaves something required
    // missing. An optional field at the end would make the cut just before it valid and break the
    // loop below.
    const std::string valid = kHead + kName + kPid + kAction + kWord + kDict;
    SharedDictionaryNotification n;
    ASSERT_TRUE(DecodeSharedDictionaryNotification(valid, n));
    EXPECT_TRUE(n.peer.empty());
    EXPECT_EQ(n.change, 0u);
    // Every cut of a valid notification is refused, none read past its end.
    for (size_t length = 0; length < valid.size(); ++length) {
        SCOPED_TRACE(length);
        // The full length is not tried here, as those bytes were accepted above.
        SharedDictionaryNotification cut;
        EXPECT_FALSE(DecodeSharedDictionaryNotification(valid.substr(0, length), cut));
    }
    struct Case {
        const char *label;
        std::string bytes;
        bool valid;
    };
    // Every unit of these words is 0x6161, two 'a' bytes, so no unit is zero and the length alone
    // decides. 2048 bytes are 1024 units, one more than the reader takes; 2046 bytes are 1023
    // units, the longest accepted.
    const std::string longWord(2 * 1024, 'a');
    const std::string limitWord(2 * 1023, 'a');
    // In the zero unit case the bytes 61 00 00 00 make the units 0x0061 and 0x0000: a zero high
    // byte is ordinary, a whole zero unit is refused. The path case is a slash and 1023 letters,
    // 1024 bytes in all. The change number 18446744073709551616 is 2^64, one above the largest
    // uint64_t.
    const std::vector<Case> cases = {
        {"another magic", "QXSE\x01" + kName + kPid + kAction + kWord + kDict, false},
        {"another version", "QXSD\x02" + kName + kPid + kAction + kWord + kDict, false},
        {"no action", kHead + kName + kPid + kWord + kDict, false},
        {"no process number", kHead + kName + kAction + kWord + kDict, false},
        {"a repeated key", kHead + kName + kPid + kAction + kAction + kWord + kDict, false},
        {"a process number with a letter",
         kHead + kName + Field("PID", "4x") + kAction + kWord + kDict, false},
        {"an odd word", kHead + kName + kPid + kAction + Field("Word", "abc") + kDict, false},
        {"a zero unit in the word",
         kHead + kName + kPid + kAction + Field("Word", std::string("a\0\0\0", 4)) + kDict, false},
        {"a word of 1024 units", kHead + kName + kPid + kAction + Field("Word", longWord) + kDict,
         false},
        {"a word of 1023 units", kHead + kName + kPid + kAction + Field("Word", limitWord) + kDict,
         true},
        {"an action of 1024 bytes",
         kHead + kName + kPid + Field("Action", std::string(1024, 'a')) + kWord + kDict, false},
        {"a path of 1024 bytes",
         kHead + kName + kPid + kAction + kWord + Field("Dict", "/" + std::string(1023, 'a')),
         false},
        {"a NUL inside the path",
         kHead + kName + kPid + kAction + kWord + Field("Dict", std::string("/a\0b", 4)), false},
        {"a change number beyond 64 bits",
         kHead + kName + kPid + kAction + kWord + kDict + Field("Change", "18446744073709551616"),
         false},
        {"an unknown key is passed over",
         kHead + kName + Field("Extra", "x") + kPid + kAction + kWord + kDict, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SharedDictionaryNotification got;
        // The comparison works both ways: the two cases marked true would catch a reader that has
        // become too strict.
        EXPECT_EQ(DecodeSharedDictionaryNotification(c.bytes, got), c.valid);
    }
}

// An observer that records what it is handed, and may fail.
class RecordingHandler : public NotificationHandler {
public:
    void Handle(const SharedDictionaryChange &change, const FileURL &file,
                uint64_t number) override {
        // The call is recorded before the throw below, so a failing observer still shows that it
        // was reached. A change reads as action:word@path#number, for example "addword:cat@" then
        // the path then "#1".
        seen.push_back(change.action + ":" + test::Utf8(change.word) + "@" + file.GetPath() + "#" +
                       std::to_string(number));
        if (fail)
            throw LM_exception(kErrorStoreRefused, "failing replay");
    }
    // A loss goes into the same list as the changes, so its place among them can be checked.
    void HandleLostChanges() override { seen.push_back("lost"); }

    std::vector<std::string> seen;
    // Read on each call to Handle, so a test can switch failure on after the observer has been
    // added.
    bool fail = false;
};

// The zero timeout makes poll return at once, so this samples the descriptor and never waits. The
// POLLIN test matters because poll also reports errors and hang-ups that were not asked for, and
// those alone do not mean there is something to read.
bool Readable(int fd) {
    pollfd p = {fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// The center over a loopback network on which the test speaks as another process.
class CenterOverLoopback : public ::testing::Test {
protected:
    // A capacity of 0 does not mean that nothing is held: one test queues five notifications on
    // this network and gets all five.
    void SetUp() override { Join(0); }
    // The center outlives each test, and it was handed the addresses of this fixture's members, so
    // they must be taken back before the fixture is destroyed. Most tests never add the second
    // observer, so removing an unknown one has to be harmless. Dropping the transport keeps the
    // loopback from reaching later tests.
    void TearDown() override {
        SharedDictionaryCenter::Instance().RemoveObserver(&handler);
        SharedDictionaryCenter::Instance().RemoveObserver(&second);
        SharedDictionaryCenter::Instance().UseTransport(nullptr);
    }
    // Builds a new network, gives one end to the center and keeps the other for the test. The
    // names passed to Join are the keys of the two ends; the center's turns up as the peer of what
    // it posts.
    void Join(size_t capacity) {
        network = std::make_unique<platform::LoopbackNetwork>(capacity);
        SharedDictionaryCenter::Instance().UseTransport(
            std::shared_ptr<platform::ChangeTransport>(network->Join("self-1-abc")));
        other = network->Join("other-2-def");
        SharedDictionaryCenter::Instance().AddObserver(&handler);
    }
    // Both ends live in one process, so the notification carries this process's own number. The
    // center therefore cannot tell it from its own by the number; the key differs.
    void SendAsOther(const std::string &action, const std::u16string &word, uint64_t change,
                     const std::string &peer = "other-2-def") {
        other->Broadcast(EncodeSharedDictionaryNotification(
            MakeSharedDictionaryNotification(action, Units(word), kPath, peer, change)));
    }

    // Declared before the other end, and so destroyed after it, since members go in reverse order.
    std::unique_ptr<platform::LoopbackNetwork> network;
    std::unique_ptr<platform::LoopbackChangeTransport> other;
    RecordingHandler handler, second;
};

TEST_F(CenterOverLoopback, PostsTheChangeWithItsNumberAndKey) {
    PostSharedDictionaryChange(FileURL(kPath), SharedDictionaryChange("addword", Units(u"cat")), 5);
    platform::TransportMessage message;
    // Receive fills the message and returns true while one is waiting. The false at the end of the
    // test shows that one post makes exactly one notification.
    ASSERT_TRUE(other->Receive(message));
    SharedDictionaryNotification n;
    ASSERT_TRUE(DecodeSharedDictionaryNotification(message.bytes, n));
    EXPECT_EQ(n.pid, std::to_string(::getpid()));
    EXPECT_EQ(n.action, "addword");
    EXPECT_EQ(UnitsOf(n.word), u"cat");
    EXPECT_EQ(n.dict, kPath);
    EXPECT_EQ(n.peer, "self-1-abc");
    EXPECT_EQ(n.change, 5u);
    EXPECT_FALSE(other->Receive(message));
}

TEST_F(CenterOverLoopback, HandsOtherProcessesChangesOnInOrderWhenPumped) {
    // The descriptor lets a caller's own poll loop learn when to pump. It is fetched once here and
    // then followed from idle to readable and, after the pump has emptied the queue, back to idle.
    const int fd = SharedDictionaryCenter::Instance().GetWaitDescriptor();
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(Readable(fd));
    SendAsOther("addword", u"cat", 1);
    SendAsOther("addword", u"teh\u0001the", 2);
    SendAsOther("removeword", u"cat", 3);
    SendAsOther("clear", u"", 4);
    SendAsOther("reload", u"", 5);
    EXPECT_TRUE(Readable(fd));
    EXPECT_TRUE(handler.seen.empty()) << "nothing is handed on before the pump";
    EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), 5);
    EXPECT_FALSE(Readable(fd));
    // The pair's separator appears as the single byte 01. A hex escape runs on over every hex
    // digit after it, so "\x01the" works only because t is not one; a word starting with a to f
    // would need a split literal.
    const std::vector<std::string> expected = {
        "addword:cat@" + kPath + "#1", "addword:teh\x01the@" + kPath + "#2",
        "removeword:cat@" + kPath + "#3", "clear:@" + kPath + "#4", "reload:@" + kPath + "#5"};
    EXPECT_EQ(handler.seen, expected);
    EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), 0);
}

TEST_F(CenterOverLoopback, IgnoresItsOwnNotificationsAndInvalidOnes) {
    // With echo on, the center's own post comes back to it and has to be skipped.
    network->SetEchoToSender(true);
    PostSharedDictionaryChange(FileURL(kPath), SharedDictionaryChange("addword", Units(u"own")));
    other->Broadcast("not a notification");
    SharedDictionaryNotification foreign =
        MakeSharedDictionaryNotification("addword", Units(u"x"), kPath, "other-2-def", 1);
    // Apart from its name this notification is well formed, so only the name can be the ground for
    // passing it over.
    foreign.name = "Some Other Notification";
    other->Broadcast(EncodeSharedDictionaryNotification(foreign));
    SendAsOther("addword", u"dog", 2);
    // The good notification was sent last, so a result of 1 shows that the three before it neither
    // count nor stop the pump.
    EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), 1);
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0], "addword:dog@" + kPath + "#2");
}

TEST_F(CenterOverLoopback, ReportsLostNotificationsAfterThoseThatArrived) {
    // The fixture was already set up with capacity 0, so it is taken down and joined again with
    // room for two. The framework runs TearDown once more after the test.
    TearDown();
    Join(2);
    for (int i = 1; i <= 5; ++i)
        SendAsOther("addword", u"w", static_cast<uint64_t>(i));
    // Of the five sent, numbers 1 and 2 fit and 3 to 5 are dropped. The result is 3 because the
    // pump counts the two changes and one report for the whole loss.
    EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), 3);
    const std::vector<std::string> expected = {"addword:w@" + kPath + "#1",
                                               "addword:w@" + kPath + "#2", "lost"};
    EXPECT_EQ(handler.seen, expected);
    EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), 0) << "a loss is reported once";
}

TEST_F(CenterOverLoopback, AFailingObserverKeepsNoOtherFromItsCallAndARemovedOneHearsNothing) {
    SharedDictionaryCenter::Instance().AddObserver(&second);
    SharedDictionaryCenter::Instance().AddObserver(&second);
    handler.fail = true;
    SendAsOther("addword", u"cat", 1);
    // The result counts notifications, not calls: two observers are called for this one, and the
    // exception of the first does not leave Pump.
    EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), 1);
    EXPECT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(second.seen.size(), 1u) << "an observer added twice is called once";
    SharedDictionaryCenter::Instance().RemoveObserver(&handler);
    SendAsOther("addword", u"dog", 2);
    SharedDictionaryCenter::Instance().Pump();
    EXPECT_EQ(handler.seen.size(), 1u);
    // The second observer has now heard both "cat" and "dog", while the removed one stays at its
    // single call.
    EXPECT_EQ(second.seen.size(), 2u);
}

// Three statements about the sender have to agree: the number in the PID field, the number that
// opens the key, if there is one, and the process reported by the network. Three cases agree and
// are handed on; in the other three one statement differs, and the refusal is counted.
TEST_F(CenterOverLoopback, DropsAndCountsWhatDoesNotComeFromTheProcessItNames) {
    const std::string self = std::to_string(::getpid());
    // This number only has to differ from the test's own.
    const int elsewhere = static_cast<int>(::getpid()) + 1;
    struct Case {
        const char *what;
        std::string pid;  // the notification's "PID"
        std::string peer; // its key
        int sender;       // the process the network vouches for
        bool handed;
    };
    const std::vector<Case> cases = {
        {"all agree", self, self + "-5-abc", static_cast<int>(::getpid()), true},
        {"a key without a process number", self, "other-2-def", static_cast<int>(::getpid()), true},
        {"another process's number", "1", self + "-5-abc", static_cast<int>(::getpid()), false},
        {"another process's key", self, "1-5-abc", static_cast<int>(::getpid()), false},
        {"sent by another process in this one's name", self, self + "-5-abc", elsewhere, false},
        {"sent by another process in that one's name", std::to_string(elsewhere),
         std::to_string(elsewhere) + "-5-abc", elsewhere, true},
    };
    // Raised before each use, so the cases carry 1 to 6 and none repeats an earlier change.
    uint64_t number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        handler.seen.clear();
        // The center is shared by the tests of this process and its count may already be above
        // zero, so only the difference is compared.
        const unsigned long refusedBefore = SharedDictionaryCenter::Instance().GetRefusedCount();
        SharedDictionaryNotification n =
            MakeSharedDictionaryNotification("addword", Units(u"cat"), kPath, c.peer, ++number);
        // The number has to be replaced after the call, which fills in this process's own.
        n.pid = c.pid;
        other->SetSenderPid(c.sender);
        other->Broadcast(EncodeSharedDictionaryNotification(n));
        EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), c.handed ? 1 : 0);
        EXPECT_EQ(handler.seen.size(), c.handed ? 1u : 0u);
        EXPECT_EQ(SharedDictionaryCenter::Instance().GetRefusedCount() - refusedBefore,
                  c.handed ? 0u : 1u);
    }
}

// This test does without the fixture, so the center has no loopback to use and has to make a
// transport itself, which the open folder prevents.
TEST(SharedDictionaryCenter, ReportsAMissingCenterWhenNoTransportCanBeMade) {
    test::PrivateRuntime runtime;
    ASSERT_EQ(::mkdir(runtime.library().c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask, for example from 0777 to 0755; chmod sets the exact
    // mode.
    ASSERT_EQ(::chmod(runtime.library().c_str(), 0777), 0);
    try {
        PostSharedDictionaryChange(FileURL(kPath), SharedDictionaryChange("clear", Units(u"")));
        FAIL() << "posted through a folder that others may enter";
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), kErrorInternal);
        EXPECT_STREQ(e.what(), "Cannot get notification center");
    }
    // Without a transport only posting throws. The descriptor and the pump answer with -1 and 0,
    // so a caller's loop can go on without one.
    EXPECT_EQ(SharedDictionaryCenter::Instance().GetWaitDescriptor(), -1);
    EXPECT_EQ(SharedDictionaryCenter::Instance().Pump(), 0);
}

} // namespace
