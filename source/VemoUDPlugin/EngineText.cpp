#include "VemoUDPlugin/EngineText.h"

#include "TextConversion.h"

namespace QVUDPlugin {

std::string EngineText(const UniChar *text) {
    if (!text)
        return std::string();
    return quorlex::UniCharsToUTF8String(text);
}

std::size_t UTF16Length(const char *bytes, std::size_t length) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // A lead byte starts a character: one unit, two for the four-byte forms (beyond
        // U+FFFF, a surrogate pair); continuation bytes add nothing.
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace QVUDPlugin
