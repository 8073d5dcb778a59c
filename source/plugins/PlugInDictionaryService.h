#pragma once
// PlugInDictionaryService: a plug-in provider's dictionary service for one language. It makes
// one engine-side copy (PlugInUserDictionary) of each active user dictionary of the language
// and of "lang_neutral", and keeps the lists of the plug-in's user-dictionary objects that the
// spelling and hyphenation services hand to their plug-in: the added-words objects and the
// excluded-words objects, the "lang_neutral" dictionaries first.
//
// Concurrency: a service and its copies belong to the thread that made them, as the user
// dictionaries do; nothing here locks.

#include "DictionaryService.h"
#include "plugin-api/PlugInInterfaces.h"

#include <boost/intrusive_ptr.hpp>

#include <list>
#include <map>
#include <memory>
#include <string>

namespace quorlex {

class IDictionary;
class IDictionarySet;
class PlugInUserDictionary;

typedef std::list<boost::intrusive_ptr<IQVPUserDictionary>> PlugInUserDictionaryList;

class PlugInDictionaryService : public DictionaryService {
public:
    // Over the user-dictionary sets of a language and of "lang_neutral" (either may be null;
    // neither is owned); the language is the first set's. Loads at once.
    PlugInDictionaryService(IProvider *provider, IQVPProvider *plugin,
                            IDictionarySet *userDictionaries,
                            IDictionarySet *neutralUserDictionaries, std::string const &locale);
    // A service that holds nothing and makes nothing, for a locale (the language is the
    // locale's number).
    PlugInDictionaryService(IProvider *provider, std::string const &locale);
    // Every copy is detached from its dictionary and deleted.
    ~PlugInDictionaryService() override;

    unsigned short GetLanguage() override;
    // Loads again: the object lists are rebuilt; existing copies are reused.
    void Reload() override;
    // Deletes the dictionary's copy, if any (the dictionary is going). Its plug-in objects stay
    // alive while the lists hold them, that is until the next load.
    void RemoveDictionary(IDictionary *dictionary) override;

    const PlugInUserDictionaryList &GetAddedDictionaries() const { return added; }
    const PlugInUserDictionaryList &GetExcludedDictionaries() const { return excluded; }
    std::string const &GetLocale() const { return locale; }
    // The number of copies (tests and diagnostics).
    std::size_t CopyCount() const { return copies.size(); }

private:
    // Rebuilds the lists from the active dictionaries. A failure ends the loading quietly: the
    // lists stop where it came, and the copy that failed is undone.
    void Load();
    void Handle(IDictionary *dictionary);
    // Detaches a copy from its dictionary, then deletes it.
    struct CopyDetach {
        IDictionary *dictionary;
        void operator()(PlugInUserDictionary *copy) const noexcept;
    };
    typedef std::unique_ptr<PlugInUserDictionary, CopyDetach> AttachedCopy;

    // The copy of an active dictionary, made and attached when it has none.
    PlugInUserDictionary *CopyOf(IDictionary *dictionary);
    void RemoveObjects(const PlugInUserDictionary *copy);

    IDictionarySet *userDictionaries = nullptr;        // not owned
    IDictionarySet *neutralUserDictionaries = nullptr; // not owned
    PlugInUserDictionaryList added;
    PlugInUserDictionaryList excluded;
    std::map<IDictionary *, AttachedCopy> copies;
    unsigned short language = 0;
    std::string locale;
    // The plug-in's provider object, with a reference of the service's own: the user-dictionary
    // objects come from it while the service lives.
    boost::intrusive_ptr<IQVPProvider> plugin;
};

} // namespace quorlex
