#pragma once
// Plain file-system operations on a FileURL. They report failure only through their results
// and never throw.

#include "FileURL.h"

namespace quorlex {

// A file, folder or other entry exists at the path (a link counts when its target exists).
bool FileExists(const FileURL &url);
// True when the path exists already; otherwise creates the folder and its missing parents.
bool CreateFolderIfMissing(const FileURL &url);
// Creates the folder together with every missing parent folder.
bool CreateFolder(const FileURL &url);
// Removes the file, or the folder with everything in it. Links are removed, never followed.
bool RemoveItem(const FileURL &url);

} // namespace quorlex
