#pragma once
// MerWordCore: the core of an 8-bit word, without what the language's rules split off in
// front and behind (elided articles, possessives, clitics), and where it starts in the word.
//
// Concurrency: a value on its caller's stack.

#include <cstddef>
#include <cstdint>

namespace quorlex {

class MerWordCore {
public:
    MerWordCore(const char *text, std::size_t length, std::uint32_t engineLanguage);

    const char *text() const { return text_; }
    std::size_t length() const { return length_; }
    std::uint32_t start() const { return start_; }

private:
    char buffer[64];
    const char *text_;
    std::size_t length_;
    std::uint32_t start_;
};

} // namespace quorlex
