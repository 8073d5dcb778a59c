#pragma once
// Text of the demonstration plug-in: UTF-16 from the host to UTF-8 for Hunspell and libhyphen
// and back, and where Debian keeps their data for a locale. Plain functions: any thread.

#include "plugin-api/PlugInTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace hunspell_demo {

// The UTF-8 form of length UTF-16 units; false for a lone surrogate.
bool ToUtf8(const UniChar *text, std::size_t length, std::string &out);
// The UTF-16 form of UTF-8 text; false for text that is no well-formed UTF-8.
bool ToUtf16(const std::string &text, std::vector<UniChar> &out);
// The number of UTF-16 units of the first bytes of well-formed UTF-8 text.
std::size_t Utf16Length(const std::string &text, std::size_t bytes);

// A locale the plug-in may look data up for: letters, digits and "_" only ("en_US"); a variant
// after "@" is cut off first.
bool DataLocale(const char *locale, std::string &out);
// Debian's Hunspell dictionary of a locale: /usr/share/hunspell/<locale>.aff and .dic.
std::string HunspellAffixFile(const std::string &locale);
std::string HunspellDictionaryFile(const std::string &locale);
// Debian's hyphenation patterns of a locale: /usr/share/hyphen/hyph_<locale>.dic.
std::string HyphenationPatternFile(const std::string &locale);
bool FileExists(const std::string &path);

} // namespace hunspell_demo
