#pragma once
// OSXBuildinDictionaryService: the operating system provider's dictionary service of one
// language. It keeps the user-dictionary sets it is given and does nothing with them: the
// system checker does not use the library's user dictionaries. Belongs to one thread, like
// every dictionary service.

#include "DictionaryService.h"

namespace quorlex {

class IDictionarySet;

class OSXBuildinDictionaryService : public DictionaryService {
public:
    // The language is the user set's; no set is owned.
    OSXBuildinDictionaryService(IProvider *provider, IDictionarySet *userSet,
                                IDictionarySet *providerSet, IDictionarySet *neutralSet);
    ~OSXBuildinDictionaryService() override;

    unsigned short GetLanguage() override;
    // Does nothing.
    void Reload() override;

    IDictionarySet *GetUserSet() const { return userSet; }
    IDictionarySet *GetProviderSet() const { return providerSet; }
    IDictionarySet *GetNeutralSet() const { return neutralSet; }

private:
    unsigned short language;
    IDictionarySet *userSet;
    IDictionarySet *providerSet;
    IDictionarySet *neutralSet;
};

} // namespace quorlex
