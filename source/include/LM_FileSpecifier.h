#pragma once
// LM_FileSpec: how a host names a file or folder to the library, a UTF-8 path stored as given.

#include "LM_Export.h"

#include <iosfwd>
#include <string>

namespace quorlex {

class LM_EXPORT LM_FileSpec {
public:
    LM_FileSpec();
    LM_FileSpec(const LM_FileSpec &other);
    // Zero-terminated UTF-16 text; text that cannot be converted gives an empty path.
    explicit LM_FileSpec(const unsigned short *text);
    // UTF-8 text, stored as it is.
    LM_FileSpec(const char *text);
    // Zero-terminated wide text holding one UTF-16 unit per element.
    explicit LM_FileSpec(const wchar_t *text);
    LM_FileSpec &operator=(const LM_FileSpec &other);
    virtual ~LM_FileSpec();

    // Appends the other path's text with no separator.
    LM_FileSpec &operator+=(const LM_FileSpec &other);

    std::string GetPath() const { return path; }

private:
    std::string path;
};

LM_EXPORT std::ostream &operator<<(std::ostream &out, const LM_FileSpec &spec);

} // namespace quorlex
