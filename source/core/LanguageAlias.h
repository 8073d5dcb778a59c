#pragma once
// The orthography variant installed for a base locale name (a name without "@" part): for
// "de_DE" with the 2006 rules installed, the variant "2006" and the number of "de_DE@2006".

#include "LanguageLocaleTable.h"

#include <map>
#include <string>

namespace quorlex {

struct LanguageAlias {
    std::string variant;
    LanguageIndex number = 0;
};

// Keyed by the base locale name.
typedef std::map<std::string, LanguageAlias> LanguageAliasTable;

} // namespace quorlex
