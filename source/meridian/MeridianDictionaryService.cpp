#include "meridian/MeridianDictionaryService.h"

#include "DictionaryEvent.h"
#include "IDictionary.h"
#include "IDictionarySet.h"
#include "core/DropFailure.h"
#include "meridian/MemoryBackstore.h"
#include "meridian/MerBackstore.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MeridianPhoneticData.h"
#include "meridian/MeridianProvider.h"
#include "meridian/MeridianUserDictionary.h"
#include "meridian/UniClamBackstore.h"
#include "userdict/DictionaryManager.h"
#include "userdict/UserDictionary.h"

#include <algorithm>
#include <memory>

namespace quorlex {

namespace {

// Counts a step that makes copies or lists while the scope lasts.
class Building {
public:
    explicit Building(int &count) : count(count) { ++count; }
    ~Building() { --count; }
    Building(const Building &) = delete;
    Building &operator=(const Building &) = delete;

private:
    int &count;
};

// Clears a pointer when the scope ends, however it ends.
class Removing {
public:
    Removing(IDictionary *&slot, IDictionary *value) : slot(slot) { slot = value; }
    ~Removing() { slot = nullptr; }
    Removing(const Removing &) = delete;
    Removing &operator=(const Removing &) = delete;

private:
    IDictionary *&slot;
};

} // namespace

namespace {

// The phonetic data of the service's language. Every language's service also builds the
// "lang_neutral" one, whose data is English's: a damaged English file must not stop German, so
// that service goes on without phonetic data (its copies keep their words in the unidicts'
// UTF-8 clams, and its own lists are never searched). Every other language's failure passes on.
boost::shared_ptr<MeridianPhoneticData> PhoneticDataOf(MeridianProvider *provider,
                                                       unsigned short language) {
    boost::shared_ptr<MeridianPhoneticData> data;
    if (language != kLanguageNeutral)
        return provider->GetPhoneticDataShared(language);
    DropFailure([&] { data = provider->GetPhoneticDataShared(language); });
    return data;
}

} // namespace

MeridianDictionaryService::MeridianDictionaryService(MeridianProvider *provider,
                                                     IDictionarySet *userSet,
                                                     IDictionarySet *neutralSet, MembersOnly)
    : DictionaryService(provider), language(userSet->GetLanguage()),
      engineLanguage(MerEngineLanguage(language)), loaded(false), userSet(userSet),
      neutralSet(neutralSet), phonetic(PhoneticDataOf(provider, language)) {}

MeridianDictionaryService::MeridianDictionaryService(MeridianProvider *provider,
                                                     IDictionarySet *userSet,
                                                     IDictionarySet *neutralSet)
    : MeridianDictionaryService(provider, userSet, neutralSet, MembersOnly()) {
    const Building making(building);
    for (auto it = userSet->Begin(); it != userSet->End(); ++it)
        CreateCopy(*it);
    if (neutralSet) {
        for (auto it = neutralSet->Begin(); it != neutralSet->End(); ++it)
            CreateCopy(*it);
        Load();
        // Dictionaries of every language that come, go or switch later are announced to the
        // "lang_neutral" service only.
        neutralService =
            DictionaryManager::Instance().GetDictionaryService(provider, kLanguageNeutral);
        if (neutralService)
            neutralService->AddListener(this);
    }
}

MeridianDictionaryService::~MeridianDictionaryService() {
    if (neutralService)
        neutralService->RemoveListener(this);
    DetachAll();
}

void MeridianDictionaryService::OnDictionaryChanged(DictionaryService *source,
                                                    unsigned const &event) {
    if (event != kUserDictionariesChanged || !neutralService || source != neutralService.get())
        return;
    Reload();
    NotifyListeners(event);
}

void MeridianDictionaryService::DetachAll() {
    searchList.Clear();
    hyphenationLookupList.clear();
    DictionaryManager *manager = DictionaryManager::GetInstance();
    for (auto &entry : copies) {
        if (manager) {
            manager->DetachUserDictionaryService(entry.second.get(), entry.first);
        } else if (UserDictionary *user = dynamic_cast<UserDictionary *>(entry.first)) {
            user->DetachService(entry.second.get());
        }
    }
    copies.clear();
}

unsigned short MeridianDictionaryService::GetLanguage() { return language; }

void MeridianDictionaryService::Reload() { loaded = false; }

MeridianUserDictionary *MeridianDictionaryService::GetCopy(IDictionary *dictionary) const {
    const auto found = copies.find(dictionary);
    return found == copies.end() ? nullptr : found->second.get();
}

void MeridianDictionaryService::CopyGainedStore(MeridianUserDictionary *) {
    if (building)
        return;
    Reload();
    // The "lang_neutral" service's lists are always empty: no search path holds its copies.
    if (language != kLanguageNeutral)
        NotifyListeners(kUserDictionariesChanged);
}

MeridianUserDictionary *MeridianDictionaryService::CreateCopy(IDictionary *dictionary) {
    // A dictionary that stands twice in the sets has one copy.
    if (MeridianUserDictionary *existing = GetCopy(dictionary))
        return existing;
    const Building making(building);
    const UserDictionary *user = dynamic_cast<UserDictionary *>(dictionary);
    std::unique_ptr<MeridianUserDictionary> copy;
    if (user && user->IsTemporary())
        copy = std::make_unique<MeridianMemoryUserDictionary>(this, engineLanguage);
    else
        copy = std::make_unique<MeridianUserDictionary>(this, engineLanguage, phonetic.get());
    MeridianUserDictionary *made = copy.get();
    // In the table before it is attached, so that an attached copy is always detached again;
    // a copy whose attach fails is not a listener of its dictionary, and goes at once, so that
    // the next load copies the dictionary anew.
    const CopyTable::iterator slot = copies.emplace(dictionary, std::move(copy)).first;
    struct EraseUnlessAttached {
        CopyTable &copies;
        CopyTable::iterator entry;
        bool attached;
        ~EraseUnlessAttached() {
            if (!attached)
                copies.erase(entry);
        }
    } erase{copies, slot, false};
    DictionaryManager::Instance().AttachUserDictionaryService(made, dictionary);
    erase.attached = true;
    return made;
}

void MeridianDictionaryService::Load() {
    // The "lang_neutral" service's own lists stay empty: its dictionaries are part of every
    // language's lists.
    if (language == kLanguageNeutral)
        return;
    const Building loading(building);
    searchList.Clear();
    hyphenationLookupList.clear();
    if (neutralSet) {
        for (auto it = neutralSet->Begin(); it != neutralSet->End(); ++it) {
            if ((*it)->IsActive())
                AttachCopy(*it);
        }
    }
    for (auto it = userSet->Begin(); it != userSet->End(); ++it) {
        if ((*it)->IsActive())
            AttachCopy(*it);
    }
    loaded = true;
}

void MeridianDictionaryService::AttachCopy(IDictionary *dictionary) {
    // A dictionary that is going is never copied again.
    if (dictionary == removing)
        return;
    if (MeridianUserDictionary *copy = GetCopy(dictionary))
        AddToSearchList(copy);
    else if (phonetic)
        AddToSearchList(CreateCopy(dictionary));
}

void MeridianDictionaryService::AddToSearchList(MeridianUserDictionary *copy) {
    MerBackstore *added = copy->GetAddedStore();
    searchList.PushBack(added);
    if (added && copy->IsFileBacked()) {
        if (const UniClamBackstore *unidict = dynamic_cast<UniClamBackstore *>(added))
            hyphenationLookupList.emplace_back(unidict);
    }
    searchList.PushFront(copy->GetExcludedStore());
}

const MerSearchList &MeridianDictionaryService::GetSearchList() {
    if (!loaded)
        Load();
    return searchList;
}

const std::vector<UniClamFile> &MeridianDictionaryService::GetHyphenationLookupList() {
    if (!loaded)
        Load();
    return hyphenationLookupList;
}

void MeridianDictionaryService::RemoveDictionary(IDictionary *dictionary) {
    const auto found = copies.find(dictionary);
    if (found == copies.end())
        return;
    const std::unique_ptr<MeridianUserDictionary> copy = std::move(found->second);
    copies.erase(found);
    // Out of the lists before the stores go: a search path built from them would reach freed
    // handles (an all-language dictionary's copy stands in every language's lists, and its
    // deactivation told only the "lang_neutral" services).
    if (MerBackstore *added = copy->GetAddedStore()) {
        searchList.Remove(added);
        const void *handle = added->GetHandle();
        const auto entry =
            std::find_if(hyphenationLookupList.begin(), hyphenationLookupList.end(),
                         [handle](const UniClamFile &file) { return file.GetHandle() == handle; });
        if (entry != hyphenationLookupList.end())
            hyphenationLookupList.erase(entry);
    }
    if (MemoryBackstore *excluded = copy->GetExcludedStore())
        searchList.Remove(excluded);
    // The services rebuild their search paths now, while the stores are still there. The
    // "lang_neutral" service's lists are always empty, so its copies stand in no search path
    // and its listeners need not hear of it. Only a dictionary's destructor calls this:
    // nothing may escape, so a listener whose rebuild fails is left without a search path
    // (it refuses every word until its next rebuild) and the failure ends here.
    if (language == kLanguageNeutral)
        return;
    const Removing guard(removing, dictionary);
    try {
        NotifyListeners(kUserDictionariesChanged);
    } catch (...) {
    }
}

} // namespace quorlex
