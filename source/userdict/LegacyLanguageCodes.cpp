#include "userdict/LegacyLanguageCodes.h"

#include <map>

namespace quorlex {

namespace {

typedef std::map<std::string, std::string> NameMap;

// Made once and never destroyed, so that a migration running while the process exits still
// finds them.
const NameMap &CodeToLocale() {
    static const NameMap *map = [] {
        NameMap *made = new NameMap();
        for (const LegacyLanguageCode &entry : kLegacyLanguageCodes)
            made->emplace(entry.code, entry.locale);
        return made;
    }();
    return *map;
}

const NameMap &LocaleToCode() {
    static const NameMap *map = [] {
        NameMap *made = new NameMap();
        for (const LegacyLanguageCode &entry : kLegacyLanguageCodes)
            made->emplace(entry.locale, entry.code);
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
    return Lookup(CodeToLocale(), folderName);
}

std::string LegacyFolderCode(const std::string &locale) { return Lookup(LocaleToCode(), locale); }

} // namespace quorlex
