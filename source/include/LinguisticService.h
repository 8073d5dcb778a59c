#pragma once
// The base of every linguistic service a provider creates.

#include "LM_Export.h"

namespace quorlex {

class DictionaryService;
class IProvider;

class LM_EXPORT LinguisticService {
public:
    explicit LinguisticService(IProvider *provider);
    virtual ~LinguisticService();

    // Called by a dictionary service on each of its listeners; does nothing by default.
    virtual void OnDictionaryChanged(DictionaryService *source, unsigned const &event);

    // The provider that created the service (not owned).
    IProvider *GetProvider() const { return provider; }

protected:
    IProvider *provider;

private:
    LinguisticService(const LinguisticService &) = delete;
    LinguisticService &operator=(const LinguisticService &) = delete;
};

} // namespace quorlex
