#pragma once
// The application-support folders of this platform, after the XDG base-directory rules.

#include <string>

namespace quorlex::platform {

// The system data folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share when the variable is
// unset or empty): the first absolute entry that holds the relative path `holding` (when one is
// given and some entry holds it), else the first absolute entry. False when the variable names
// no absolute folder.
bool GetSystemDataFolder(std::string &path, const std::string &holding = std::string());
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share when $HOME is one.
// False when neither gives a folder.
bool GetUserDataFolder(std::string &path);

} // namespace quorlex::platform
