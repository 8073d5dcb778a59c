#pragma once
// The interface and class identifiers of the provider plug-in contract, as compile-time
// constants, so that a plug-in needs nothing of the library to name them. Constant data: safe
// from any thread.

#include "platform/CFUUIDBytes.h"

#include <cstdint>

namespace qvp_detail {

constexpr std::uint8_t HexValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    throw "not a hexadecimal digit";
}

} // namespace qvp_detail

// An identifier from its usual textual form, "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", the bytes
// in storage order. A malformed text does not compile where a constant is required.
constexpr CFUUIDBytes QVPMakeUUID(const char (&text)[37]) {
    std::uint8_t b[16] = {};
    int n = 0;
    for (int i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                throw "a dash belongs here";
            ++i;
            continue;
        }
        b[n++] = static_cast<std::uint8_t>(qvp_detail::HexValue(text[i]) << 4 |
                                           qvp_detail::HexValue(text[i + 1]));
        i += 2;
    }
    return CFUUIDBytes{b[0], b[1], b[2],  b[3],  b[4],  b[5],  b[6],  b[7],
                       b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]};
}

// Identifiers are compared byte by byte.
inline bool IsEqualGUID(const CFUUIDBytes &a, const CFUUIDBytes &b) { return a == b; }

// The base interface; byte 8 is 00, unlike the identifier 00000000-0000-0000-C000-000000000046.
inline constexpr CFUUIDBytes IID_IUnknown = QVPMakeUUID("00000000-0000-0000-0000-000000000046");
// Served by the library's own type library objects only.
inline constexpr CFUUIDBytes IID_ITypeInfo = QVPMakeUUID("00020401-0000-0000-C000-000000000046");
// Asked of the object that a plug-in's factory function returns.
inline constexpr CFUUIDBytes IID_IClassFactory =
    QVPMakeUUID("7AC33EF2-4247-11D8-A0F7-000393C360A2");
inline constexpr CFUUIDBytes IID_IQVPProvider = QVPMakeUUID("E12B912A-7C22-49D5-8F10-174FD5B2A2E1");
inline constexpr CFUUIDBytes IID_IQVPWordBasedSpellChecker =
    QVPMakeUUID("27850DA0-7279-4E07-BD7D-F72532856583");
inline constexpr CFUUIDBytes IID_IQVPHyphenation =
    QVPMakeUUID("919D394A-4369-4469-A599-252F262A3383");
inline constexpr CFUUIDBytes IID_IQVPUserDictionary =
    QVPMakeUUID("B589E7AB-E425-428B-BE7E-3CE1BBDCD7F1");
inline constexpr CFUUIDBytes IID_IQVPThesaurus =
    QVPMakeUUID("33A61F61-F766-4ACB-9255-FC43AF59254F");
// The user-dictionary plug-in compiled into the library: reached by a direct call, no bundle.
inline constexpr CFUUIDBytes CLSID_VemoUDPlugin =
    QVPMakeUUID("20428740-1BA4-4839-B505-677CA7385D7A");
// The type that the compiled-in plug-in's factory function accepts.
inline constexpr CFUUIDBytes CLSID_SampleProvider =
    QVPMakeUUID("A69829EE-7D93-45BA-AABB-99D7AD55C3B4");
