// mkchartables: writes source/engine/text/chartables_tables.cpp, the engine's letter tables.
//
//     mkchartables OUTPUT.cpp
//
// Every table is derived from the Unicode properties (ICU) of the characters of the engine's
// code pages (engine/text/codepage_tables.cpp); the per-language tables start from ICU's exemplar
// characters of each language and get the corrections listed below. The output is committed,
// so that a later ICU cannot shift the tables silently: run the tool again after changing it
// and review the difference.

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ulocdata.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uset.h>
#include <unicode/usetiter.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "tool_support.h"

using namespace quorlex;

namespace {

constexpr int kPages = 10;
constexpr int kLanguages = 39;

// Reference character sets whose repertoire tells real characters from the filler code points
// that keep a code page one to one. Code pages 1 and 9 have none (their Latin-1 range is
// settled by the rules in classOf).
const char *const kReference[kPages] = {
    nullptr,      "windows-1251", "windows-1250", "windows-1253", "windows-1254",
    "ISO-8859-6", "ISO-8859-8",   "TIS-620",      nullptr,        "ISO-8859-13"};

struct Page {
    const uint16_t *unicode = nullptr;
    bool filler[256] = {};
    uint8_t cls[256] = {};
    uint8_t lower[256] = {};
    uint8_t base[256] = {};
    uint8_t upper[256] = {};
};

Page pages[kPages];

bool referenceHas(UConverter *conv, UChar32 c) {
    if (!conv)
        return true;
    UChar in[2] = {static_cast<UChar>(c), 0};
    char out[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv, out, sizeof out, in, 1, &status);
    return U_SUCCESS(status) && n > 0;
}

uint8_t classOf(int page, int byte) {
    const int cpNo = page + 1;
    UChar32 c = pages[page].unicode[byte];
    if (byte == 0 || byte == 0x7F || pages[page].filler[byte])
        return 0;
    // Fixed rules of the engine's classes.
    if (c == '\'' || c == '-' || c == '.')
        return MER_CL_SYMBOL | MER_CL_MARK;
    if (c == 0x00B7) // middle dot: a word-internal mark in the Western page (Catalan l.l)
        return cpNo == 1 ? (MER_CL_SYMBOL | MER_CL_MARK) : 0;
    if (cpNo <= 5 && c >= 0x00A0 && c <= 0x00BF) {
        if (cpNo == 1 && (c == 0x00AA || c == 0x00BA))
            return MER_CL_SYMBOL; // ordinal indicators
        return 0;
    }
    if (c == 0x00DF || c == 0x0149 || c == 0x0390 || c == 0x03B0 || c == 0x03C2)
        return MER_CL_NOCASE;
    if (cpNo == 8) {
        if ((c >= 0x0E48 && c <= 0x0E4D) || c == 0x0E2F || c == 0x0E3A || c == 0x0E46)
            return MER_CL_SYMBOL | MER_CL_MARK;
        if (c == 0x0E4E)
            return MER_CL_SYMBOL;
        if (c >= 0x0E50 && c <= 0x0E59)
            return MER_CL_DIGIT | MER_CL_SYMBOL;
    }
    const bool script = cpNo == 6 || cpNo == 7 || cpNo == 8; // Arabic, Hebrew, Thai letters
    // The Latin-1 letters those pages keep (the micro sign) are symbols there.
    if (script && c >= 0x80 && c < 0x0100 && u_isalpha(c))
        return MER_CL_SYMBOL;
    uint8_t hex = ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) ? MER_CL_HEX : 0;
    switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_TITLECASE_LETTER:
        return script ? 17 : MER_CL_UPPER | hex;
    case U_LOWERCASE_LETTER:
        return script ? 17 : MER_CL_LOWER | hex;
    case U_OTHER_LETTER:
    case U_MODIFIER_LETTER:
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
        return script ? 17 : MER_CL_NOCASE;
    case U_DECIMAL_DIGIT_NUMBER:
        return MER_CL_DIGIT;
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
        return 0;
    default: // punctuation, symbols, separators, other numbers
        return MER_CL_SYMBOL;
    }
}

