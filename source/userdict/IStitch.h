#pragma once
// IStitch: the process-wide hub of the shared word lists. It makes the store stacks of the
// lists in the user-dictionary folder, keeps every word list's store registered under its
// file's path (stores of all threads), and replays the changes that other processes announce
// on this process's stores of that path, without announcing or writing them again.
//
// The hub is made on first use and deleted once, at library termination; from then on
// GetInstance answers null and callers do nothing.
//
// Concurrency: every operation may run on any thread. The process-map lock guards the stores by
// path, the attach-map lock the word list of each store; the process-map lock is always taken
// first, and attaching or detaching takes the two one after the other, never both. A replay
// holds the process-map lock throughout and calls into the registered stores and the copies
// attached to them; nothing it calls enters the hub again.

#include "FileURL.h"
#include "userdict/SharedDictionaryChange.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quorlex {

class Backstore;
class CustomWordList;
class UserDictionaryService;

class IStitch {
public:
    // The hub, made on first use; null once DeleteInstance ran.
    static IStitch *GetInstance();
    // A new hub that receives other processes' changes.
    static IStitch *CreateInstance();
    // Stops receiving, deletes the hub and forgets it for good.
    static void DeleteInstance();

    virtual ~IStitch();

    void InstallNotificationHandler();

    // A shared stack over folder + "added.txt" (kind 0), or over folder + "excluded.txt" for
    // language 1 and folder + "exceptions.txt" for every other language (kind 1): a
    // DistributedStore over a StitchBackstore over a UnicodeBackstore, owned by the caller.
    Backstore *CreateAddedWordsStore(std::vector<UserDictionaryService *> *listeners,
                                     const FileURL &folder, unsigned short language, bool readOnly);
    Backstore *CreateExcludedWordsStore(std::vector<UserDictionaryService *> *listeners,
                                        const FileURL &folder, unsigned short language,
                                        bool readOnly);

    // Adds the store to the path's stores (a store without a file is not registered).
    void RegisterStore(const FileURL &file, Backstore *store);
    // Removes that store, and only it, from the path's stores; nothing when it is not there.
    void UnregisterStore(const FileURL &file, Backstore *store);
    // Records the list of the store, then registers the store under its file.
    void AttachWordList(Backstore *store, CustomWordList *list);
    // Unregisters the store, then forgets its list. No replay reaches the store afterwards.
    void DetachWordList(Backstore *store);

    // Replays another process's change of the file on every registered store of its path, with
    // the store's notifications suspended, and marks each store's word list stale. An unknown
    // action changes nothing. A failing store ends the replay with its exception.
    void OnStitchNotification(const SharedDictionaryChange &change, const FileURL &file);

    // The registered stores of the path, in registration order.
    std::vector<Backstore *> GetRegisteredStores(const FileURL &file);
    // The word list recorded for the store, or null.
    CustomWordList *FindWordList(Backstore *store);

private:
    IStitch();
    IStitch(const IStitch &) = delete;
    IStitch &operator=(const IStitch &) = delete;

    std::mutex processMapLock; // guards processMap
    std::map<std::string, std::vector<Backstore *>> processMap;
    std::mutex attachMapLock; // guards attachMap
    std::map<Backstore *, CustomWordList *> attachMap;
};

} // namespace quorlex
