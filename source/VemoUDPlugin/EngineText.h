#pragma once
// The form in which the plug-in's word tables hold a word. No state: safe from any thread.

#include "plugin-api/PlugInTypes.h"

#include <cstddef>
#include <string>

namespace QVUDPlugin {

// The UTF-8 form of a UTF-16 text up to its 0 unit. Empty for null, for the empty text and for
// a text that has no UTF-8 form (a lone surrogate): callers neither store nor look up an empty
// form, so two texts that cannot be converted never match each other.
std::string EngineText(const UniChar *text);

// The number of UTF-16 units of well-formed UTF-8 bytes.
std::size_t UTF16Length(const char *bytes, std::size_t length);

} // namespace QVUDPlugin