bool isLetter(int page, int byte) { return (pages[page].cls[byte] & MER_CL_LETTER) != 0; }

// The letter byte of a code point in a page, -1 when the page has none.
int letterByte(int page, UChar32 c) {
    if (c < 0 || c > 0xFFFF)
        return -1;
    uint8_t b;
    if (!mer_cp_byte(page + 1, static_cast<uint16_t>(c), &b) || !isLetter(page, b))
        return -1;
    return b;
}

// Special base letters: ligatures and letters whose decomposition does not give their base.
UChar32 specialBase(UChar32 c) {
    switch (c) {
    case 0x00E6:
        return 'e';
    case 0x00C6:
        return 'E';
    case 0x0153:
        return 'e';
    case 0x0152:
        return 'E';
    case 0x0133:
        return 'y';
    case 0x0132:
        return 'Y';
    case 0x00DF:
        return 's';
    case 0x0149:
        return 'n';
    case 0x0140:
        return 'l';
    case 0x013F:
        return 'L';
    default:
        return -1;
    }
}

UChar32 decomposedBase(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString d;
    if (U_FAILURE(status) || !nfd->getDecomposition(c, d) || d.isEmpty())
        return c;
    return d.char32At(0);
}

void buildPages() {
    for (int p = 0; p < kPages; ++p) {
        Page &pg = pages[p];
        pg.unicode = mer_cp_unicode(p + 1);
        UConverter *conv = nullptr;
        if (kReference[p]) {
            UErrorCode status = U_ZERO_ERROR;
            conv = ucnv_open(kReference[p], &status);
            if (U_FAILURE(status)) {
                std::fprintf(stderr, "mkchartables: no converter %s\n", kReference[p]);
                conv = nullptr;
            }
        }
        for (int b = 0; b < 256; ++b) {
            UChar32 c = pg.unicode[b];
            bool filler = b >= 0x80 && c >= 0x80 && c <= 0x9F;
            if (b >= 0x80 && c >= 0xA0 && c <= 0xFF && !referenceHas(conv, c))
                filler = true;
            pg.filler[b] = filler;
        }
        if (conv)
            ucnv_close(conv);
        for (int b = 0; b < 256; ++b)
            pg.cls[b] = classOf(p, b);
        // The Turkish page pairs dotted and dotless i the Turkish way (I with dotless i,
        // capital I with dot with i): Turkish is the only language that uses it.
        const bool turkish = p + 1 == 5;
        for (int b = 0; b < 256; ++b) {
            pg.lower[b] = pg.upper[b] = pg.base[b] = static_cast<uint8_t>(b);
            UChar32 c = pg.unicode[b];
            if (pg.cls[b] & MER_CL_UPPER) {
                int l = letterByte(p, turkish && c == 'I' ? 0x0131 : u_tolower(c));
                if (l >= 0)
                    pg.lower[b] = static_cast<uint8_t>(l);
            }
            if (pg.cls[b] & MER_CL_LOWER) {
                int u = letterByte(p, turkish && c == 'i' ? 0x0130 : u_toupper(c));
                if (u >= 0 && u != b)
                    pg.upper[b] = static_cast<uint8_t>(u);
            }
            if (isLetter(p, b)) {
                UChar32 s = specialBase(c);
                int bb = letterByte(p, s >= 0 ? s : decomposedBase(c));
                if (bb >= 0)
                    pg.base[b] = static_cast<uint8_t>(bb);
            }
        }
    }
}

// ---- Mnemonic composition --------------------------------------------------------------

