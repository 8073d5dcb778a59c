#pragma once
// The provider registry as a host reaches it: the shared data folder the providers read, the
// providers loaded from it in priority order, the default provider of a locale and service,
// and the locale name to ask services for.
//
// Concurrency: any thread at any time; the registry loads its providers once.

#include "FileURL.h"
#include "LM_Export.h"

#include <list>
#include <string>

namespace quorlex {

class IProvider;

// The shared data root the providers are loaded from (by default the system's); set it before
// the first provider is asked for.
LM_EXPORT void SetProviderRootFolder(const FileURL &root);
// The providers in priority order, loaded on the first call.
LM_EXPORT std::list<IProvider *> GetProviders();
// The first provider in priority order that offers the locale for the service type (0
// spelling, 1 hyphenation, 2 thesaurus, 3 user dictionaries); null when none does.
// LM_exception(-201, "Language Not Found") for a locale no provider registered.
LM_EXPORT IProvider *GetDefaultProvider(const std::string &locale, unsigned short serviceType);
// The installed orthography variant of a base locale name ("de_DE" gives "de_DE@2006" when
// that is installed); any other name unchanged.
LM_EXPORT std::string GetCanonicalLocaleName(const std::string &locale);

} // namespace quorlex
