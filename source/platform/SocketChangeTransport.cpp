#include "platform/SocketChangeTransport.h"

#include "platform/FolderEntries.h"
#include "platform/PrivateRuntimeFolder.h"
#include "platform/ProcessIdentity.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <vector>

namespace quorlex::platform {

const char *const kMailboxFolderName = "notify";

namespace {

const char kMailboxSuffix[] = ".mbox";
const char kLossMarkSuffix[] = ".lost";
constexpr mode_t kLossMarkMode = 0600;
// Larger than any message of the library, so that a longer one is seen as truncated.
constexpr size_t kReceiveBufferSize = 16384;

// The text must be longer than the suffix, so a file named just ".mbox", which would give an empty
// peer key, does not count.
bool EndsWith(const std::string &text, const char *suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

// The socket address of a name in the folder. A path too long for a socket address is reached
// through the folder's open descriptor instead.
bool MakeAddress(const std::string &folder, int folderFd, const std::string &name,
                 sockaddr_un &address, socklen_t &length) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::string path = folder + "/" + name;
    // sun_path holds 108 bytes on Linux, and one is kept for the terminating zero: a path of 107
    // bytes is used as it is, one of 108 goes through /proc. The short form works only while
    // folderFd is open.
    if (path.size() >= sizeof address.sun_path)
        path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    // The length includes the terminating zero, which the memset above has already put behind the
    // path.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
}

// The outcome of handing one message to one mailbox.
enum class Delivery { Delivered, Full, Gone, Failed };

// Sends without waiting, so a receiver that does not empty its mailbox cannot hold up the sender.
Delivery SendTo(int socket, const sockaddr_un &address, socklen_t length,
                const std::string &bytes) {
    for (;;) {
        const ssize_t n = ::sendto(socket, bytes.data(), bytes.size(), MSG_DONTWAIT,
                                   reinterpret_cast<const sockaddr *>(&address), length);
        if (n >= 0)
            return Delivery::Delivered;
        switch (errno) {
        case EINTR:
            // Continues the for loop around the switch, which repeats the interrupted send.
            continue;
        case EAGAIN:
            return Delivery::Full;
        case ECONNREFUSED:
        case ENOENT:
        case ENOTSOCK:
            return Delivery::Gone;
        default:
            return Delivery::Failed;
        }
    }
}

// The mailboxes this process bound, so that they go when it ends normally even when no one
// closes their transport: each is removed at exit when its name still leads to the socket
// bound. The list is never destroyed, since transports may close after the exit handler ran.
struct BoundMailbox {
    const SocketChangeTransport *transport;
    std::string mailbox, lossMark; // full paths
    ino_t inode;
    int owner;
};

class BoundMailboxes {
public:
    void Add(const BoundMailbox &bound) {
        std::lock_guard<std::mutex> guard(lock);
        mailboxes.push_back(bound);
    }
    void Remove(const SocketChangeTransport *transport) {
        std::lock_guard<std::mutex> guard(lock);
        mailboxes.erase(std::remove_if(mailboxes.begin(), mailboxes.end(),
                                       [transport](const BoundMailbox &bound) {
                                           return bound.transport == transport;
                                       }),
                        mailboxes.end());
    }
    void RemoveAll() {
        std::lock_guard<std::mutex> guard(lock);
        const int self = static_cast<int>(::getpid());
        for (const BoundMailbox &bound : mailboxes) {
            struct stat st;
            if (bound.owner != self || ::lstat(bound.mailbox.c_str(), &st) != 0 ||
                !S_ISSOCK(st.st_mode) || st.st_ino != bound.inode)
                continue;
            ::unlink(bound.mailbox.c_str());
            ::unlink(bound.lossMark.c_str());
        }
        mailboxes.clear();
    }

private:
    std::mutex lock; // guards mailboxes
    std::vector<BoundMailbox> mailboxes;
};

BoundMailboxes &Bound() {
    static BoundMailboxes *bound = new BoundMailboxes();
    return *bound;
}

// Its destruction at the normal end of the process (or when the library is unloaded) removes
// the mailboxes still bound.
struct RemoveMailboxesAtExit {
    RemoveMailboxesAtExit() { Bound(); }
    ~RemoveMailboxesAtExit() { Bound().RemoveAll(); }
} g_removeMailboxesAtExit;

std::vector<std::string> ListMailboxes(int folderFd) {
    std::vector<std::string> names;
    for (const FolderEntry &entry : ListOpenFolder(folderFd))
        if ((entry.type == DT_SOCK || entry.type == DT_UNKNOWN) &&
            EndsWith(entry.name, kMailboxSuffix))
            names.push_back(entry.name);
    return names;
}

} // namespace

std::string SocketChangeTransport::MailboxName(const std::string &peerKey) {
    return peerKey + kMailboxSuffix;
}

std::string SocketChangeTransport::LossMarkName(const std::string &peerKey) {
    return peerKey + kLossMarkSuffix;
}

SocketChangeTransport::~SocketChangeTransport() { Close(); }

void SocketChangeTransport::Close() {
    Bound().Remove(this);
    if (mailbox >= 0) {
        if (owner == static_cast<int>(::getpid())) {
            ::unlinkat(folderFd, MailboxName(key).c_str(), 0);
            ::unlinkat(folderFd, LossMarkName(key).c_str(), 0);
        }
        ::close(mailbox);
        mailbox = -1;
    }
    if (folderFd >= 0)
        ::close(folderFd);
    folderFd = -1;
}

int SocketChangeTransport::Open(const std::string &folder_, bool receive,
                                const std::string &peerKey) {
    Close();
    folder = folder_;
    if (folder.empty()) {
        if (const int error = GetPrivateRuntimeFolder(kMailboxFolderName, folder))
            return error;
    }
    key = peerKey.empty() ? CurrentProcessKey() : peerKey;
    owner = static_cast<int>(::getpid());
    if (key.find('/') != std::string::npos)
        return EINVAL;
    folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return errno;
    if (const int error = CheckPrivateFolder(folderFd)) {
        Close();
        return error;
    }
    if (!receive)
        return 0;
    mailbox = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mailbox < 0) {
        const int error = errno;
        Close();
        return error;
    }
    const int on = 1;
    sockaddr_un address;
    socklen_t length;
    if (::setsockopt(mailbox, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
        !MakeAddress(folder, folderFd, MailboxName(key), address, length) ||
        ::bind(mailbox, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        const int error = errno ? errno : ENAMETOOLONG;
        ::close(mailbox);
        mailbox = -1;
        Close();
        return error;
    }
    struct stat bound;
    if (::fstatat(folderFd, MailboxName(key).c_str(), &bound, AT_SYMLINK_NOFOLLOW) == 0) {
        mailboxInode = bound.st_ino;
        Bound().Add(BoundMailbox{this, folder + "/" + MailboxName(key),
                                 folder + "/" + LossMarkName(key), bound.st_ino, owner});
    }
    // A mark left by an earlier mailbox of this name cannot concern this one.
    ::unlinkat(folderFd, LossMarkName(key).c_str(), 0);
    return 0;
}

// False when the mailbox file has been removed or replaced. The socket itself stays open then, but
// senders, who go by the name in the folder, no longer reach it.
bool SocketChangeTransport::IsIntact() const {
    if (mailbox < 0)
        return true;
    struct stat now;
    return ::fstatat(folderFd, MailboxName(key).c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISSOCK(now.st_mode) && now.st_ino == mailboxInode;
}

int SocketChangeTransport::Broadcast(const std::string &bytes) {
    if (folderFd < 0)
        return EBADF;
    const int sender = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sender < 0)
        return errno;
    const std::string own = MailboxName(key);
    int unreached = 0;
    for (const std::string &name : ListMailboxes(folderFd)) {
        if (name == own)
            continue;
        sockaddr_un address;
        socklen_t length;
        if (!MakeAddress(folder, folderFd, name, address, length))
            continue;
        const std::string peer = name.substr(0, name.size() - (sizeof kMailboxSuffix - 1));
        switch (SendTo(sender, address, length, bytes)) {
        case Delivery::Delivered:
            break;
        case Delivery::Full:
        case Delivery::Failed: {
            // The message is lost for that peer: mark the loss first and ring afterwards, so
            // the receiver that wakes finds the mark; when even the empty ring does not get
            // through, a full mailbox wakes it anyway, and any other receiver finds the mark
            // at its next pump. A loss that cannot be marked leaves the peer unreached.
            const int mark =
                ::openat(folderFd, LossMarkName(peer).c_str(),
                         O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kLossMarkMode);
            if (mark >= 0)
                ::close(mark);
            else if (!unreached)
                unreached = errno;
            SendTo(sender, address, length, std::string());
            break;
        }
        case Delivery::Gone:
            ::unlinkat(folderFd, name.c_str(), 0);
            ::unlinkat(folderFd, LossMarkName(peer).c_str(), 0);
            break;
        }
    }
    ::close(sender);
    return unreached;
}

bool SocketChangeTransport::Receive(TransportMessage &message) {
    if (mailbox < 0)
        return false;
    std::vector<char> buffer(kReceiveBufferSize);
    for (;;) {
        // Set up afresh in every round, because recvmsg overwrites the control length and the
        // flags in the header.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec io = {buffer.data(), buffer.size()};
        msghdr header;
        std::memset(&header, 0, sizeof header);
        header.msg_iov = &io;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(mailbox, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A ring carries nothing, and a message too long for any of the library's is not one.
        if (n == 0 || (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)))
            continue;
        // The kernel attaches the credentials, so the user is not taken from the message's own
        // bytes. A message that comes without them is dropped below.
        bool checked = false;
        ucred sender = {};
        for (cmsghdr *c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
                c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
                std::memcpy(&sender, CMSG_DATA(c), sizeof sender);
                checked = true;
            }
        }
        // Only this user's processes may change this user's dictionaries.
        if (!checked || sender.uid != ::geteuid())
            continue;
        message.bytes.assign(buffer.data(), static_cast<size_t>(n));
        message.credentialsChecked = true;
        message.senderPid = static_cast<int>(sender.pid);
        message.senderUid = static_cast<unsigned>(sender.uid);
        return true;
    }
}

// The unlink both tests for the mark and clears it in one step, so one mark is reported once,
// however many messages it stands for. A loss after that makes a new mark for the next call.
bool SocketChangeTransport::TakeLostMessages() {
    if (mailbox < 0)
        return false;
    return ::unlinkat(folderFd, LossMarkName(key).c_str(), 0) == 0;
}

} // namespace quorlex::platform
