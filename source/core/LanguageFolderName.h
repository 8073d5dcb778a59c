#pragma once
// The folder name of a language, as the user dictionaries and the built-in provider's files name
// it: "all" for every language, else the locale without variant ("de_DE" for "de_DE@2006"), a
// bare language widened to its locale (LanguageIndexToLocaleName).
//
// Concurrency: as the registry's language maps.

#include <string>

namespace quorlex {

// LM_exception(-201, "Language Not Found") for a number that no provider registered.
std::string LanguageFolderName(unsigned short language);

} // namespace quorlex
