#pragma once
// An in-memory transport for tests: the peers that join one LoopbackNetwork reach each other
// inside this process. Each peer's queue may be given a capacity, beyond which messages are
// lost (and the loss reported) as a full mailbox would lose them, and the network may hand a
// peer its own messages too, as a transport might.
//
// Concurrency: see ChangeTransport.h; the network and its peers may be used from any thread.

#include "platform/ChangeTransport.h"

#include <cstddef>
#include <memory>
#include <string>

namespace quorlex::platform {

class LoopbackChangeTransport;

class LoopbackNetwork {
public:
    // capacity 0: queues without limit.
    explicit LoopbackNetwork(size_t capacity = 0);
    ~LoopbackNetwork();
    LoopbackNetwork(const LoopbackNetwork &) = delete;
    LoopbackNetwork &operator=(const LoopbackNetwork &) = delete;

    // A new peer with the key. The peer may outlive the network.
    std::unique_ptr<LoopbackChangeTransport> Join(const std::string &peerKey);
    // Whether a peer's broadcasts also reach the peer itself (off at first).
    void SetEchoToSender(bool echo);

    struct State;

private:
    std::shared_ptr<State> state;
};

class LoopbackChangeTransport : public ChangeTransport {
public:
    ~LoopbackChangeTransport() override;

    const std::string &GetPeerKey() const override { return key; }
    int Broadcast(const std::string &bytes) override;
    // An event descriptor, readable while the queue holds messages or a loss.
    int GetWaitDescriptor() const override { return event; }
    bool Receive(TransportMessage &message) override;
    bool TakeLostMessages() override;
    // The process number that the network vouches for as the sender of this peer's messages:
    // this process's at first, another one for a test that plays a process sending in the
    // name of a third.
    void SetSenderPid(int pid) { senderPid = pid; }

    struct Queue;

private:
    friend class LoopbackNetwork;
    LoopbackChangeTransport(std::shared_ptr<LoopbackNetwork::State> state, const std::string &key);

    std::shared_ptr<LoopbackNetwork::State> state;
    std::string key;
    int event = -1;
    int senderPid;
    std::shared_ptr<Queue> queue;
};

} // namespace quorlex::platform
