#pragma once
// The texts of the built-in provider's failures that say what was asked for and what is
// missing: the service, the language and the provider's dictionary folder, so that a host can
// tell a language without files from a missing folder and from a damaged file (whose open
// failure names the file, MerOpenFailure).
//
// Concurrency: pure functions over the provider's fixed folder.

#include <string>

namespace quorlex {

class IProvider;

// The locale name of a library language number ("de_DE@2006"), or "language N" for one the
// built-in table lacks.
std::string MerLanguageText(unsigned short language);

// "No <what> for <locale> in the Meridian dictionary folder <folder>" (what: "thesaurus",
// "hyphenation patterns", "phonetic data", ...). The folder is the provider's when it is the
// built-in provider; otherwise the text ends after the locale.
std::string MerNoDictionaryMessage(const char *what, unsigned short language, IProvider *provider);

} // namespace quorlex
