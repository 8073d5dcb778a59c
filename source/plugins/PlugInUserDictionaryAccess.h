#pragma once
// What the plug-in services ask of the dictionary manager: the calling thread's dictionary
// service of a provider for a locale, and the attaching and detaching of the engine-side copies
// of user dictionaries. Runs on the calling thread, whose dictionary objects these are.

#include <boost/shared_ptr.hpp>

#include <string>

namespace quorlex {

class DictionaryService;
class IDictionary;
class IProvider;
class UserDictionaryService;

// The calling thread's dictionary service of the provider for the locale; empty when there is
// none (or no provider).
boost::shared_ptr<DictionaryService> FindUserDictionaryService(IProvider *provider,
                                                               std::string const &locale);
// The user dictionary opens the copy, hands it its words and passes it every change from then
// on; exceptions of the copy pass to the caller.
void AttachUserDictionaryCopy(UserDictionaryService *copy, IDictionary *dictionary);
// The user dictionary forgets the copy.
void DetachUserDictionaryCopy(UserDictionaryService *copy, IDictionary *dictionary);

} // namespace quorlex
