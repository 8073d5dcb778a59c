#pragma once
// DictionaryManager: the process-wide owner of everything that ties user dictionaries to the
// providers. It knows the user-dictionary folder and the names of the dictionaries in it,
// builds for each thread one user-dictionary set per language and caches for each thread one
// dictionary service per provider and language, kept while the thread lives (a service that
// goes lets none go: the thread's next one finds them made); it creates, opens, imports,
// deletes and closes user dictionaries, and attaches the providers' engine-side copies to them.
//
// Concurrency: every operation may run on any thread. The sets, the dictionaries in them and
// the cached services belong to the calling thread and need no lock; the list of dictionaries
// opened from files is shared and guarded by its own lock, which is never held while calling
// out. No lock is held while a provider builds a dictionary service.

#include "FileURL.h"
#include "LM_FileSpecifier.h"
#include "LM_UniString.h"
#include "core/ProcessSingleton.h"
#include "userdict/UserDictionarySet.h"

#include <boost/shared_ptr.hpp>
#include <boost/thread/tss.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorlex {

class DictionaryService;
class IDictionary;
class IProvider;
class UserDictionary;
class UserDictionaryService;

class DictionaryManager {
public:
    // The instance, made on first use (LM_exception(-1) when the user has no application-support
    // folder); null once Terminate ran. While an instance is deleted, the thread that deletes it
    // still gets it here: the services of that thread detach their copies through it.
    static DictionaryManager *GetInstance();
    // The instance; LM_exception(-1) once Terminate ran.
    static DictionaryManager &Instance();
    // At the library's termination: deletes the instance, then the hub of the shared word lists
    // and the change notification between processes (IStitch.h, SharedDictionaryCenter.h), each
    // for good; later calls do nothing.
    static void Terminate();
    // Deletes the instance, the hub and the change notification; the next GetInstance makes a
    // new manager (tests that build several worlds in one process).
    static void Reset();

    // The calling thread's set of the language, made on first use; the set of every language
    // (kLanguageNeutral) ends with the read-only product-name list.
    UserDictionarySet *GetUserDictionarySet(unsigned short language);

    // The calling thread's dictionary service of the provider for the language, built and
    // cached on first use; empty when there is none (an empty answer is not cached).
    boost::shared_ptr<DictionaryService> GetDictionaryService(IProvider *provider,
                                                              unsigned short language);
    boost::shared_ptr<DictionaryService> GetDictionaryServiceForLocale(IProvider *provider,
                                                                       std::string const &locale);
    // The cached service alone; never builds one.
    boost::shared_ptr<DictionaryService> FindCachedDictionaryService(IProvider *provider,
                                                                     unsigned short language);
    // Releases the first cached service (in language order, never of kLanguageNeutral) that only
    // the cache still holds. The services do not call it when they go.
    void ReleaseUnusedDictionaryService();

    // A named dictionary in the user-dictionary folder: the one of that name and language when
    // the set has it, else a new one, inserted and activated; null when its folder cannot be
    // made. LM_exception(-104) for a name that is no folder name.
    IDictionary *CreateUserDictionary(const unsigned short *name, unsigned short language);
    // The same in a folder the host chose, with lists of this process alone.
    IDictionary *CreateUserDictionary(LM_FileSpec const &folder, LM_UniString const &name,
                                      unsigned short language);
    // A new temporary dictionary, inserted and activated.
    IDictionary *CreateUserDictionary(unsigned short language);
    // A new dictionary over the file, in no set yet: the caller owns it until it registers it
    // (RegisterOpenedUserDictionary).
    IDictionary *OpenUserDictionary(LM_FileSpec const &file, LM_UniString const &name,
                                    unsigned short language, bool readOnly);
    // A dictionary over the file whose words are the file's whitespace-separated tokens, in the
    // calling thread's set of the locale's language and active; null (nothing thrown, nothing
    // left behind) when the file cannot be read, the locale is unknown or a token is refused.
    // The file is written at most once. Running out of memory passes on.
    IDictionary *ImportUserDictionary(LM_FileSpec const &file, LM_UniString const &name,
                                      std::string const &locale);
    // Takes the dictionary out of its set (and of the opened dictionaries), deactivates it,
    // releases its stores and deletes it. The files of a named dictionary stay.
    void DeleteUserDictionary(IDictionary *dictionary);
    // Inserts an opened dictionary into the calling thread's set of its language, activates it
    // and records it as opened.
    void RegisterOpenedUserDictionary(IDictionary *dictionary);
    // Closes an opened dictionary: LM_exception(-6, "Illegal user dictionary closure") when it
    // is not one.
    void CloseUserDictionary(IDictionary *dictionary);
    // The dictionary's UserDictionary::AttachService and DetachService.
    void AttachUserDictionaryService(UserDictionaryService *service, IDictionary *dictionary);
    void DetachUserDictionaryService(UserDictionaryService *service, IDictionary *dictionary);

    const FileURL &GetUserDictionaryFolder() const { return folder; }
    // The names of the folder's sub-folders, taken once when the instance is made.
    const std::vector<std::string> &GetDictionaryNames() const { return names; }
    bool IsOpened(IDictionary *dictionary);

    ~DictionaryManager();

private:
    friend class ProcessSingleton<DictionaryManager>;

    // What one thread holds. Its services go before its sets, since services detach their
    // copies from the dictionaries of the sets.
    struct ThreadState {
        explicit ThreadState(DictionaryManager *manager);
        ~ThreadState();

        std::multimap<unsigned short, boost::shared_ptr<DictionaryService>> services;
        std::map<unsigned short, std::unique_ptr<UserDictionarySet>> sets;
        // The manager that made the state, while it lives: a thread may end after it went.
        DictionaryManager *manager;
        std::weak_ptr<const void> managerLives;
    };

    DictionaryManager();
    DictionaryManager(const DictionaryManager &) = delete;
    DictionaryManager &operator=(const DictionaryManager &) = delete;

    ThreadState &State();
    // Forgets a dictionary in the opened list; true when it was there.
    bool ForgetOpened(IDictionary *dictionary);
    IDictionary *CreateNamed(const FileURL &base, const LM_UniString &name, unsigned short language,
                             bool privateLists);

    // Expires when the manager goes (ThreadState::managerLives).
    std::shared_ptr<const void> lives;
    // Each thread's state, which goes when the thread ends, or, for the thread that deletes the
    // manager, with the manager.
    boost::thread_specific_ptr<ThreadState> threadState;
    std::mutex openedLock; // guards opened
    // The dictionaries opened from files, which their threads' sets own.
    std::vector<IDictionary *> opened;
    FileURL folder;
    std::vector<std::string> names;
};

} // namespace quorlex
