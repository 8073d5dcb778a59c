#pragma once
// The folder names of the legacy user-dictionary tree: each language folder is named by a
// three-letter engine code ("grm") or by a locale name. The table maps the 35 codes to their
// locales and back.
//
// Concurrency: the maps are made once, on first use, by whichever thread asks first; any
// thread may read them.

#include <cstddef>
#include <string>

namespace quorlex {

struct LegacyLanguageCode {
    const char *code;
    const char *locale;
};

constexpr std::size_t kLegacyLanguageCodeCount = 35;
extern const LegacyLanguageCode kLegacyLanguageCodes[kLegacyLanguageCodeCount];

// The locale of a legacy folder code; the folder name itself when it is no code.
std::string LegacyFolderLocale(const std::string &folderName);
// The legacy folder code of a locale; the locale itself when no code stands for it.
std::string LegacyFolderCode(const std::string &locale);

} // namespace quorlex
