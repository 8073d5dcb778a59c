#include "DictionaryService.h"

#include <algorithm>

namespace quorlex {

DictionaryService::DictionaryService(IProvider *provider_) : LinguisticService(provider_) {}

DictionaryService::~DictionaryService() = default;

void DictionaryService::AddListener(LinguisticService *listener) {
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void DictionaryService::RemoveListener(LinguisticService *listener) {
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}

void DictionaryService::NotifyListeners(unsigned const &event) {
    // A listener may remove itself (or another) while it is told: walk a copy so that no
    // iterator of the list is used after the list changed.
    const std::vector<LinguisticService *> toTell(listeners);
    for (LinguisticService *listener : toTell) {
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->OnDictionaryChanged(this, event);
    }
}

void DictionaryService::RemoveDictionary(IDictionary *) {}

} // namespace quorlex
