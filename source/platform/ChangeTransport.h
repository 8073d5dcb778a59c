#pragma once
// ChangeTransport: how the processes of one user that share user dictionaries reach each
// other. A transport hands a message of bytes to every other peer at once, keeps the messages
// that the others send to this peer until they are taken, and says when some were lost on the
// way, so the receiver can fall back to reading everything again.
//
// Concurrency: Broadcast may run on any thread at any time; Receive and TakeLostMessages are
// called by one thread at a time (the one that pumps).

#include <string>

namespace quorlex::platform {

// A received message and what the kernel vouches for about its sender.
struct TransportMessage {
    std::string bytes;
    // True when the sender's process number and user below were checked by the kernel.
    bool credentialsChecked = false;
    int senderPid = 0;
    unsigned senderUid = 0;
};

class ChangeTransport {
public:
    virtual ~ChangeTransport();

    // This peer's key, unique among the peers that ever used the transport (ProcessIdentity.h).
    virtual const std::string &GetPeerKey() const = 0;
    // Hands the message to every other peer that listens. No peer listening is a success, and
    // so is a peer that cannot take the message (it is told of the loss instead). 0, or the
    // error number when the peers cannot be reached at all, or one of them can neither take
    // the message nor be told of its loss.
    virtual int Broadcast(const std::string &bytes) = 0;
    // A descriptor that is readable while messages wait (or a loss was recorded); -1 when the
    // transport does not receive.
    virtual int GetWaitDescriptor() const = 0;
    // Takes the next waiting message; false when none waits.
    virtual bool Receive(TransportMessage &message) = 0;
    // True, once, when messages to this peer were lost since the last call.
    virtual bool TakeLostMessages() = 0;
    // False once the transport can no longer receive (its mailbox was removed by someone
    // else); a new one must then be made, and everything sent meanwhile counts as lost.
    virtual bool IsIntact() const { return true; }
};

} // namespace quorlex::platform
