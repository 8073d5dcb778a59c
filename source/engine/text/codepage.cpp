/*
 * Converts words between UTF-16 and the single-byte code page of a language, and rewrites UTF-16
 * words into plainer forms. A unit that the code page lacks is written as three escape characters,
 * its base-41 digits with the lowest first, which mer_cp_to_u gathers and turns back into the
 * unit. The bounded functions count the terminating NUL in the capacity, write nothing when the
 * capacity is 0, and otherwise leave a terminated result even when it is cut short. They report a
 * cut through truncated, which may be null.
 */
#include "engine/text/codepage.h"

#include <algorithm>
#include <array>

#include "engine/base/languages.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage_tables.h"

namespace quorlex {

namespace {

// The byte of each code point of a code page, for the direction from UTF-16: pairs sorted by
// code point, built once from the byte tables.
struct ReverseMap {
    std::array<std::pair<uint16_t, uint8_t>, 256> entries;
};

// Needs a valid code page, since 1 is subtracted unchecked; mer_cp_byte tests it first. The maps
// are a local static, so the first call builds them for all code pages and C++ makes simultaneous
// first calls wait.
const ReverseMap &reverse_map(uint32_t codepage) {
    static const std::array<ReverseMap, MER_CP_COUNT> maps = [] {
        std::array<ReverseMap, MER_CP_COUNT> m{};
        for (uint32_t cp = 0; cp < MER_CP_COUNT; ++cp) {
            for (int b = 0; b < 256; ++b)
                m[cp].entries[b] = {mer_codepage_tables[cp].unicode[b], static_cast<uint8_t>(b)};
            // Pairs sort by code point, then by byte, so where several bytes share a code point
            // the lowest comes first and is the one mer_cp_byte finds.
            std::sort(m[cp].entries.begin(), m[cp].entries.end());
        }
        return m;
    }();
    return maps[codepage - 1];
}

bool valid_codepage(uint32_t codepage) { return codepage >= 1 && codepage <= MER_CP_COUNT; }

// Three base-41 digits give 41 * 41 * 41 = 68921 values, enough for the 65536 UTF-16 units; two
// would give 1681.
constexpr size_t kEscapeLength = 3;

// A byte is improper when it is 0x80 or above and its class is 0.
bool improper_byte(const uint8_t *classes, uint8_t b) {
    return b >= 0x80 && classes && classes[b] == 0;
}

// Starts a bounded output: clears *truncated (may be null), or sets it when the capacity leaves
// no room even for the NUL; false then, and nothing may be written.
bool start_bounded(size_t capacity, int *truncated) {
    if (truncated)
        *truncated = capacity == 0 ? 1 : 0;
    return capacity != 0;
}

} // namespace

const uint16_t *mer_cp_unicode(uint32_t codepage) {
    return valid_codepage(codepage) ? mer_codepage_tables[codepage - 1].unicode : nullptr;
}

uint32_t mer_cp_first_mapped(uint32_t codepage) {
    return valid_codepage(codepage) ? mer_codepage_tables[codepage - 1].first_mapped : 0;
}

int mer_cp_byte(uint32_t codepage, uint16_t c, uint8_t *byte) {
    if (!valid_codepage(codepage))
        return 0;
    // Code points below first_mapped are their own byte values and need no search.
    if (c < mer_codepage_tables[codepage - 1].first_mapped) {
        if (byte)
            *byte = static_cast<uint8_t>(c);
        return 1;
    }
    const auto &entries = reverse_map(codepage).entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), std::make_pair(c, uint8_t(0)));
    if (it == entries.end() || it->first != c)
        return 0;
    if (byte)
        *byte = it->second;
    return 1;
}

// The result 0 also stands for a character the page lacks; mer_cp_byte tells that apart from
// U+0000.
uint8_t mer_lang_cp_byte(uint32_t language, uint16_t c) {
    uint8_t b = 0;
    return mer_cp_byte(mer_lang_codepage(language), c, &b) ? b : 0;
}

// The 41 digits lie in three ranges: 0x18-0x1F are 0-7, 0x7F is 8 and 0x80-0x9F are 9-40.
// mer_escape_char is the inverse, so the two must change together.
int mer_escape_digit(uint16_t c) {
    if (c >= 0x18 && c <= 0x1F)
        return c - 0x18;
    if (c == 0x7F)
        return 8;
    if (c >= 0x80 && c <= 0x9F)
        return 9 + (c - 0x80);
    return -1;
}

uint16_t mer_escape_char(int digit) {
    if (digit >= 0 && digit <= 7)
        return static_cast<uint16_t>(0x18 + digit);
    if (digit == 8)
        return 0x7F;
    if (digit >= 9 && digit <= 40)
        return static_cast<uint16_t>(0x80 + digit - 9);
    return 0;
}

