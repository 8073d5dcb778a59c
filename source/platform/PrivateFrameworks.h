#pragma once
// The private frameworks folders: where the library finds the frameworks it ships for its own
// use (such as "Orthovane.framework"). The one built-in folder lies below the folder of the
// library's own file (found among the loaded objects, as dladdr finds it): <that folder> +
// "quorlex/Frameworks", as the build tree and every install lay it out, so an installed library
// finds its frameworks whatever the prefix. Neither the environment nor the working folder is
// ever consulted; tests put a folder of their own in its place. Any thread may call these.

#include <string>
#include <vector>

namespace quorlex::platform {

// The folders, in search order, each once; a folder that does not exist is still listed.
std::vector<std::string> PrivateFrameworksFolders();
// <folder>/<name> for the first of the folders that holds a folder of that name (links
// followed); empty when none does or name is no plain file name.
std::string FindPrivateFramework(const std::string &name);

// For tests only: folder becomes the only private frameworks folder; an empty folder brings
// back the built-in ones. Not exported from the shared library.
void SetPrivateFrameworksFolderForTesting(const std::string &folder);

} // namespace quorlex::platform
