#include "core/FolderListing.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "platform/SystemLog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorlex {

namespace {

const char kListingFailed[] = "Couldn't fetch folder content";

struct DirCloser {
    DIR *dir;
    ~DirCloser() {
        if (dir)
            closedir(dir);
    }
};

} // namespace

std::vector<std::string> ListFolder(const std::string &path, bool includeHidden) {
    DirCloser folder{opendir(path.c_str())};
    if (!folder.dir) {
        // A path that is no folder, or a folder that may not be read, simply lists nothing;
        // any other failure (no descriptors, no memory, an I/O error) is logged as well.
        int error = errno;
        if (error != ENOENT && error != ENOTDIR && error != EACCES && error != EPERM)
            platform::LogError(path + ": " + std::strerror(error));
        throw LM_exception(kErrorInternal, kListingFailed);
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        struct dirent *entry = readdir(folder.dir);
        if (!entry) {
            if (errno != 0) {
                platform::LogError(path + ": " + std::strerror(errno));
                throw LM_exception(kErrorInternal, kListingFailed);
            }
            break;
        }
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (!includeHidden && name[0] == '.')
            continue;
        names.push_back(name);
    }
    // Byte order, so that every scan sees the same order on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsExistingFolder(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace quorlex
