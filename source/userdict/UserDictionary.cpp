/*
 * Builds user dictionaries and connects their word lists, their engine-side copies and the set
 * that owns them. Some constructors make private lists at once; the others leave them to
 * GetAddedList and GetExcludedList, which prefer a shared store from the hub and fall back to a
 * private one. Every store is given the address of the listeners vector, so a copy attached later
 * is visible to stores made earlier. Destruction releases the lists first, then has the providers
 * forget their copies, and leaves the set last.
 */
#include "userdict/UserDictionary.h"

#include "DictionaryEvent.h"
#include "DictionaryService.h"
#include "IDictionarySet.h"
#include "IServiceFactory.h"
#include "LanguageLocaleTable.h"
#include "TextConversion.h"
#include "UserDictionaryService.h"
#include "core/ErrorCodes.h"
#include "core/FileSystem.h"
#include "core/ProviderManager.h"
#include "core/TempFiles.h"
#include "userdict/CustomWordList.h"
#include "userdict/DictionaryManager.h"
#include "userdict/DistributedStore.h"
#include "userdict/IStitch.h"
#include "userdict/UndoUnlessDone.h"
#include "userdict/UnicodeBackstore.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/WordChecks.h"
#include "userdict/WordListFile.h"

#include <unistd.h>

#include <algorithm>
#include <list>
#include <memory>

