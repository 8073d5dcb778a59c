#pragma once
// The one place where the library lists a folder, for both folder enumerators.

#include <string>
#include <vector>

namespace quorlex {

// The names of the folder's direct entries, sorted in byte order, without "." and "..";
// names that begin with "." are left out unless includeHidden is set. A folder that cannot be
// opened, or whose listing fails part-way (then after one "Error: ..." line in the system
// log), throws LM_exception(-1, "Couldn't fetch folder content").
std::vector<std::string> ListFolder(const std::string &path, bool includeHidden);

// True when the entry exists and is a folder, following links.
bool IsExistingFolder(const std::string &path);

} // namespace quorlex
