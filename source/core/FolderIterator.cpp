#include "core/FolderIterator.h"

#include "core/FileSystem.h"
#include "core/FolderListing.h"

namespace quorlex {

FolderIterator::FolderIterator(const FileURL &folder)
    : path(folder.GetPath()), moreToFetch(true), directoriesOnly(false) {}

FolderIterator::~FolderIterator() {}

std::string FolderIterator::First(bool onlyFolders) {
    directoriesOnly = onlyFolders;
    // A new start lists the folder again: names left over from an unfinished walk would be
    // handed out twice, and might not fit the new choice of entries.
    pending.clear();
    if (!FileExists(FileURL(path))) {
        moreToFetch = false;
        return std::string();
    }
    FetchEntries();
    return pending.empty() ? std::string() : pending.front();
}

std::string FolderIterator::Next() {
    if (!pending.empty())
        pending.pop_front();
    if (pending.empty() && moreToFetch)
        FetchEntries();
    return pending.empty() ? std::string() : pending.front();
}

bool FolderIterator::AtEnd() const { return pending.empty() && !moreToFetch; }

void FolderIterator::FetchEntries() {
    std::vector<std::string> names = ListFolder(path, true);
    moreToFetch = false;
    for (const std::string &name : names) {
        if (directoriesOnly && !IsExistingFolder(path + "/" + name))
            continue;
        pending.push_back(name);
    }
}

} // namespace quorlex
