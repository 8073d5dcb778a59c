#pragma once
// A locale name's base and orthography variant ("de_DE@1996": "de_DE" and "1996").
//
// Concurrency: pure functions.

#include <string>

namespace quorlex {

// base = the text before the first "@", variant = the text after it (empty without "@").
void SplitLocale(const std::string &locale, std::string &base, std::string &variant);
// base, or base + "@" + variant when the variant is not empty.
void JoinLocale(std::string &name, const std::string &base, const std::string &variant);

} // namespace quorlex
