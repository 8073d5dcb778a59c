/*
 * Locale names are cut at the first "@" and joined again; an empty variant drops the separator, so
 * "de_DE@" comes back as "de_DE".
 */
#include "meridian/MerLocaleParts.h"

namespace quorlex {

void SplitLocale(const std::string &locale, std::string &base, std::string &variant) {
    const std::string::size_type at = locale.find('@');
    if (at == std::string::npos) {
        base = locale;
        variant.clear();
    } else {
        base = locale.substr(0, at);
        variant = locale.substr(at + 1);
    }
}

void JoinLocale(std::string &name, const std::string &base, const std::string &variant) {
    name = variant.empty() ? base : base + "@" + variant;
}

} // namespace quorlex