// The marks: ASCII punctuation that, written after a base letter, adds a diacritic (through
// canonical composition) or names a special letter.
struct Mark {
    char ascii;
    UChar32 combining; // 0 for a mark that only has special letters
};
const Mark kMarks[] = {
    {'!', 0x0327}, // cedilla: c! -> c with cedilla
    {'#', 0x030C}, // caron: s# -> s with caron
    {'(', 0x0306}, // breve: a( -> a with breve
    {'*', 0x030A}, // ring above: a* -> a with ring
    {'+', 0x0304}, // macron: a+ -> a with macron
    {',', 0x0328}, // ogonek: a, -> a with ogonek
    {'-', 0},      // stroke: o- l- d- (and &- for eth)
    {'.', 0x0307}, // dot above: z. e. I.
    {':', 0x0308}, // diaeresis: u: -> u with diaeresis
    {'<', 0x0300}, // grave accent
    {'=', 0x030B}, // double acute: o= -> o with double acute
    {'>', 0x0301}, // acute accent
    {'?', 0},      // other forms: l? (l with middle dot), n? (apostrophe n), i? (dotless i)
    {'@', 0},      // special letters: s@ (sharp s), t@ T@ (thorn)
    {'^', 0x0302}, // circumflex
    {'_', 0},      // ligatures: a_ (ae), o_ (oe), i_ (ij); &_ capital eth
    {'~', 0x0303}, // tilde
};

UChar32 specialComposition(char base, char mark) {
    static const std::map<std::pair<char, char>, UChar32> table = {
        {{'o', '-'}, 0x00F8}, {{'O', '-'}, 0x00D8}, {{'l', '-'}, 0x0142}, {{'L', '-'}, 0x0141},
        {{'d', '-'}, 0x0111}, {{'D', '-'}, 0x0110}, {{'&', '-'}, 0x00F0}, {{'&', '_'}, 0x00D0},
        {{'l', '?'}, 0x0140}, {{'L', '?'}, 0x013F}, {{'n', '?'}, 0x0149}, {{'i', '?'}, 0x0131},
        {{'s', '@'}, 0x00DF}, {{'t', '@'}, 0x00FE}, {{'T', '@'}, 0x00DE}, {{'a', '_'}, 0x00E6},
        {{'A', '_'}, 0x00C6}, {{'o', '_'}, 0x0153}, {{'O', '_'}, 0x0152}, {{'i', '_'}, 0x0133},
        {{'I', '_'}, 0x0132},
    };
    auto it = table.find({base, mark});
    return it == table.end() ? -1 : it->second;
}

UChar32 composeOf(char base, const Mark &mark) {
    if (!mark.combining)
        return specialComposition(base, mark.ascii);
    if (base == '&')
        return -1;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    UChar32 c = U_FAILURE(status) ? U_SENTINEL : nfc->composePair(base, mark.combining);
    return c < 0 ? -1 : c;
}

struct Compose {
    std::string bases, marks;
    uint8_t ascii_class[128] = {};
    std::vector<uint8_t> matrix;
};
Compose compose[kPages];

void buildCompose() {
    std::string candidates = "&";
    for (char c = 'A'; c <= 'Z'; ++c)
        candidates += c;
    for (char c = 'a'; c <= 'z'; ++c)
        candidates += c;
    for (int p = 0; p < kPages; ++p) {
        std::map<std::pair<char, char>, int> found;
        std::set<char> bases, marks;
        for (char b : candidates)
            for (const Mark &m : kMarks) {
                int byte = letterByte(p, composeOf(b, m));
                if (byte >= 0x80) {
                    found[{b, m.ascii}] = byte;
                    bases.insert(b);
                    marks.insert(m.ascii);
                }
            }
        Compose &cm = compose[p];
        cm.bases.assign(bases.begin(), bases.end());
        cm.marks.assign(marks.begin(), marks.end());
        for (size_t i = 0; i < cm.bases.size(); ++i)
            cm.ascii_class[static_cast<uint8_t>(cm.bases[i])] =
                static_cast<uint8_t>(MER_COMPOSE_BASE | i);
        for (size_t i = 0; i < cm.marks.size(); ++i)
            cm.ascii_class[static_cast<uint8_t>(cm.marks[i])] =
                static_cast<uint8_t>(MER_COMPOSE_MARK | i);
        cm.matrix.assign(cm.bases.size() * cm.marks.size(), 0);
        for (auto &[pair, byte] : found)
            cm.matrix[cm.bases.find(pair.first) * cm.marks.size() + cm.marks.find(pair.second)] =
                static_cast<uint8_t>(byte);
    }
}

