/*
 * Asks the engine for a word's core and copies it into a small buffer, keeping the caller's whole
 * text at start 0 when no usable core comes back.
 */
#include "meridian/MerWordCore.h"

#include "engine/rules/elision.h"

#include <cstring>

namespace quorlex {

MerWordCore::MerWordCore(const char *text, std::size_t length, std::uint32_t engineLanguage)
    : text_(text), length_(length), start_(0) {
    buffer[0] = 0;
    std::uint32_t start = 0, end = 0;
    // The core must be non-empty, fit with its zero (63 bytes at most) and end inside the text.
    if (mer_word_core(text, engineLanguage, &start, &end) && end > start &&
        end - start < sizeof buffer && end <= std::strlen(text)) {
        std::memcpy(buffer, text + start, end - start);
        buffer[end - start] = 0;
        text_ = buffer;
        length_ = end - start;
        start_ = start;
    }
}

} // namespace quorlex
