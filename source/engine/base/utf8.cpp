#include "engine/base/utf8.h"

#include <cstring>
#include <vector>

#include "platform/UnicodeNormalizer.h"

namespace quorlex {

namespace {

// The process-wide marker that the token points at. It is never written, so threads may
// take it at the same time.
const char converterMarker = 0;

// Strict UTF-8 decoding (no overlongs, no surrogates, nothing above U+10FFFF).
bool decode_utf8(const unsigned char *s, size_t n, std::vector<uint16_t> &out) {
    out.clear();
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        uint32_t cp;
        size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            len = 4;
        } else {
            return false;
        }
        if (len > n - i)
            return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char c = s[i + k];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<uint16_t>(cp));
        }
        i += len;
    }
    return true;
}

} // namespace

mer_cfconv_token mer_cfconv_acquire() { return &converterMarker; }

void mer_cfconv_release(mer_cfconv_token) {}

namespace {

// Text whose characters are all below U+0300 is in NFC as it stands: each of them is a starter
// that composes with nothing before it. Such text (nearly all text of the languages written in
// Latin letters) is decoded straight into `out`; the result is the number of units written, or
// kNotQuick when the text holds anything else (a later character, or bytes that are not
// UTF-8), which the full path then decodes and normalises.
constexpr size_t kNotQuick = ~size_t(0);
constexpr uint32_t kFirstComposing = 0x300;

size_t decode_quick(uint16_t *out, size_t capacity, const unsigned char *s, size_t n) {
    size_t w = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = s[i];
        if (cp >= 0x80) {
            // Two-byte sequences of U+0080 to U+02FF: lead bytes 0xC2 to 0xCB.
            if (cp < 0xC2 || cp > 0xCB || i + 1 >= n || (s[i + 1] & 0xC0) != 0x80)
                return kNotQuick;
            cp = ((cp & 0x1F) << 6) | (s[++i] & 0x3F);
        }
        if (w < capacity - 1)
            out[w++] = static_cast<uint16_t>(cp);
    }
    static_assert(kFirstComposing == ((0xCB & 0x1F) << 6 | 0x3F) + 1, "quick range");
    return w;
}

} // namespace

size_t mer_utf8_to_u(uint16_t *out, size_t capacity, const char *text, size_t length,
                     mer_cfconv_token token) {
    if (capacity == 0 || !out)
        return 0;
    if (!token || !text) {
        std::memset(out, 0, capacity * sizeof(uint16_t));
        return 0;
    }
    const size_t quick =
        decode_quick(out, capacity, reinterpret_cast<const unsigned char *>(text), length);
    if (quick != kNotQuick) {
        std::memset(out + quick, 0, (capacity - quick) * sizeof(uint16_t));
        return quick;
    }
    std::memset(out, 0, capacity * sizeof(uint16_t));
    std::vector<uint16_t> units, nfc;
    if (!decode_utf8(reinterpret_cast<const unsigned char *>(text), length, units))
        return 0;
    if (!platform::NormalizeNFC(units.data(), units.size(), nfc))
        return 0;
    size_t n = nfc.size() < capacity - 1 ? nfc.size() : capacity - 1;
    // Never leave half of a surrogate pair at the end.
    if (n > 0 && n < nfc.size() && nfc[n - 1] >= 0xD800 && nfc[n - 1] <= 0xDBFF)
        --n;
    if (n > 0)
        std::memcpy(out, nfc.data(), n * sizeof(uint16_t));
    out[n] = 0;
    return n;
}

size_t mer_u_to_utf8(char *out, size_t capacity, const uint16_t *text, mer_cfconv_token token) {
    if (capacity == 0 || !out)
        return 0;
    std::memset(out, 0, capacity);
    if (!token || !text)
        return 0;
    size_t pos = 0;
    for (size_t i = 0; text[i]; ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = '?';
        }
        unsigned char bytes[4];
        size_t len;
        if (cp < 0x80) {
            bytes[0] = static_cast<unsigned char>(cp);
            len = 1;
        } else if (cp < 0x800) {
            bytes[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
            bytes[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            len = 2;
        } else if (cp < 0x10000) {
            bytes[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
            bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            len = 3;
        } else {
            bytes[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
            bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
            bytes[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            len = 4;
        }
        if (len > capacity - 1 - pos)
            break;
        std::memcpy(out + pos, bytes, len);
        pos += len;
    }
    out[pos] = 0;
    return pos;
}

} // namespace quorlex
