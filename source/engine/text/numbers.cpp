/*
 * Checks words that start with digits, such as 21st, and offers corrected forms. Both entry points
 * validate their input, split the word with parse_word, then branch on the language. Where the
 * suffix depends on the number, a small rule function turns the last digits or the value into an
 * index into the language's suffix groups, so those indexes and the order of the table entries
 * must change together. The tables are converted from UTF-8 to code-page bytes on first use and
 * only read afterwards. Suggestions go through Output, which stays within the caller's slots.
 */
#include "engine/text/numbers.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "engine/text/numbers_tables.h"

namespace quorlex {

namespace {

constexpr size_t kSuffixMax = 64; // longest rest after the digits that is considered

using Group = std::vector<std::string>;

// The suffix tables of every language in its own code page, made once on first use.
struct LanguageSuffixes {
    // The position in this vector is the group number that the rule functions below return; it
    // stays empty for a language without a table.
    std::vector<Group> groups;
};

// Decodes one code point and moves p past it. It handles sequences of one to three bytes and does
// not validate them, so it is meant for the built-in tables, not for input words. Example: the
// bytes C3 A8 give (3 << 6) | 0x28 = 0xE8.
uint16_t next_utf8(const char *&p) {
    auto c = static_cast<uint8_t>(*p++);
    if (c < 0x80)
        return c;
    if ((c & 0xE0) == 0xC0) {
        uint16_t v = static_cast<uint16_t>((c & 0x1F) << 6);
        return static_cast<uint16_t>(v | (static_cast<uint8_t>(*p++) & 0x3F));
    }
    uint16_t v = static_cast<uint16_t>((c & 0x0F) << 12);
    v = static_cast<uint16_t>(v | ((static_cast<uint8_t>(*p++) & 0x3F) << 6));
    return static_cast<uint16_t>(v | (static_cast<uint8_t>(*p++) & 0x3F));
}

const std::array<LanguageSuffixes, MER_LANG_COUNT + 1> &all_suffixes() {
    // A function-local static is initialised once even when several threads arrive together, and
    // later calls only read it. Slot 0 stays empty so that language numbers index the array
    // directly.
    static const std::array<LanguageSuffixes, MER_LANG_COUNT + 1> tables = [] {
        std::array<LanguageSuffixes, MER_LANG_COUNT + 1> t;
        for (uint32_t lang = 1; lang <= MER_LANG_COUNT; ++lang) {
            const char *const *groups = numbers::suffixGroups(lang);
            uint32_t cp = mer_lang_codepage(lang);
            for (; groups && *groups; ++groups) {
                Group g;
                std::string entry;
                for (const char *p = *groups;;) {
                    if (*p == 0 || *p == ' ') {
                        if (!entry.empty())
                            g.push_back(entry);
                        entry.clear();
                        // The terminator and a space both end an entry, so the last entry is
                        // stored before the loop stops. The pointer moves on here only for a
                        // separator; next_utf8 moves it for letters.
                        if (*p++ == 0)
                            break;
                        continue;
                    }
                    // The question mark stays in place when the code page has no byte for the
                    // letter, which keeps the entry's length in step with its letters.
                    uint8_t b = '?';
                    mer_cp_byte(cp, next_utf8(p), &b);
                    entry += static_cast<char>(b);
                }
                t[lang].groups.push_back(g);
            }
        }
        return t;
    }();
    return tables;
}

// The index is not checked, so callers must have passed the language through mer_lang_valid. A
// language without a table yields an empty vector, hence groups[0] may be used only in branches
// whose language has one.
const std::vector<Group> &groups_of(uint32_t language) { return all_suffixes()[language].groups; }

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
bool is_punct(char c) { return c == '-' || c == '\'' || c == '.'; }

bool contains(const Group &g, const std::string &s) {
    for (const std::string &e : g)
        if (e == s)
            return true;
    return false;
}

// The first group that holds s, -1 when none.
int group_holding(const std::vector<Group> &groups, const std::string &s) {
    // Some suffixes stand in several groups, so the result is the lowest group that holds s, not
    // proof that the others lack it. Callers that need the number's own group test that group
    // separately.
    for (size_t i = 0; i < groups.size(); ++i)
        if (contains(groups[i], s))
            return static_cast<int>(i);
    return -1;
}

// A number as its digits.
struct Number {
    std::string digits;
    uint64_t value = 0;
    // Once set it stays set, and value has then wrapped around and must not be compared. The rules
    // that look only at digits still work for numbers of any length.
    bool overflow = false;

