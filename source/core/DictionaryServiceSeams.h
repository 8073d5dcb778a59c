#pragma once
// What the dictionary manager asks of the providers beyond their service factories: whether a
// provider is the built-in Meridian provider, and the dictionary service for "lang_neutral"
// that a plug-in provider gets (one that holds nothing). The library's top layer installs the
// real answers (library/LibraryWiring.h); until then no provider is the built-in one and no
// plug-in dictionary service is made. Tests replace them.
//
// Concurrency: the current set may be read and replaced from any thread.

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

namespace quorlex {

class DictionaryService;
class IProvider;

struct DictionaryServiceSeams {
    // True when the provider is the built-in Meridian provider's instance.
    std::function<bool(IProvider *)> isMeridianProvider;
    // The plug-in dictionary service of a provider for a locale, one that holds nothing (the
    // "lang_neutral" service of a plug-in provider); null when none can be made.
    std::function<boost::shared_ptr<DictionaryService>(IProvider *, const std::string &)>
        createPlugInDictionaryService;
};

// The answers installed as the defaults.
DictionaryServiceSeams DefaultDictionaryServiceSeams();
void InstallDefaultDictionaryServiceSeams(const DictionaryServiceSeams &seams);
DictionaryServiceSeams CurrentDictionaryServiceSeams();
void SetDictionaryServiceSeams(const DictionaryServiceSeams &seams);
// Back to the defaults.
void ResetDictionaryServiceSeams();

} // namespace quorlex
