// Many processes change one shared list at once, each adding and removing its own words and
// pumping as it goes: at the end the file and every process's word list and engine-side copy
// hold exactly the words that should remain.
#include <gtest/gtest.h>

#include "IDictionary.h"
#include "IWordList.h"
#include "SharedDictionaryPump.h"
#include "support/RecordingUserDictionaryService.h"
#include "support/TestSupport.h"
#include "userdict/DictionaryManager.h"
#include "userdict/UserDictTestSupport.h"
#include "userdict/sharing_processes/PeerProcess.h"
#include "userdict/sharing_processes/SharingWorld.h"

#include <chrono>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quorlex;
using quorlex::test::PeerProcess;

namespace {

constexpr int kWriters = 8;
constexpr int kWordsPerWriter = 200;

// The writers' own answers say which words they kept; their union is the expected list, against
// which the file, each writer and this process are then compared.
TEST(SharingStress, ManyWritersLoseNoWord) {
    const std::u16string name = u"Stress";
    IDictionary *mine = DictionaryManager::GetInstance()->CreateUserDictionary(
        reinterpret_cast<const unsigned short *>(name.c_str()), test::kSharedLanguage);
    ASSERT_NE(mine, nullptr);
    test::RecordingUserDictionaryService copy;
    DictionaryManager::GetInstance()->AttachUserDictionaryService(&copy, mine);
    const std::string file = std::string(mine->GetPath()) + "/added.txt";

    std::vector<std::unique_ptr<PeerProcess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back(new PeerProcess());
        // Matching paths prove that the peer works on the same file as this process. Waiting for
        // each answer also keeps process start and opening out of the measured time.
        ASSERT_EQ(writers.back()->Ask("open Stress"), "opened " + file);
    }
    const auto start = std::chrono::steady_clock::now();
    // Send does not read the answer, so all writers get their command before any answer is
    // awaited; Ask would run them one after another. Seeds 1000 to 1007 give each writer its own.
    for (int i = 0; i < kWriters; ++i)
        writers[i]->Send("stress Stress " + std::to_string(i) + " " +
                         std::to_string(kWordsPerWriter) + " " + std::to_string(1000 + i));
    std::set<std::string> expected;
    for (auto &writer : writers) {
        // This process reads along while the others write.
        PumpSharedDictionaryChanges();
        const std::string answer = writer->Answer();
        ASSERT_EQ(answer.rfind("stressed ", 0), 0u) << answer;
        // 9 is the length of "stressed ", so only the comma-joined words are split.
        for (const std::string &word : test::SplitWords(answer.substr(9)))
            expected.insert(word);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    RecordProperty(
        "stress_ms",
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    // 8 writers with 200 words each add 1600, so more than 800 must remain; a run that kept few
    // words would prove little.
    ASSERT_GT(expected.size(), static_cast<size_t>(kWriters * kWordsPerWriter / 2));

    // The set iterates in byte order, so the comparison also requires the file to be sorted that
    // way, one word a line.
    std::string bytes;
    for (const std::string &word : expected)
        bytes += word + "\n";
    EXPECT_EQ(test::ReadBytes(file), bytes) << "the file";
    const std::string joined = test::JoinedWords(expected);
    for (int i = 0; i < kWriters; ++i) {
        SCOPED_TRACE("writer " + std::to_string(i));
        // Changes by other writers may still wait in this peer; they must be taken in before its
        // list and copy are read.
        EXPECT_EQ(writers[i]->Ask("settle"), "settled");
        EXPECT_EQ(writers[i]->Ask("words Stress"), "words " + joined);
        EXPECT_EQ(writers[i]->Ask("copy Stress"), "copy " + joined);
    }
    // One pump may leave changes waiting, so this repeats until a pump returns 0.
    while (PumpSharedDictionaryChanges() > 0) {
    }
    // Collected in a set, so the order of the list does not matter here.
    std::set<std::string> listed;
    for (const std::string &word : test::WordsOf(mine->GetAddedWords()))
        listed.insert(word);
    EXPECT_EQ(listed, expected) << "this process's word list";
    EXPECT_EQ(copy.WordsOf(0), expected) << "this process's copy";
    DictionaryManager::GetInstance()->DetachUserDictionaryService(&copy, mine);
}

} // namespace