    explicit Number(std::string d) : digits(std::move(d)) {
        for (char c : digits) {
            uint64_t v = static_cast<uint64_t>(c - '0');
            // Tests before multiplying. With value 1844674407370955161 a next digit of 5 still
            // gives UINT64_MAX exactly, while 6 makes the limit one smaller and is reported as
            // overflow.
            if (value > (UINT64_MAX - v) / 10)
                overflow = true;
            value = value * 10 + v;
        }
    }
    // Needs at least one digit, which parse_word ensures by refusing words without any.
    char last() const { return digits.back(); }
    // The digit before the last one, 0 when none.
    char tens() const { return digits.size() >= 2 ? digits[digits.size() - 2] : 0; }
    bool zero() const { return digits.find_first_not_of('0') == std::string::npos; }
    // The number is a multiple of 10^k (and not written with fewer digits than that).
    bool multiple_of_pow10(size_t k) const {
        // For k = 2, "50" fails here and "100" goes on to the comparison of its last two digits.
        if (digits.size() < k + 1 && !zero())
            return false;
        // A zero written with fewer than k digits still counts as a multiple. Leaving here also
        // keeps digits.size() - k below from wrapping.
        if (digits.size() < k)
            return zero();
        return digits.compare(digits.size() - k, k, std::string(k, '0')) == 0;
    }
};

// Needs the value of the number: the rules that compare it with small numbers.
bool needs_value(uint32_t language) {
    // Languages listed here refuse an overflowing number instead of comparing its wrapped value. A
    // language whose rule starts reading Number::value has to be added.
    switch (language) {
    case MER_FRENCH:
    case MER_CANADIAN_FRENCH:
    case MER_HUNGARIAN:
        return true;
    default:
        return false;
    }
}

// The tens digit decides first: 11, 12 and 13 take "th", as do 111 and 112, while 21 takes "st". A
// one-digit number has tens() 0, which differs from the character '1', so 1 gives "st".
std::string english_expected(const Number &n) {
    if (n.tens() != '1') {
        if (n.last() == '1')
            return "st";
        if (n.last() == '2')
            return "nd";
        if (n.last() == '3')
            return "rd";
    }
    return "th";
}

// Compares the value and not the last digit, so 21 falls in the last group and "01" counts as 1.
int french_group(const Number &n) {
    if (n.value == 1)
        return 0;
    if (n.value == 2)
        return 1;
    return 2;
}

// -1 when the number has no group.
int bulgarian_group(const Number &n) {
    char d = n.last(), t = n.tens();
    if (d == '0') {
        // Zero has no suffix group, so callers must test for -1 before indexing. Otherwise 100
        // gives 4, 20 gives 2, 7 gives 3, and 11 to 19 give 2 because of their tens digit.
        if (n.zero())
            return -1;
        return n.multiple_of_pow10(2) ? 4 : 2;
    }
    if (t != '1') {
        if (d >= '1' && d <= '3')
            return d - '1';
        if (d == '7' || d == '8')
            return 3;
    }
    return 2;
}

int polish_group(const Number &n) {
    char d = n.last(), t = n.tens();
    if (d == '0') {
        // The largest power is tested first because a million is also a multiple of a thousand and
        // of a hundred. So 2000000 gives 0, 5000 gives 7, 300 gives 6 and 20 gives 4.
        if (n.zero() || n.multiple_of_pow10(6))
            return 0;
        if (n.multiple_of_pow10(3))
            return 7;
        if (n.multiple_of_pow10(2))
            return 6;
        return 4;
    }
    if (t != '1') {
        if (d >= '1' && d <= '3')
            return d - '0';
        if (d == '7' || d == '8')
            return 5;
    }
    return 4;
}

// Index of the expected suffix in the Turkish table ('inci, 'ıncı, 'uncu, 'üncü).
int turkish_expected(const Number &n) {
    char d = n.last(), t = n.tens();
    // tens() is 0 for a single digit and '0' for a written zero; only numbers of two or more
    // digits enter this block. Within it, 100 gives 3, 1000 gives 0, 1000000 gives 2, 30 gives 2,
    // 40 gives 1 and 20 gives 0.
    if (d == '0' && t != 0) {
        if (t == '0') {
            if (n.multiple_of_pow10(6))
                return 2;
            if (n.multiple_of_pow10(3))
                return 0;
            return 3;
        }
        if (t == '1' || t == '3')
            return 2;
        if (t == '4' || t == '6' || t == '9')
            return 1;
        return 0;
    }
    if (d == '3' || d == '4')
        return 3;
    if (d == '6')
        return 1;
    if (d == '9')
        return 2;
    return 0;
}

// Picks between the two number-dependent groups: 1, 2, 21 and 32 give 2, while 5, 11 and 12 give
// 1. Group 0 fits every number, so it is never returned here.
int estonian_group(const Number &n) {
    return (n.last() == '1' || n.last() == '2') && n.tens() != '1' ? 2 : 1;
}

// A word split into its number, its rest and the rest's lower-cased suffix.
struct Parsed {
    // The suffix has the same length and the same leading punctuation as rest; only letter case
    // differs. Rules compare suffix, while suggestions that keep the user's ending append rest.
    std::string digits, rest, suffix;
    uint32_t caseClass = 1; // 1 lower, 3 upper, 64 mixed
};

bool parse_word(const char *word, uint32_t language, Parsed &p) {
    const auto *w = reinterpret_cast<const uint8_t *>(word);
    size_t i = 0;
    while (is_digit(w[i]))
        ++i;
    if (i == 0)
        return false;
    p.digits.assign(word, i);
    p.rest = word + i;
    // The bound applies to the bytes after the digits; the digit run itself is not limited here.
    if (p.rest.size() > kSuffixMax)
        return false;
    const uint8_t *cls = mer_cp_classtab(language);
    const uint8_t *lower = mer_cp_lowertab(language);
    size_t k = 0;
    while (k < p.rest.size() && is_punct(p.rest[k]))
        ++k;
    p.suffix = p.rest;
    bool anyUpper = false, anyLower = false;
    for (size_t j = k; j < p.suffix.size(); ++j) {
        auto c = static_cast<uint8_t>(p.suffix[j]);
        if (cls[c] & MER_CL_UPPER)
            anyUpper = true;
        else if (cls[c] & MER_CL_LOWER)
            anyLower = true;
        // Lower-casing is byte for byte through the language's table, and the index must be
        // unsigned because plain char may be negative for bytes above 127.
        p.suffix[j] = static_cast<char>(lower[c]);
    }
    // A rest without capitals, even an empty one or a lone full stop, is class 1. "ST" is 3 and
    // "St" is 64, which check_parsed refuses.
    p.caseClass = !anyUpper ? 1 : anyLower ? 64 : 3;
    return true;
}

std::string after_hyphen(const std::string &s) {
    return !s.empty() && s[0] == '-' ? s.substr(1) : s;
}

bool estonian_check(const Parsed &p, const Number &n, const std::vector<Group> &groups) {
    const std::string &l = p.suffix;
    // An ending that begins with l must be joined with a hyphen: "5-le" can pass, "5le" cannot.
    // suggest_estonian puts the hyphen in for the same endings.
    if (!l.empty() && l[0] == 'l')
        return false;
    std::string bare = after_hyphen(l);
    int g = group_holding(groups, bare);
    if (g < 0)
        return false;
    // Group 0 fits any number; otherwise the number's own group must hold the ending. So "5-nda"
    // and "21-se" pass, while "1-nda" and "5-se" fail.
    return g == 0 || contains(groups[estonian_group(n)], bare);
}

int check_parsed(uint32_t language, const Parsed &p) {
    if (p.caseClass == 64)
        return 0;
    const Number n(p.digits);
    if (n.overflow && needs_value(language))
        return 0; // too large to compare; never a wrapped-around small number
    const std::vector<Group> &groups = groups_of(language);
    const std::string &r = p.rest, &l = p.suffix;
    // The loader stores no empty entries, so an empty suffix matches no table. A bare number
    // therefore passes only in the branches that test r.empty().
    switch (language) {
    case MER_SLOVENIAN:
    case MER_THAI:
    case MER_VIETNAMESE:
        return r.empty();
    case MER_ENGLISH:
    case MER_BRITISH:
    case MER_CANADIAN_ENGLISH:
        return contains(groups[0], l) && l == english_expected(n);
    case MER_GERMAN:
    case MER_SWISS_GERMAN:
    case MER_CZECH:
    case MER_SLOVAK:
    case MER_HEBREW:
    case MER_LATVIAN:
        return r == ".";
    case MER_FRENCH:
    case MER_CANADIAN_FRENCH:
        return contains(groups[french_group(n)], l);
    case MER_SPANISH:
    case MER_ITALIAN:
        return l == "a" || l == "o";
    case MER_BULGARIAN: {
        if (r == ".")
            return 1;
        int g = bulgarian_group(n);
        return g >= 0 && contains(groups[g], l);
    }
    case MER_POLISH:
        return r == "." || contains(groups[polish_group(n)], l);
    case MER_ROMANIAN:
        return contains(groups[0], l);
    case MER_GREEK:
        return contains(groups[0], l);
    case MER_TURKISH:
        // The expected suffix is picked by position, so the order of the entries in the Turkish
        // table is part of the rule.
        return r == "." || (contains(groups[0], l) && l == groups[0][turkish_expected(n)]);
    case MER_HUNGARIAN:
        return r == "." || (contains(groups[0], l) && !n.overflow && n.value >= 1 && n.value <= 31);
    case MER_ESTONIAN:
        return r == "." || estonian_check(p, n, groups);
    case MER_LITHUANIAN:
        return contains(groups[0], l);
    default:
        return r.empty();
    }
}

// Collects suggestions into the caller's slots.
struct Output {
    char *out;
    uint32_t max;
    uint32_t *penalties;
    uint32_t count = 0;

