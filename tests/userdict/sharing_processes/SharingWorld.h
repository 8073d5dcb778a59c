#pragma once
// The world that the two-process tests and their peers share: one home folder (the user data
// folder, so one user-dictionary folder) and one private runtime folder, made by the test
// process and inherited by every peer it starts, and in each process the test registry of the
// user-dictionary tests (fake providers that know the language used here).
//
// The home is made on a memory file system when there is one, so that the many rewrites of
// the stress test cost little; the rewrites of a disk are measured in the benchmarks.

#include "UserDictionaryService.h"

#include <set>
#include <string>
#include <vector>

namespace quorlex::test {

// The language of the dictionaries of these tests (a locale the fake providers know).
constexpr unsigned short kSharedLanguage = 2;

// Enters the world once per process: the test process makes the folders, a peer takes those
// of its environment.
void EnterSharingWorld(bool peer);
// Terminates the library's singletons; the test process also removes the folders.
void LeaveSharingWorld();
// Makes the test process enter the world before the first test and leave it after the last.
void RegisterSharingEnvironment();

// Word lists as the peer's answers write them: joined by commas.
std::string JoinedWords(const std::vector<std::string> &words);
std::string JoinedWords(const std::set<std::string> &words);
std::vector<std::string> SplitWords(const std::string &list);

// An engine-side copy that only keeps the words it was given, per list kind.
class WordSetCopy : public UserDictionaryService {
public:
    WordSetCopy() : UserDictionaryService(nullptr) {}
    void Open(FileURL const &, bool) override {}
    void Close() override {}
    void AddWords(std::vector<LM_UniString> const &words, unsigned kind) override;
    void AddWordList(std::set<LM_UniString> const &words, unsigned kind) override;
    void AddWord(LM_UniString const &word, unsigned kind) override;
    void RemoveWord(LM_UniString const &word, unsigned kind) override;
    void Clear(unsigned kind) override;
    void AddWordPair(LM_UniString const &misspelling, LM_UniString const &correction) override;

    // The words of a kind, as UTF-8.
    std::set<std::string> words[2];
};

} // namespace quorlex::test
