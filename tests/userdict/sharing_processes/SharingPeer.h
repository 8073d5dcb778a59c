#pragma once
// The peer of the two-process tests: a second process of the same user that the test drives
// through its standard input, one command per line, and that answers each with one line on
// its standard output. It shares the test's environment (home and runtime folders).
//
// Commands (words and paths hold no spaces):
//   lock <path> / unlock            take and release the file's machine-wide lock
//   count <path> <counter> <n>      n times under the lock: read the number in the counter
//                                   file and write it back increased by one
//   listen                          observe other processes' notifications
//   post <action> <path> [<word>]   announce a change
//   pump                            hand on waiting notifications: "pumped <n> <seen>"
//   quit
// A failure answers "error <code>".

namespace quorlex::test {

extern const char *const kSharingPeerSwitch; // "--sharing-peer"

int RunSharingPeer();

} // namespace quorlex::test
