/*
 * Lists a folder through a second descriptor opened on ".", which has its own read position, so
 * the caller's descriptor neither moves nor closes.
 */
#include "platform/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace quorlex::platform {

std::vector<FolderEntry> ListOpenFolder(int folder) {
    std::vector<FolderEntry> entries;
    // A descriptor of its own, which the listing closes.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return entries;
    // On success the stream owns the descriptor and closedir closes it; on failure it must be
    // closed here.
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return entries;
    }
    while (struct dirent *entry = ::readdir(dir)) {
        const std::string name(entry->d_name);
        if (name != "." && name != "..")
            entries.push_back(FolderEntry{name, entry->d_type});
    }
    ::closedir(dir);
    return entries;
}

} // namespace quorlex::platform
