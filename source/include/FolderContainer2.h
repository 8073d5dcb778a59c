#pragma once
// FolderContainer2: enumerates the visible entries of a folder (names that begin with "." are
// skipped), each with a flag telling whether it is a folder. Entries come sorted by name in
// byte order, so every scan sees the same order on every machine.
//
// The usual loop:
//     unsigned short i;
//     for (FolderEntry e = c.begin(i, false); !c.end(i); e = c.next(i)) ...
// A folder that is missing is an empty enumeration; one that cannot be listed throws
// LM_exception(-1, "Couldn't fetch folder content").

#include "FileURL.h"
#include "LM_Export.h"

#include <string>
#include <vector>

namespace quorlex {

struct LM_EXPORT FolderEntry {
    // The entry's last path component; empty for the empty entry.
    std::string name;
    // True when the entry exists and is a folder (links are followed).
    bool isDirectory = false;
};

class LM_EXPORT FolderContainer2 {
public:
    explicit FolderContainer2(const FileURL &folder);
    virtual ~FolderContainer2();

    FolderEntry begin(unsigned short &index, bool flag);
    FolderEntry next(unsigned short &index);
    bool end(unsigned short &index);

    // Lists the folder once; the entries are kept for the enumeration.
    void GetFiles();

private:
    FolderEntry EntryAt(unsigned long long position) const;

    std::string path;
    bool moreToFetch;
    bool beginFlag;
    unsigned long long count;
    std::vector<std::string> entries;
    // The index handed to callers is 16 bits wide; the position is not, so that a folder of
    // more than 65,535 entries is still handed out in full and its enumeration ends.
    unsigned long long position;
};

} // namespace quorlex
