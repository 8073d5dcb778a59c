#include "platform/PrivateRuntimeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quorlex::platform {

const char *const kRuntimeFolderName = "quorlex";

namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kGroupAndOtherBits = 077;

bool IsOwnFolder(const std::string &path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Makes the folder when missing, then opens and checks it. 0 or the error number.
int MakePrivateFolder(const std::string &path) {
    if (::mkdir(path.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return errno;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENOTDIR ? EPERM : errno;
    const int checked = CheckPrivateFolder(fd);
    ::close(fd);
    return checked;
}

} // namespace

std::string GetRuntimeBaseFolder() {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        std::string base(runtime);
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        return base;
    }
    // Sessions without the variable (services, cron) still meet the desktop's processes in
    // the folder the login manager made for the user.
    const std::string session = "/run/user/" + std::to_string(::geteuid());
    if (IsOwnFolder(session))
        return session;
    return "/tmp";
}

int CheckPrivateFolder(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & kGroupAndOtherBits))
        return EPERM;
    return 0;
}

int GetPrivateRuntimeFolder(const std::string &leaf, std::string &path) {
    const std::string base = GetRuntimeBaseFolder();
    // /tmp is shared by every user, so the library's folder there carries the user's number.
    std::string folder = base == "/tmp"
                             ? base + "/" + kRuntimeFolderName + "-" + std::to_string(::geteuid())
                             : (base == "/" ? "" : base) + "/" + kRuntimeFolderName;
    if (const int made = MakePrivateFolder(folder))
        return made;
    if (!leaf.empty()) {
        if (leaf.find('/') != std::string::npos || leaf == "." || leaf == "..")
            return EINVAL;
        folder += "/" + leaf;
        if (const int made = MakePrivateFolder(folder))
            return made;
    }
    path = folder;
    return 0;
}

} // namespace quorlex::platform