    // Several suggest functions add without testing for room; add() relies on this to ignore what
    // exceeds the caller's limit.
    bool full() const { return count >= max; }
    void add(const std::string &word, uint32_t penalty) {
        // A slot holds at most MER_NUMBER_SLOT - 1 bytes and the NUL. A dropped suggestion does
        // not raise count, so filled slots stay contiguous and penalties stay aligned with them.
        if (full() || word.size() >= MER_NUMBER_SLOT)
            return; // a suggestion that does not fit its slot is not made
        char *slot = out + static_cast<size_t>(count) * MER_NUMBER_SLOT;
        std::memcpy(slot, word.c_str(), word.size() + 1);
        if (penalties)
            penalties[count] = penalty;
        ++count;
    }
};

// The suffix written in the case of the given suffix.
std::string in_case(const std::string &s, uint32_t caseClass, uint32_t language) {
    // Only an all-capital suffix is raised. A mixed-case one gets the lower-case table form, as it
    // shows no single case to follow.
    if (caseClass != 3)
        return s;
    const uint8_t *upper = mer_cp_uppertab(language);
    std::string r = s;
    for (char &c : r)
        c = static_cast<char>(upper[static_cast<uint8_t>(c)]);
    return r;
}

std::string nearest(const Group &g, const std::string &s) {
    // The pointers refer to the strings of g, which outlive the call, and the result is copied, so
    // g may be a temporary.
    std::vector<const char *> table;
    for (const std::string &e : g)
        table.push_back(e.c_str());
    table.push_back(nullptr);
    const char *best = mer_suffix_nearest(table.data(), s.c_str());
    return best ? best : "";
}

uint32_t known_penalty(bool equal, bool known) {
    return equal ? MER_NUMBER_RIGHT : known ? MER_NUMBER_RIGHT_SUFFIX : MER_NUMBER_NEAREST_SUFFIX;
}

// Common leading and trailing characters of two suffixes after one leading "-", "'" or ".".
size_t shared_ends(const char *a, const char *b) {
    if (is_punct(*a))
        ++a;
    if (is_punct(*b))
        ++b;
    size_t la = std::strlen(a), lb = std::strlen(b);
    // The two counts are independent and may cover the same characters: "st" against "sst" shares
    // 1 at the front and 2 at the back, giving 3.
    size_t front = 0;
    while (front < la && front < lb && a[front] == b[front])
        ++front;
    size_t back = 0;
    while (back < la && back < lb && a[la - 1 - back] == b[lb - 1 - back])
        ++back;
    return front + back;
}

size_t stripped_length(const char *s) { return std::strlen(is_punct(*s) ? s + 1 : s); }

void suggest_english(const Parsed &p, const Number &n, const std::vector<Group> &groups,
                     uint32_t language, Output &o) {
    const std::string &s = p.suffix;
    const std::string expected = english_expected(n);
    const bool known = contains(groups[0], s);
    uint32_t penalty = s.empty() ? MER_NUMBER_ADDED_SUFFIX : known_penalty(s == expected, known);
    const std::string first = p.digits + in_case(expected, p.caseClass, language);
    o.add(first, penalty);
    if (o.max == 1 || !known)
        return;
    std::string d = p.digits;
    // last and tens point into d, so the digits are changed in place; d must not be resized while
    // they are in use.
    char &last = d.back();
    char *tens = d.size() >= 2 ? &d[d.size() - 2] : nullptr;
    if (s == "st" || s == "nd" || s == "rd") {
        last = s == "st" ? '1' : s == "nd" ? '2' : '3';
        // A number in the teens would still need "th", so its tens digit becomes 2: "11st" offers
        // "11th" first and then "21st".
        if (tens && *tens == '1')
            *tens = '2';
    } else {
        if (last == '3')
            last = '4';
        else if (last == '1')
            last = '0';
        else if (last == '2') {
            // Keeps the 2 where moving into the teens is the smaller change: "22th" offers "12th"
            // and "102th" offers "112th". Without such a tens digit the last digit becomes 4, so
            // "2th" offers "4th".
            if (tens && (*tens == '0' || *tens == '2'))
                *tens = '1';
            else
                last = '4';
        }
    }
    std::string other = d + in_case(s, p.caseClass, language);
    if (other != first)
        o.add(other, MER_NUMBER_OTHER_NUMBER);
}

void suggest_french(const Parsed &p, const Number &n, const std::vector<Group> &groups,
                    uint32_t language, Output &o) {
    const std::string &s = p.suffix;
    const Group &own = groups[french_group(n)];
    if (s.empty()) {
        for (const std::string &e : own)
            o.add(p.digits + e, MER_NUMBER_ADDED_SUFFIX);
        return;
    }
    // The group index gives the number that fits the suffix. For "3er" it is 0, so "1er" is
    // offered, and then the nearest own suffix gives "3e" as a known suffix on the wrong number.
    int g = group_holding(groups, s);
    if (g >= 0 && !contains(own, s))
        o.add(std::string(1, static_cast<char>('1' + g)) + p.rest, MER_NUMBER_OTHER_NUMBER);
    std::string best = nearest(own, s);
    o.add(p.digits + in_case(best, p.caseClass, language), known_penalty(best == s, g >= 0));
}

void suggest_table(const Parsed &p, const std::vector<Group> &groups, uint32_t language,
                   Output &o) {
    const std::string &s = p.suffix;
    if (p.caseClass == 64)
        return;
    const Group &table = groups[0];
    const bool known = contains(table, s);
    // With a known suffix the word itself comes first, and the table's other forms follow as
    // equally possible endings. The loop skips the given suffix so that it is not offered twice.
    if (known) {
        o.add(p.digits + p.rest, MER_NUMBER_RIGHT);
        if (o.max == 1)
            return;
    }
    uint32_t penalty = s.empty() ? MER_NUMBER_ADDED_SUFFIX
                       : known   ? MER_NUMBER_RIGHT_SUFFIX
                                 : MER_NUMBER_NEAREST_SUFFIX;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == s)
            continue;
        if (language == MER_GREEK && p.caseClass == 3 && i == 0)
            continue; // the final sigma has no capital
        o.add(p.digits + in_case(table[i], p.caseClass, language), penalty);
    }
}