namespace quorlex {

// InitNamed compares names with this text to choose the type, and MakeFolders uses the name as a
// folder name. Changing it would move the default dictionary to another folder and class the old
// one as an ordinary dictionary.
const char *const kCustomDictionaryName = "Tavro Custom Dictionary";
const char *const kProductsDictionaryName = "Tavro Products";

namespace {

// A store of this process alone: a distributed store over the file's store.
std::unique_ptr<Backstore> MakePrivateStore(std::vector<UserDictionaryService *> *listeners,
                                            const FileURL &file, unsigned short language,
                                            unsigned kind, bool readOnly) {
    // Constructing the bottom store already creates a missing file, unless readOnly is set, and
    // loads it. The distributed store then takes ownership of it.
    std::unique_ptr<Backstore> bottom =
        std::make_unique<UnicodeBackstore>(file, language, readOnly);
    return std::make_unique<DistributedStore>(listeners, std::move(bottom), language, kind,
                                              readOnly);
}

constexpr unsigned char kFirstPrintableByte = 0x20;
constexpr unsigned char kDeleteByte = 0x7F;
constexpr unsigned char kC1LeadByte = 0xC2;
constexpr unsigned char kLastC1TrailByte = 0x9F;

// A null name becomes an empty one, which CheckUserDictionaryName refuses, so a constructor given
// null throws before it makes a folder.
std::string Utf8Name(const unsigned short *name) {
    return name ? UniCharsToUTF8String(name) : std::string();
}

} // namespace

UserDictionaryFolderError::UserDictionaryFolderError()
    : LM_exception(kErrorNotCreated, kMessageFolderNotCreated) {}

// Works on bytes, not characters. C2 85 (U+0085) is refused, while C2 A0 (U+00A0) passes because
// A0 lies above 9F. Other multi-byte characters pass, as their bytes are all 0x80 or higher and do
// not start with C2.
bool IsUserDictionaryName(const std::string &name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (std::string::size_type i = 0; i < name.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(name[i]);
        if (byte == '/' || byte < kFirstPrintableByte || byte == kDeleteByte)
            return false;
        // U+0080 to U+009F in UTF-8: 0xC2 and a second byte of 0x80 to 0x9F.
        if (byte == kC1LeadByte && i + 1 < name.size() &&
            static_cast<unsigned char>(name[i + 1]) <= kLastC1TrailByte)
            return false;
    }
    return true;
}

void CheckUserDictionaryName(const std::string &name) {
    if (!IsUserDictionaryName(name))
        throw LM_exception(kErrorNotCreated, kMessageInvalidName);
}

// ----- Construction ------------------------------------------------------------------------

UserDictionary::UserDictionary(IDictionarySet *owner_, const FileURL &folder_,
                               const std::string &name_, bool readOnly_)
    : owner(owner_), language(owner_->GetLanguage()), active(true), readOnly(readOnly_),
      folder(folder_), name(name_) {
    InitNamed(name_);
}

UserDictionary::UserDictionary(IDictionarySet *owner_, const FileURL &folder_,
                               const unsigned short *name_)
    : owner(owner_), language(owner_->GetLanguage()), folder(folder_),
      name(name_ ? LM_UniString(name_) : LM_UniString()) {
    InitNamed(Utf8Name(name_));
}

UserDictionary::UserDictionary(const FileURL &folder_, const unsigned short *name_,
                               IDictionarySet *owner_)
    : owner(owner_), language(owner_->GetLanguage()), folder(folder_),
      name(name_ ? LM_UniString(name_) : LM_UniString()) {
    InitNamed(Utf8Name(name_));
    // Must follow InitNamed, which extends folder from the host's folder to the language folder
    // where both files belong.
    MakePrivateLists(FileURL(folder, kAddedWordsFileName), FileURL(folder, kExcludedWordsFileName));
}

UserDictionary::UserDictionary(const FileURL &file, const LM_UniString &name_,
                               unsigned short language_, bool readOnly_)
    : language(language_), readOnly(readOnly_), folder(file), name(name_), fileOnly(true) {
    // Here folder holds the path of the file itself, so GetPath returns that file. The owner stays
    // null and the destructor has no set to leave.
    MakeFileList();
}

UserDictionary::UserDictionary(IDictionarySet *owner_, unsigned short language_)
    : owner(owner_), language(language_), temporary(true) {
    // The files go again when the dictionary cannot be made (unlink allocates nothing).
    const FileURL added = MakeTempFileURL(kTempFileTemplate);
    // Each guard is armed as soon as its file has been named, so a failure while making the second
    // file or either list still removes what came before. Both are released only once the two
    // lists exist.
    UndoUnlessDone removeAdded([&added] { ::unlink(added.c_str()); });
    const FileURL excluded = MakeTempFileURL(kTempFileTemplate);
    UndoUnlessDone removeExcluded([&excluded] { ::unlink(excluded.c_str()); });
    MakePrivateLists(added, excluded);
    removeExcluded.Done();
    removeAdded.Done();
}

UserDictionary::UserDictionary(IDictionarySet *owner_, const FileURL &file, bool readOnly_)
    : owner(owner_), language(owner_->GetLanguage()), active(true), readOnly(readOnly_),
      folder(file), name(kProductsDictionaryName), fileOnly(true) {
    // InitNamed is not run, so no folder is made and the type keeps its default,
    // kOtherDictionaryType.
    MakeFileList();
}

// The name is checked before MakeFolders, so a refused name leaves nothing on disk.
void UserDictionary::InitNamed(const std::string &utf8) {
    CheckUserDictionaryName(utf8);
    type = utf8 == kCustomDictionaryName ? kCustomDictionaryType : kOtherDictionaryType;
    MakeFolders(utf8);
}

// Turns folder from the parent into parent/name/language folder, one level at a time. If the
// second level fails, the first stays on disk.
void UserDictionary::MakeFolders(const std::string &utf8) {
    const std::string languageFolder = LanguageFolderName(language);
    // The language folder must also be a single path component; checking it here comes before any
    // folder is created.
    CheckUserDictionaryName(languageFolder);
    folder.AppendPathComponent(utf8);
    if (!CreateFolderIfMissing(folder))
        throw UserDictionaryFolderError();
    folder.AppendPathComponent(languageFolder);
    if (!CreateFolderIfMissing(folder))
        throw UserDictionaryFolderError();
}

void UserDictionary::MakeFileList() {
    addedList = std::make_unique<CustomWordList>(
        MakePrivateStore(&listeners, folder, language, kAddedWordList, readOnly));
}

void UserDictionary::MakePrivateLists(const FileURL &added, const FileURL &excluded) {
    // When the second list fails, the constructor's failure destroys the first.
    addedList = std::make_unique<CustomWordList>(
        MakePrivateStore(&listeners, added, language, kAddedWordList, false));
    excludedList = std::make_unique<CustomWordList>(
        MakePrivateStore(&listeners, excluded, language, kExcludedWordList, false));
}

UserDictionary::~UserDictionary() {
    ReleaseLists();
    // A copy's provider may detach it while it forgets it: walk a copy of the listeners.
    const std::vector<UserDictionaryService *> attached(listeners);
    // A copy without an owning service is skipped. RemoveDictionary may call back into
    // DetachService, which changes listeners but not this copy.
    for (UserDictionaryService *copy : attached)
        if (DictionaryService *service = copy->GetOwner())
            service->RemoveDictionary(this);
    // A set that is deleting its dictionaries has called SetOwnerClosing, so it is not asked to
    // remove one in the middle of that.
    if (owner && !ownerClosing)
        owner->Remove(this);
}

// ----- IDictionary -------------------------------------------------------------------------

const char *UserDictionary::GetPath() { return folder.c_str(); }

unsigned short UserDictionary::GetDictionaryType() { return type; }

unsigned short UserDictionary::GetDictionarySubtype() { return kUserDictionarySubtype; }

unsigned short UserDictionary::GetLanguage() { return language; }

IWordList *UserDictionary::GetAddedWords() { return GetAddedList(); }

IWordList *UserDictionary::GetExcludedWords() { return GetExcludedList(); }

LM_UniString UserDictionary::GetName() { return LM_UniString(name); }

bool UserDictionary::IsActive() { return active; }

bool UserDictionary::IsReadOnly() { return readOnly; }

// The hub is given the folder, whereas a private store needs the full file path. If making the
// store throws, addedList stays null and the next call tries again.
CustomWordList *UserDictionary::GetAddedList() {
    if (!addedList) {
        IStitch *hub = IStitch::GetInstance();
        addedList = std::make_unique<CustomWordList>(
            hub ? hub->CreateAddedWordsStore(&listeners, folder, language, readOnly)
                : MakePrivateStore(&listeners, FileURL(folder, kAddedWordsFileName), language,
                                   kAddedWordList, readOnly));
    }
    return addedList.get();
}

CustomWordList *UserDictionary::GetExcludedList() {
    if (excludedList)
        return excludedList.get();
    std::unique_ptr<Backstore> store;
    // Tested before the hub, because folder is a file path in this case and cannot serve as a
    // folder.
    if (fileOnly) {
        // A dictionary of one file has no excluded words of its own: an empty list over no
        // file, which refuses every edit.
        store = MakePrivateStore(&listeners, FileURL(), language, kExcludedWordList, true);
    } else if (IStitch *hub = IStitch::GetInstance()) {
        store = hub->CreateExcludedWordsStore(&listeners, folder, language, readOnly);
    } else {
        // The file name depends on the language only here. Dictionaries built by MakePrivateLists
        // already have an excludedList and never reach this choice.
        const char *file =
            language == kLanguageNeutral ? kExcludedWordsFileName : kExceptionsWordsFileName;
        store = MakePrivateStore(&listeners, FileURL(folder, file), language, kExcludedWordList,
                                 readOnly);
    }
    excludedList = std::make_unique<CustomWordList>(std::move(store));
    return excludedList.get();
}

// ----- Activation --------------------------------------------------------------------------

void UserDictionary::Activate() {
    if (active)
        return;
    // Set before the services are told, so one that asks IsActive while reloading gets the new
    // state.
    active = true;
    TellCachedServices();
}

void UserDictionary::Deactivate() {
    if (!active)
        return;
    active = false;
    TellCachedServices();
}

// Without a manager only the flag changes. Services that are not cached are passed over, not
// created.
void UserDictionary::TellCachedServices() {
    DictionaryManager *manager = DictionaryManager::GetInstance();
    if (!manager)
        return;
    ProviderManager &registry = ProviderManager::Instance();
    // A local copy, so adding the plug-in provider below does not alter the registry's own list.
    std::list<IProvider *> providers = registry.GetProviders();
    if (IServiceFactory *plugIn = registry.GetUserDictionaryPlugInProvider())
        providers.push_back(plugIn);
    for (IProvider *provider : providers) {
        boost::shared_ptr<DictionaryService> service =
            manager->FindCachedDictionaryService(provider, language);
        if (!service)
            continue;
        // Reload comes first, so listeners that react to the event find the service already
        // reloaded.
        service->Reload();
        service->NotifyListeners(kUserDictionariesChanged);
    }
}

// ----- Stores and copies -------------------------------------------------------------------

void UserDictionary::ReleaseLists() {
    for (std::unique_ptr<CustomWordList> *list : {&addedList, &excludedList}) {
        if (!*list)
            continue;
        // The path is copied out first, since reset destroys the store it comes from. The file is
        // removed only after its store is gone.
        const FileURL file = (*list)->GetStore()->GetFileURL();
        list->reset();
        if (temporary && !file.IsEmpty())
            RemoveItem(file);
    }
}

void UserDictionary::AttachService(UserDictionaryService *service) {
    // Fetched before the copy is opened, so a list that cannot be made leaves the copy untouched.
    CustomWordList *added = GetAddedList();
    service->Open(FileURL(), false);
    service->AddWordList(added->GetWordList(), kAddedWordList);
    // A failure before this line needs no cleanup, as the copy is not a listener yet; from here on
    // the guard detaches it.
    listeners.push_back(service);
    // The provider deletes a copy that fails: it must not stay a listener.
    UndoUnlessDone detach([this, service] { DetachService(service); });
    if (CustomWordList *excluded = GetExcludedList())
        service->AddWordList(excluded->GetWordList(), kExcludedWordList);
    detach.Done();
}

// Also runs from the guard's destructor in AttachService, so it must not throw; finding and
// erasing plain pointers does not. It removes one occurrence and ignores a copy that is not
// attached.
void UserDictionary::DetachService(UserDictionaryService *service) {
    auto found = std::find(listeners.begin(), listeners.end(), service);
    if (found != listeners.end())
        listeners.erase(found);
}

void UserDictionary::AddWordPair(IDictionary *dictionary, const LM_UniString &misspelling,
                                 const LM_UniString &correction) {
    // The cast of a null pointer gives null, so a null dictionary is reported in the same way as
    // one of another kind.
    UserDictionary *user = dynamic_cast<UserDictionary *>(dictionary);
    if (!user)
        throw LM_exception(kErrorNotAvailable, kMessageNotUserDictionary);
    CustomWordList *list = user->GetAddedList();
    Backstore *store = list->GetStore();
    // The read-only state goes into the check because UnicodeBackstore::AddWordPair returns 0 on a
    // read-only store, just as it does on success.
    CheckWordPairToAdd(misspelling, correction, store->IsReadOnly());
    store->AddWordPair(misspelling, correction);
    // The pair went straight to the store, past the list, so the list has to be refreshed.
    list->Refresh();
}

} // namespace quorlex
