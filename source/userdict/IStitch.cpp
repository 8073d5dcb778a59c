/*
 * Carries another process's word-list change to this process's stores in two steps. QueueChange
 * looks up the file's path in processMap, marks the word lists stale and puts the change into each
 * owning thread's queue; ReplayPending, run by that thread, empties its queue and applies what it
 * took. The queues are thread-local but shared with the registrations, which is how one thread can
 * hand work to another without touching its stores. A store takes part from RegisterStore until
 * UnregisterStore, which AttachWordList and DetachWordList pair with the entry of its list.
 */
#include "userdict/IStitch.h"

#include "core/DropFailure.h"
#include "userdict/CustomWordList.h"
#include "userdict/DistributedStore.h"
#include "userdict/ReplayQueue.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/SharingSeams.h"
#include "userdict/StitchBackstore.h"
#include "userdict/StitchNotificationHandler.h"
#include "userdict/SuspendedNotifications.h"
#include "userdict/UndoUnlessDone.h"
#include "userdict/UnicodeBackstore.h"
#include "userdict/WordListFile.h"

#include "LanguageLocaleTable.h"

#include <algorithm>
#include <exception>

namespace quorlex {

namespace {

ProcessSingleton<IStitch> g_hub;

// The calling thread's queue. The flag, which needs no destruction, tells once the queue is
// gone while the thread ends (its remaining stores go unowned then).
thread_local bool t_queueGone = false;
// Registrations share the queue, so it can outlive this holder while stores are still registered.
// The flag keeps later destructors of the same thread from using t_queue once it is destroyed.
struct ThreadQueue {
    std::shared_ptr<ReplayQueue> queue;
    ~ThreadQueue() { t_queueGone = true; }
};
thread_local ThreadQueue t_queue;

// Null means either that the thread is ending or, with make false, that it never needed a queue;
// callers have to handle both.
std::shared_ptr<ReplayQueue> CallingThreadQueue(bool make) {
    if (t_queueGone)
        return nullptr;
    if (!t_queue.queue && make)
        t_queue.queue = std::make_shared<ReplayQueue>();
    return t_queue.queue;
}

// Each layer takes over the one below it, so the stack is built from the file upwards and the
// caller owns all of it through the returned top. The listeners go to the top alone, the layer
// that tells the copies.
std::unique_ptr<Backstore> MakeSharedStack(std::vector<UserDictionaryService *> *listeners,
                                           const FileURL &file, unsigned short language,
                                           unsigned kind, bool readOnly) {
    // A read-only list creates no file, so the read-only switch also reaches the file's store;
    // and it sits on the top, so that the word list refuses edits instead of passing them to
    // the copies alone.
    std::unique_ptr<Backstore> bottom =
        std::make_unique<UnicodeBackstore>(file, language, readOnly);
    std::unique_ptr<Backstore> middle =
        std::make_unique<StitchBackstore>(file, std::move(bottom), readOnly);
    return std::make_unique<DistributedStore>(listeners, std::move(middle), language, kind,
                                              readOnly);
}

} // namespace

IStitch *IStitch::GetInstance() { return g_hub.Get(); }

void IStitch::Terminate() { g_hub.Terminate(); }

void IStitch::Reset() { g_hub.Reset(); }

// Receiving starts in the body, when the handler, the maps and their locks are already made, so a
// change that arrives at once finds them ready.
IStitch::IStitch() : handler(std::make_unique<StitchNotificationHandler>(this)) {
    CurrentSharingSeams().startReceiving(this);
}

IStitch::~IStitch() {
    // Waits for a pump that is handing a change to the hub; none reaches it afterwards. Were
    // this to throw, the process would end (a destructor lets nothing out) rather than leave
    // the center a handler of a deleted hub.
    CurrentSharingSeams().stopReceiving(this);
    // The threads' own pointers can keep the queues alive after the hub, so they are emptied here;
    // otherwise they would go on holding replays for stores the hub no longer tracks.
    std::lock_guard<std::mutex> guard(processMapLock);
    for (auto &path : processMap)
        for (Registration &registration : path.second)
            if (registration.owner)
                registration.owner->Clear();
}

NotificationHandler *IStitch::GetNotificationHandler() const { return handler.get(); }

std::unique_ptr<Backstore>
IStitch::CreateAddedWordsStore(std::vector<UserDictionaryService *> *listeners,
                               const FileURL &folder, unsigned short language, bool readOnly) {
    return MakeSharedStack(listeners, FileURL(folder, kAddedWordsFileName), language,
                           kAddedWordList, readOnly);
}

std::unique_ptr<Backstore>
IStitch::CreateExcludedWordsStore(std::vector<UserDictionaryService *> *listeners,
                                  const FileURL &folder, unsigned short language, bool readOnly) {
    const char *name =
        language == kLanguageNeutral ? kExcludedWordsFileName : kExceptionsWordsFileName;
    return MakeSharedStack(listeners, FileURL(folder, name), language, kExcludedWordList, readOnly);
}

void IStitch::RegisterStore(const FileURL &file, Backstore *store) {
    if (file.IsEmpty() || !store)
        return;
    // A null owner is still registered: the store's list is then marked stale by changes, but
    // nothing is queued for it.
    std::shared_ptr<ReplayQueue> owner = CallingThreadQueue(true);
    std::lock_guard<std::mutex> guard(processMapLock);
    processMap[file.GetPath()].push_back(Registration{store, owner});
}

void IStitch::UnregisterStore(const FileURL &file, Backstore *store) {
    std::lock_guard<std::mutex> guard(processMapLock);
    auto path = processMap.find(file.GetPath());
    if (path == processMap.end())
        return;
    std::vector<Registration> &stores = path->second;
    auto found = std::find_if(stores.begin(), stores.end(),
                              [store](const Registration &r) { return r.store == store; });
    if (found == stores.end())
        return;
    // QueueChange adds replays under the same lock, so none for this store can slip in between
    // forgetting the queued ones and erasing the registration.
    if (found->owner)
        found->owner->Forget(store);
    stores.erase(found);
    if (stores.empty())
        processMap.erase(path);
}

// The list is recorded first because a change can arrive as soon as the store is registered, and
// MarkStale has to find the list by then.
void IStitch::AttachWordList(Backstore *store, CustomWordList *list) {
    {
        std::lock_guard<std::mutex> guard(attachMapLock);
        attachMap.emplace(store, list);
    }
    // A list whose store cannot be registered is not made: the hub forgets it again.
    UndoUnlessDone forget([this, store] {
        std::lock_guard<std::mutex> guard(attachMapLock);
        attachMap.erase(store);
    });
    RegisterStore(store->GetFileURL(), store);
    forget.Done();
}

void IStitch::DetachWordList(Backstore *store) {
    UnregisterStore(store->GetFileURL(), store);
    std::lock_guard<std::mutex> guard(attachMapLock);
    attachMap.erase(store);
}

void IStitch::QueueChange(const SharedDictionaryChange &change, const FileURL &file,
                          uint64_t number) {
    if (!IsKnownChangeAction(change.action))
        return;
    PendingReplay replay;
    replay.action = change.action;
    replay.word.assign(change.word.c_str(), change.word.c_str() + change.word.length());
    replay.number = number;
    // Held over the whole loop, so two changes queued one after the other reach every queue in the
    // same order. DistributedStore relies on that: a number out of turn makes it rebuild its
    // copies.
    std::lock_guard<std::mutex> guard(processMapLock);
    auto path = processMap.find(file.GetPath());
    if (path == processMap.end())
        return;
    for (const Registration &registration : path->second) {
        // The word list re-reads the file at its next use, whether or not its thread pumps.
        MarkStale(registration.store);
        if (!registration.owner)
            continue;
        replay.store = registration.store;
        registration.owner->Add(replay);
    }
}

// A thread with three stores has its queue told three times, but Take hands out a single flag that
// covers them all.
void IStitch::QueueRebuildOfAll() {
    std::lock_guard<std::mutex> guard(processMapLock);
    for (const auto &path : processMap) {
        for (const Registration &registration : path.second) {
            MarkStale(registration.store);
            if (registration.owner)
                registration.owner->AddRebuildOfAll();
        }
    }
}

void IStitch::MarkStale(Backstore *store) {
    // Stays locked during the call on the list, so that DetachWordList cannot finish, and the list
    // go away, in the middle of it.
    std::lock_guard<std::mutex> guard(attachMapLock);
    auto attached = attachMap.find(store);
    if (attached != attachMap.end())
        attached->second->MarkStale();
}

bool IStitch::IsRegisteredTo(Backstore *store, const std::shared_ptr<ReplayQueue> &queue) {
    std::lock_guard<std::mutex> guard(processMapLock);
    const FileURL file = store->GetFileURL();
    auto path = processMap.find(file.GetPath());
    if (path == processMap.end())
        return false;
    return std::any_of(path->second.begin(), path->second.end(),
                       [&](const Registration &r) { return r.store == store && r.owner == queue; });
}

void IStitch::Replay(Backstore *store, const SharedDictionaryChange &change, uint64_t number) {
    if (auto *top = dynamic_cast<DistributedStore *>(store)) {
        top->ReplayChange(change, number);
    } else {
        // Such a store has no change numbers to compare, so the change is applied as it comes,
        // with notifications off until the end of this block.
        SuspendedNotifications suspended(store);
        if (change.action == kChangeAddWord)
            store->AddWord(change.word);
        else if (change.action == kChangeRemoveWord)
            store->RemoveWord(change.word);
        else if (change.action == kChangeClear)
            store->Clear();
    }
    if (IsKnownChangeAction(change.action))
        MarkStale(store);
}

void IStitch::Rebuild(Backstore *store) {
    if (auto *top = dynamic_cast<DistributedStore *>(store))
        top->ReloadCopies();
    MarkStale(store);
}

// Counts only replays that succeeded: of three queued changes, one for a store no longer
// registered and one that throws, the result is 1, or with rethrow the exception instead.
int IStitch::ReplayPending(bool rethrow) {
    std::shared_ptr<ReplayQueue> queue = CallingThreadQueue(false);
    if (!queue)
        return 0;
    std::vector<PendingReplay> replays;
    bool rebuildAll = false;
    // Empties the queue before anything runs; changes that other threads add meanwhile wait for
    // the next call.
    queue->Take(replays, rebuildAll);
    std::exception_ptr failure;
    int run = 0;
    auto keepFirst = [&failure](const LM_exception &) {
        if (!failure)
            failure = std::current_exception();
    };
    // Running out of memory leaves at once; the thread's stores are rebuilt at its next pump
    // then, so that the replays it took are not lost.
    UndoUnlessDone rebuildLater([&queue] { queue->AddRebuildOfAll(); });
    if (rebuildAll) {
        std::vector<Backstore *> own;
        {
            // The stores are copied out under the lock and rebuilt after it is released, since a
            // rebuild reads and locks files.
            std::lock_guard<std::mutex> guard(processMapLock);
            for (const auto &path : processMap)
                for (const Registration &registration : path.second)
                    if (registration.owner == queue)
                        own.push_back(registration.store);
        }
        // Rebuilding comes before the single replays. If it brings the copies up to change 7, a
        // queued 6 or 7 of the same epoch is then passed over and 8 is applied as the next one.
        for (Backstore *store : own)
            if (DropFailure([&] { Rebuild(store); }, keepFirst))
                ++run;
    }
    for (const PendingReplay &replay : replays) {
        // Only this thread removes its stores, so one that is registered now stays while it
        // is replayed.
        if (!IsRegisteredTo(replay.store, queue))
            continue;
        if (DropFailure(
                [&] {
                    Replay(replay.store, SharedDictionaryChange(replay.action, replay.Word()),
                           replay.number);
                },
                keepFirst))
            ++run;
    }
    // Comes before the rethrow, so an ordinary failure is reported without also ordering a rebuild
    // of the thread's stores.
    rebuildLater.Done();
    if (failure && rethrow)
        std::rethrow_exception(failure);
    return run;
}

// Pumping first moves the mailbox's changes into the queues. With copies at 5 and an own write
// numbered 8, replaying 6 and 7 here makes 8 the next number, and no rebuild is needed. Failed
// replays are dropped, so they do not fail the write that called this.
void IStitch::CatchUp() {
    if (SharedDictionaryCenter *center = SharedDictionaryCenter::GetInstance())
        center->Pump();
    ReplayPending(false);
}

// Everything waiting for the thread is replayed, so the exception thrown may stem from a change
// queued earlier.
void IStitch::OnStitchNotification(const SharedDictionaryChange &change, const FileURL &file,
                                   uint64_t number) {
    QueueChange(change, file, number);
    ReplayPending(true);
}

int IStitch::GetWaitDescriptor() {
    SharedDictionaryCenter *center = SharedDictionaryCenter::GetInstance();
    // Makes the queue when there is none, so a thread can start waiting before it registers its
    // first store.
    std::shared_ptr<ReplayQueue> queue = CallingThreadQueue(true);
    if (!center || !queue)
        return -1;
    return queue->GetWaitDescriptor(center->GetWaitDescriptor());
}

// The answer is a snapshot of pointers the hub does not own; a store in it may be unregistered by
// its thread once the lock is released.
std::vector<Backstore *> IStitch::GetRegisteredStores(const FileURL &file) {
    std::lock_guard<std::mutex> guard(processMapLock);
    std::vector<Backstore *> stores;
    auto path = processMap.find(file.GetPath());
    if (path != processMap.end())
        for (const Registration &registration : path->second)
            stores.push_back(registration.store);
    return stores;
}

CustomWordList *IStitch::FindWordList(Backstore *store) {
    std::lock_guard<std::mutex> guard(attachMapLock);
    auto found = attachMap.find(store);
    return found == attachMap.end() ? nullptr : found->second;
}

} // namespace quorlex
