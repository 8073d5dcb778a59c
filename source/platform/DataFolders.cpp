/*
 * Picks the system-wide and the per-user data folder from environment variables, with fixed
 * fallbacks. Only absolute paths are taken from the variables, and whether a folder exists is not
 * checked.
 */
#include "platform/DataFolders.h"

#include <cstdlib>

namespace quorlex::platform {

namespace {

// An unset variable and an empty one look the same to the callers.
std::string Variable(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool GetSystemDataFolder(std::string &path) {
    std::string dirs = Variable("XDG_DATA_DIRS");
    if (dirs.empty()) {
        path = "/usr/local/share";
        return true;
    }
    // Relative entries are not valid folders and are passed over.
    std::string::size_type start = 0;
    // For "rel:/opt/share" the first entry is skipped, start becomes 4 and "/opt/share" is
    // returned. Without an absolute entry, path stays unchanged.
    while (start <= dirs.size()) {
        std::string::size_type colon = dirs.find(':', start);
        if (colon == std::string::npos)
            colon = dirs.size();
        std::string entry = dirs.substr(start, colon - start);
        if (!entry.empty() && entry[0] == '/') {
            path = entry;
            return true;
        }
        start = colon + 1;
    }
    return false;
}

bool GetUserDataFolder(std::string &path) {
    std::string home = Variable("XDG_DATA_HOME");
    if (!home.empty() && home[0] == '/') {
        path = home;
        return true;
    }
    home = Variable("HOME");
    if (!home.empty() && home[0] == '/') {
        if (home.size() > 1 && home.back() == '/')
            home.pop_back();
        // A home of "/" gives "/.local/share", without a doubled slash.
        path = (home == "/" ? "" : home) + "/.local/share";
        return true;
    }
    return false;
}

} // namespace quorlex::platform
