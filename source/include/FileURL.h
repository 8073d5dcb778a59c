#pragma once
// FileURL: the library's path, a UTF-8 string with the joining, splitting and comparing rules
// that every folder and file name of the library goes through. A path made from a string
// always begins with "/" and has no trailing "/" unless it is the root.

#include "LM_Export.h"
#include "TextConversion.h"

#include <string>

namespace quorlex {

class LM_EXPORT FileURL {
public:
    // An empty path: a placeholder until a path is assigned.
    FileURL();
    // The normalised form of the path.
    FileURL(const std::string &path);
    FileURL(const FileURL &other);
    // The folder with the name appended as a path component.
    FileURL(const FileURL &folder, const std::string &name);
    virtual ~FileURL();

    FileURL &operator=(const FileURL &other) {
        path = other.path;
        return *this;
    }

    const std::string &GetPath() const { return path; }
    const char *c_str() const { return path.c_str(); }
    bool IsEmpty() const { return path.empty(); }

    // The path as a new zero-terminated UTF-16 buffer for the engine's file-opening calls.
    unsigned short *CopyUniCharPath() const { return CStringToUniChars(path.c_str(), 1); }
    static void FreeUniCharPath(unsigned short *buffer) { DeleteUniChars(buffer); }

    // Appends "/" unless the name begins with one, then the name. An empty name is refused
    // with std::out_of_range.
    void AppendPathComponent(const std::string &name);
    // Appends "." and the extension.
    void AppendPathExtension(const std::string &ext);

    FileURL GetParentFolderURL() const;
    bool IsRoot() const;
    std::string GetLastPathComponent() const;

    // ASCII letters folded to lower case, every other byte kept, up to the first zero byte.
    static std::string MakeLower(const std::string &text);
    static bool ArePathNamesEquivalent(const std::string &a, const std::string &b);
    bool IsPathNameEquivalentTo(const std::string &other) const;

private:
    std::string path;
};

} // namespace quorlex
