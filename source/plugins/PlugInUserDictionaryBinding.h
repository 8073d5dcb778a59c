#pragma once
// The user dictionaries a plug-in spelling or hyphenation service is bound to: the dictionary
// service of the provider that serves them (a PlugInDictionaryService), which the service listens
// to together with that provider's "lang_neutral" service, so that a change of the user
// dictionaries of the language or of every language reaches it. The dictionaries are the
// service's own when they belong to its provider, foreign otherwise (the compiled-in
// user-dictionary plug-in's). Belongs to its service and the service's thread.

#include "DictionaryService.h"
#include "plugins/PlugInDictionaryService.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace quorlex {

class IServiceFactory;
class LinguisticService;

class PlugInUserDictionaryBinding {
public:
    // service is the listener; dictionaries may be empty (no user dictionaries).
    PlugInUserDictionaryBinding(LinguisticService *service,
                                boost::shared_ptr<DictionaryService> dictionaries);
    // Stops listening.
    ~PlugInUserDictionaryBinding();
    PlugInUserDictionaryBinding(const PlugInUserDictionaryBinding &) = delete;
    PlugInUserDictionaryBinding &operator=(const PlugInUserDictionaryBinding &) = delete;

    bool HasDictionaries() const { return static_cast<bool>(dictionaries); }
    // The dictionaries belong to another provider than the service's.
    bool IsForeign() const;
    // That provider as a service factory (null without dictionaries).
    IServiceFactory *DictionariesProvider() const;
    // The object lists; null without dictionaries (or for another kind of dictionary service).
    PlugInDictionaryService *Lists() const;

    // Reloads the dictionaries and starts listening to them.
    void Listen();
    // Listens to the "lang_neutral" dictionary service of the dictionaries' provider too.
    void ListenToEveryLanguage();
    // Event 0 (the user dictionaries changed) from source: reloads the dictionaries unless source
    // is they; true when the service hands the new lists on.
    bool Changed(DictionaryService *source, unsigned event);

private:
    LinguisticService *service;
    boost::shared_ptr<DictionaryService> dictionaries;
    boost::shared_ptr<DictionaryService> everyLanguage;
};

// The pointers of a list, in order, as ReInitialiseSearchPath takes them.
std::vector<IQVPUserDictionary *> PointersOf(const PlugInUserDictionaryList &list);

// Gives a plug-in spell checker or hyphenator its search path; its result is ignored.
template <class PlugInObject>
void HandSearchPath(PlugInObject &object, const PlugInUserDictionaryList &added,
                    const PlugInUserDictionaryList &excluded) {
    std::vector<IQVPUserDictionary *> addedArray = PointersOf(added);
    std::vector<IQVPUserDictionary *> excludedArray = PointersOf(excluded);
    object.ReInitialiseSearchPath(addedArray.data(), static_cast<unsigned>(addedArray.size()),
                                  excludedArray.data(),
                                  static_cast<unsigned>(excludedArray.size()));
}

} // namespace quorlex
