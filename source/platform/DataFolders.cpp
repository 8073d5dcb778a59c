/*
 * Picks data folders from environment variables, falling back to fixed defaults. Both lookups take
 * only values that start with "/", and both leave path untouched when they return false.
 */
#include "platform/DataFolders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace quorlex::platform {

namespace {

std::string Variable(const char *name) {
    const char *value = std::getenv(name);
    // An unset variable and an empty one look the same to the callers, so both lead to the
    // fallback.
    return value ? value : "";
}

} // namespace

bool GetSystemDataFolder(std::string &path, const std::string &holding) {
    std::string dirs = Variable("XDG_DATA_DIRS");
    if (dirs.empty())
        dirs = "/usr/local/share:/usr/share";
    // Relative entries are not valid folders and are passed over.
    std::vector<std::string> entries;
    std::string::size_type start = 0;
    // The bound is inclusive so that the last entry, which no colon ends, goes through the same
    // steps: "/a:b:/c" yields "/a" and "/c", then start becomes size + 1 and the loop ends.
    while (start <= dirs.size()) {
        std::string::size_type colon = dirs.find(':', start);
        if (colon == std::string::npos)
            colon = dirs.size();
        std::string entry = dirs.substr(start, colon - start);
        if (!entry.empty() && entry[0] == '/')
            entries.push_back(std::move(entry));
        start = colon + 1;
    }
    if (entries.empty())
        return false;
    path = entries.front();
    if (holding.empty())
        return true;
    for (const std::string &entry : entries) {
        struct stat info;
        if (stat((entry + "/" + holding).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            path = entry;
            break;
        }
    }
    return true;
}

bool GetUserDataFolder(std::string &path) {
    std::string home = Variable("XDG_DATA_HOME");
    if (!home.empty() && home[0] == '/') {
        path = home;
        return true;
    }
    home = Variable("HOME");
    if (!home.empty() && home[0] == '/') {
        // One trailing slash is dropped: "/home/u/" gives "/home/u/.local/share", and a home of
        // "/" gives "/.local/share".
        if (home.size() > 1 && home.back() == '/')
            home.pop_back();
        path = (home == "/" ? "" : home) + "/.local/share";
        return true;
    }
    return false;
}

} // namespace quorlex::platform
