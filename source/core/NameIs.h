#pragma once
// Whether a provider's or plug-in's name is one of the fixed names the library knows ("Meridian",
// "User Dictionary Only", "Wordhoard"): the same UTF-16 units, letter case included.
//
// Concurrency: a pure function.

#include "LM_UniString.h"

namespace quorlex {

inline bool NameIs(const LM_UniString &name, const char *fixed) {
    return name.compare(LM_UniString(fixed)) == 0;
}

} // namespace quorlex
