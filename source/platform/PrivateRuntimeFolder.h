#pragma once
// The folder of this user's runtime files that no other user can enter. The locks of the user
// word-list files and the mailboxes of the processes that share user dictionaries live in
// sub-folders of it.
//
// Concurrency: may run on any thread and in many processes at once.

#include <string>

namespace quorlex::platform {

// The name of the library's folder inside the runtime folder ("quorlex").
extern const char *const kRuntimeFolderName;

// The base folder of the user's runtime files: $XDG_RUNTIME_DIR when it is an absolute path;
// else /run/user/<uid> when that is a folder of this user; else /tmp. Never fails.
std::string GetRuntimeBaseFolder();

// <base>/quorlex/<leaf> (base as above; below /tmp the library's folder is "quorlex-<uid>"),
// each level made with mode 0700 when missing. Every level made or found must be a real
// folder (not a link) owned by this user with no access for group or others, or the folder
// is refused with EPERM, since another user could then read or plant files there. Returns 0
// and the path, or the error number.
int GetPrivateRuntimeFolder(const std::string &leaf, std::string &path);

// Checks an open folder as above: 0, EPERM, or the error number of fstat.
int CheckPrivateFolder(int fd);

} // namespace quorlex::platform
