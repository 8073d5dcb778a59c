#pragma once
// FolderIterator: hands out the names of a folder's entries (hidden ones included), sorted in
// byte order, optionally only those that are folders.
//
// The usual loop:
//     for (std::string n = it.First(false); !it.AtEnd(); n = it.Next()) ...
// A missing folder is an empty enumeration; one that cannot be listed throws
// LM_exception(-1, "Couldn't fetch folder content").

#include "FileURL.h"

#include <list>
#include <string>

namespace quorlex {

class FolderIterator {
public:
    explicit FolderIterator(const FileURL &folder);
    virtual ~FolderIterator();

    // Lists the folder and hands out its first name; a later call starts over.
    std::string First(bool directoriesOnly);
    // Only called while AtEnd() is false.
    std::string Next();
    bool AtEnd() const;

private:
    void FetchEntries();

    std::string path;
    std::list<std::string> pending;
    bool moreToFetch;
    bool directoriesOnly;
};

} // namespace quorlex