void suggest_grouped(const Parsed &p, const Number &n, const std::vector<Group> &groups,
                     uint32_t language, Output &o) {
    const std::string &s = p.suffix;
    if (s.empty()) {
        o.add(p.digits + ".", MER_NUMBER_ADDED_SUFFIX);
        return;
    }
    if (s == ".") {
        o.add(p.digits + ".", MER_NUMBER_RIGHT);
        return;
    }
    // One sample number per group, in group order, so that the group index selects it. A new or
    // moved group needs the same change here.
    static const char *const kBulgarianNumbers[] = {"1", "2", "3", "7", "100"};
    static const char *const kPolishNumbers[] = {"0", "1", "2", "3", "4", "7", "100", "1000"};
    int g = group_holding(groups, s);
    if (g >= 0 && !check_parsed(language, p)) {
        const char *number = language == MER_BULGARIAN ? kBulgarianNumbers[g] : kPolishNumbers[g];
        // For Polish "5-my" the suffix is found in group 5, so "7-my" is offered here; the nearest
        // entry of the number's own group 4 then adds "5-ty".
        o.add(number + p.rest, MER_NUMBER_OTHER_NUMBER);
    }
    int own = language == MER_BULGARIAN ? bulgarian_group(n) : polish_group(n);
    // Only a Bulgarian zero has no group, and it is offered with a full stop.
    if (own < 0) {
        if (n.zero())
            o.add(p.digits + ".", MER_NUMBER_RIGHT_SUFFIX);
        return;
    }
    std::string best = nearest(groups[own], s);
    o.add(p.digits + in_case(best, p.caseClass, language), known_penalty(best == s, g >= 0));
}

