#pragma once
// Texts a plug-in hands to the library (plug-in strings, enumerated strings): read up to their 0
// unit into library strings. Plain functions: any thread.

#include "LM_UniString.h"
#include "plugin-api/PlugInTypes.h"

namespace quorlex {

// The units of text before its first 0 unit; empty for null.
LM_UniString TextOfPlugInString(const UniChar *text);

} // namespace quorlex
