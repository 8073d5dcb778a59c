#pragma once
// SocketChangeTransport: the transport between the processes of one user. Every receiving
// process binds one Unix datagram socket, its mailbox, in a private folder of the user's
// runtime files (PrivateRuntimeFolder.h), named after its process key; a message is sent to
// every mailbox of the folder but its own. The kernel attaches the sender's process number and
// user to each message (SO_PASSCRED), and messages of other users are dropped.
//
// Datagram queues are short (net.unix.max_dgram_qlen, 10 by default), so a burst can find a
// mailbox full. The sender then leaves a loss mark beside that mailbox and tries to ring it
// with an empty message; the receiver, after it took every waiting message, finds the mark and
// reports the loss (TakeLostMessages). A send that fails for any other reason is marked the
// same way. A mailbox whose process is gone (the socket refuses messages) is removed by the
// first sender that meets it; a process that ends normally removes its own at exit, also when
// its transport was never closed.
//
// Concurrency: see ChangeTransport.h. Each Broadcast uses a socket of its own, so senders never
// wait on each other.

#include "platform/ChangeTransport.h"

#include <string>

namespace quorlex::platform {

// The sub-folder of the private runtime folder that holds the mailboxes ("notify").
extern const char *const kMailboxFolderName;

class SocketChangeTransport : public ChangeTransport {
public:
    SocketChangeTransport() = default;
    // Removes this peer's mailbox and loss mark (not in a child made by fork after Open).
    ~SocketChangeTransport() override;
    SocketChangeTransport(const SocketChangeTransport &) = delete;
    SocketChangeTransport &operator=(const SocketChangeTransport &) = delete;

    // Opens the transport in the folder (the private runtime folder's mailbox folder when
    // empty); with receive, binds this peer's mailbox there. peerKey empty means this
    // process's key. 0 or the error number.
    int Open(const std::string &folder, bool receive, const std::string &peerKey = "");
    const std::string &GetFolder() const { return folder; }

    const std::string &GetPeerKey() const override { return key; }
    int Broadcast(const std::string &bytes) override;
    int GetWaitDescriptor() const override { return mailbox; }
    bool Receive(TransportMessage &message) override;
    bool TakeLostMessages() override;
    // False when the mailbox's name no longer leads to this transport's socket (the runtime
    // folder was removed, for example at the end of the user's last session).
    bool IsIntact() const override;

    // The file names of a peer's mailbox and loss mark in the folder.
    static std::string MailboxName(const std::string &peerKey);
    static std::string LossMarkName(const std::string &peerKey);

private:
    void Close();

    std::string folder;
    // The process that bound the mailbox; a child made by fork leaves it to its parent.
    int owner = 0;
    int folderFd = -1;
    int mailbox = -1;
    unsigned long mailboxInode = 0;
    std::string key;
};

} // namespace quorlex::platform
