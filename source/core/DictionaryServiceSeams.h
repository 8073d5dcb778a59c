#pragma once
// What the dictionary manager asks of the providers beyond their service factories: whether a
// provider is the built-in Meridian provider, and the dictionary service for "lang_neutral"
// that a plug-in provider gets (one that holds nothing). Tests replace them.
//
// Concurrency: the current set may be read and replaced from any thread.

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

namespace quorlex {

class DictionaryService;
class IProvider;

// True when the provider is the built-in Meridian provider's instance.
bool IsMeridianProvider(IProvider *provider);
// The plug-in dictionary service of a provider for a locale; empty while the library has no
// plug-in adapters.
boost::shared_ptr<DictionaryService> CreatePlugInDictionaryService(IProvider *provider,
                                                                   const std::string &locale);

struct DictionaryServiceSeams {
    std::function<bool(IProvider *)> isMeridianProvider;
    std::function<boost::shared_ptr<DictionaryService>(IProvider *, const std::string &)>
        createPlugInDictionaryService;
};

// The functions above.
DictionaryServiceSeams DefaultDictionaryServiceSeams();
DictionaryServiceSeams CurrentDictionaryServiceSeams();
void SetDictionaryServiceSeams(const DictionaryServiceSeams &seams);
// Back to DefaultDictionaryServiceSeams().
void ResetDictionaryServiceSeams();

} // namespace quorlex