// ---- Per-language tables ---------------------------------------------------------------

struct LangInfo {
    std::vector<const char *> locales; // ICU locales whose letters the language has
    bool latin;                        // Latin script: every ASCII letter is a word letter
};

// Indexed by engine language - 1.
const LangInfo kLangs[kLanguages] = {
    {{"en"}, true},  {{"de"}, true},       {{"fr"}, true},  {{"es"}, true},  {{"it"}, true},
    {{"en"}, true},  {{"sv"}, true},       {{"da"}, true},  {{"nb"}, true},  {{"nl"}, true},
    {{"pt"}, true},  {{"pt"}, true},       {{"fr"}, true},  {{"de"}, true},  {{"nb", "nn"}, true},
    {{"fi"}, true},  {{"ca"}, true},       {{"ru"}, false}, {{"uk"}, false}, {{"bg"}, false},
    {{"sr"}, false}, {{"cs", "sk"}, true}, {{"pl"}, true},  {{"ro"}, true},  {{"el"}, false},
    {{"tr"}, true},  {{"is"}, true},       {{"hu"}, true},  {{"en"}, true},  {{"cs", "sk"}, true},
    {{"ar"}, false}, {{"hr"}, true},       {{"et"}, true},  {{"he"}, false}, {{"lv"}, true},
    {{"lt"}, true},  {{"sl"}, true},       {{"th"}, false}, {{"vi"}, true},
};

// Languages that share one character table: each language -> the language whose table it uses.
int sharedWith(int lang) {
    switch (lang) {
    case 6:
    case 29:
        return 1;
    case 14:
        return 2;
    case 13:
        return 3;
    case 15:
        return 9;
    case 12:
        return 11;
    case 30:
        return 22;
    default:
        return lang;
    }
}

const uint8_t kAccentKinds[kLanguages] = {
    0, 0, 64, 64, 64, 0, 0, 80, 80, 80, 0, 0,  64, 0, 80, 64, 0,  0, 0,  0,
    0, 0, 0,  80, 0,  0, 0, 0,  0,  0,  0, 64, 64, 0, 64, 64, 64, 0, 80,
};

// The rewriting that words get before conversion: letters written with a comma below become
// their cedilla forms, which the Central European page has.
UChar32 rewrite(UChar32 c) {
    switch (c) {
    case 0x0218:
        return 0x015E;
    case 0x0219:
        return 0x015F;
    case 0x021A:
        return 0x0162;
    case 0x021B:
        return 0x0163;
    default:
        return c;
    }
}

void addSet(std::set<UChar32> &out, const char *locale, ULocaleDataExemplarSetType type) {
    UErrorCode status = U_ZERO_ERROR;
    ULocaleData *uld = ulocdata_open(locale, &status);
    if (U_FAILURE(status))
        return;
    USet *set = ulocdata_getExemplarSet(uld, nullptr, USET_ADD_CASE_MAPPINGS, type, &status);
    ulocdata_close(uld);
    if (U_FAILURE(status) || !set)
        return;
    const icu::UnicodeSet *us = icu::UnicodeSet::fromUSet(set);
    UErrorCode ns = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(ns);
    for (int32_t i = 0; i < us->getRangeCount(); ++i)
        for (UChar32 c = us->getRangeStart(i); c <= us->getRangeEnd(i); ++c)
            out.insert(rewrite(c));
    // Strings (letters written with combining marks) count when they compose into one letter.
    icu::UnicodeSetIterator it(*us);
    while (it.next()) {
        if (!it.isString())
            continue;
        UErrorCode s2 = U_ZERO_ERROR;
        icu::UnicodeString composed = nfc->normalize(it.getString(), s2);
        if (U_SUCCESS(s2) && composed.countChar32() == 1)
            out.insert(rewrite(composed.char32At(0)));
    }
    uset_close(set);
}

