#include "plugins/PlugInUserDictionaryAccess.h"

#include "DictionaryService.h"

namespace quorlex {

// The library has no user dictionaries yet: no provider has a dictionary service, and nothing is
// attached.

boost::shared_ptr<DictionaryService> FindUserDictionaryService(IProvider *, std::string const &) {
    return boost::shared_ptr<DictionaryService>();
}

void AttachUserDictionaryCopy(UserDictionaryService *, IDictionary *) {}

void DetachUserDictionaryCopy(UserDictionaryService *, IDictionary *) {}

} // namespace quorlex
