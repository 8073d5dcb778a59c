#include "platform/ProcessList.h"

#include <dirent.h>

#include <cerrno>
#include <climits>

namespace quorlex::platform {

namespace {

// A /proc entry names a process when it is a positive decimal number that fits a pid.
bool ParsePid(const char *name, int &pid) {
    if (*name == '\0' || *name == '0')
        return false;
    long long n = 0;
    for (const char *p = name; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        n = n * 10 + (*p - '0');
        if (n > INT_MAX)
            return false;
    }
    pid = static_cast<int>(n);
    return true;
}

} // namespace

int GetProcessList(std::vector<int> &pids) {
    pids.clear();
    DIR *dir = opendir("/proc");
    if (!dir)
        return errno ? errno : EIO;
    for (;;) {
        errno = 0;
        struct dirent *entry = readdir(dir);
        if (!entry) {
            int error = errno;
            closedir(dir);
            if (error) {
                pids.clear();
                return error;
            }
            break;
        }
        int pid;
        if (ParsePid(entry->d_name, pid))
            pids.push_back(pid);
    }
    // A readable /proc always lists at least this process.
    if (pids.empty())
        return ESRCH;
    return 0;
}

} // namespace quorlex::platform
