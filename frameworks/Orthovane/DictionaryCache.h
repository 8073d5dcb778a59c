#pragma once
// DictionaryCache: the framework's dictionaries, one per language code, opened on first use
// from the first dictionary folder that holds them. The cache is guarded by its own lock, which
// is held only to look up and to publish, never while a dictionary is opened; dictionaries are
// never closed while the cache lives, so the pointers it hands out stay valid. Any thread may
// call it.

#include "HunspellDictionary.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orthovane {

class DictionaryCache {
public:
    // Folders searched in order.
    explicit DictionaryCache(std::vector<std::string> folders);

    // The dictionary name of a language code: the name for the codes of the library's
    // languages ("en" gives "en_US", "pt" gives "pt_PT"), the code itself for any other code
    // made of a two- or three-letter language and an optional "_" with a two-letter region
    // ("da_DK"); empty for anything else.
    static std::string DictionaryName(const std::u16string &code);

    // The language's dictionary, opened on first use; null when the code names no dictionary
    // or none is installed (remembered: it is not looked for again). Threads that open the same
    // dictionary at once all get the one that was published first.
    HunspellDictionary *Find(const std::u16string &code);

private:
    const std::vector<std::string> folders;
    std::mutex cacheLock; // guards dictionaries
    std::map<std::string, std::unique_ptr<HunspellDictionary>> dictionaries;
};

} // namespace orthovane
