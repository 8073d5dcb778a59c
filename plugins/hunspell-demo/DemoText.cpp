/*
 * Converts text between UTF-16 and UTF-8, and turns a locale name into the paths of its data
 * files. Both conversions go one code point at a time and return false at the first malformed
 * sequence, leaving in the output what was converted up to there. The path builders merely join
 * strings, so a locale has to pass DataLocale before it reaches them. Nothing is kept between
 * calls.
 */
#include "DemoText.h"

#include <sys/stat.h>

namespace hunspell_demo {

namespace {

const char kHunspellFolder[] = "/usr/share/hunspell/";
const char kHyphenFolder[] = "/usr/share/hyphen/";

void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point at text[i] and its byte count; false for a malformed sequence.
bool DecodeUtf8(const std::string &text, std::size_t i, char32_t &c, std::size_t &bytes) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
        c = b;
        bytes = 1;
        return true;
    }
    // 0xC0 and 0xC1 are refused as lead bytes because they could only start overlong forms of
    // ASCII, and 0xF5 upward because they lie above U+10FFFF. The mask keeps the payload bits of
    // the lead byte.
    if (b >= 0xC2 && b <= 0xDF)
        bytes = 2, c = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF)
        bytes = 3, c = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4)
        bytes = 4, c = b & 0x07;
    else
        return false;
    if (i + bytes > text.size())
        return false;
    // Each continuation byte adds six bits: E2 82 AC starts with c = 2, becomes 0x82 and ends as
    // 0x20AC.
    for (std::size_t k = 1; k < bytes; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (next & 0x3F);
    }
    // Shortest forms only, no surrogates, nothing above U+10FFFF.
    if ((bytes == 3 && c < 0x800) || (bytes == 4 && c < 0x10000) || c > 0x10FFFF ||
        (c >= 0xD800 && c <= 0xDFFF))
        return false;
    return true;
}

} // namespace

bool ToUtf8(const UniChar *text, std::size_t length, std::string &out) {
    out.clear();
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= length || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // The increment steps over the low half, so the loop goes on after the pair. D83D DE00
            // gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        AppendUtf8(out, c);
    }
    return true;
}

bool ToUtf16(const std::string &text, std::vector<UniChar> &out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        std::size_t bytes = 0;
        if (!DecodeUtf8(text, i, c, bytes))
            return false;
        if (c >= 0x10000) {
            out.push_back(static_cast<UniChar>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<UniChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<UniChar>(c));
        }
        i += bytes;
    }
    return true;
}

// Counts lead bytes and passes over continuation bytes; a lead of 0xF0 or more stands for a
// surrogate pair and counts 2. A character is counted as soon as its lead byte is inside the
// range: for 61 C3 A9, both 2 and 3 bytes give 2 units.
std::size_t Utf16Length(const std::string &text, std::size_t bytes) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80)
            units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

bool DataLocale(const char *locale, std::string &out) {
    out.clear();
    if (!locale)
        return false;
    // The name becomes part of a file path, so "/" and "." must not get through: "de_DE@euro"
    // gives "de_DE", while "en_US.UTF-8" is refused. A null, empty or over 32 characters long name
    // fails too.
    for (const char *c = locale; *c && *c != '@'; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                           (*c >= '0' && *c <= '9') || *c == '_';
        if (!plain || out.size() >= 32)
            return false;
        out += *c;
    }
    return !out.empty();
}

std::string HunspellAffixFile(const std::string &locale) {
    return kHunspellFolder + locale + ".aff";
}

std::string HunspellDictionaryFile(const std::string &locale) {
    return kHunspellFolder + locale + ".dic";
}

std::string HyphenationPatternFile(const std::string &locale) {
    // The parentheses make a std::string first; without them two character arrays would be added,
    // which does not compile.
    return kHyphenFolder + ("hyph_" + locale) + ".dic";
}

bool FileExists(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace hunspell_demo
