#include "LanguageLocaleTable.h"

#include "core/LanguageFolderName.h"
#include "core/ProviderManager.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace quorlex {

namespace {

// Name to number, from the table in row order; the first row of a repeated name wins. The
// maps are never destroyed: language names are still looked up while the library terminates.
const std::map<std::string, LanguageIndex> &LocaleNumbers() {
    static const std::map<std::string, LanguageIndex> *numbers = [] {
        auto *map = new std::map<std::string, LanguageIndex>();
        for (unsigned i = 0; i < kLanguageTableSize; ++i)
            map->emplace(LanguageLocaleTable[i], static_cast<LanguageIndex>(i));
        return map;
    }();
    return *numbers;
}

const std::map<std::string, std::string> &BareLanguages() {
    static const std::map<std::string, std::string> *bare =
        new std::map<std::string, std::string>{{"en", "en_US"}, {"de", "de_DE"}};
    return *bare;
}

// A new zero-terminated copy of text; the caller releases it with delete[].
char *CopyText(const std::string &text) {
    char *buffer = new char[text.size() + 1];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

} // namespace

const char *LanguageIdToLocale(LanguageIndex language) {
    if (language >= kLanguageTableSize)
        return LanguageLocaleTable[0];
    return LanguageLocaleTable[language];
}

LanguageIndex LocaleToLanguageId(const char *name) {
    if (!name)
        return kLanguageUnknown;
    const auto &numbers = LocaleNumbers();
    auto it = numbers.find(name);
    return it == numbers.end() ? kLanguageUnknown : it->second;
}

std::string BareLanguageToLocale(const char *code) {
    if (!code)
        return std::string();
    const auto &bare = BareLanguages();
    auto it = bare.find(code);
    return it == bare.end() ? std::string(code) : it->second;
}

unsigned long LanguageIndexToLocaleName(LanguageIndex language, char **out) {
    if (language == kLanguageNeutral) {
        // "all" in a buffer of 5 bytes.
        if (out) {
            *out = new char[5]();
            std::memcpy(*out, "all", 4);
        }
        return 5;
    }
    std::string name = ProviderManager::Instance().GetLanguageName(language);
    unsigned long size = name.size() + 1;
    if (!out)
        return size;
    // The locale without its variant ("@..." or "+..."); a bare language widened to a locale.
    std::string kept = name.substr(0, name.find_first_of("@+"));
    if (kept.find('_') == std::string::npos) {
        std::string locale = BareLanguageToLocale(kept.c_str());
        *out = CopyText(locale);
        return locale.size() + 1;
    }
    char *buffer = new char[size]();
    std::memcpy(buffer, kept.c_str(), kept.size());
    *out = buffer;
    return size;
}

std::string LanguageFolderName(unsigned short language) {
    char *text = nullptr;
    LanguageIndexToLocaleName(language, &text);
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string();
}

} // namespace quorlex