void suggest_turkish(const Parsed &p, const Number &n, const std::vector<Group> &groups,
                     uint32_t language, Output &o) {
    const std::string &s = p.suffix;
    const Group &table = groups[0];
    const std::string expected = table[turkish_expected(n)];
    if (s.empty()) {
        o.add(p.digits + expected, MER_NUMBER_ADDED_SUFFIX);
        return;
    }
    if (s == ".") {
        o.add(p.digits + ".", MER_NUMBER_RIGHT);
        return;
    }
    // Each number takes the table entry at the same position: 1 the first, 6 the second, 9 the
    // third, 3 the fourth. So "5'uncu" offers "9'uncu" and then "5'inci".
    static const char *const kNumbers[] = {"1", "6", "9", "3"};
    const bool known = contains(table, s);
    if (known && s != expected)
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i] == s)
                o.add(kNumbers[i] + p.rest, MER_NUMBER_OTHER_NUMBER);
    o.add(p.digits + in_case(expected, p.caseClass, language), known_penalty(s == expected, known));
}

void suggest_hungarian(const Parsed &p, const Number &n, const std::vector<Group> &groups,
                       uint32_t language, Output &o) {
    const std::string &s = p.suffix;
    if (s.empty()) {
        o.add(p.digits + ".", MER_NUMBER_ADDED_SUFFIX);
        return;
    }
    if (s == ".") {
        o.add(p.digits + ".", MER_NUMBER_RIGHT);
        return;
    }
    const bool known = contains(groups[0], s);
    const bool day = !n.overflow && n.value >= 1 && n.value <= 31;
    // These suffixes are accepted only for 1 to 31, so the number moves to the nearer end of that
    // range: "45-án" offers "31-án" and then "45.", and "0-a" offers "1-a" first.
    if (known && !day)
        o.add((n.value < 1 ? "1" : "31") + p.rest, MER_NUMBER_OTHER_NUMBER);
    if (day) {
        std::string best = nearest(groups[0], s);
        o.add(p.digits + in_case(best, p.caseClass, language), known_penalty(best == s, known));
    } else {
        o.add(p.digits + ".", MER_NUMBER_NEAREST_SUFFIX);
    }
}

