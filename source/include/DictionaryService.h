#pragma once
// The service that holds a provider's dictionaries of one language and tells its listeners
// when they change.

#include "LM_Export.h"
#include "LinguisticService.h"

#include <vector>

namespace quorlex {

class IDictionary;

class LM_EXPORT DictionaryService : public LinguisticService {
public:
    explicit DictionaryService(IProvider *provider);
    ~DictionaryService() override;

    virtual unsigned short GetLanguage() = 0;
    // Marks the dictionary list stale so that it is rebuilt on next use.
    virtual void Reload() = 0;
    // Appends the listener unless it is already there; a listener is never held twice.
    virtual void AddListener(LinguisticService *listener);
    // Erases the listener when present.
    virtual void RemoveListener(LinguisticService *listener);
    // OnDictionaryChanged(this, event) on every listener, in the order they were added.
    virtual void NotifyListeners(unsigned const &event);
    // Forgets the engine-side copy kept for a user dictionary; nothing by default.
    virtual void RemoveDictionary(IDictionary *dictionary);

protected:
    std::vector<LinguisticService *> listeners; // not owned
};

} // namespace quorlex
