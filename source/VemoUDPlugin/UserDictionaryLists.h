#pragma once
// The user-dictionary objects that a spell checker or hyphenator of the plug-in consults, as
// the host last handed them over, with the dictionary usage. Not owned and not counted: the host
// keeps the objects alive until it hands over new lists. Used by one thread at a time.

#include "VemoUDPlugin/PlugInIdentifiers.h"
#include "VemoUDPlugin/ResultOf.h"
#include "VemoUDPlugin/VemoUDEngine.h"
#include "plugin-api/PlugInInterfaces.h"
#include "plugin-api/PlugInObject.h"

#include <list>

namespace QVUDPlugin {

class UserDictionaryLists {
public:
    explicit UserDictionaryLists(LM_DictUseType usage_) : usage(usage_) {}

    // Both lists replaced by the arrays' objects, in order; a null array counts as empty. When
    // memory runs out (std::bad_alloc) both stay as they were.
    void Assign(IQVPUserDictionary **added, unsigned addedCount, IQVPUserDictionary **excluded,
                unsigned excludedCount);
    void SetUsage(LM_DictUseType usage_) { usage = usage_; }
    // Usage 1 and 2 consult the user dictionaries; 0 only main dictionaries, which the plug-in
    // does not have.
    bool UsesUserDictionaries() const {
        return usage == kDictUseUserOnly || usage == kDictUseMainAndUser;
    }
    void Clear();

    std::list<IQVPUserDictionary *> const &Added() const { return added; }
    std::list<IQVPUserDictionary *> const &Excluded() const { return excluded; }

    // The word table of a user-dictionary object of this plug-in; null for one that has no
    // table yet and for an object of any other implementation, which holds no words here.
    static const VemoUDEngine *EngineOf(IQVPUserDictionary *dictionary);

private:
    LM_DictUseType usage;
    std::list<IQVPUserDictionary *> added;
    std::list<IQVPUserDictionary *> excluded;
};

// The search-path operations that the spell checker and the hyphenator share.
template <class Interface> class UserDictionaryClient : public PlugInObject<Interface> {
public:
    // E_OUTOFMEMORY, with the lists as they were, when memory runs out.
    HRESULT ReInitialiseSearchPath(IQVPUserDictionary **added, unsigned addedCount,
                                   IQVPUserDictionary **excluded, unsigned excludedCount) override {
        return ResultOf([&] {
            dictionaries.Assign(added, addedCount, excluded, excludedCount);
            return S_OK;
        });
    }
    HRESULT SetDictionaryUsage(LM_DictUseType usage) override {
        dictionaries.SetUsage(usage);
        return S_OK;
    }
    ~UserDictionaryClient() override { dictionaries.Clear(); }

protected:
    explicit UserDictionaryClient(LM_DictUseType usage) : dictionaries(usage) {}

    UserDictionaryLists dictionaries;
};

} // namespace QVUDPlugin
