// Eight threads checking, correcting and hyphenating at once, each with services of its own
// over the lexicons every thread shares, while another switches provider settings: every
// thread gets the answers one thread alone gets.
// scripts/test runs this program under the thread sanitizer as well.
#include "../services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

namespace quorlex::test {
namespace {

const bool kWorld = (::testing::AddGlobalTestEnvironment(new MeridianWorld), true);

constexpr int kThreads = 8;

// Every 97th word of the word list, and a misspelling of each (two letters swapped).
std::vector<std::string> SampleWords() {
    std::ifstream in("/usr/share/dict/american-english");
    std::vector<std::string> words;
    std::string line;
    for (int i = 0; std::getline(in, line); ++i) {
        if (i % 97 == 0 && line.size() >= 4 && line.find('\'') == std::string::npos)
            words.push_back(line);
    }
    return words;
}

std::string Misspelled(std::string word) {
    std::swap(word[1], word[2]);
    return word;
}

// What one thread answers: the checks of every word and misspelling, the suggestions of some
// misspellings, and the hyphenation of the words.
struct Answers {
    std::vector<int> checks;
    std::vector<std::vector<std::string>> suggestions;
    std::vector<std::string> hyphenations;
    bool operator==(const Answers &o) const {
        return checks == o.checks && suggestions == o.suggestions && hyphenations == o.hyphenations;
    }
};

Answers Work(const std::vector<std::string> &words) {
    Answers answers;
    std::unique_ptr<SpellingService> speller = Speller();
    std::unique_ptr<HyphenService> hyphenator = Hyphenator();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string wrong = Misspelled(words[i]);
        answers.checks.push_back(speller->IsWord(LM_UniString(words[i])) ? 1 : 0);
        answers.checks.push_back(speller->IsWord(LM_UniString(wrong)) ? 1 : 0);
        if (i % 8 == 0)
            answers.suggestions.push_back(Suggestions(*speller, wrong));
        answers.hyphenations.push_back(Hyphens(*hyphenator, LM_UniString(words[i])).text);
    }
    return answers;
}

TEST(MeridianThreads, EightThreadsShareTheLexiconsSafely) {
    const std::vector<std::string> words = SampleWords();
    ASSERT_GT(words.size(), 500u);

    // All threads start together, so that the first opens of the shared lexicons and the
    // first fill of the dictionary sets happen at once too.
    std::promise<void> start;
    std::shared_future<void> go = start.get_future().share();
    std::vector<std::future<Answers>> results;
    for (int t = 0; t < kThreads; ++t) {
        results.push_back(std::async(std::launch::async, [&words, go] {
            go.wait();
            return Work(words);
        }));
    }
    // Meanwhile a host thread switches provider settings that other threads' new services
    // read: an option without effect on these words, and compounds of a language not used.
    MeridianProvider *provider = MeridianWorld::Get().Provider();
    std::atomic<bool> done{false};
    std::thread switcher([&] {
        go.wait();
        for (int i = 0; !done.load(); ++i) {
            if (i % 2) {
                provider->EnableCapability(23);
                provider->DisableCompoundWords(3);
            } else {
                provider->DisableCapability(23);
                provider->EnableCompoundWords(3);
            }
            provider->IsCapabilityEnabled(23);
        }
    });
    start.set_value();
    std::vector<Answers> answers;
    for (auto &r : results)
        answers.push_back(r.get());
    done.store(true);
    switcher.join();

    const Answers alone = Work(words);
    EXPECT_GT(std::count(alone.checks.begin(), alone.checks.end(), 1), 500);
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(answers[t] == alone);
    }
}

} // namespace
} // namespace quorlex::test
