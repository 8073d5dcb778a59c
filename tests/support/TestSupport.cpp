/*
 * Gives the test programs scratch folders, whole-file reads and writes, and a way to run the tools
 * through the shell. A TempDir either owns a newly made folder or throws from its constructor.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace quorlex::test {

TempDir::TempDir() {
    const char *base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/quorlex-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable buffer with a terminating
    // null.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(path_, ec);
}

std::string ToolPath(const std::string &name) {
    return std::string(QUORLEX_TOOLS_DIR) + "/" + name;
}

bool RunTool(const std::string &tool, const std::string &args) {
    // Only standard output is discarded, so a failing tool's error messages still reach the test
    // log.
    const std::string cmd = "'" + ToolPath(tool) + "' " + args + " > /dev/null";
    return std::system(cmd.c_str()) == 0;
}

void WriteLines(const std::string &path, const std::vector<std::string> &lines) {
    std::ofstream out(path, std::ios::binary);
    for (const auto &l : lines)
        out << l << "\n";
}

std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace quorlex::test
