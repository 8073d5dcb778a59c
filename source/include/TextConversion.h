#pragma once
// Conversions between 8-bit text in a named encoding and UTF-16. None of them throws: a text
// that is not valid in its encoding, or that the target encoding cannot represent in full,
// gives the empty result (a one-unit zero buffer for CStringToUniChars).
//
// Encoding codes: 1 UTF-8, 2 UTF-16 (little-endian bytes), 4 the system's default encoding
// (UTF-8 here), any other code Mac Roman. Zero-terminated 8-bit input ends at its first zero
// byte, UTF-16 input at its first zero unit (two zero bytes at an even offset). Wide strings hold
// one UTF-16 unit per element; wide text turns back into UTF-16 by keeping the low 16 bits of each
// element.

#include "LM_Export.h"

#include <string>

namespace quorlex {

enum : unsigned int {
    kTextEncodingUTF8 = 1,
    kTextEncodingUTF16 = 2,
    kTextEncodingSystem = 4,
    kTextEncodingMacRoman = 0,
};

// The name of the converter behind an encoding code.
LM_EXPORT const char *GetCFStringEncoding(unsigned int encoding);

// A new zero-terminated UTF-16 copy of the text, never null; release it with DeleteUniChars.
LM_EXPORT unsigned short *CStringToUniChars(const char *text, unsigned int encoding);
LM_EXPORT void DeleteUniChars(unsigned short *buffer);

LM_EXPORT std::wstring CStringToWString(const char *text, unsigned int encoding);
LM_EXPORT std::string CStringToUTF8String(const char *text, unsigned int encoding);
LM_EXPORT std::string WCharsToString(const wchar_t *text, unsigned int encoding);
LM_EXPORT std::string WCharsToUTF8String(const wchar_t *text);
LM_EXPORT std::string UniCharsToString(const unsigned short *text, unsigned int encoding);
LM_EXPORT std::string UniCharsToUTF8String(const unsigned short *text);

} // namespace quorlex
