#pragma once
// Plug-in strings: the UTF-16 strings a plug-in hands to the library, which frees them. One
// block made with new char[]: a u32 byte length (2 x units) at offset 0, the units from offset
// 4, a 0 unit after them; the pointer handed out points at offset 4. Both sides allocate and
// free through these inline functions, so the new[]/delete[] pair always has the element type
// char. No shared state: safe from any thread.

#include "plugin-api/PlugInTypes.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace qvp_detail {

constexpr std::size_t kStringHeaderBytes = sizeof(std::uint32_t);

inline char *StringBlock(UniChar *text) {
    return reinterpret_cast<char *>(text) - kStringHeaderBytes;
}

} // namespace qvp_detail

// A plug-in string of the first length units of text (which need not end there). Null when the
// byte length does not fit 32 bits; throws std::bad_alloc when memory runs out.
inline UniChar *SysAllocStringLen(const UniChar *text, std::size_t length) {
    if (length > (std::numeric_limits<std::uint32_t>::max() - 2) / 2)
        return nullptr;
    const std::uint32_t bytes = static_cast<std::uint32_t>(length * 2);
    char *block = new char[qvp_detail::kStringHeaderBytes + bytes + sizeof(UniChar)];
    std::memcpy(block, &bytes, sizeof bytes);
    if (length > 0)
        std::memcpy(block + qvp_detail::kStringHeaderBytes, text, bytes);
    const UniChar terminator = 0;
    std::memcpy(block + qvp_detail::kStringHeaderBytes + bytes, &terminator, sizeof terminator);
    return reinterpret_cast<UniChar *>(block + qvp_detail::kStringHeaderBytes);
}

// A plug-in string of text up to its 0 unit; null for null text.
inline UniChar *SysAllocString(const UniChar *text) {
    if (!text)
        return nullptr;
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    return SysAllocStringLen(text, length);
}

// Frees a plug-in string (null does nothing).
inline void SysFreeString(UniChar *text) {
    if (text)
        delete[] qvp_detail::StringBlock(text);
}

// The byte length stored in front of a plug-in string.
inline std::uint32_t SysStringByteLen(const UniChar *text) {
    std::uint32_t bytes = 0;
    if (text)
        std::memcpy(&bytes, reinterpret_cast<const char *>(text) - qvp_detail::kStringHeaderBytes,
                    sizeof bytes);
    return bytes;
}

// Frees a plug-in string as its holder goes.
struct PlugInStringFree {
    void operator()(UniChar *text) const { SysFreeString(text); }
};

// A plug-in string with one owner: the side that made it until it is handed over, the receiver
// afterwards.
typedef std::unique_ptr<UniChar, PlugInStringFree> OwnedPlugInString;
