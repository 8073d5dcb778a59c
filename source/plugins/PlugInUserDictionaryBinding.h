#pragma once
// The user dictionaries a plug-in spelling or hyphenation service is bound to, and the one way
// both kinds of service hand them on. The dictionaries are the dictionary service of the
// provider that serves them (a PlugInDictionaryService), which the service listens to together
// with that provider's "lang_neutral" service, so that a change of the user dictionaries of the
// language or of every language reaches it. They are the service's own when they belong to its
// provider: then the service's plug-in object gets the usage and the object lists. They are
// foreign otherwise (the compiled-in user-dictionary plug-in's): then subordinate services of
// that provider, each knowing one list of the user's words, are asked beside the plug-in, and
// they get the lists. A binding is a part of its service and belongs to the service's thread.

#include "DictionaryService.h"
#include "plugin-api/PlugInInterfaces.h"
#include "plugins/PlugInDictionaryService.h"
#include "plugins/PlugInFailures.h"

#include <boost/shared_ptr.hpp>

#include <initializer_list>
#include <string>
#include <vector>

namespace quorlex {

class IServiceFactory;
class LinguisticService;

// The list of the user's words that a subordinate service knows.
enum class PlugInWordList { kAdded, kExcluded };

class PlugInUserDictionaryBinding {
public:
    PlugInUserDictionaryBinding(const PlugInUserDictionaryBinding &) = delete;
    PlugInUserDictionaryBinding &operator=(const PlugInUserDictionaryBinding &) = delete;

    // The dictionaries belong to another provider than the service's.
    bool IsForeign() const;
    // The service is a subordinate service of another: its owner hands it its one list.
    bool IsSubordinate() const { return subordinate; }

    // The service's dictionary usage (the service keeps it and passes it on with PassUsage).
    virtual void SetDictionaryUsage(unsigned short usage) = 0;
    // The plug-in object's search path from now on (its result is ignored).
    virtual void SetUserDictionaries(PlugInUserDictionaryList const &added,
                                     PlugInUserDictionaryList const &excluded) = 0;
    // Hands the current object lists on: to the plug-in object (own dictionaries, unless the
    // service is a subordinate one, whose list its owner sets), or to the subordinate services.
    void RefreshUserDictionaries();

protected:
    // service is the listener (the service itself); dictionaries may be empty (no user
    // dictionaries).
    PlugInUserDictionaryBinding(LinguisticService *service,
                                boost::shared_ptr<DictionaryService> dictionaries);
    // Stops listening. The service's subordinate services are gone by then.
    virtual ~PlugInUserDictionaryBinding();

    // Binds the dictionaries, once, from the service's constructor; nothing happens without
    // dictionaries. Reloads them and listens to them; then, with own dictionaries, gives the
    // plug-in object the usage (LM_exception(-201, "InitNewSpellChecker Dictionary Usage") when
    // it refuses) and the object lists; with foreign ones, makes a subordinate service for each
    // of subordinateLists (in that order) and gives it that list and the usage "user
    // dictionaries only". Last it listens to the "lang_neutral" service of the dictionaries'
    // provider too. A failure leaves the listening to the destructor.
    void BindUserDictionaries(unsigned short mode, std::string const &locale,
                              std::initializer_list<PlugInWordList> subordinateLists);
    // Event 0 (the user dictionaries changed) from source: reloads the dictionaries unless
    // source is they, and hands the new lists on.
    void UserDictionariesChanged(DictionaryService *source, unsigned event);
    // Gives the plug-in object a usage (its result is ignored) unless the dictionaries are
    // foreign.
    void PassUsage(unsigned short usage);

    // Sets the plug-in object's dictionary usage; the plug-in's result.
    virtual HRESULT SetPlugInUsage(::LM_DictUseType usage) = 0;
    // A new service of factory for the locale that the service keeps as its subordinate for
    // list; null when factory makes none, or none of the service's own kind.
    virtual PlugInUserDictionaryBinding *
    MakeSubordinate(IServiceFactory &factory, std::string const &locale, PlugInWordList list) = 0;

private:
    struct Subordinate {
        PlugInUserDictionaryBinding *service; // kept by the service
        PlugInWordList list;
    };

    // The object lists; null without dictionaries (or for another kind of dictionary service).
    PlugInDictionaryService *Lists() const;

    LinguisticService *service;
    boost::shared_ptr<DictionaryService> dictionaries;
    boost::shared_ptr<DictionaryService> everyLanguage;
    std::vector<Subordinate> subordinates;
    bool subordinate = false;
};

// The pointers of a list, in order, as ReInitialiseSearchPath takes them.
std::vector<IQVPUserDictionary *> PointersOf(const PlugInUserDictionaryList &list);

// Gives a plug-in spell checker or hyphenator its search path; its failure, returned or thrown,
// is ignored.
template <class PlugInObject>
void HandSearchPath(PlugInObject &object, const PlugInUserDictionaryList &added,
                    const PlugInUserDictionaryList &excluded) {
    std::vector<IQVPUserDictionary *> addedArray = PointersOf(added);
    std::vector<IQVPUserDictionary *> excludedArray = PointersOf(excluded);
    CallPlugInIgnoringFailure(kPlugInSearchPath, [&] {
        return object.ReInitialiseSearchPath(
            addedArray.data(), static_cast<unsigned>(addedArray.size()), excludedArray.data(),
            static_cast<unsigned>(excludedArray.size()));
    });
}

} // namespace quorlex
