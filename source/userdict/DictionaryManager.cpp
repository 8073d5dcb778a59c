/*
 * Hands out user dictionaries and dictionary services, and keeps both per thread: each thread has
 * its own map of dictionary sets by language and its own cache of services. Sets are made on first
 * use from the folder names read at construction, and services are built on top of those sets, so
 * services have to go before sets. Created and imported dictionaries belong to a set at once; an
 * opened one belongs to its caller until it is registered. The list of registered dictionaries is
 * shared by all threads and guarded by a mutex.
 */
#include "userdict/DictionaryManager.h"

#include "DictionaryService.h"
#include "IServiceFactory.h"
#include "IWordList.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LibraryFolders.h"
#include "core/DictionaryServiceSeams.h"
#include "core/DropFailure.h"
#include "core/ErrorCodes.h"
#include "core/FileSystem.h"
#include "core/FolderIterator.h"
#include "core/ProviderManager.h"
#include "userdict/CustomWordList.h"
#include "userdict/IStitch.h"
#include "userdict/NoExcludeUserDictionay.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/UserDictionary.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/UserDictionarySet.h"
#include "userdict/WordChecks.h"
#include "userdict/WordListEntry.h"
#include "userdict/WordListFile.h"

#include <algorithm>
#include <memory>

namespace quorlex {

namespace {

// The product-name list below the shared data folder's "Providers" + "Tavro".
const char *const kProductsFileName = "Products.txt";

const char kMessageManagerGone[] = "User dictionaries are not available";

ProcessSingleton<DictionaryManager> g_manager;

// Null for a null pointer and for a dictionary of another kind; the callers decide whether that is
// an error.
UserDictionary *AsUserDictionary(IDictionary *dictionary) {
    return dynamic_cast<UserDictionary *>(dictionary);
}

// The name's UTF-8 form when it can be one folder name; LM_exception(-104) otherwise.
std::string FolderNameOf(const LM_UniString &name) {
    std::string utf8;
    if (!WordToEntryText(name, utf8))
        throw LM_exception(kErrorNotCreated, kMessageInvalidName);
    CheckUserDictionaryName(utf8);
    return utf8;
}

// The words of an imported file's tokens; false when a token is no word or pair that a list
// takes. Pairs are in the file already, so only the words are kept.
bool ImportedWords(const std::string &text, std::vector<LM_UniString> &words) {
    for (const std::string &token : SplitWordListText(text)) {
        LM_UniString word;
        // The whole token must convert, a pair included, though for a pair this word is not used
        // further.
        if (!EntryTextToWord(token, word))
            return false;
        const std::string::size_type mark = token.find(static_cast<char>(kPairMark));
        if (mark == std::string::npos) {
            if (!DropFailure([&] { CheckWordToAdd(word, false); }))
                return false;
            words.push_back(word);
            continue;
        }
        LM_UniString misspelling, correction;
        // Splits at the first mark and leaves the mark out: with three letters before it, mark is
        // 3, the misspelling is substr(0, 3) and the correction starts at 4.
        if (!EntryTextToWord(token.substr(0, mark), misspelling) ||
            !EntryTextToWord(token.substr(mark + 1), correction) ||
            !DropFailure([&] { CheckWordPairToAdd(misspelling, correction, false); }))
            return false;
    }
    return true;
}

// Takes the dictionary out of its set, deactivates it and deletes it, also when deactivating
// fails.
void Discard(UserDictionary *dictionary) {
    // Ownership is taken before anything that can throw, so the dictionary is deleted on every way
    // out, and in the normal course only after its set has let go of it.
    std::unique_ptr<UserDictionary> user(dictionary);
    if (IDictionarySet *set = user->GetOwner())
        set->Remove(user.get());
    user->SetOwner(nullptr);
    user->Deactivate();
}

} // namespace

// ----- Instance ----------------------------------------------------------------------------

DictionaryManager *DictionaryManager::GetInstance() { return g_manager.Get(); }

// For callers that cannot go on without a manager; GetInstance gives them null to test instead.
DictionaryManager &DictionaryManager::Instance() {
    DictionaryManager *manager = GetInstance();
    if (!manager)
        throw LM_exception(kErrorInternal, kMessageManagerGone);
    return *manager;
}

void DictionaryManager::Terminate() {
    // The manager has to go first: the lists of its dictionaries detach from the hub in their
    // destructors, so the hub must still be there.
    g_manager.Terminate();
    // The manager's dictionaries unregistered their stores from the hub as they went.
    IStitch::Terminate();
    SharedDictionaryCenter::Terminate();
}

void DictionaryManager::Reset() {
    g_manager.Reset();
    IStitch::Reset();
    SharedDictionaryCenter::Reset();
}

// The number in lives has no meaning. Thread states keep a weak reference to it and learn from
// that whether the manager still exists.
DictionaryManager::DictionaryManager() : lives(std::make_shared<const int>(0)) {
    folder = GetUserLinguisticsFolder(true);
    // Done before the listing, so that a folder made here can be found by it.
    CreateFolderIfMissing(FileURL(folder, kCustomDictionaryFolderName));
    // The folders are read once, here; each language's set made later is given this same list of
    // names.
    FolderIterator listing(folder);
    // A folder whose name no dictionary may have (control characters) is no dictionary.
    for (std::string name = listing.First(true); !listing.AtEnd(); name = listing.Next())
        if (IsUserDictionaryName(name))
            names.push_back(name);
    // The services' hand-over when they go (core/DictionaryServiceRelease.h) lets none of the
    // thread's dictionary services go: they stay while the thread lives, so that the thread's
    // next service finds its user dictionaries' copies made.
}

DictionaryManager::~DictionaryManager() {
    // Only the calling thread's state goes here; other threads' goes when they end. It is
    // taken out first, so that what goes with it finds none.
    delete threadState.release();
}

// Makes the calling thread's state at its first use. Code that must not create one reads
// threadState directly.
DictionaryManager::ThreadState &DictionaryManager::State() {
    ThreadState *state = threadState.get();
    if (!state) {
        std::unique_ptr<ThreadState> made = std::make_unique<ThreadState>(this);
        threadState.reset(made.get());
        // Released only after the thread pointer has taken the state; until then made would delete
        // it if reset threw.
        state = made.release();
    }
    return *state;
}

DictionaryManager::ThreadState::ThreadState(DictionaryManager *manager_)
    : manager(manager_), managerLives(manager_->lives) {}

DictionaryManager::ThreadState::~ThreadState() {
    // Taken out of the members first: what the services and dictionaries call while they go
    // finds this thread's maps empty.
    {
        // Services were given plain pointers to the sets when they were made, so they are let go
        // while the sets still exist.
        std::multimap<unsigned short, boost::shared_ptr<DictionaryService>> releasing;
        releasing.swap(services);
    }
    std::map<unsigned short, std::unique_ptr<UserDictionarySet>> deleting;
    deleting.swap(sets);
    // Null once the manager is gone; the plain manager pointer may be used only when this is not
    // null.
    const std::shared_ptr<const void> lives = managerLives.lock();
    for (auto &entry : deleting) {
        for (auto it = entry.second->Begin(); it != entry.second->End(); ++it) {
            if (lives) {
                // Takes the dictionary off the shared list before its set goes, so that no other
                // thread finds a pointer to a deleted dictionary there.
                manager->ForgetOpened(*it);
            } else if (UserDictionary *user = AsUserDictionary(*it)) {
                // Without the manager the services could not detach their copies, which are gone.
                user->ForgetServices();
            }
        }
        entry.second.reset();
    }
}

// ----- Sets and dictionary services --------------------------------------------------------

UserDictionarySet *DictionaryManager::GetUserDictionarySet(unsigned short language) {
    // The set belongs to the calling thread's state, which keeps it until the thread ends or the
    // manager goes on that thread. Callers must not delete the pointer or hand it to another
    // thread.
    ThreadState &state = State();
    auto found = state.sets.find(language);
    if (found != state.sets.end())
        return found->second.get();
    std::unique_ptr<UserDictionarySet> set =
        std::make_unique<UserDictionarySet>(language, folder, names);
    // Only the neutral language's set gets the read-only product list, as an extra dictionary
    // beside those from the folder names.
    if (language == kLanguageNeutral) {
        FileURL products =
            GetProvidersFolder(ProviderManager::Instance().GetRootFolder(), kMakerFolderName);
        products.AppendPathComponent(kProductsFileName);
        set->Adopt(std::make_unique<NoExcludeUserDictionay>(set.get(), products, true));
    }
    // Stored only when complete: if adopting the product list throws, the map has no entry and the
    // next call starts afresh.
    return state.sets.emplace(language, std::move(set)).first->second.get();
}

boost::shared_ptr<DictionaryService>
DictionaryManager::FindCachedDictionaryService(IProvider *provider, unsigned short language) {
    if (!provider)
        return boost::shared_ptr<DictionaryService>();
    ThreadState &state = State();
    // One language can have several services, one for each provider, so the entries of the
    // language are searched for the provider.
    auto range = state.services.equal_range(language);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second && it->second->GetProvider() == provider)
            return it->second;
    return boost::shared_ptr<DictionaryService>();
}

