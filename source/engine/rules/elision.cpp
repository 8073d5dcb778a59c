// The elision, possessive, enclitic and subject-pronoun rules, and the core of a word that
// remains when they split glued parts off.
#include "engine/rules/elision.h"
#include "engine/base/languages.h"

#include <cstring>
#include <mutex>

#include "engine/rules/elision_tables.h"
#include "engine/rules/suffix.h"
#include "engine/text/chartables.h"

namespace quorlex {

namespace {

// Splits glued short words off a word and reports the core that remains. mer_split_funcs_select
// maps a language to finder and check callbacks, and mer_word_core runs them: a finder yields a
// position and a code, and the check of the same pair judges the neighbouring letters by that
// code. Codes differ in meaning between languages, so a finder must be paired with its own check.
// The callbacks handle letter case themselves and take the word as written. mer_fr_pronoun_find is
// not part of that selection and is called on its own. The Catalan enclitic table, prepared on
// first use, is the only state that changes.
constexpr char kApostrophe = '\'';
constexpr char kHyphen = '-';

// Without a table for the language the byte comes back unchanged. The index goes through unsigned
// char because a plain char above 0x7F may be negative.
unsigned char lower(char c, std::uint32_t language) {
    const std::uint8_t *t = mer_cp_lowertab(language);
    const auto b = static_cast<unsigned char>(c);
    return t ? t[b] : b;
}

unsigned char base_letter(char c, std::uint32_t language) {
    const std::uint8_t *t = mer_cp_basetab(language);
    const auto b = static_cast<unsigned char>(c);
    return t ? t[b] : b;
}

// A language without a table has no vowels here, so the checks that depend on this refuse the
// split.
bool is_vowel(unsigned char c, std::uint32_t language) {
    const std::uint8_t *t = mer_lang_chartab(language);
    return t && (t[c] & MER_LC_VOWEL);
}

bool is_letter(unsigned char c, std::uint32_t language) {
    const std::uint8_t *t = mer_cp_classtab(language);
    return t && (t[c] & MER_CL_LETTER);
}

// The text lower-cased into out (room for 64 bytes); false when it does not fit.
bool lower_copy(const char *text, std::size_t n, char *out, std::size_t room,
                std::uint32_t language) {
    // One byte is kept for the terminator: a 64-byte buffer takes 63 characters and refuses 64.
    if (n >= room)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>(lower(text[i], language));
    out[n] = 0;
    return true;
}

// Binary search of a table sorted by its entries' texts (in unsigned byte order, as strcmp
// compares): the entry whose text is `text`, or null.
template <typename T, typename TextOf>
const T *find_sorted(const T *table, std::uint32_t count, const char *text, TextOf text_of) {
    std::uint32_t lo = 0, hi = count;
    // The entry, if present, lies in [lo, hi). Looking for "l" among the 14 French elided words,
    // mid 7 is "presqu", which is greater, so hi becomes 7; mid 3 is then "l".
    while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        const int c = std::strcmp(text_of(table[mid]), text);
        if (c == 0)
            return &table[mid];
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

const mer_elided_word *find_elided(const mer_elided_word *table, std::uint32_t count,
                                   const char *text) {
    return find_sorted(table, count, text, [](const mer_elided_word &e) { return e.text; });
}

bool in_sorted_list(const char *const *list, std::uint32_t count, const char *text) {
    return find_sorted(list, count, text, [](const char *entry) { return entry; }) != nullptr;
}

// The elision finder shared by French and Italian: the text before the first apostrophe,
// lower-cased, is one of the language's elided words.
int elision_find(const char *word, std::uint32_t *position, std::uint32_t *code,
                 const mer_elided_word *table, std::uint32_t count, std::uint32_t language) {
    if (!word)
        return 0;
    // The first apostrophe decides and later ones stay in the rest: "d'aujourd'hui" gives the head
    // "d", while "aujourd'hui" gives "aujourd", which is not in the table, and stays whole.
    const char *a = std::strchr(word, kApostrophe);
    if (!a || a == word)
        return 0;
    const std::size_t n = static_cast<std::size_t>(a - word);
    char head[64];
    if (!lower_copy(word, n, head, sizeof head, language))
        return 0;
    const mer_elided_word *e = find_elided(table, count, head);
    if (!e)
        return 0;
    if (position)
        *position = static_cast<std::uint32_t>(n);
    if (code)
        *code = e->code;
    return 1;
}

std::once_flag ca_prepared;

void prepare_catalan() {
    // A thread that arrives while another is preparing waits here, so none searches a
    // half-rewritten table.
    std::call_once(ca_prepared, [] {
        mer_suffix_table_prepare(mer_ca_enclitics, MER_CA_ENCLITIC_COUNT, MER_CA_ENCLITIC_WIDTH, 17,
                                 1);
    });
}

} // namespace

int mer_split_funcs_select(std::uint32_t language, mer_lead_find_fn *lead_find,
                           mer_lead_check_fn *lead_check, mer_trail_find_fn *trail_find,
                           mer_trail_check_fn *trail_check) {
    mer_lead_find_fn lf = nullptr;
    mer_lead_check_fn lc = nullptr;
    mer_trail_find_fn tf = nullptr;
    mer_trail_check_fn tc = nullptr;
    switch (language) {
    case MER_ENGLISH:
    case MER_BRITISH:
    case MER_DANISH:
    case MER_DUTCH:
    case MER_CANADIAN_ENGLISH:
        tf = mer_en_possessive_find;
        tc = mer_en_possessive_check;
        break;
    // Both kinds of French share callbacks that pass a fixed language number to the letter tables,
    // so the caller's own language no longer matters after this point.
    case MER_FRENCH:
    case MER_CANADIAN_FRENCH:
        lf = mer_fr_elision_find;
        lc = mer_fr_elision_check;
        break;
    case MER_ITALIAN:
        lf = mer_it_elision_find;
        lc = mer_it_elision_check;
        break;
    case MER_CATALAN:
        lf = mer_ca_elision_find;
        lc = mer_ca_elision_check;
        tf = mer_ca_enclitic_find;
        tc = mer_ca_enclitic_check;
        break;
    default:
        break;
    }
    if (lead_find)
        *lead_find = lf;
    if (lead_check)
        *lead_check = lc;
    if (trail_find)
        *trail_find = tf;
    if (trail_check)
        *trail_check = tc;
    return (lf || lc || tf || tc) ? 1 : 0;
}

int mer_word_core(const char *word, std::uint32_t language, std::uint32_t *start,
                  std::uint32_t *end) {
    mer_lead_find_fn lf;
    mer_lead_check_fn lc;
    mer_trail_find_fn tf;
    mer_trail_check_fn tc;
    if (!word || !*word || !mer_split_funcs_select(language, &lf, &lc, &tf, &tc))
        return 0;
    const std::size_t n = std::strlen(word);
    // 63 bytes and the terminator just fill the 64-byte copy made below.
    if (n > 63)
        return 0;
    bool split = false;
    std::uint32_t s = 0;
    std::uint32_t p = 0, code = 0;
    // The tests run in this order because each relies on the one before. For "l'homme" the finder
    // gives p = 1, the rest "homme" is not empty and passes the check, and the core starts at 2.
    if (lf && lf(word, &p, &code) && p < n && word[p + 1] && lc && lc(word + p + 1, code)) {
        s = p + 1;
        split = true;
    }
    std::uint32_t e = static_cast<std::uint32_t>(n);
    if (tf) {
        // A final full stop stays outside the search and the core.
        char cut[64];
        std::memcpy(cut, word, n + 1);
        std::size_t m = n;
        if (m && cut[m - 1] == '.')
            cut[--m] = 0;
        std::uint32_t q = 0;
        code = 0;
        // q >= 1 guarantees a byte before the glued part for the check to look at. For "dogs'."
        // the copy is "dogs'", q is 4, the check sees the 's' at 3, and the core is bytes 0 to 4,
        // the end excluded.
        if (m && tf(cut, &q, &code) && q >= 1 && q < m && tc && tc(cut + q - 1, code)) {
            e = q;
            split = true;
        }
    }
    if (!split || e <= s)
        return 0;
    if (start)
        *start = s;
    if (end)
        *end = e;
    return 1;
}

int mer_en_possessive_find(const char *word, std::uint32_t *position, std::uint32_t *code) {
    if (!word)
        return 0;
    const char *a = std::strrchr(word, kApostrophe);
    if (!a)
        return 0;
    std::uint32_t c;
    // "dogs'" takes this branch with code 0, and "dog's" the next with code 1. Testing a[1] first
    // also keeps a[2] from being read beyond the terminator.
    if (!a[1])
        c = 0;
    else if (!a[2] && lower(a[1], 1) == 's')
        c = 1;
    else
        return 0;
    if (position)
        *position = static_cast<std::uint32_t>(a - word);
    if (code)
        *code = c;
    return 1;
}

int mer_en_possessive_check(const char *last, std::uint32_t code) {
    // After an apostrophe and "s" any word will do, so last is not even read. A bare apostrophe
    // needs an "s" before it: "dogs'" passes and "dog'" does not.
    if (code == 1)
        return 1;
    return last && (*last == 's' || *last == 'S') ? 1 : 0;
}

int mer_fr_elision_find(const char *word, std::uint32_t *position, std::uint32_t *code) {
    return elision_find(word, position, code, mer_fr_elided, MER_FR_ELIDED_COUNT, 3);
}

int mer_fr_elision_check(const char *rest, std::uint32_t code) {
    if (!rest || !*rest)
        return 0;
    const unsigned char x = lower(rest[0], 3);
    // The single word "y" may follow the short forms, as in "j'y", whatever the vowel table says
    // of that letter.
    if (code == 1 && x == 'y' && !rest[1])
        return 1;
    // An h counts as mute unless the word is listed. The list leaves the h out, so the lookup
    // starts at rest + 1: "hibou" is found as "ibou" and refused, "homme" is not found as "omme"
    // and passes.
    if (x == 'h') {
        char after[64];
        if (!lower_copy(rest + 1, std::strlen(rest + 1), after, sizeof after, 3))
            return 0;
        return in_sorted_list(mer_fr_aspirated_h, MER_FR_ASPIRATED_COUNT, after) ? 0 : 1;
    }
    return is_vowel(x, 3) ? 1 : 0;
}

int mer_it_elision_find(const char *word, std::uint32_t *position, std::uint32_t *code) {
    return elision_find(word, position, code, mer_it_elided, MER_IT_ELIDED_COUNT, 5);
}

int mer_it_elision_check(const char *rest, std::uint32_t code) {
    if (!rest || !*rest)
        return 0;
    // Reducing to the base letter first lets an accented initial meet the same cases as the plain
    // vowel, as "c'è" needs.
    const unsigned char x = lower(static_cast<char>(base_letter(rest[0], 5)), 5);
    switch (x) {
    case 'a':
        return (code & 1) ? 1 : 0;
    case 'e':
        return (code & 2) ? 1 : 0;
    case 'i':
        return (code & 4) ? 1 : 0;
    case 'o':
        return (code & 8) ? 1 : 0;
    case 'u':
        return (code & 16) ? 1 : 0;
    case 'h': {
        if (!is_vowel(static_cast<unsigned char>(rest[1]), 5))
            return 0;
        char after[64];
        if (!lower_copy(rest + 1, std::strlen(rest + 1), after, sizeof after, 5))
            return 0;
        // The forms "ha", "hai", "hanno" and "ho" have their own bit, 64, and other words in h
        // plus vowel use 32. So "m", with code 95 = 64 + 31, allows "m'ha" but not "m'hotel".
        const bool form = !std::strcmp(after, "a") || !std::strcmp(after, "ai") ||
                          !std::strcmp(after, "anno") || !std::strcmp(after, "o");
        return (code & (form ? 64 : 32)) ? 1 : 0;
    }
    default:
        return 0;
    }
}

int mer_ca_elision_find(const char *word, std::uint32_t *position, std::uint32_t *code) {
    // The empty word must be ruled out first, because strchr also finds the terminator and word[1]
    // would lie beyond it.
    if (!word || !word[0] || word[1] != kApostrophe || !std::strchr("DLMNSTdlmnst", word[0]))
        return 0;
    if (position)
        *position = 1;
    if (code)
        *code = 0;
    return 1;
}

int mer_ca_elision_check(const char *rest, std::uint32_t) {
    if (!rest || !*rest)
        return 0;
    const auto x = static_cast<unsigned char>(rest[0]);
    return (x == 'h' || x == 'H' || is_vowel(x, 17)) ? 1 : 0;
}

int mer_ca_enclitic_find(const char *word, std::uint32_t *position, std::uint32_t *code) {
    if (!word)
        return 0;
    prepare_catalan();
    const std::size_t n = std::strlen(word);
    char low[64];
    if (!lower_copy(word, n, low, sizeof low, 17))
        return 0;
    const char *e =
        mer_suffix_find(low, mer_ca_enclitics, MER_CA_ENCLITIC_COUNT, MER_CA_ENCLITIC_WIDTH, 0, 1);
    if (!e)
        return 0;
    const std::size_t len = std::strlen(e);
    if (position)
        *position = static_cast<std::uint32_t>(n - len);
    // The entry is stored reversed, so its last character begins the ending. "menjar-lo" matches
    // "ol-": n = 9 and len = 3 give position 6 and the code '-'.
    if (code)
        *code = static_cast<unsigned char>(e[len - 1]); // the ending's first character
    return 1;
}

int mer_ca_enclitic_check(const char *last, std::uint32_t code) {
    if (!last)
        return 0;
    const unsigned char x = lower(*last, 17);
    // The two spellings exclude each other: the apostrophe form follows a vowel other than u, the
    // hyphen form a consonant or u. In "menjar-lo" the 'r' admits the hyphen.
    if (code == static_cast<unsigned char>(kApostrophe))
        return (is_vowel(x, 17) && x != 'u') ? 1 : 0;
    if (code == static_cast<unsigned char>(kHyphen))
        return (x == 'u' || (is_letter(x, 17) && !is_vowel(x, 17))) ? 1 : 0;
    return 0;
}

int mer_fr_pronoun_find(const char *word, std::uint32_t *elision, std::uint32_t *position) {
    if (!word)
        return 0;
    const char *hp = std::strrchr(word, kHyphen);
    if (!hp)
        return 0;
    const std::size_t after = std::strlen(hp + 1);
    char low[8];
    // The longest pronoun, "elles", has five letters, so anything longer is dropped before the
    // copy into low.
    if (after >= 6 || !lower_copy(hp + 1, after, low, sizeof low, 3))
        return 0;
    bool pronoun = false;
    for (const char *p : mer_fr_pronouns)
        pronoun = pronoun || !std::strcmp(p, low);
    if (!pronoun)
        return 0;
    std::size_t h = static_cast<std::size_t>(hp - word);
    bool euphonic = false;
    // Moves h from the last hyphen to the one before the "t": in "va-t-il" from 4 to 2, so that
    // the verb is the bytes before h in either form.
    if (h >= 2 && lower(word[h - 1], 3) == 't' && word[h - 2] == kHyphen) {
        euphonic = true;
        h -= 2;
    }
    // The part before the ending may hold no further hyphen, so longer hyphen chains are refused.
    for (std::size_t i = 0; i < h; ++i)
        if (word[i] == kHyphen)
            return 0;
    std::uint32_t el = 0;
    // An apostrophe in second place must belong to one of these letters, or the whole word is
    // refused. "l'a-t-il" gives elision 2 and position 3, leaving the verb "a" between them.
    if (h > 1 && word[1] == kApostrophe) {
        if (!std::strchr("lmnst", lower(word[0], 3)) || !word[0])
            return 0;
        el = 2;
    } else if (h > 2 && word[2] == kApostrophe) {
        if (lower(word[0], 3) != 'q' || lower(word[1], 3) != 'u')
            return 0;
        el = 3;
    }
    // "-il" and "-t-il" both arrive here with h = 0, and word[h - 1] below would read before the
    // word.
    if (h == 0)
        return 0;
    const unsigned char x = lower(word[h - 1], 3);
    // The linking "t" needs a verb in a or e, as in "va-t-il"; without it the verb must itself end
    // in d or t, as in "dit-il". "va-il" is therefore refused.
    if (euphonic ? (x != 'a' && x != 'e') : (x != 'd' && x != 't'))
        return 0;
    if (elision)
        *elision = el;
    if (position)
        *position = static_cast<std::uint32_t>(h);
    return 1;
}

} // namespace quorlex
