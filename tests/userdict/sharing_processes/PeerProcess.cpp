#include "userdict/sharing_processes/PeerProcess.h"

#include "userdict/sharing_processes/SharingPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

extern char **environ;

namespace quorlex::test {

namespace {

// Long enough for a peer under the sanitizers on a loaded machine; only a broken peer waits it.
constexpr int kAnswerTimeoutMs = 60000;

} // namespace

PeerProcess::PeerProcess() {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return;
    self[n] = '\0';
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    char *argv[] = {self, const_cast<char *>(kSharingPeerSwitch), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, self, &actions, nullptr, argv, environ) == 0)
        pid = child;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toPeer = in[1];
    fromPeer = out[0];
    // A peer that dies must not kill the test through a broken pipe.
    ::signal(SIGPIPE, SIG_IGN);
    // The peer's own folders, which a peer that is killed cannot remove.
    const std::string world = Ask("world");
    if (world.rfind("world ", 0) == 0)
        worldFolder = world.substr(6);
}

PeerProcess::~PeerProcess() {
    if (pid > 0)
        Ask("quit");
    if (toPeer >= 0)
        ::close(toPeer);
    if (fromPeer >= 0)
        ::close(fromPeer);
    // Kill has already reaped its peer and set pid to -1, so no second wait happens.
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
}

void PeerProcess::Send(const std::string &command) {
    if (toPeer < 0)
        return;
    const std::string line = command + "\n";
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(toPeer, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

std::string PeerProcess::Answer() {
    for (;;) {
        // A read may bring half a line or several; what follows the first newline stays in pending
        // for the next call.
        const std::string::size_type end = pending.find('\n');
        if (end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        if (fromPeer < 0)
            return std::string();
        pollfd p = {fromPeer, POLLIN, 0};
        // The timeout starts anew with each poll, so it limits the silence, not the whole answer.
        const int ready = ::poll(&p, 1, kAnswerTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::string();
        char buffer[4096];
        const ssize_t n = ::read(fromPeer, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::string();
        pending.append(buffer, static_cast<size_t>(n));
    }
}

std::string PeerProcess::Ask(const std::string &command) {
    Send(command);
    return Answer();
}

void PeerProcess::Kill(int signal) {
    if (pid <= 0)
        return;
    ::kill(pid, signal);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
    std::error_code ignored;
    if (!worldFolder.empty())
        std::filesystem::remove_all(worldFolder, ignored);
}

} // namespace quorlex::test
