/*
 * Wraps stat and the error_code forms of std::filesystem, so failures come back as false. An empty
 * URL is refused before the disk is touched.
 */
#include "core/FileSystem.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace quorlex {

bool FileExists(const FileURL &url) {
    struct stat st;
    return !url.IsEmpty() && stat(url.c_str(), &st) == 0;
}

bool CreateFolderIfMissing(const FileURL &url) {
    // A plain file at the path also gives true, so the result does not prove that a folder is
    // there.
    if (FileExists(url))
        return true;
    return CreateFolder(url);
}

bool CreateFolder(const FileURL &url) {
    if (url.IsEmpty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(url.GetPath(), ec);
    if (ec)
        return false;
    // create_directories also reports false for a folder that exists already, so stat decides the
    // outcome.
    struct stat st;
    return stat(url.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveItem(const FileURL &url) {
    if (url.IsEmpty())
        return false;
    std::error_code ec;
    // remove_all removes a link itself and never what it points to.
    std::uintmax_t removed = std::filesystem::remove_all(url.GetPath(), ec);
    // remove_all gives 0 for a missing path, so removing nothing counts as failure.
    return !ec && removed != 0 && removed != static_cast<std::uintmax_t>(-1);
}

} // namespace quorlex
