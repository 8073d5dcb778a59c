#pragma once
// The peer of the two-process tests: a second process of the same user that the test drives
// through its standard input, one command per line, and that answers each with one line on
// its standard output. It shares the test's world (SharingWorld.h).
//
// Commands (names, words and paths hold no spaces; lists are joined by commas):
//   lock <path> / unlock            take and release the file's machine-wide lock
//   count <path> <counter> <n>      n times under the lock: read the number in the counter
//                                   file and write it back increased by one
//   listen                          observe other processes' notifications directly
//   post <action> <path> [<word>]   announce a change
//   hear                            hand on waiting notifications: "heard <n> <seen>"
//   open <name>                     make the named user dictionary of the shared language and
//                                   attach an engine-side copy to it: "opened <added.txt path>"
//   add <name> <word>, remove <name> <word>, clear <name>, pair <name> <a> <b>,
//   addwords <name> <list>          change its added words: "ok"
//   words <name> / copy <name>      its added words as its word list and as its copy hold them
//   pump                            PumpSharedDictionaryChanges: "pumped <n>"
//   settle                          pump until nothing waits: "settled"
//   stress <name> <id> <n> <seed>   add the words s<id>w0 .. s<id>w<n-1> and remove some at
//                                   random, pumping after each change: "stressed <kept>"
//   quit
// A failure answers "error <code>".

namespace quorlex::test {

extern const char *const kSharingPeerSwitch; // "--sharing-peer"

int RunSharingPeer();

} // namespace quorlex::test
