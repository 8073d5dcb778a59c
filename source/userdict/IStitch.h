#pragma once
// IStitch: the process-wide hub of the shared word lists. It makes the store stacks of the
// lists in the user-dictionary folder, keeps every word list's store registered under its
// file's path (stores of all threads, each with the thread that owns it), and replays the
// changes that other processes announce on this process's stores of that path, without
// announcing or writing them again.
//
// Replays run on the thread that owns the store: a change that arrives while some thread pumps
// marks every word list of the path stale at once (an atomic flag) and is queued for each
// owning thread (ReplayQueue.h), which replays it on its store and engine-side copies when it
// pumps itself (SharedDictionaryPump.h). No replay ever touches another thread's store.
//
// The hub is made on first use and deleted once, at the library's termination (after the
// dictionary manager): it stops receiving, which waits for a pump that is handing it a change,
// and drops every registration and queued replay; from then on GetInstance answers null and
// callers do nothing.
//
// Concurrency: every operation may run on any thread, but not while the hub is deleted: the
// library's termination runs only when no other thread is left. The process-map lock guards
// the stores by path, the attach-map lock the word list of each store; the process-map lock is
// always taken first, attaching or detaching takes the two one after the other, never both, and
// neither is held while a store is replayed, a file is locked, or a copy is called.

#include "FileURL.h"
#include "core/ProcessSingleton.h"
#include "stores/Backstore.h"
#include "userdict/SharedDictionaryChange.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorlex {

class CustomWordList;
class NotificationHandler;
class ReplayQueue;
class UserDictionaryService;

class IStitch {
public:
    // The hub, made on first use, which receives other processes' changes from then on; null
    // once Terminate ran.
    static IStitch *GetInstance();
    // Deletes the hub for good (DictionaryManager::Terminate).
    static void Terminate();
    // Deletes the hub; the next GetInstance makes a new one.
    static void Reset();

    // Stops receiving, then drops every registration and queued replay.
    ~IStitch();

    // The hub's observer of other processes' changes (SharingSeams.h).
    NotificationHandler *GetNotificationHandler() const;

    // A shared stack over folder + "added.txt" (kAddedWordList), or over folder + "excluded.txt"
    // for kLanguageNeutral and folder + "exceptions.txt" for every other language
    // (kExcludedWordList): a DistributedStore over a StitchBackstore over a UnicodeBackstore. A
    // read-only stack refuses every edit through its word list (-400).
    std::unique_ptr<Backstore>
    CreateAddedWordsStore(std::vector<UserDictionaryService *> *listeners, const FileURL &folder,
                          unsigned short language, bool readOnly);
    std::unique_ptr<Backstore>
    CreateExcludedWordsStore(std::vector<UserDictionaryService *> *listeners, const FileURL &folder,
                             unsigned short language, bool readOnly);

    // Adds the store to the path's stores, owned by the calling thread (a store without a file
    // is not registered).
    void RegisterStore(const FileURL &file, Backstore *store);
    // Removes that store, and only it, from the path's stores, with its queued replays;
    // nothing when it is not there.
    void UnregisterStore(const FileURL &file, Backstore *store);
    // Records the list of the store, then registers the store under its file.
    void AttachWordList(Backstore *store, CustomWordList *list);
    // Unregisters the store, then forgets its list. No replay reaches the store afterwards.
    void DetachWordList(Backstore *store);

    // Another process's change of the file, written under the change number (0: not known):
    // marks the word list of every registered store of the path stale and queues the change
    // for each store's thread.
    void QueueChange(const SharedDictionaryChange &change, const FileURL &file, uint64_t number);
    // Other processes' changes were lost: every registered store is to be rebuilt.
    void QueueRebuildOfAll();
    // Replays, on the calling thread's stores, what waits for them, in order; returns the
    // replays run. A failing replay is dropped, or with rethrow its exception is thrown once
    // the others ran. Running out of memory is not dropped: LM_exception(-2) leaves at once,
    // and every store of the thread is rebuilt at its next pump.
    int ReplayPending(bool rethrow = false);
    // Takes what waits in the mailbox and replays what waits for the calling thread: a store
    // that wrote a change while other processes' changes were on their way catches up so.
    void CatchUp();
    // QueueChange, then ReplayPending with rethrow: the calling thread's stores of the path
    // have the change when it returns.
    void OnStitchNotification(const SharedDictionaryChange &change, const FileURL &file,
                              uint64_t number = 0);
    // The calling thread's wait descriptor (SharedDictionaryPump.h); -1 without a mailbox.
    int GetWaitDescriptor();

    // The registered stores of the path, in registration order.
    std::vector<Backstore *> GetRegisteredStores(const FileURL &file);
    // The word list recorded for the store, or null.
    CustomWordList *FindWordList(Backstore *store);

private:
    friend class ProcessSingleton<IStitch>;

    // Starts receiving.
    IStitch();
    IStitch(const IStitch &) = delete;
    IStitch &operator=(const IStitch &) = delete;

    struct Registration {
        Backstore *store;
        std::shared_ptr<ReplayQueue> owner; // the owning thread's queue; null during its end
    };
    // Whether the store is still registered to the queue.
    bool IsRegisteredTo(Backstore *store, const std::shared_ptr<ReplayQueue> &queue);
    void MarkStale(Backstore *store);
    void Replay(Backstore *store, const SharedDictionaryChange &change, uint64_t number);
    void Rebuild(Backstore *store);

    // The stores and lists are their owners' (the word lists), which unregister them as they go.
    std::mutex processMapLock; // guards processMap
    std::map<std::string, std::vector<Registration>> processMap;
    std::mutex attachMapLock; // guards attachMap
    std::map<Backstore *, CustomWordList *> attachMap;
    std::unique_ptr<NotificationHandler> handler;
};

} // namespace quorlex