void suggest_estonian(const Parsed &p, const Number &n, const std::vector<Group> &groups,
                      uint32_t language, Output &o) {
    const std::string &s = p.suffix;
    if (s.empty()) {
        o.add(p.digits + ".", MER_NUMBER_ADDED_SUFFIX);
        return;
    }
    if (s == ".") {
        o.add(p.digits + ".", MER_NUMBER_RIGHT);
        return;
    }
    const std::string bare = after_hyphen(s);
    const int g = group_holding(groups, bare);
    if (g >= 0 && !check_parsed(language, p)) {
        std::string d = p.digits;
        // Group 2 needs a number ending in 1 or 2 outside the teens: "5-se" offers "1-se", "35-se"
        // offers "31-se", and "12-se" has both digits replaced to give "21-se". An ending of group
        // 0 fits any number, so no other number is offered for it.
        if (g == 2) {
            if (d.size() >= 2 && d[d.size() - 2] == '1')
                d.replace(d.size() - 2, 2, "21");
            else
                d.back() = '1';
            o.add(d + p.rest, MER_NUMBER_OTHER_NUMBER);
        } else if (g == 1) {
            // The last digit 3 always selects group 1, so "21-nda" offers "23-nda".
            d.back() = '3';
            o.add(d + p.rest, MER_NUMBER_OTHER_NUMBER);
        }
    }
    const std::string c0 = nearest(groups[0], bare);
    const std::string cn = nearest(groups[estonian_group(n)], bare);
    // The best ending of the general group competes with the best of the number's own group; the
    // general one comes first and wins an exact tie.
    const std::string best = nearest(Group{c0, cn}, bare);
    // A hyphen is kept if it was written and added before an ending in l, so "5le" becomes "5-le".
    // The changed spelling then counts as a known suffix and not as right as written.
    const bool hyphen = (!best.empty() && best[0] == 'l') || s[0] == '-';
    const std::string written = (hyphen ? "-" : "") + best;
    const bool equal = written == s && s[0] != 'l';
    o.add(p.digits + in_case(written, p.caseClass, language), known_penalty(equal, g >= 0));
}

