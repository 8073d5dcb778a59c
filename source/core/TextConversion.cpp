// Text conversion helpers over the platform's converters.
#include "TextConversion.h"

#include "platform/TextCodec.h"

#include <cstring>
#include <new>

namespace quorlex {

namespace {

// The length in bytes of zero-terminated text in the encoding: UTF-16 text ends at a zero
// unit (two zero bytes at an even offset), every other encoding at a zero byte.
std::size_t EncodedLength(const char *text, unsigned int encoding) {
    if (encoding != kTextEncodingUTF16)
        return std::strlen(text);
    std::size_t n = 0;
    while (text[n] != 0 || text[n + 1] != 0)
        n += 2;
    return n;
}

bool Decode(const char *text, unsigned int encoding, std::u16string &units) {
    if (!text)
        return false;
    return platform::DecodeText(text, EncodedLength(text, encoding), GetCFStringEncoding(encoding),
                                units);
}

// Zero-terminated UTF-16 or wide text, each element narrowed to its low 16 bits, in the
// encoding; empty when the text is empty or cannot be represented in full.
template <class Unit> std::string Encode(const Unit *text, unsigned int encoding) {
    if (!text || !*text)
        return std::string();
    std::u16string units;
    for (const Unit *p = text; *p; ++p)
        units.push_back(static_cast<char16_t>(static_cast<unsigned long>(*p) & 0xFFFF));
    std::string out;
    if (!platform::EncodeText(units.data(), units.size(), GetCFStringEncoding(encoding), out))
        out.clear();
    return out;
}

} // namespace

const char *GetCFStringEncoding(unsigned int encoding) {
    switch (encoding) {
    case kTextEncodingUTF8:
        return "UTF-8";
    case kTextEncodingUTF16:
        return "UTF-16LE";
    case kTextEncodingSystem:
        // The system's default encoding is UTF-8 on this platform.
        return "UTF-8";
    default:
        return "macintosh";
    }
}

unsigned short *CStringToUniChars(const char *text, unsigned int encoding) {
    std::u16string units;
    if (!Decode(text, encoding, units))
        units.clear();
    unsigned short *buffer = new unsigned short[units.size() + 1]();
    for (std::size_t i = 0; i < units.size(); ++i)
        buffer[i] = units[i];
    return buffer;
}

void DeleteUniChars(unsigned short *buffer) { delete[] buffer; }

std::wstring CStringToWString(const char *text, unsigned int encoding) {
    std::u16string units;
    if (!Decode(text, encoding, units))
        return std::wstring();
    return std::wstring(units.begin(), units.end());
}

std::string CStringToUTF8String(const char *text, unsigned int encoding) {
    std::wstring wide = CStringToWString(text, encoding);
    return WCharsToString(wide.c_str(), kTextEncodingUTF8);
}

std::string WCharsToString(const wchar_t *text, unsigned int encoding) {
    return Encode(text, encoding);
}

std::string WCharsToUTF8String(const wchar_t *text) {
    return WCharsToString(text, kTextEncodingUTF8);
}

std::string UniCharsToString(const unsigned short *text, unsigned int encoding) {
    return Encode(text, encoding);
}

std::string UniCharsToUTF8String(const unsigned short *text) {
    return UniCharsToString(text, kTextEncodingUTF8);
}

} // namespace quorlex
