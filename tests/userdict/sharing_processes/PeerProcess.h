#pragma once
// The test's side of a peer process (SharingPeer.h): starts a copy of this program as the
// peer, in the test's environment, sends it commands and reads its answers.

#include <sys/types.h>

#include <string>

namespace quorlex::test {

class PeerProcess {
public:
    PeerProcess();
    // Tells the peer to quit and waits for it (a peer that was killed is only reaped).
    ~PeerProcess();
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    bool Started() const { return pid > 0; }
    pid_t Pid() const { return pid; }
    // Sends the command and returns the answer; "" when the peer is gone or silent for long.
    std::string Ask(const std::string &command);
    // Sends without reading the answer, which Answer then reads.
    void Send(const std::string &command);
    std::string Answer();
    // Kills the peer with the signal, reaps it and removes the folders it made.
    void Kill(int signal);

private:
    pid_t pid = -1;
    int toPeer = -1;
    int fromPeer = -1;
    std::string pending;
    std::string worldFolder; // the peer's own folders
};

} // namespace quorlex::test
