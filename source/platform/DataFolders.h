#pragma once
// The application-support folders of this platform, after the XDG base-directory rules.

#include <string>

namespace quorlex::platform {

// The first absolute entry of $XDG_DATA_DIRS, or /usr/local/share when the variable is unset
// or empty. False when the variable names no absolute folder.
bool GetSystemDataFolder(std::string &path);
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share when $HOME is one.
// False when neither gives a folder.
bool GetUserDataFolder(std::string &path);

} // namespace quorlex::platform