// Hand corrections of the letter sets, by engine language.
void correctLetters(int lang, std::set<UChar32> &standard, std::set<UChar32> &all) {
    auto both = [&](std::initializer_list<UChar32> cs) {
        for (UChar32 c : cs) {
            standard.insert(c);
            all.insert(c);
        }
    };
    switch (lang) {
    case 10: // Dutch: the ij ligature stands for the letter pair
        both({0x0133, 0x0132});
        break;
    case 17: // Catalan: the geminate l (l with middle dot)
        both({0x0140, 0x013F});
        break;
    case 2: // German: sharp s (Swiss German shares the table)
        both({0x00DF});
        break;
    default:
        break;
    }
}

bool isVowelBase(int lang, UChar32 lower) {
    static const std::set<int> yVowel = {7, 8, 9, 15, 16, 22, 23, 27, 30, 36, 39};
    switch (lower) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
        return true;
    case 'y':
        return yVowel.count(lang) != 0;
    default:
        return false;
    }
}

bool isScriptVowel(UChar32 c) {
    static const std::set<UChar32> vowels = {
        // Greek
        0x03B1, 0x03B5, 0x03B7, 0x03B9, 0x03BF, 0x03C5, 0x03C9, 0x0391, 0x0395, 0x0397, 0x0399,
        0x039F, 0x03A5, 0x03A9,
        // Cyrillic
        0x0430, 0x0435, 0x0451, 0x0438, 0x043E, 0x0443, 0x044B, 0x044D, 0x044E, 0x044F, 0x0456,
        0x0457, 0x0454, 0x0410, 0x0415, 0x0401, 0x0418, 0x041E, 0x0423, 0x042B, 0x042D, 0x042E,
        0x042F, 0x0406, 0x0407, 0x0404,
        // Arabic vowel letters
        0x0622, 0x0623, 0x0625, 0x0627, 0x0648, 0x0649, 0x064A,
        // Hebrew vowel letters
        0x05D0, 0x05D4, 0x05D5, 0x05D9,
        // Latin vowels without a decomposition
        0x00E6, 0x00C6, 0x00F8, 0x00D8, 0x0153, 0x0152, 0x0131, 0x0133, 0x0132};
    if (vowels.count(c))
        return true;
    return (c >= 0x0E30 && c <= 0x0E39) || (c >= 0x0E40 && c <= 0x0E44); // Thai vowels
}

std::vector<std::vector<uint8_t>> langTables;
uint8_t langRow[kLanguages];

