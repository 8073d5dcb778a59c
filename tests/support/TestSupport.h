#pragma once
// Shared helpers for the test programs.

#include <string>
#include <vector>

namespace quorlex::test {

// A fresh folder below the system's temporary folder, removed with everything in it when
// the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Path of a tool built in tools/ (for tests that make their fixtures with our own tools).
std::string ToolPath(const std::string &name);

// Runs a tool of tools/ with the given (already quoted) arguments, its standard output
// discarded; true when it exits with 0.
bool RunTool(const std::string &tool, const std::string &args);

// Writes the lines to a file, each ended by a line feed.
void WriteLines(const std::string &path, const std::vector<std::string> &lines);

// The whole content of a file; empty when it cannot be read.
std::string ReadBytes(const std::string &path);
// Replaces the file's content with the bytes.
void WriteBytes(const std::string &path, const std::string &bytes);

} // namespace quorlex::test
