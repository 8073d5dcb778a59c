#pragma once
// SharedDictionaryCenter: this process's end of the change notification between the processes
// of the user that share user word-list files (SharedDictionaryNotification.h). It posts this
// process's changes to every other process and hands the changes of the others, when the host
// pumps, to the observers registered here. A process never hands on its own notifications:
// they carry its process key, which is never reused.
//
// It speaks through a transport (platform/ChangeTransport.h): by default the user's mailboxes
// (platform/SocketChangeTransport.h), made on first use; tests give it an in-memory one. The
// mailbox of this process is bound once something listens (an observer or the host's wait
// descriptor) and stays until the process ends; a child made by fork, a process whose
// runtime folder changed, or one whose mailbox was removed by someone else makes a new one
// (and, for the last, reports the loss of what the old one missed).
//
// The center is made on first use and deleted at the library's termination, after the hub
// (DictionaryManager::Terminate), which closes this process's mailbox.
//
// Concurrency: every operation may run on any thread. Posting never waits for a pump. One
// pump runs at a time (a pump that finds another running returns at once), and it holds the
// observer list while it hands notifications on, so RemoveObserver waits for a running pump
// and no handler is called after its removal. A handler must not add or remove observers.

#include "FileURL.h"
#include "core/ProcessSingleton.h"
#include "userdict/SharedDictionaryChange.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorlex {

namespace platform {
class ChangeTransport;
}

class NotificationHandler;

class SharedDictionaryCenter {
public:
    // The process's center, made on first use; null once Terminate ran.
    static SharedDictionaryCenter *GetInstance();
    // The center; LM_exception (-1, "Cannot get notification center") once Terminate ran.
    static SharedDictionaryCenter &Instance();
    // Deletes the center for good.
    static void Terminate();
    // Deletes the center; the next GetInstance makes a new one.
    static void Reset();

    // Announces the change of the file with its change number (0: none). No other process
    // listening is a success; LM_exception (-1, "Cannot get notification center") when the
    // transport cannot be opened or used.
    void Post(const FileURL &file, const SharedDictionaryChange &change, uint64_t number);

    // Registers the handler (not owned); a handler registered twice is called once.
    void AddObserver(NotificationHandler *handler);
    void RemoveObserver(NotificationHandler *handler);

    // Hands every waiting notification of another process to the observers, in the order of
    // arrival, then reports a loss when one was recorded. Returns the notifications handed on
    // (a loss counts as one). Never blocks.
    int Pump();
    // How many notifications were dropped since the center was made because they did not come
    // from the process they named.
    unsigned long GetRefusedCount() const { return refused.load(std::memory_order_relaxed); }
    // The descriptor that is readable while notifications wait; -1 when there is no transport.
    // Opens the mailbox when it is not open yet.
    int GetWaitDescriptor();

    // Tests: speak through the transport from now on; null goes back to the user's mailboxes.
    void UseTransport(std::shared_ptr<platform::ChangeTransport> transport);

private:
    friend class ProcessSingleton<SharedDictionaryCenter>;

    SharedDictionaryCenter();

    // The transport, made when missing; with receive, one that has a mailbox. Null when none
    // can be made.
    std::shared_ptr<platform::ChangeTransport> Transport(bool receive);

    std::mutex transportLock; // guards the six fields below
    std::shared_ptr<platform::ChangeTransport> transport;
    bool injected = false;       // the transport was given by a test
    bool receiving = false;      // the transport has a mailbox
    int transportPid = 0;        // the process that made the transport
    std::string transportBase;   // the runtime folder it was made in
    bool lostByRemaking = false; // a mailbox was made anew: what the old one missed is lost

    std::mutex dispatchLock; // guards observers; held while a pump hands notifications on
    std::vector<NotificationHandler *> observers;
    std::atomic<unsigned long> refused{0};
};

// The operations by which the shared stores reach the center. Once it is gone, posting throws as
// Instance does, and adding or removing an observer does nothing.
void PostSharedDictionaryChange(const FileURL &file, const SharedDictionaryChange &change,
                                uint64_t number = 0);
void AddSharedDictionaryObserver(NotificationHandler *handler);
void RemoveSharedDictionaryObserver(NotificationHandler *handler);

} // namespace quorlex