uint32_t mer_u_to_cp(char *out, const uint16_t *word, size_t capacity, int *truncated,
                     uint32_t language) {
    if (!start_bounded(capacity, truncated))
        return 0;
    uint32_t cp = mer_lang_codepage(language);
    out[0] = 0;
    if (!cp || !word)
        return 0;
    const uint8_t *classes = mer_codepage_classtab(cp);
    auto *o = reinterpret_cast<uint8_t *>(out);
    const size_t last = capacity - 1; // the byte kept for the NUL
    size_t pos = 0;
    uint32_t improper = 0;
    for (size_t i = 0; word[i]; ++i) {
        uint16_t c = word[i];
        if (pos >= last) {
            if (truncated)
                *truncated = 1;
            break;
        }
        uint8_t b;
        // Tested before the table lookup, because an escape character copied through could be read
        // back by mer_cp_to_u as a digit.
        if (mer_escape_digit(c) >= 0) {
            // An escape character given as input is not escaped.
            o[pos++] = 0x01;
            ++improper;
        } else if (mer_cp_byte(cp, c, &b)) {
            o[pos++] = b;
            if (improper_byte(classes, b))
                ++improper;
        } else if (last - pos >= kEscapeLength) {
            // For example U+4E2D is 20013: 20013 % 41 = 5, 488 % 41 = 37 and 20013 / 1681 = 11,
            // written as the bytes of U+001D, U+009C and U+0082. The room test above keeps an
            // escape from being cut in the middle.
            unsigned digits[kEscapeLength] = {c % 41u, (c / 41u) % 41u, c / 1681u};
            for (unsigned d : digits) {
                // Code page 9 has no byte for the upper escape characters; 0x01 stands in.
                if (!mer_cp_byte(cp, mer_escape_char(static_cast<int>(d)), &b))
                    b = 0x01;
                o[pos++] = b;
            }
            ++improper;
        } else {
            if (truncated)
                *truncated = 1;
            break;
        }
    }
    o[pos] = 0;
    return improper;
}

// The buffer must hold MER_CONV_MAX bytes, and a longer result is cut without notice.
uint32_t mer_u_to_cp(char *out, const uint16_t *word, uint32_t language) {
    return mer_u_to_cp(out, word, MER_CONV_MAX, nullptr, language);
}

uint32_t mer_cp_to_u(uint16_t *out, const char *word, size_t capacity, int *truncated,
                     uint32_t language) {
    if (!start_bounded(capacity, truncated))
        return 0;
    uint32_t cp = mer_lang_codepage(language);
    out[0] = 0;
    if (!cp || !word)
        return 0;
    const uint16_t *unicode = mer_codepage_tables[cp - 1].unicode;
    const uint8_t *classes = mer_codepage_classtab(cp);
    const size_t last = capacity - 1;
    size_t pos = 0;
    uint32_t improper = 0;
    bool cut = false;
    // Escape characters wait here until three have come together; a shorter run is plain text and
    // is written out unchanged.
    uint16_t pending[kEscapeLength];
    size_t npending = 0;

    auto put = [&](uint16_t u) {
        if (pos >= last) {
            cut = true;
            return;
        }
        out[pos++] = u;
    };
    auto flush = [&] {
        for (size_t k = 0; k < npending && !cut; ++k)
            put(pending[k]);
        npending = 0;
    };

    const auto *w = reinterpret_cast<const uint8_t *>(word);
    for (size_t i = 0; w[i] && !cut; ++i) {
        uint8_t b = w[i];
        uint16_t u = unicode[b];
        if (improper_byte(classes, b))
            ++improper;
        if (mer_escape_digit(u) >= 0) {
            pending[npending++] = u;
            if (npending == kEscapeLength) {
                uint32_t value = static_cast<uint32_t>(mer_escape_digit(pending[0])) +
                                 41u * static_cast<uint32_t>(mer_escape_digit(pending[1])) +
                                 1681u * static_cast<uint32_t>(mer_escape_digit(pending[2]));
                // Three digits can reach 40 + 41 * 40 + 1681 * 40 = 68920, more than a 16-bit unit
                // holds, so the sum is checked before the cast.
                if (value <= 0xFFFF) {
                    npending = 0;
                    put(static_cast<uint16_t>(value));
                } else {
                    // Three escape characters that name no UTF-16 unit stay as they are.
                    flush();
                }
            }
            continue;
        }
        // An ordinary character ends an unfinished run, which must be written first to keep the
        // order.
        flush();
        put(u);
    }
    // The word may end inside a run of one or two escape characters.
    if (!cut)
        flush();
    if (cut && truncated)
        *truncated = 1;
    out[pos] = 0;
    return improper;
}

uint32_t mer_cp_to_u(uint16_t *out, const char *word, uint32_t language) {
    return mer_cp_to_u(out, word, MER_CONV_MAX, nullptr, language);
}

