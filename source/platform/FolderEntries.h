#pragma once
// The entries of a folder that is open as a descriptor, so that a listing reads the folder that
// was opened (and checked), whatever its path leads to meanwhile.
//
// Concurrency: plain functions; any thread.

#include <string>
#include <vector>

namespace quorlex::platform {

struct FolderEntry {
    std::string name;
    unsigned char type; // the directory entry's type (DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN, ...)
};

// Every entry of the open folder but "." and "..", in the order the folder lists them; none
// when it cannot be listed. The folder's descriptor stays as it was.
std::vector<FolderEntry> ListOpenFolder(int folder);

} // namespace quorlex::platform