void suggest_lithuanian(const Parsed &p, const std::vector<Group> &groups, uint32_t language,
                        Output &o) {
    const std::string &s = p.suffix;
    if (s.empty()) {
        o.add(p.digits + "-a", MER_NUMBER_ADDED_SUFFIX);
        return;
    }
    if (contains(groups[0], s)) {
        o.add(p.digits + p.rest, MER_NUMBER_RIGHT);
        return;
    }
    o.add(p.digits + in_case(nearest(groups[0], s), p.caseClass, language),
          MER_NUMBER_NEAREST_SUFFIX);
}

} // namespace

int mer_number_check(uint32_t language, const char *word) {
    if (!mer_lang_valid(language) || !word)
        return 0;
    // The language test has to come first, because parse_word and groups_of both use the language
    // for table lookups.
    Parsed p;
    if (!parse_word(word, language, p))
        return 0;
    return check_parsed(language, p);
}

uint32_t mer_number_suggest(uint32_t language, const char *prefix, const char *digits,
                            const char *suffix, char *out, uint32_t max_count,
                            uint32_t *penalties) {
    if (!mer_lang_valid(language) || !digits || !digits[0] || !out || max_count < 1)
        return MER_NUMBER_NONE;
    if (prefix && prefix[0])
        return MER_NUMBER_NONE;
    for (const char *d = digits; *d; ++d)
        if (!is_digit(static_cast<uint8_t>(*d)))
            return MER_NUMBER_NONE;
    // The joined word is parsed again, so digits at the start of suffix join the number: "1" with
    // "2th" is handled as 12 and "th".
    std::string word = digits;
    if (suffix)
        word += suffix;
    if (word.size() >= MER_NUMBER_SLOT)
        return MER_NUMBER_NONE;
    Parsed p;
    if (!parse_word(word.c_str(), language, p))
        return MER_NUMBER_NONE;
    size_t k = 0;
    while (k < p.suffix.size() && is_punct(p.suffix[k]))
        ++k;
    // Only the first character after the punctuation is tested, so "5-7" is bad input while "5-"
    // alone goes on to the language rules.
    if (k < p.suffix.size() &&
        !(mer_cp_classtab(language)[static_cast<uint8_t>(p.suffix[k])] & MER_CL_LETTER))
        return MER_NUMBER_NONE;
    const Number n(p.digits);
    if (n.overflow && needs_value(language))
        return MER_NUMBER_NONE;
    const std::vector<Group> &groups = groups_of(language);
    // Suggestions are stored in the order they are made, not by penalty; a different number often
    // precedes the corrected suffix. With max_count 1 the single slot may therefore hold the one
    // with the higher penalty.
    Output o{out, max_count, penalties};
    const std::string &s = p.suffix;
    switch (language) {
    case MER_ENGLISH:
    case MER_BRITISH:
    case MER_CANADIAN_ENGLISH:
        suggest_english(p, n, groups, language, o);
        break;
    case MER_GERMAN:
    case MER_SWISS_GERMAN:
    case MER_CZECH:
    case MER_SLOVAK:
    case MER_HEBREW:
    case MER_LATVIAN:
        o.add(p.digits + ".", s.empty()  ? MER_NUMBER_ADDED_SUFFIX
                              : s == "." ? MER_NUMBER_RIGHT
                                         : MER_NUMBER_NEAREST_SUFFIX);
        break;
    case MER_FRENCH:
    case MER_CANADIAN_FRENCH:
        suggest_french(p, n, groups, language, o);
        break;
    case MER_SPANISH:
    case MER_ITALIAN:
    case MER_ROMANIAN:
    case MER_GREEK:
        suggest_table(p, groups, language, o);
        break;
    case MER_BULGARIAN:
    case MER_POLISH:
        suggest_grouped(p, n, groups, language, o);
        break;
    case MER_TURKISH:
        suggest_turkish(p, n, groups, language, o);
        break;
    case MER_HUNGARIAN:
        suggest_hungarian(p, n, groups, language, o);
        break;
    case MER_ESTONIAN:
        suggest_estonian(p, n, groups, language, o);
        break;
    case MER_LITHUANIAN:
        suggest_lithuanian(p, groups, language, o);
        break;
    default:
        // A language without suffix rules confirms a bare number. With any suffix the result is 0,
        // meaning valid input with nothing to offer, which differs from MER_NUMBER_NONE.
        if (s.empty())
            o.add(p.digits, MER_NUMBER_RIGHT);
        break;
    }
    return o.count;
}

const char *mer_suffix_nearest(const char *const *table, const char *suffix) {
    if (!table || !suffix)
        return nullptr;
    // Equality needs its own pass because the scoring below ignores one leading punctuation mark
    // and would rate "a" and "-a" the same.
    for (const char *const *e = table; *e; ++e)
        if (std::strcmp(*e, suffix) == 0)
            return *e;
    const char *best = nullptr;
    size_t bestShared = 0, bestDiff = 0;
    const size_t len = stripped_length(suffix);
    for (const char *const *e = table; *e; ++e) {
        size_t shared = shared_ends(*e, suffix);
        size_t el = stripped_length(*e);
        size_t diff = el > len ? el - len : len - el;
        // The strict comparisons keep the earlier entry on a full tie. For "-ea" against "-a" and
        // "-lea" the shared counts are 1 and 2, so "-lea" replaces the first candidate.
        if (!best || shared > bestShared || (shared == bestShared && diff < bestDiff)) {
            best = *e;
            bestShared = shared;
            bestDiff = diff;
        }
    }
    return best;
}

} // namespace quorlex