boost::shared_ptr<DictionaryService>
DictionaryManager::GetDictionaryService(IProvider *provider, unsigned short language) {
    if (!provider)
        return boost::shared_ptr<DictionaryService>();
    boost::shared_ptr<DictionaryService> service = FindCachedDictionaryService(provider, language);
    if (service)
        return service;
    const DictionaryServiceSeams seams = CurrentDictionaryServiceSeams();
    // Two ways to make a service: for the neutral language, a provider that fails the
    // isMeridianProvider test gets a plug-in service without any sets; in the other cases the
    // provider must itself be a service factory, or the result stays empty.
    if (language == kLanguageNeutral && !seams.isMeridianProvider(provider)) {
        service =
            seams.createPlugInDictionaryService(provider, LanguageIdToLocale(kLanguageNeutral));
    } else if (IServiceFactory *factory = dynamic_cast<IServiceFactory *>(provider)) {
        UserDictionarySet *user = GetUserDictionarySet(language);
        // For the neutral language the first set is already the neutral one, so no second is
        // passed; any other language passes its own set and the neutral set.
        UserDictionarySet *neutral =
            language == kLanguageNeutral ? nullptr : GetUserDictionarySet(kLanguageNeutral);
        service = factory->CreateDictionaryService(user, neutral);
    }
    // An empty result is not cached, so the next call for this provider and language tries again.
    if (service)
        State().services.emplace(language, service);
    return service;
}

