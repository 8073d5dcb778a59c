#pragma once
// Language numbers and locale names. A LanguageIndex is 0 for unknown, 1 for every language
// ("lang_neutral"), 2 to 221 for the names of the built-in table, and 256 and above for names
// handed out while providers load.

#include "LM_Export.h"

#include <string>

namespace quorlex {

typedef unsigned short LanguageIndex;

constexpr LanguageIndex kLanguageUnknown = 0;
constexpr LanguageIndex kLanguageNeutral = 1;
constexpr LanguageIndex kLanguageTableSize = 222;
constexpr LanguageIndex kFirstRunTimeLanguage = 256;

// The built-in table of locale names, indexed by LanguageIndex (rows 0 to 221).
extern LM_EXPORT const char *const LanguageLocaleTable[kLanguageTableSize];

// The table's name of the number; "???" for 222 and above.
LM_EXPORT const char *LanguageIdToLocale(LanguageIndex language);
// The number of the name in the table (the first row that holds it); 0 when it lacks the name.
LM_EXPORT LanguageIndex LocaleToLanguageId(const char *name);
// "en" gives "en_US", "de" gives "de_DE", any other code itself.
LM_EXPORT std::string BareLanguageToLocale(const char *code);
// The language's folder-name form ("all" for every language, the locale without a variant,
// a bare language widened to its locale). Returns the size in bytes of the text; when out is
// not null it receives the text in a new buffer that the caller releases with delete[].
// LM_exception(-201, "Language Not Found") for a number that no provider registered.
LM_EXPORT unsigned long LanguageIndexToLocaleName(LanguageIndex language, char **out);

} // namespace quorlex
