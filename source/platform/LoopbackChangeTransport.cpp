/*
 * Passes messages between peers of one process through queues in a shared State. Broadcast copies
 * a message into the queues under the network's lock and rings each receiver's eventfd; Receive
 * and TakeLostMessages drain the queue and the loss flag, and silence the eventfd once neither is
 * left. Each peer shares ownership of the State, so it keeps working after the LoopbackNetwork is
 * gone.
 */
#include "platform/LoopbackChangeTransport.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace quorlex::platform {

struct LoopbackChangeTransport::Queue {
    // A copy of the transport's descriptor for senders to ring; the transport closes it.
    int event = -1;
    std::deque<TransportMessage> messages;
    bool lost = false;
};

struct LoopbackNetwork::State {
    std::mutex lock; // guards everything below and every queue of the network
    size_t capacity = 0;
    bool echo = false;
    std::vector<std::shared_ptr<LoopbackChangeTransport::Queue>> queues;
};

namespace {

// The event counter says "something waits" while it is not zero.
void Ring(int event) {
    const uint64_t one = 1;
    if (::write(event, &one, sizeof one) < 0) {
        // A full counter is readable already.
    }
}

// One read resets the whole count to zero, however many rings came before; the descriptor is
// non-blocking, so a read at zero fails at once.
void Quiet(int event) {
    uint64_t count;
    if (::read(event, &count, sizeof count) < 0) {
        // Already quiet.
    }
}

} // namespace

LoopbackNetwork::LoopbackNetwork(size_t capacity) : state(std::make_shared<State>()) {
    state->capacity = capacity;
}

LoopbackNetwork::~LoopbackNetwork() = default;

std::unique_ptr<LoopbackChangeTransport> LoopbackNetwork::Join(const std::string &peerKey) {
    return std::unique_ptr<LoopbackChangeTransport>(new LoopbackChangeTransport(state, peerKey));
}

void LoopbackNetwork::SetEchoToSender(bool echo) {
    std::lock_guard<std::mutex> guard(state->lock);
    state->echo = echo;
}

LoopbackChangeTransport::LoopbackChangeTransport(std::shared_ptr<LoopbackNetwork::State> state_,
                                                 const std::string &key_)
    : state(std::move(state_)), key(key_), senderPid(static_cast<int>(::getpid())),
      queue(std::make_shared<Queue>()) {
    event = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    queue->event = event;
    std::lock_guard<std::mutex> guard(state->lock);
    state->queues.push_back(queue);
}

LoopbackChangeTransport::~LoopbackChangeTransport() {
    {
        // Leaving the list comes before the close: Broadcast rings under this lock, so no sender
        // can write to a descriptor number that has been closed and perhaps reused.
        std::lock_guard<std::mutex> guard(state->lock);
        auto &queues = state->queues;
        queues.erase(std::remove(queues.begin(), queues.end(), queue), queues.end());
    }
    if (event >= 0)
        ::close(event);
}

int LoopbackChangeTransport::Broadcast(const std::string &bytes) {
    TransportMessage message;
    message.bytes = bytes;
    message.credentialsChecked = true;
    message.senderPid = senderPid;
    message.senderUid = static_cast<unsigned>(::geteuid());
    std::lock_guard<std::mutex> guard(state->lock);
    for (const auto &peer : state->queues) {
        // Compares queue identity, not keys, so two peers that joined with the same key still
        // reach each other.
        if (peer == queue && !state->echo)
            continue;
        // With capacity 2, a third unread message is dropped and sets lost, while the two queued
        // ones stay. The ring follows in either case, so a loss also wakes the receiver.
        if (state->capacity && peer->messages.size() >= state->capacity)
            peer->lost = true;
        else
            peer->messages.push_back(message);
        Ring(peer->event);
    }
    return 0;
}

bool LoopbackChangeTransport::Receive(TransportMessage &message) {
    std::lock_guard<std::mutex> guard(state->lock);
    if (queue->messages.empty()) {
        // Taking the last message leaves the event readable; it goes quiet at the next call, which
        // finds the queue empty. A pending loss keeps it readable until TakeLostMessages clears
        // the flag.
        if (!queue->lost)
            Quiet(event);
        return false;
    }
    message = std::move(queue->messages.front());
    queue->messages.pop_front();
    return true;
}

bool LoopbackChangeTransport::TakeLostMessages() {
    std::lock_guard<std::mutex> guard(state->lock);
    const bool lost = queue->lost;
    queue->lost = false;
    if (queue->messages.empty())
        Quiet(event);
    return lost;
}

} // namespace quorlex::platform