boost::shared_ptr<DictionaryService>
DictionaryManager::GetDictionaryServiceForLocale(IProvider *provider, std::string const &locale) {
    return GetDictionaryService(provider, ProviderManager::Instance().GetLanguageIndex(locale));
}

void DictionaryManager::ReleaseUnusedDictionaryService() {
    // Reads the pointer without State(), so a thread that never used the manager does not get a
    // state just to find it empty.
    ThreadState *state = threadState.get();
    if (!state)
        return;
    for (auto it = state->services.begin(); it != state->services.end(); ++it) {
        // A count of 1 means that only the cache holds the service. Neutral services stay cached
        // even then, and one call releases at most one service.
        if (it->first == kLanguageNeutral || it->second.use_count() != 1)
            continue;
        // The service goes after its entry, so that what it calls finds the cache consistent.
        boost::shared_ptr<DictionaryService> releasing;
        releasing.swap(it->second);
        state->services.erase(it);
        return;
    }
}

// ----- Engine-side copies ------------------------------------------------------------------

void DictionaryManager::AttachUserDictionaryService(UserDictionaryService *service,
                                                    IDictionary *dictionary) {
    // Attaching to something that is no user dictionary is an error, whereas detaching from it
    // does nothing.
    UserDictionary *user = AsUserDictionary(dictionary);
    if (!user)
        throw LM_exception(kErrorNotAvailable, kMessageNotUserDictionary);
    user->AttachService(service);
}

