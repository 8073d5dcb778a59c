/*
 * Holds a file path as a byte string, converting 16-bit and wide input to UTF-8 while taking char
 * input as it is.
 */
#include "LM_FileSpecifier.h"

#include "TextConversion.h"

#include <ostream>

namespace quorlex {

LM_FileSpec::LM_FileSpec() {}

LM_FileSpec::LM_FileSpec(const LM_FileSpec &other) : path(other.path) {}

LM_FileSpec::LM_FileSpec(const unsigned short *text) : path(UniCharsToUTF8String(text)) {}

// A null pointer gives an empty path, since std::string must not be built from null.
LM_FileSpec::LM_FileSpec(const char *text) : path(text ? text : "") {}

LM_FileSpec::LM_FileSpec(const wchar_t *text) : path(WCharsToUTF8String(text)) {}

LM_FileSpec &LM_FileSpec::operator=(const LM_FileSpec &other) {
    path = other.path;
    return *this;
}

LM_FileSpec::~LM_FileSpec() {}

// Plain concatenation without a separator: "/a" += "b" gives "/ab".
LM_FileSpec &LM_FileSpec::operator+=(const LM_FileSpec &other) {
    path += other.path;
    return *this;
}

std::ostream &operator<<(std::ostream &out, const LM_FileSpec &spec) {
    out << spec.GetPath();
    return out;
}

} // namespace quorlex
