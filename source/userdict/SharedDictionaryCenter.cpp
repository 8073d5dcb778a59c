#include "userdict/SharedDictionaryCenter.h"

#include "LM_exception.h"
#include "core/DropFailure.h"
#include "core/ErrorCodes.h"
#include "platform/PrivateRuntimeFolder.h"
#include "platform/ProcessIdentity.h"
#include "platform/SocketChangeTransport.h"
#include "userdict/NotificationHandler.h"
#include "userdict/SharedDictionaryNotification.h"
#include "userdict/SharingErrors.h"

#include <unistd.h>

#include <algorithm>

namespace quorlex {

namespace {

// A pump hands on at most this many notifications; the rest keep the descriptor readable.
constexpr int kMaxNotificationsPerPump = 4096;

[[noreturn]] void NoCenter() { throw LM_exception(kErrorInternal, kMessageNoNotificationCenter); }

ProcessSingleton<SharedDictionaryCenter> g_center;

int CurrentPid() { return static_cast<int>(::getpid()); }

// Whether the notification came from this very process: its key, and (when the kernel told)
// its process number.
bool IsOwn(const SharedDictionaryNotification &n, const platform::TransportMessage &message,
           const std::string &ownKey) {
    if (n.peer != ownKey)
        return false;
    return !message.credentialsChecked || message.senderPid == CurrentPid();
}

// Whether the notification comes from the process it names: the kernel vouched for the
// sender, whose number is the notification's "PID" and, when its key starts with a process
// number, the key's.
bool IsFromClaimedProcess(const SharedDictionaryNotification &n,
                          const platform::TransportMessage &message) {
    if (!message.credentialsChecked || message.senderPid <= 0)
        return false;
    // The reader took "PID" as at most ten decimal digits.
    unsigned long long claimed = 0;
    for (const char digit : n.pid) {
        if (digit < '0' || digit > '9')
            return false;
        claimed = claimed * 10 + static_cast<unsigned>(digit - '0');
    }
    if (n.pid.empty() || claimed != static_cast<unsigned long long>(message.senderPid))
        return false;
    const int keyPid = platform::ProcessNumberOfKey(n.peer);
    return keyPid == 0 || keyPid == message.senderPid;
}

} // namespace

SharedDictionaryCenter *SharedDictionaryCenter::GetInstance() { return g_center.Get(); }

SharedDictionaryCenter &SharedDictionaryCenter::Instance() {
    SharedDictionaryCenter *center = g_center.Get();
    if (!center)
        NoCenter();
    return *center;
}

void SharedDictionaryCenter::Terminate() { g_center.Terminate(); }

void SharedDictionaryCenter::Reset() { g_center.Reset(); }

SharedDictionaryCenter::SharedDictionaryCenter() = default;

std::shared_ptr<platform::ChangeTransport> SharedDictionaryCenter::Transport(bool receive) {
    const std::string base = platform::GetRuntimeBaseFolder();
    std::lock_guard<std::mutex> guard(transportLock);
    if (injected)
        return transport;
    const bool forked = transport && (transportPid != CurrentPid() || transportBase != base);
    const bool broken = transport && !forked && receiving && !transport->IsIntact();
    if (transport && !forked && !broken && (receiving || !receive))
        return transport;
    // A child made by fork keeps none of its parent's transport (its mailbox would take the
    // parent's notifications), nor does a process whose runtime folder moved.
    const bool wantMailbox = receive || receiving;
    auto opened = std::make_shared<platform::SocketChangeTransport>();
    if (opened->Open(std::string(), wantMailbox) != 0)
        return forked ? nullptr : transport;
    if (broken)
        lostByRemaking = true;
    transport = opened;
    receiving = wantMailbox;
    transportPid = CurrentPid();
    transportBase = base;
    return transport;
}

void SharedDictionaryCenter::UseTransport(std::shared_ptr<platform::ChangeTransport> given) {
    std::lock_guard<std::mutex> guard(transportLock);
    injected = given != nullptr;
    transport = std::move(given);
    receiving = injected;
    transportPid = CurrentPid();
}

void SharedDictionaryCenter::Post(const FileURL &file, const SharedDictionaryChange &change,
                                  uint64_t number) {
    std::shared_ptr<platform::ChangeTransport> current = Transport(false);
    if (!current)
        NoCenter();
    const SharedDictionaryNotification n = MakeSharedDictionaryNotification(
        change.action, change.word, file.GetPath(), current->GetPeerKey(), number);
    if (current->Broadcast(EncodeSharedDictionaryNotification(n)) != 0)
        NoCenter();
}

void SharedDictionaryCenter::AddObserver(NotificationHandler *handler) {
    if (!handler)
        return;
    Transport(true);
    std::lock_guard<std::mutex> guard(dispatchLock);
    if (std::find(observers.begin(), observers.end(), handler) == observers.end())
        observers.push_back(handler);
}

void SharedDictionaryCenter::RemoveObserver(NotificationHandler *handler) {
    std::lock_guard<std::mutex> guard(dispatchLock);
    observers.erase(std::remove(observers.begin(), observers.end(), handler), observers.end());
}

int SharedDictionaryCenter::GetWaitDescriptor() {
    std::shared_ptr<platform::ChangeTransport> current = Transport(true);
    return current ? current->GetWaitDescriptor() : -1;
}

int SharedDictionaryCenter::Pump() {
    std::unique_lock<std::mutex> dispatch(dispatchLock, std::try_to_lock);
    if (!dispatch.owns_lock())
        return 0;
    std::shared_ptr<platform::ChangeTransport> current = Transport(false);
    if (!current)
        return 0;
    const std::string ownKey = current->GetPeerKey();
    int handled = 0;
    bool drained = false;
    for (int taken = 0; taken < kMaxNotificationsPerPump; ++taken) {
        platform::TransportMessage message;
        if (!current->Receive(message)) {
            drained = true;
            break;
        }
        SharedDictionaryNotification n;
        if (!DecodeSharedDictionaryNotification(message.bytes, n) ||
            n.name != kSharedDictionaryNotificationName || IsOwn(n, message, ownKey))
            continue;
        if (!IsFromClaimedProcess(n, message)) {
            refused.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        const SharedDictionaryChange change(n.action, n.word);
        const FileURL file(n.dict);
        // One failing observer must not keep the others from their call.
        for (NotificationHandler *handler : observers)
            DropFailure([&] { handler->Handle(change, file, n.change); });
        ++handled;
    }
    bool remade = false;
    {
        std::lock_guard<std::mutex> guard(transportLock);
        std::swap(remade, lostByRemaking);
    }
    // The loss is looked at only once the mailbox is empty, so the notifications that did
    // arrive are handled before everything is read again.
    if (remade || (drained && current->TakeLostMessages())) {
        for (NotificationHandler *handler : observers)
            DropFailure([&] { handler->HandleLostChanges(); });
        ++handled;
    }
    return handled;
}

void PostSharedDictionaryChange(const FileURL &file, const SharedDictionaryChange &change,
                                uint64_t number) {
    SharedDictionaryCenter::Instance().Post(file, change, number);
}

void AddSharedDictionaryObserver(NotificationHandler *handler) {
    if (SharedDictionaryCenter *center = SharedDictionaryCenter::GetInstance())
        center->AddObserver(handler);
}

void RemoveSharedDictionaryObserver(NotificationHandler *handler) {
    if (SharedDictionaryCenter *center = SharedDictionaryCenter::GetInstance())
        center->RemoveObserver(handler);
}

} // namespace quorlex
