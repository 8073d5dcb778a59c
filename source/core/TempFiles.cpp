#include "core/TempFiles.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "platform/FileDescriptor.h"
#include "platform/ProcessList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace quorlex {

const char *const kTempFolderTemplate = "/tmp/vemo.%d/";
const char *const kTempFileTemplate = "/tmp/vemo.%d/.vemoXXXXXX";

namespace {

const char kSystemTempRoot[] = "/tmp/";
const char kTempFolderPrefix[] = "vemo.";
constexpr std::size_t kTempFolderPrefixLength = sizeof kTempFolderPrefix - 1;
// Formatted names are limited to this many bytes.
const std::size_t kMaxTempName = 2048;
const char kUniqueChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const int kMaxNameAttempts = 256;

std::string WithSlash(const std::string &root) {
    if (!root.empty() && root.back() == '/')
        return root;
    return root + "/";
}

// The template with "%d" replaced by the process number and "%%" by "%". Any other "%" is
// refused, so a template can never read arguments that are not there.
bool FormatTemplate(const char *templ, std::string &out) {
    out.clear();
    const std::string pid = std::to_string(static_cast<long>(getpid()));
    for (const char *p = templ; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == 'd')
            out += pid;
        else if (p[1] == '%')
            out += '%';
        else
            return false;
        ++p;
    }
    return out.size() < kMaxTempName;
}

// The folder is a real folder (not a link) owned by this user.
bool IsOwnPrivateFolder(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// The names of the opened folder's entries that keep accepts. The folder is listed through a
// duplicate of fd (fdopendir takes over the descriptor it is given), so fd stays open for the
// calls relative to it. False when the folder cannot be listed.
template <class Keep> bool ListEntries(int fd, Keep keep, std::vector<std::string> &names) {
    const int listFd = dup(fd);
    if (listFd < 0)
        return false;
    DIR *dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return false;
    }
    while (struct dirent *entry = readdir(dir)) {
        if (keep(*entry))
            names.push_back(entry->d_name);
    }
    closedir(dir);
    return true;
}

// Removes the folder's entries that are not folders, then the folder when that left it
// empty. The folder is opened without following a link and used only when it is a real folder
// owned by this user; entries are removed relative to the opened folder.
void RemoveTempFolder(int rootFd, const std::string &name) {
    platform::FileDescriptor folder(
        openat(rootFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0)
        return;
    struct stat st;
    if (fstat(folder.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return;
    std::vector<std::string> doomed;
    if (!ListEntries(
            folder.get(), [](const dirent &entry) { return entry.d_type != DT_DIR; }, doomed))
        return;
    for (const std::string &entry : doomed)
        unlinkat(folder.get(), entry.c_str(), 0);
    // Fails, and leaves the folder, when anything is left in it.
    unlinkat(rootFd, name.c_str(), AT_REMOVEDIR);
}

} // namespace

std::string TempFolderPathIn(const std::string &root) {
    return WithSlash(root) + kTempFolderPrefix + std::to_string(static_cast<long>(getpid()));
}

bool CreateTempFolderIn(const std::string &root) {
    std::string folder = TempFolderPathIn(root);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsOwnPrivateFolder(folder);
}

bool CreateTempFolder() {
    CreateTempFolderIn(kSystemTempRoot);
    return false;
}

FileURL MakeTempFileURL(const char *templ) {
    std::string name;
    if (!templ || !FormatTemplate(templ, name) || name.size() < 6 ||
        name.compare(name.size() - 6, 6, "XXXXXX") != 0)
        throw LM_exception(kErrorIO, "MakeTempFileURL");
    // The process's own temporary folder is made on demand, and used only when it is safe.
    std::string::size_type slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
    if (folder == TempFolderPathIn(kSystemTempRoot) && !CreateTempFolderIn(kSystemTempRoot))
        throw LM_exception(kErrorIO, "MakeTempFileURL");

    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kUniqueChars - 2);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        for (std::size_t i = name.size() - 6; i < name.size(); ++i)
            name[i] = kUniqueChars[pick(generator)];
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            return FileURL(name);
        }
        if (errno != EEXIST)
            break;
    }
    throw LM_exception(kErrorIO, "MakeTempFileURL");
}

long ParseTempFolderNumber(const char *text) {
    // At most 10 characters are read, like a field width of 10.
    std::size_t i = 0;
    const std::size_t limit = 10;
    while (i < limit && text[i] && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < limit && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long n = 0;
    while (i < limit && text[i] >= '0' && text[i] <= '9') {
        n = n * 10 + (text[i] - '0');
        ++i;
    }
    return static_cast<long>(negative ? -n : n);
}

void DeleteStaleTempFoldersIn(const std::string &root) {
    const std::string rootPath = WithSlash(root);
    platform::FileDescriptor rootFd(open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.get() < 0)
        return;

    // 1. The folders that look like the library's, taken before the process list so that a
    // process that starts meanwhile keeps its folder.
    std::vector<std::string> taken;
    const auto looksLikeOurs = [](const dirent &entry) {
        return entry.d_type == DT_DIR &&
               std::strncmp(entry.d_name, kTempFolderPrefix, kTempFolderPrefixLength) == 0;
    };
    if (!ListEntries(rootFd.get(), looksLikeOurs, taken))
        return;

    // 2. The running processes. Without the list no other process can be told dead, and only
    // this process's own folder goes.
    std::vector<int> pids;
    const bool haveList = platform::GetProcessList(pids) == 0;
    std::vector<long> running(pids.begin(), pids.end());
    std::sort(running.begin(), running.end());
    const long self = static_cast<long>(getpid());

    for (const std::string &name : taken) {
        long number = ParseTempFolderNumber(name.c_str() + kTempFolderPrefixLength);
        bool own = number == self;
        bool dead = haveList && !std::binary_search(running.begin(), running.end(), number);
        if (!own && !dead)
            continue;
        RemoveTempFolder(rootFd.get(), kTempFolderPrefix + std::to_string(number));
    }
}

void DeleteStaleTempFolders() { DeleteStaleTempFoldersIn(kSystemTempRoot); }

} // namespace quorlex
