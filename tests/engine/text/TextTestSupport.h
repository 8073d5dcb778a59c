#pragma once
// Helpers shared by the engine text tests: words between UTF-16 and a language's code page.

#include <string>

#include "engine/base/languages.h"
#include "engine/text/codepage.h"

namespace quorlex::test {

// The 8-bit form of a UTF-16 word in the code page of a language (escapes included).
inline std::string Native(const std::u16string &word, uint32_t language) {
    char out[MER_CONV_MAX];
    mer_u_to_cp(out, reinterpret_cast<const uint16_t *>(word.c_str()), language);
    return out;
}

// The UTF-16 form of an 8-bit word of a language.
inline std::u16string Unicode(const std::string &word, uint32_t language) {
    uint16_t out[MER_CONV_MAX];
    mer_cp_to_u(out, word.c_str(), language);
    return std::u16string(reinterpret_cast<const char16_t *>(out));
}

// The byte of a code point in a language's code page, 0 when it has none.
inline uint8_t ByteOf(uint32_t language, char16_t c) {
    return mer_lang_cp_byte(language, static_cast<uint16_t>(c));
}

} // namespace quorlex::test
