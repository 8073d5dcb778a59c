/*
 * Builds the three-layer stores behind added and excluded word lists, and routes changes reported
 * for a file to the stores registered under its path. A store is attached with its word list, then
 * registered by path; a notification looks the path up, replays the change into each store with
 * notifications suspended, and marks the attached list stale. The process map and the attach map
 * have separate locks, and where both are held the process-map lock is taken first. One hub serves
 * the process until DeleteInstance, after which GetInstance returns null.
 */
#include "userdict/IStitch.h"

#include "userdict/CustomWordList.h"
#include "userdict/DistributedStore.h"
#include "userdict/SharingSeams.h"
#include "userdict/StitchBackstore.h"
#include "userdict/UnicodeBackstore.h"
#include "userdict/WordListFile.h"

#include "LanguageLocaleTable.h"

#include <algorithm>
#include <atomic>

namespace quorlex {

namespace {

// The once-flag covers creation, the pointer publishes the finished hub, and the deleted flag is
// never reset, so a deleted hub is not made again.
std::once_flag g_hubOnce;
std::atomic<IStitch *> g_hub{nullptr};
std::atomic<bool> g_hubDeleted{false};

// Turns a store's notifications back on when the scope ends, also when a replay step throws.
class SuspendedNotifications {
public:
    explicit SuspendedNotifications(Backstore *store) : store(store) {
        store->SuspendNotifications();
    }
    ~SuspendedNotifications() { store->ResumeNotifications(); }
    SuspendedNotifications(const SuspendedNotifications &) = delete;
    SuspendedNotifications &operator=(const SuspendedNotifications &) = delete;

private:
    Backstore *store;
};

// Builds from the file upwards, each layer taking ownership of the one beneath. Until a layer is
// constructed, the one below has no other owner, so each catch block deletes the topmost finished
// layer and rethrows.
Backstore *MakeSharedStack(std::vector<UserDictionaryService *> *listeners, const FileURL &file,
                           unsigned short language, unsigned kind, bool readOnly) {
    // A read-only list creates no file, so the read-only switch also reaches the file's store.
    Backstore *bottom = new UnicodeBackstore(file, language, readOnly);
    Backstore *middle = nullptr;
    try {
        middle = new StitchBackstore(file, bottom, readOnly);
    } catch (...) {
        delete bottom;
        throw;
    }
    try {
        // The outer layer gets false even for a read-only list; the two layers beneath receive the
        // caller's readOnly value.
        return new DistributedStore(listeners, middle, language, kind, false);
    } catch (...) {
        delete middle;
        throw;
    }
}

} // namespace

IStitch *IStitch::GetInstance() {
    if (g_hubDeleted.load(std::memory_order_acquire))
        return nullptr;
    // If creation throws, the once-flag stays unset and a later call tries again. The deleted flag
    // is tested again inside and afterwards because DeleteInstance may run between the steps.
    std::call_once(g_hubOnce, [] {
        if (!g_hubDeleted.load(std::memory_order_acquire))
            g_hub.store(CreateInstance(), std::memory_order_release);
    });
    return g_hubDeleted.load(std::memory_order_acquire) ? nullptr
                                                        : g_hub.load(std::memory_order_acquire);
}

IStitch *IStitch::CreateInstance() {
    IStitch *hub = new IStitch();
    hub->InstallNotificationHandler();
    return hub;
}

void IStitch::DeleteInstance() {
    // The exchange lets only the first caller go on to delete the hub.
    if (g_hubDeleted.exchange(true, std::memory_order_acq_rel))
        return;
    // A hub still being made by another thread is finished before it is deleted.
    std::call_once(g_hubOnce, [] {});
    IStitch *hub = g_hub.exchange(nullptr, std::memory_order_acq_rel);
    if (!hub)
        return;
    // Receiving stops before the delete because the hub was handed over as the receiver by
    // address.
    CurrentSharingSeams().stopReceiving(hub);
    delete hub;
}

IStitch::IStitch() = default;

IStitch::~IStitch() = default;

void IStitch::InstallNotificationHandler() { CurrentSharingSeams().startReceiving(this); }

Backstore *IStitch::CreateAddedWordsStore(std::vector<UserDictionaryService *> *listeners,
                                          const FileURL &folder, unsigned short language,
                                          bool readOnly) {
    return MakeSharedStack(listeners, FileURL(folder, kAddedWordsFileName), language,
                           kAddedWordList, readOnly);
}

Backstore *IStitch::CreateExcludedWordsStore(std::vector<UserDictionaryService *> *listeners,
                                             const FileURL &folder, unsigned short language,
                                             bool readOnly) {
    // The language picks only the file name; both files carry the same excluded-word kind, so the
    // copies are told about them alike.
    const char *name =
        language == kLanguageNeutral ? kExcludedWordsFileName : kExceptionsWordsFileName;
    return MakeSharedStack(listeners, FileURL(folder, name), language, kExcludedWordList, readOnly);
}

void IStitch::RegisterStore(const FileURL &file, Backstore *store) {
    if (file.IsEmpty() || !store)
        return;
    std::lock_guard<std::mutex> guard(processMapLock);
    // Duplicates are not filtered: a store registered twice is replayed twice per change and needs
    // two UnregisterStore calls.
    processMap[file.GetPath()].push_back(store);
}

void IStitch::UnregisterStore(const FileURL &file, Backstore *store) {
    std::lock_guard<std::mutex> guard(processMapLock);
    auto path = processMap.find(file.GetPath());
    if (path == processMap.end())
        return;
    std::vector<Backstore *> &stores = path->second;
    auto found = std::find(stores.begin(), stores.end(), store);
    if (found != stores.end())
        stores.erase(found);
    // Dropping an emptied entry keeps the map to paths that have stores; the stores reference is
    // dead after this erase.
    if (stores.empty())
        processMap.erase(path);
}

// The list is recorded before the store becomes reachable by path, so a replay that finds the
// store also finds its list. A store without a file is attached but not registered. Attaching a
// store again keeps its first list, since emplace does not overwrite.
void IStitch::AttachWordList(Backstore *store, CustomWordList *list) {
    {
        std::lock_guard<std::mutex> guard(attachMapLock);
        attachMap.emplace(store, list);
    }
    RegisterStore(store->GetFileURL(), store);
}

void IStitch::DetachWordList(Backstore *store) {
    // Unregistering comes first and waits for the process-map lock, so a running replay finishes
    // and later ones no longer find the store before its list is forgotten.
    UnregisterStore(store->GetFileURL(), store);
    std::lock_guard<std::mutex> guard(attachMapLock);
    attachMap.erase(store);
}

void IStitch::OnStitchNotification(const SharedDictionaryChange &change, const FileURL &file) {
    // Held for the whole replay, which keeps the vector stable while it is walked. Neither mutex
    // is recursive, so nothing called from the loop may register, attach or look up stores through
    // the hub on this thread.
    std::lock_guard<std::mutex> guard(processMapLock);
    auto path = processMap.find(file.GetPath());
    if (path == processMap.end())
        return;
    for (Backstore *store : path->second) {
        // With the switch off, a DistributedStore skips the store below and tells only its copies.
        // It is declared before the attach guard, so notifications resume after that lock is
        // released.
        SuspendedNotifications suspended(store);
        std::lock_guard<std::mutex> attachGuard(attachMapLock);
        auto attached = attachMap.find(store);
        CustomWordList *list = attached == attachMap.end() ? nullptr : attached->second;
        bool known = true;
        if (change.action == kChangeAddWord)
            store->AddWord(change.word);
        else if (change.action == kChangeRemoveWord)
            store->RemoveWord(change.word);
        else if (change.action == kChangeClear)
            store->Clear();
        else
            known = change.action == kChangeReload;
        // A reload changes no store but still marks the list stale; an unrecognised action leaves
        // known false and the list untouched.
        if (known && list)
            list->MarkStale();
    }
}

std::vector<Backstore *> IStitch::GetRegisteredStores(const FileURL &file) {
    std::lock_guard<std::mutex> guard(processMapLock);
    auto path = processMap.find(file.GetPath());
    // Returns a copy of the vector, so the caller can walk it without the lock; the stores
    // themselves are not kept alive by it.
    return path == processMap.end() ? std::vector<Backstore *>() : path->second;
}

CustomWordList *IStitch::FindWordList(Backstore *store) {
    std::lock_guard<std::mutex> guard(attachMapLock);
    auto found = attachMap.find(store);
    return found == attachMap.end() ? nullptr : found->second;
}

} // namespace quorlex