std::vector<uint8_t> buildLanguage(int lang) {
    const LangInfo &info = kLangs[lang - 1];
    const int p = static_cast<int>(mer_lang_codepage(lang)) - 1;
    const Page &pg = pages[p];
    std::set<UChar32> standard, all;
    // Languages that share a table take the letters of every language that uses it.
    for (int other = 1; other <= kLanguages; ++other) {
        if (sharedWith(other) != lang)
            continue;
        for (const char *loc : kLangs[other - 1].locales) {
            addSet(standard, loc, ULOCDATA_ES_STANDARD);
            addSet(all, loc, ULOCDATA_ES_STANDARD);
            addSet(all, loc, ULOCDATA_ES_AUXILIARY);
        }
    }
    correctLetters(lang, standard, all);
    if (info.latin)
        for (UChar32 c = 'A'; c <= 'z'; ++c)
            if (u_isalpha(c))
                all.insert(c);
    const bool scriptPage = p + 1 == 6 || p + 1 == 7 || p + 1 == 8;

    std::vector<uint8_t> t(256, 0);
    for (int b = 1; b < 256; ++b) {
        // Thai tone marks and the repetition mark belong to the words they stand in.
        if (p + 1 == 8 && (pg.cls[b] & MER_CL_MARK) && pg.unicode[b] >= 0x0E00)
            t[b] |= MER_LC_WORD;
        if (!isLetter(p, b))
            continue;
        UChar32 c = pg.unicode[b];
        bool has = scriptPage || all.count(c) || all.count(u_tolower(c));
        if (!has)
            continue;
        t[b] |= MER_LC_WORD;
        if (pg.cls[b] & MER_CL_UPPER)
            t[b] |= MER_LC_UPPER;
        if (pg.cls[b] & MER_CL_LOWER)
            t[b] |= MER_LC_LOWER;
        // Vowels.
        UChar32 lower = u_tolower(c);
        UChar32 baseLetter = u_tolower(pg.unicode[pg.base[b]]);
        bool vowel;
        if (lang == 1) // English: the five plain vowels only
            vowel = lower == 'a' || lower == 'e' || lower == 'i' || lower == 'o' || lower == 'u';
        else if (isScriptVowel(lower) || isScriptVowel(c))
            vowel = true;
        else if (isScriptVowel(baseLetter) && baseLetter >= 0x0370)
            vowel = true; // accented Greek and Cyrillic vowels
        else
            vowel = baseLetter < 0x80 && isVowelBase(lang, baseLetter);
        if (lang == 3 && lower == 'h')
            vowel = true; // French: h counts with the vowels (elision before a mute h)
        if (vowel)
            t[b] |= MER_LC_VOWEL;
        // Accent-bearing letters: letters of the language's own alphabet with a base letter
        // of their own, and those base letters.
        // Ligatures and special letters (sharp s, ij, oe) have a base letter but no accent.
        bool own = standard.count(c) || standard.count(lower);
        if (own && pg.base[b] != b && specialBase(c) < 0) {
            t[b] |= MER_LC_ACCENT;
            t[pg.base[b]] |= MER_LC_ACCENT;
            int upperBase = pg.upper[pg.base[b]];
            int lowerBase = pg.lower[pg.base[b]];
            t[upperBase] |= MER_LC_ACCENT;
            t[lowerBase] |= MER_LC_ACCENT;
            if (b >= 0x80)
                t[b] |= MER_LC_VARIANT;
        }
    }
    // The word-internal marks and the hyphenation marks.
    for (int b : {int('\''), int('-'), int('.'), 4, 5, 6})
        t[b] |= MER_LC_WORD;
    if (lang == 17) { // Catalan: the middle dot of l.l
        uint8_t dot;
        if (mer_cp_byte(1, 0x00B7, &dot))
            t[dot] |= MER_LC_WORD;
    }
    // Bytes that may follow a word.
    for (int b : std::initializer_list<int>{0, ' ', '!', '"', '$', '&', '\'', ')', ',', '-', '.',
                                            ':', ';', '<', '>', '?', '`'})
        t[b] |= MER_LC_FOLLOW;
    std::vector<UChar32> quotes;
    switch (lang) {
    case 3:
    case 4:
    case 5:
    case 9:
    case 11:
    case 17:
    case 2:
    case 34:
        quotes = {0x00AB, 0x00BB};
        break;
    case 33:
    case 35:
    case 36:
        quotes = {0x00AB, 0x00BB, 0x201C, 0x201D, 0x201E};
        break;
    default:
        break;
    }
    for (UChar32 q : quotes) {
        uint8_t b;
        if (mer_cp_byte(p + 1, static_cast<uint16_t>(q), &b) && !pg.filler[b])
            t[b] |= MER_LC_FOLLOW;
    }
    return t;
}

void buildLanguages() {
    std::map<int, int> rowOf;
    for (int lang = 1; lang <= kLanguages; ++lang) {
        int owner = sharedWith(lang);
        if (!rowOf.count(owner)) {
            rowOf[owner] = static_cast<int>(langTables.size());
            langTables.push_back(buildLanguage(owner));
        }
        langRow[lang - 1] = static_cast<uint8_t>(rowOf[owner]);
    }
}

// ---- Output ----------------------------------------------------------------------------

void writeBytes(FILE *f, const uint8_t *bytes, size_t n, const char *indent) {
    for (size_t i = 0; i < n; ++i) {
        if (i % 16 == 0)
            std::fprintf(f, "%s", indent);
        std::fprintf(f, "0x%02X,%s", bytes[i], (i % 16 == 15 || i + 1 == n) ? "\n" : " ");
    }
}

