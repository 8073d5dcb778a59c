#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace quorlex::test {

TempDir::TempDir() {
    const char *base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/quorlex-test-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ToolPath(const std::string &name) {
    return std::string(QUORLEX_TOOLS_DIR) + "/" + name;
}

} // namespace quorlex::test
