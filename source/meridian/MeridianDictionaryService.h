#pragma once
// MeridianDictionaryService: the built-in provider's dictionary service of one language for
// one thread. It gives every user dictionary of the language, and of every language
// ("lang_neutral"), an engine-side copy, and keeps the engine search list of the active
// dictionaries' copies (excluded words in front, added words behind) that spelling services
// put before the lexicons, and the list of user unidicts that hyphenation looks words up in.
// Both lists are rebuilt on their next use after a change; a copy that goes is taken out of
// them, and the services told, before its stores are freed.
//
// Concurrency: belongs to one thread (the dictionary manager keeps one per thread, provider
// and language), like its copies and lists; nothing locks.

#include "DictionaryService.h"
#include "meridian/MerSearchList.h"
#include "meridian/UniClamFile.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace quorlex {

class IDictionarySet;
class MeridianPhoneticData;
class MeridianProvider;
class MeridianUserDictionary;

class MeridianDictionaryService : public DictionaryService {
public:
    // Copies every dictionary of both sets, and loads the lists when a neutral set is given.
    // A copy that fails undoes every copy made so far and passes its exception on. The
    // language's phonetic data that cannot be loaded passes its exception on too, except for
    // "lang_neutral", whose service goes on without (English's data must not stop another
    // language, whose service builds the "lang_neutral" one).
    MeridianDictionaryService(MeridianProvider *provider, IDictionarySet *userSet,
                              IDictionarySet *neutralSet);
    // Stops listening, takes the copies out of the lists and detaches them from their
    // dictionaries, then deletes them. Needs no dictionary manager (after the library's
    // termination each dictionary is told directly).
    ~MeridianDictionaryService() override;

    unsigned short GetLanguage() override;
    // Marks the lists stale; they are rebuilt on their next use.
    void Reload() override;
    // Takes the dictionary's copy out of the lists, tells the listeners (whose search paths
    // hold its stores), then deletes it.
    void RemoveDictionary(IDictionary *dictionary) override;
    // A change of the user dictionaries of every language (kUserDictionariesChanged from the
    // "lang_neutral" service) makes the lists stale and is passed on to the listeners.
    void OnDictionaryChanged(DictionaryService *source, unsigned const &event) override;

    // The user dictionaries' search list, rebuilt first when it is stale.
    const MerSearchList &GetSearchList();
    // The unidicts of the file-backed copies in the search list, rebuilt first when stale.
    const std::vector<UniClamFile> &GetHyphenationLookupList();
    bool IsLoaded() const { return loaded; }

    std::uint32_t GetEngineLanguage() const { return engineLanguage; }
    MeridianPhoneticData *GetPhoneticData() const { return phonetic.get(); }
    // The copy made for a user dictionary, null when there is none.
    MeridianUserDictionary *GetCopy(IDictionary *dictionary) const;
    // A copy made the store of its added words (with its first word): the lists become stale
    // and the listeners are told, unless the lists are being made, which take the store in.
    void CopyGainedStore(MeridianUserDictionary *copy);

private:
    // The members only; the public constructor copies the dictionaries after it, so that a
    // copy that fails finds a whole object whose destructor undoes the copies made before.
    struct MembersOnly {};
    MeridianDictionaryService(MeridianProvider *provider, IDictionarySet *userSet,
                              IDictionarySet *neutralSet, MembersOnly);

    MeridianUserDictionary *CreateCopy(IDictionary *dictionary);
    void Load();
    void AttachCopy(IDictionary *dictionary);
    void AddToSearchList(MeridianUserDictionary *copy);
    void DetachAll();

    unsigned short language;
    std::uint32_t engineLanguage;
    MerSearchList searchList;
    bool loaded;
    IDictionarySet *userSet;    // not owned
    IDictionarySet *neutralSet; // not owned; may be null
    // The thread's phonetic data of the language; shared so that it lives as long as the
    // copies that use it.
    boost::shared_ptr<MeridianPhoneticData> phonetic;
    // Each dictionary's copy, attached to the dictionary while the service holds it.
    typedef std::map<IDictionary *, std::unique_ptr<MeridianUserDictionary>> CopyTable;
    CopyTable copies;
    // The calling thread's "lang_neutral" service, which this one listens to: its dictionaries
    // stand in this one's lists too.
    boost::shared_ptr<DictionaryService> neutralService;
    std::vector<UniClamFile> hyphenationLookupList;
    // The dictionary whose copy RemoveDictionary takes away, while it runs.
    IDictionary *removing = nullptr;
    // Above 0 while copies are made or the lists are loaded.
    int building = 0;
};

} // namespace quorlex
