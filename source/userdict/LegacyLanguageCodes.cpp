#include "userdict/LegacyLanguageCodes.h"

#include <map>

namespace quorlex {

namespace {

typedef std::map<std::string, std::string> NameMap;

// Made once and never destroyed, so that a migration running while the process exits still
// finds them: the code of each entry to its locale (forward) or the other way round.
template <bool forward> const NameMap &Map() {
    static const NameMap *map = [] {
        NameMap *made = new NameMap();
        for (const LegacyLanguageCode &entry : kLegacyLanguageCodes)
            made->emplace(forward ? entry.code : entry.locale, forward ? entry.locale : entry.code);
        return made;
    }();
    return *map;
}

std::string Lookup(const NameMap &map, const std::string &key) {
    const auto found = map.find(key);
    return found == map.end() ? key : found->second;
}

} // namespace

std::string LegacyFolderLocale(const std::string &folderName) {
    return Lookup(Map<true>(), folderName);
}

std::string LegacyFolderCode(const std::string &locale) { return Lookup(Map<false>(), locale); }

} // namespace quorlex
