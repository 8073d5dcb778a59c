#pragma once
// The world that the two-process tests and their peers share: one home folder (the user data
// folder, so one user-dictionary folder) and one private runtime folder, made by the test
// process and inherited by every peer it starts, and in each process the test registry of the
// user-dictionary tests (fake providers that know the language used here).
//
// The home is made on a memory file system when there is one, so that the many rewrites of
// the stress test cost little; the rewrites of a disk are measured in the benchmarks.

#include "userdict/UserDictTestSupport.h"

#include <set>
#include <string>
#include <vector>

namespace quorlex::test {

// The language of the dictionaries of these tests (a locale the fake providers know).
constexpr unsigned short kSharedLanguage = kEnglish;

// Enters the world once per process: the test process makes the folders, a peer takes those
// of its environment.
void EnterSharingWorld(bool peer);
// Terminates the library's singletons; the test process also removes the folders.
void LeaveSharingWorld();
// Makes the test process enter the world before the first test and leave it after the last.
void RegisterSharingEnvironment();
// The folders of this process's own registry world, which a peer that is killed leaves behind.
std::string OwnWorldFolder();

// Word lists as the peer's answers write them: joined by commas.
std::string JoinedWords(const std::vector<std::string> &words);
std::string JoinedWords(const std::set<std::string> &words);
std::vector<std::string> SplitWords(const std::string &list);

} // namespace quorlex::test