void DictionaryManager::DetachUserDictionaryService(UserDictionaryService *service,
                                                    IDictionary *dictionary) {
    if (UserDictionary *user = AsUserDictionary(dictionary))
        user->DetachService(service);
}

// ----- Creating, opening, importing, deleting and closing ----------------------------------

IDictionary *DictionaryManager::CreateNamed(const FileURL &base, const LM_UniString &name,
                                            unsigned short language, bool privateLists) {
    // The name is checked before the set is touched or a path is built from it, as it becomes a
    // folder name.
    const std::string utf8 = FolderNameOf(name);
    UserDictionarySet *set = GetUserDictionarySet(language);
    FileURL expected(base, utf8);
    expected.AppendPathComponent(LanguageFolderName(language));
    for (auto it = set->Begin(); it != set->End(); ++it) {
        IDictionary *dictionary = *it;
        const char *path = dictionary->GetPath();
        // The name alone does not identify a dictionary, since the same name can exist below
        // another base folder; the path of base, name and language folder must match too.
        // Dictionaries without a path are passed over.
        if (dictionary->GetName().compare(name) == 0 && path && *path &&
            FileURL::ArePathNamesEquivalent(path, expected.GetPath()))
            return dictionary;
    }
    std::unique_ptr<UserDictionary> made;
    try {
        // The order of the arguments selects the constructor: base first for private lists, set
        // first for the others.
        made = privateLists ? std::make_unique<UserDictionary>(base, name.c_str(), set)
                            : std::make_unique<UserDictionary>(set, base, name.c_str());
    } catch (const UserDictionaryFolderError &) {
        // Only a folder failure becomes null; other exceptions reach the caller. The set has not
        // adopted anything yet.
        return nullptr;
    }
    UserDictionary *user = set->Adopt(std::move(made));
    user->Activate();
    return user;
}

IDictionary *DictionaryManager::CreateUserDictionary(const unsigned short *name,
                                                     unsigned short language) {
    // A null name is treated as an empty one and left to the name check in CreateNamed.
    return CreateNamed(folder, name ? LM_UniString(name) : LM_UniString(), language, false);
}

IDictionary *DictionaryManager::CreateUserDictionary(LM_FileSpec const &base,
                                                     LM_UniString const &name,
                                                     unsigned short language) {
    if (base.GetPath().empty())
        return nullptr;
    // Dictionaries below a base folder chosen by the caller get private lists, those in the
    // manager's own folder do not.
    return CreateNamed(FileURL(base.GetPath()), name, language, true);
}

IDictionary *DictionaryManager::CreateUserDictionary(unsigned short language) {
    UserDictionarySet *set = GetUserDictionarySet(language);
    // Makes a new dictionary at each call; unlike CreateNamed it does not look for one that
    // exists.
    UserDictionary *user = set->Adopt(std::make_unique<UserDictionary>(set, language));
    user->Activate();
    return user;
}

IDictionary *DictionaryManager::OpenUserDictionary(LM_FileSpec const &file,
                                                   LM_UniString const &name,
                                                   unsigned short language, bool readOnly) {
    if (file.GetPath().empty())
        throw LM_exception(kErrorCannotOpenFile, kMessageCannotOpenFile);
    // The dictionary is in no set and not active yet, and it is the caller's.
    // RegisterOpenedUserDictionary puts it in a set and activates it.
    return new UserDictionary(FileURL(file.GetPath()), name, language, readOnly);
}

