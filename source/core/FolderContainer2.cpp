/*
 * Walks a folder's non-hidden entries by position over a snapshot of names. begin takes a fresh
 * snapshot and gives its first entry, next moves the position, and end is true once the position
 * has passed the snapshot with nothing left to fetch.
 */
#include "FolderContainer2.h"

#include "core/FileSystem.h"
#include "core/FolderListing.h"

namespace quorlex {

FolderContainer2::FolderContainer2(const FileURL &folder)
    : path(folder.GetPath()), moreToFetch(true), beginFlag(false), count(0), position(0) {}

FolderContainer2::~FolderContainer2() {}

FolderEntry FolderContainer2::EntryAt(unsigned long long at) const {
    FolderEntry entry;
    // A position past the last name gives a default entry, so next may step onto the end.
    if (at < count) {
        entry.name = entries[at];
        entry.isDirectory = IsExistingFolder(path + "/" + entry.name);
    }
    return entry;
}

FolderEntry FolderContainer2::begin(unsigned short &index, bool flag) {
    beginFlag = flag;
    index = 0;
    position = 0;
    if (!FileExists(FileURL(path))) {
        // A missing folder is an empty enumeration, not an error.
        moreToFetch = false;
        count = 0;
        entries.clear();
        return FolderEntry();
    }
    GetFiles();
    return EntryAt(0);
}

FolderEntry FolderContainer2::next(unsigned short &index) {
    ++position;
    // This holds when next runs without a successful begin: the listing happens here and the walk
    // starts at entry 0.
    if (position >= count && moreToFetch) {
        GetFiles();
        position = 0;
    }
    index = static_cast<unsigned short>(position);
    return EntryAt(position);
}

bool FolderContainer2::end(unsigned short &) { return position >= count && !moreToFetch; }

void FolderContainer2::GetFiles() {
    // Zeroed first because ListFolder can throw, and the old names must then be out of reach.
    count = 0;
    entries = ListFolder(path, false);
    moreToFetch = false;
    count = entries.size();
}

} // namespace quorlex