namespace {

bool is_high(uint16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low(uint16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Whether the capital eth is rewritten to U+0110 for a code page (0: no language known).
// It depends on the code page only, so it is worked out once for each of them.
bool rewrite_eth(uint32_t codepage) {
    static const std::array<bool, MER_CP_COUNT + 1> rewrite = [] {
        std::array<bool, MER_CP_COUNT + 1> r{};
        r[0] = true;
        // True where the page has a byte for U+0110 but none for U+00D0; a page with its own eth
        // keeps it.
        for (uint32_t cp = 1; cp <= MER_CP_COUNT; ++cp)
            r[cp] = !mer_cp_byte(cp, 0x00D0, nullptr) && mer_cp_byte(cp, 0x0110, nullptr);
        return r;
    }();
    return codepage <= MER_CP_COUNT && rewrite[codepage];
}

size_t normalize_with(uint16_t *out, const uint16_t *word, size_t capacity, int *truncated,
                      bool eth) {
    if (!start_bounded(capacity, truncated))
        return 0;
    const size_t last = capacity - 1;
    size_t pos = 0;
    bool full = false;
    auto put = [&](uint16_t u) {
        if (pos >= last) {
            full = true;
            return false;
        }
        out[pos++] = u;
        return true;
    };
    for (size_t i = 0; word && word[i] && !full; ++i) {
        uint16_t c = word[i];
        // Reading word[i + 1] stays inside the word: word[i] is not 0, so at worst the next unit
        // is the NUL, which is no low surrogate.
        if (is_high(c) && is_low(word[i + 1])) {
            // A supplementary character is written whole or not at all.
            if (last - pos < 2) {
                full = true;
                break;
            }
            out[pos++] = c;
            out[pos++] = word[++i];
            continue;
        }
        if (is_high(c) || is_low(c))
            continue; // a lone surrogate is dropped
        switch (c) {
        // S and T with comma below, as used in Romanian, become the letters with cedilla, so both
        // spellings give the same word.
        case 0x0218:
            c = 0x015E;
            break;
        case 0x0219:
            c = 0x015F;
            break;
        case 0x021A:
            c = 0x0162;
            break;
        case 0x021B:
            c = 0x0163;
            break;
        // Both capitals look like U+0110, the D with stroke. Without eth they stay as they are.
        case 0x0189:
        case 0x00D0:
            if (eth)
                c = 0x0110;
            break;
        case 0x00A0:
            c = 0x0020;
            break;
        case 0x2010:
            c = '-';
            break;
        case 0x2019:
            c = '\'';
            break;
        case 0x2024:
            c = '.';
            break;
        case 0x00B7:
        case 0x2022:
            // The Catalan geminate: l·l is written with the letter l with middle dot.
            if (pos > 0 && (out[pos - 1] == 'l' || out[pos - 1] == 'L')) {
                // The l already written is replaced in place, so this needs no room: the three
                // units of l·l become two, U+0140 and l. After another character the dot is kept,
                // and a bullet is turned into a middle dot.
                out[pos - 1] = out[pos - 1] == 'l' ? 0x0140 : 0x013F;
                continue;
            }
            c = 0x00B7;
            break;
        default:
            // Besides the spaces of various widths this takes in the zero-width space U+200B,
            // which becomes an ordinary space.
            if (c >= 0x2000 && c <= 0x200B)
                c = 0x0020;
            break;
        }
        put(c);
    }
    if (full && truncated)
        *truncated = 1;
    out[pos] = 0;
    return pos;
}

} // namespace

// With no language to consult, the eth is rewritten unconditionally; mer_u_normalize_for decides
// it by the language's code page.
size_t mer_u_normalize(uint16_t *out, const uint16_t *word, size_t capacity, int *truncated) {
    return normalize_with(out, word, capacity, truncated, true);
}

size_t mer_u_normalize_for(uint16_t *out, const uint16_t *word, size_t capacity, int *truncated,
                           uint32_t language) {
    return normalize_with(out, word, capacity, truncated, rewrite_eth(mer_lang_codepage(language)));
}

int mer_u_strip_marks(uint16_t *out, const uint16_t *word, size_t capacity, uint32_t language,
                      int *truncated) {
    if (!start_bounded(capacity, truncated))
        return 0;
    // For languages other than Arabic and Hebrew nothing counts as a mark, so the word is copied
    // as it is and the result is 0.
    auto isMark = [language](uint16_t c) {
        if (language == MER_ARABIC)
            return c >= 0x064B && c <= 0x0652;
        // The ranges leave out U+05A2 and U+05BA, which therefore stay in the word.
        if (language == MER_HEBREW)
            return (c >= 0x0591 && c <= 0x05A1) || (c >= 0x05A3 && c <= 0x05B9) ||
                   (c >= 0x05BB && c <= 0x05C4);
        return false;
    };
    const size_t last = capacity - 1;
    size_t pos = 0;
    int removed = 0;
    for (size_t i = 0; word && word[i]; ++i) {
        // Marks are tested before the room is, so marks that follow a full output are dropped
        // without being reported as a cut.
        if (isMark(word[i])) {
            removed = 1;
            continue;
        }
        if (pos >= last) {
            if (truncated)
                *truncated = 1;
            break;
        }
        out[pos++] = word[i];
    }
    out[pos] = 0;
    return removed;
}

} // namespace quorlex