void writePageTables(FILE *f, const char *name, uint8_t (Page::*table)[256]) {
    std::fprintf(f, "const uint8_t %s[kCodePages][256] = {\n", name);
    for (int p = 0; p < kPages; ++p) {
        std::fprintf(f, "    // code page %d\n    {\n", p + 1);
        writeBytes(f, &(pages[p].*table)[0], 256, "        ");
        std::fprintf(f, "    },\n");
    }
    std::fprintf(f, "};\n\n");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkchartables OUTPUT.cpp\n");
        return 2;
    }
    buildPages();
    buildCompose();
    buildLanguages();

    // Written to memory, then to the file whole and durably.
    char *text = nullptr;
    std::size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    if (!f) {
        std::perror("mkchartables");
        return 1;
    }
    std::fprintf(f,
                 "// Generated by tools/mkchartables from the engine's code pages and the "
                 "Unicode data of ICU %s;\n// do not edit: change the tool and run it "
                 "again.\n// clang-format off\n",
                 U_ICU_VERSION);
    std::fprintf(f, "#include \"engine/text/chartables_data.h\"\n\nnamespace quorlex::chartables "
                    "{\n\n");
    writePageTables(f, "kClass", &Page::cls);
    writePageTables(f, "kLower", &Page::lower);
    writePageTables(f, "kBase", &Page::base);
    writePageTables(f, "kUpper", &Page::upper);

    std::fprintf(f, "const uint32_t kLangTableCount = %zu;\n\n", langTables.size());
    std::fprintf(f, "const uint8_t kLangTables[][256] = {\n");
    for (size_t i = 0; i < langTables.size(); ++i) {
        std::fprintf(f, "    // row %zu:", i);
        for (int lang = 1; lang <= kLanguages; ++lang)
            if (langRow[lang - 1] == i)
                std::fprintf(f, " %s", mer_lang_name(lang));
        std::fprintf(f, "\n    {\n");
        writeBytes(f, langTables[i].data(), 256, "        ");
        std::fprintf(f, "    },\n");
    }
    std::fprintf(f, "};\n\n");
    std::fprintf(f, "const uint8_t kLangTableRow[kLanguages] = {\n");
    writeBytes(f, langRow, kLanguages, "    ");
    std::fprintf(f, "};\n\n");
    std::fprintf(f, "const uint8_t kAccentKind[kLanguages] = {\n");
    writeBytes(f, kAccentKinds, kLanguages, "    ");
    std::fprintf(f, "};\n\n");

    for (int p = 0; p < kPages; ++p) {
        const Compose &cm = compose[p];
        std::fprintf(f, "// code page %d: bases \"%s\", marks \"%s\"\n", p + 1, cm.bases.c_str(),
                     cm.marks.c_str());
        std::fprintf(f, "static const uint8_t kMatrix%d[] = {\n", p + 1);
        if (cm.matrix.empty())
            std::fprintf(f, "    0x00,\n");
        else
            writeBytes(f, cm.matrix.data(), cm.matrix.size(), "    ");
        std::fprintf(f, "};\n");
    }
    std::fprintf(f, "\nconst mer_compose_table kCompose[kCodePages] = {\n");
    for (int p = 0; p < kPages; ++p) {
        const Compose &cm = compose[p];
        std::fprintf(f, "    {0x60, %zu, %zu,\n     {\n", cm.bases.size(), cm.marks.size());
        writeBytes(f, cm.ascii_class, 128, "         ");
        std::fprintf(f, "     },\n     kMatrix%d},\n", p + 1);
    }
    std::fprintf(f, "};\n\n} // namespace quorlex::chartables\n");
    if (std::fclose(f) != 0) {
        std::perror("mkchartables");
        return 1;
    }
    const std::string generated(text, size);
    std::free(text);
    std::string error;
    if (!quorlex::tools::WriteFileWhole(argv[1], generated, error)) {
        std::fprintf(stderr, "mkchartables: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
