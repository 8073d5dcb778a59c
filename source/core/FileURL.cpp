/*
 * Keeps a path as text and edits it with string operations alone, never asking the disk. Building
 * from text normalises it, while the append methods add to the stored text without normalising
 * again.
 */
#include "FileURL.h"

#include <stdexcept>

namespace quorlex {

namespace {

// Leading "/" added, one trailing "/" dropped; the empty text and "/" give the root.
std::string Normalise(const std::string &text) {
    if (text.empty())
        return "/";
    std::string path;
    if (text[0] != '/')
        path = "/";
    path += text;
    // The size check keeps the root from becoming empty. Only one slash is dropped: "docs/"
    // becomes "/docs", but "a//" becomes "/a/".
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

FileURL::FileURL() {}

FileURL::FileURL(const std::string &text) : path(Normalise(text)) {}

FileURL::FileURL(const FileURL &other) : path(other.path) {}

FileURL::FileURL(const FileURL &folder, const std::string &name) : path(folder.path) {
    AppendPathComponent(name);
}

FileURL::~FileURL() {}

void FileURL::AppendPathComponent(const std::string &name) {
    // at(0) throws std::out_of_range for an empty name, so callers must pass at least one
    // character.
    if (name.at(0) != '/')
        path += '/';
    path += name;
}

void FileURL::AppendPathExtension(const std::string &ext) {
    path += '.';
    path += ext;
}

FileURL FileURL::GetParentFolderURL() const {
    // The root is its own parent, so a loop that climbs must test IsRoot to stop.
    if (IsRoot())
        return *this;
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return FileURL(std::string());
    // For "/a" the slash is at 0 and the cut text is empty, which the constructor turns into "/".
    return FileURL(path.substr(0, slash));
}

bool FileURL::IsRoot() const { return path.size() == 1; }

std::string FileURL::GetLastPathComponent() const {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    return path.substr(slash + 1);
}

std::string FileURL::MakeLower(const std::string &text) {
    std::string lower;
    for (char c : text) {
        // Text after a NUL byte is ignored, so names that differ only there compare as equal.
        if (c == '\0')
            break;
        // Only ASCII letters are folded; the bytes of other UTF-8 characters must match exactly.
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

bool FileURL::ArePathNamesEquivalent(const std::string &a, const std::string &b) {
    return MakeLower(a) == MakeLower(b);
}

bool FileURL::IsPathNameEquivalentTo(const std::string &other) const {
    return ArePathNamesEquivalent(path, other);
}

} // namespace quorlex