IDictionary *DictionaryManager::ImportUserDictionary(LM_FileSpec const &file,
                                                     LM_UniString const &name,
                                                     std::string const &locale) {
    const FileURL url(file.GetPath());
    std::string text;
    if (file.GetPath().empty() || LoadWordListFile(url, text) != 0)
        return nullptr;
    std::vector<LM_UniString> words;
    unsigned short language = kLanguageUnknown;
    UserDictionarySet *set = nullptr;
    std::unique_ptr<UserDictionary> made;
    // A refused token, an unknown locale or a failure to make the dictionary leaves nothing.
    const bool done = DropFailure([&] {
        if (!ImportedWords(text, words))
            return;
        language = ProviderManager::Instance().GetLanguageIndex(locale);
        if (language == kLanguageUnknown)
            return;
        set = GetUserDictionarySet(language);
        made = std::make_unique<UserDictionary>(url, name, language, false);
        // The words come from the file the list has read: only those it lacks (when the file
        // changed meanwhile) are added, with one write.
        CustomWordList *list = made->GetAddedList();
        std::vector<LM_UniString> missing;
        for (const LM_UniString &word : words)
            if (!list->Holds(word))
                missing.push_back(word);
        if (!missing.empty())
            list->AddWords(missing);
    });
    if (!done || !made)
        return nullptr;
    UserDictionary *user = set->Adopt(std::move(made));
    if (DropFailure([user] { user->Activate(); }))
        return user;
    // The set owns the dictionary by now, so it has to be taken out again. Discard can throw as
    // well, and that failure is dropped so that the caller still gets null.
    DropFailure([user] { Discard(user); });
    return nullptr;
}

bool DictionaryManager::ForgetOpened(IDictionary *dictionary) {
    std::lock_guard<std::mutex> guard(openedLock);
    // Compares addresses without following them, so a dictionary that was closed before is simply
    // not found.
    auto found = std::find(opened.begin(), opened.end(), dictionary);
    if (found == opened.end())
        return false;
    opened.erase(found);
    return true;
}

bool DictionaryManager::IsOpened(IDictionary *dictionary) {
    std::lock_guard<std::mutex> guard(openedLock);
    return std::find(opened.begin(), opened.end(), dictionary) != opened.end();
}

void DictionaryManager::RegisterOpenedUserDictionary(IDictionary *dictionary) {
    UserDictionary *user = AsUserDictionary(dictionary);
    if (!user)
        throw LM_exception(kErrorNotAvailable, kMessageNotUserDictionary);
    // Registering twice, or registering a dictionary that already has a set, does nothing and is
    // no error.
    if (IsOpened(user) || user->GetOwner())
        return;
    UserDictionarySet *set = GetUserDictionarySet(user->GetLanguage());
    set->Insert(set->End(), user);
    user->Activate();
    // Locked only now, because IsOpened takes the same mutex, which cannot be locked twice by one
    // thread. The entry comes last, so a dictionary whose activation threw is not listed as
    // opened.
    std::lock_guard<std::mutex> guard(openedLock);
    opened.push_back(user);
}

void DictionaryManager::CloseUserDictionary(IDictionary *dictionary) {
    // Refuses dictionaries that were not registered, such as created or imported ones, before
    // anything is changed.
    if (!ForgetOpened(dictionary))
        throw LM_exception(kErrorIllegalClosure, kMessageIllegalClosure);
    // Only user dictionaries are registered as opened.
    Discard(AsUserDictionary(dictionary));
}

void DictionaryManager::DeleteUserDictionary(IDictionary *dictionary) {
    UserDictionary *user = AsUserDictionary(dictionary);
    if (!user)
        return;
    // The result does not matter here: created dictionaries were never registered, and for
    // registered ones the entry must go before the object does.
    ForgetOpened(user);
    Discard(user);
}

} // namespace quorlex
