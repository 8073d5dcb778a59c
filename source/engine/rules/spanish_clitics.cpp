// The Spanish enclitic lookup and candidate visitor of the main lexicon.
#include "engine/rules/spanish_clitics.h"

#include <cstring>

#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/elision_tables.h"
#include "engine/rules/suffix.h"
#include "engine/text/chartables.h"
#include "engine/text/written_form.h"

namespace quorlex {

namespace {

constexpr std::uint32_t kSpanish = 4;
// mer_es_lookup refuses words of 64 bytes or more, so buffers of kWordMax + 1 hold any stem with
// its NUL.
constexpr std::size_t kWordMax = 64;

// Code page 1 letters of Spanish.
constexpr unsigned char kAAcute = 0xA0, kEAcute = 0x82, kIAcute = 0xA1, kOAcute = 0xA2,
                        kUAcute = 0xA3;

// Without a character table no letter is a vowel; find_nuclei then leaves both nuclei at -1 and
// accent_test refuses the trial.
bool is_vowel(unsigned char c) {
    const std::uint8_t *t = mer_lang_chartab(kSpanish);
    return t && (t[c] & MER_LC_VOWEL);
}
// Plain i and u are weak, but í and ú count as strong, because the accent makes them a syllable of
// their own: the "ía" of "hacía" is two syllables.
bool is_strong(unsigned char c) {
    return c == 'a' || c == 'e' || c == 'o' || c == kAAcute || c == kEAcute || c == kIAcute ||
           c == kOAcute || c == kUAcute;
}
bool is_accented(unsigned char c) {
    return c == kAAcute || c == kEAcute || c == kIAcute || c == kOAcute || c == kUAcute;
}
bool is_upper(unsigned char c) {
    const std::uint8_t *t = mer_cp_classtab(kSpanish);
    return t && (t[c] & MER_CL_UPPER);
}
unsigned char base_letter(unsigned char c) {
    const std::uint8_t *t = mer_cp_basetab(kSpanish);
    return t ? t[c] : c;
}

std::uint32_t entry_class(const mer_lex_cursor *cur) { return cur->word_class & 127; }

// The low four bits of the class pick the row. Rows 11 to 15 do not exist and allow no ending.
std::uint32_t class_mask(std::uint32_t cls) {
    const std::uint32_t row = cls & 15;
    return row < MER_ES_CLASS_COUNT ? mer_es_clitic_masks[row] : 0;
}

// Needs a pointer to the start of a slot, its flag byte. It counts from the start of the whole
// table, so a search begun at a later slot still yields the right mask bit.
std::uint32_t slot_of(const char *entry) {
    return static_cast<std::uint32_t>((entry - &mer_es_clitic_table[0][0]) / MER_ES_CLITIC_WIDTH);
}

const char *find_ending(const char *word, int longest) {
    return mer_suffix_find(word, mer_es_clitic_table, MER_ES_CLITIC_COUNT, MER_ES_CLITIC_WIDTH, 1,
                           longest);
}

// The syllable nuclei of the last two syllables of a verb part.
struct Nuclei {
    int last = -1;   // syllable 0
    int second = -1; // syllable 1, -1 when the word has one syllable
};

// Vowel test of the analysis: the u of the first "qu" is no vowel.
struct Analysis {
    const unsigned char *v;
    int n;
    int qu_u; // index of that u, -1 none
    // Indexes outside the verb part answer false, so callers can test the neighbours of the first
    // and last letter freely.
    bool vowel(int i) const { return i >= 0 && i < n && i != qu_u && is_vowel(v[i]); }
};

// Walks from the end of the verb part to the left and takes one vowel group per syllable. "bailar"
// gives last 4, the second a, and second 1: the group "ai" is entered at the weak i and the
// nucleus moves to the strong a. In "ia" it stays on the a, where the walk entered. A part with
// one syllable leaves second at -1, and four vowels in one group refuse the word.
bool find_nuclei(const Analysis &a, Nuclei &out) {
    int i = a.n - 1;
    for (int syllable = 0; syllable < 2; ++syllable) {
        while (i >= 0 && !a.vowel(i))
            --i;
        if (i < 0)
            break;
        int nucleus = i, count = 1, cur = i, j = i - 1;
        for (;; --j) {
            if (j < 0 || !a.vowel(j))
                break;
            const bool cur_strong = is_strong(a.v[cur]);
            const bool prev_strong = is_strong(a.v[j]);
            if (cur_strong && prev_strong)
                break; // the earlier vowel begins the next syllable
            if (cur_strong && !prev_strong && a.vowel(j - 1))
                break; // the weak vowel begins the next syllable
            if (!cur_strong && prev_strong)
                --nucleus;
            if (++count >= 4)
                return false;
            cur = j;
        }
        (syllable == 0 ? out.last : out.second) = nucleus;
        i = j;
    }
    return true;
}

// Accent test of a syllable: -1, 0, 1 or 2 (see the lookup below); vp gets the verb part with
// the nucleus's accent removed where the rules remove it.
int accent_test(const Analysis &a, int nucleus, const unsigned char *written, unsigned char *vp) {
    // Results: -1 refuses the word; 0 means no accent; 1 means that the nucleus's accent was
    // removed and no other is left; 2 means that one accent stays in vp, or that the nucleus is a
    // capital. The stem "dándo" of "dándolo" gives 1, with "dando" in vp.
    if (nucleus < 0)
        return -1;
    std::memcpy(vp, a.v, static_cast<std::size_t>(a.n));
    vp[a.n] = 0;
    bool removed = false;
    const unsigned char c = a.v[nucleus];
    if (c >= 128) {
        bool keep = false;
        // An accent on í or ú beside another vowel marks separate syllables and belongs to the
        // verb's own spelling, so it stays: "oír" from "oírlo" gives 2 and is looked up with its
        // accent. After a plain i or u it stays only if another one follows.
        if ((c == kIAcute || c == kUAcute) && nucleus > 0 &&
            (a.vowel(nucleus - 1) || a.vowel(nucleus + 1))) {
            const unsigned char before = a.v[nucleus - 1];
            keep = true;
            if (before == 'i' || before == 'u') {
                const unsigned char after = nucleus + 1 < a.n ? a.v[nucleus + 1] : 0;
                keep = after == 'i' || after == 'u';
            }
        }
        if (!keep) {
            vp[nucleus] = base_letter(c);
            removed = true;
        }
    }
    int accents = 0;
    for (int i = 0; i < a.n; ++i)
        accents += is_accented(vp[i]);
    if (removed)
        return accents ? -1 : 1;
    if (accents == 1)
        return 2;
    if (accents >= 2)
        return -1;
    // An unaccented nucleus written as a capital is accepted as if the accent were there. The
    // index is valid because mer_es_lookup refuses a written form shorter than the word.
    return is_upper(written[nucleus]) ? 2 : 0;
}

struct Lookup {
    mer_lex_cursor *lex;
    std::uint32_t flags;
    std::uint32_t slot; // bit of the ending in the class masks

    // Wipes what a refused entry left in the cursor, so that its class and attributes are not
    // taken for a result.
    void clear() const {
        lex->attr_len = 0;
        lex->attrs[0] = 0;
        lex->word_class = 0;
    }
    // The word lookup followed by the class test of the ending.
    bool accepts(const unsigned char *text) const {
        if (mer_lex_lookup(lex, text, flags)) {
            const std::uint32_t cls = entry_class(lex);
            if (cls && (class_mask(cls) >> slot & 1))
                return true;
        }
        clear();
        return false;
    }
    // Reaches verbs listed in their reflexive form: "lavar" is looked up as "lavarse".
    bool accepts_with_se(const unsigned char *text, int n) const {
        unsigned char buf[kWordMax + 3];
        if (n + 2 >= static_cast<int>(sizeof buf))
            return false;
        std::memcpy(buf, text, static_cast<std::size_t>(n));
        buf[n] = 's';
        buf[n + 1] = 'e';
        buf[n + 2] = 0;
        return accepts(buf);
    }
};

// One trial of an ending on the word.
bool trial(mer_lex_cursor *cur, const unsigned char *word, int wlen, const unsigned char *written,
           std::uint32_t flags, const char *ending) {
    const int two = ending[0] == 1;
    const int plen = static_cast<int>(std::strlen(ending + 1));
    const int n = wlen - plen;
    // An ending that is the whole word leaves no verb.
    if (n <= 0)
        return false;
    unsigned char v[kWordMax + 1];
    std::memcpy(v, word, static_cast<std::size_t>(n));
    v[n] = 0;
    Analysis a{v, n, -1};
    for (int i = 0; i + 1 < n; ++i)
        if (v[i] == 'q' && v[i + 1] == 'u') {
            a.qu_u = i + 1;
            break;
        }
    Nuclei nuclei;
    if (!find_nuclei(a, nuclei))
        return false;
    const Lookup look{cur, flags, slot_of(ending)};
    unsigned char vp[kWordMax + 1];

    if (v[n - 1] == 'r') { // an infinitive
        const int acc = accent_test(a, nuclei.last, written, vp);
        if (acc < 0)
            return false;
        // Two pronouns move the stress far enough back to need an accent, one does not. "comprár"
        // before two pronouns gives 1 and is looked up as "comprar"; "comprar" before two gives 0
        // and is refused, but before one it is accepted. When an accent was removed, the last
        // resort below is the stem as spelled.
        if ((two && acc != 0) || (!two && acc != 1)) {
            if (look.accepts(vp) || look.accepts_with_se(vp, n))
                return true;
            if (acc != 1)
                return false;
        } else if (acc != 1) {
            return false;
        }
        return look.accepts(v) || look.accepts_with_se(v, n);
    }
    // A gerund is stressed on its second last syllable and needs an accent with one pronoun
    // already, so 0 is refused. The plain form loses the accent ("comprando"), but the form with
    // "se" keeps it ("comprándose"), hence v in the second lookup.
    if (n >= 2 && v[n - 2] == 'd' && v[n - 1] == 'o') { // a gerund
        const int acc = accent_test(a, nuclei.second, written, vp);
        if (acc < 1)
            return false;
        return look.accepts(vp) || look.accepts_with_se(v, n);
    }
    const unsigned char last = v[n - 1];
    // Spanish stress by default: words in a vowel, n or s are stressed on the second last
    // syllable, others on the last. y is treated like the vowels here, and a single syllable has
    // no other choice.
    const int s =
        nuclei.second >= 0 && (is_vowel(last) || last == 'n' || last == 's' || last == 'y') ? 1 : 0;
    const int acc = accent_test(a, s ? nuclei.second : nuclei.last, written, vp);
    if (acc < 0)
        return false;
    // "cómpra" from "cómpralo" has s 1 and result 1, so "compra" is looked up; without the accent
    // it would be refused. "di" from "dilo" has s 0 and result 0, which one pronoun accepts and
    // two do not.
    const bool plain = s == 1 ? acc != 0 : (two ? acc != 0 : acc != 1);
    if (plain && look.accepts(vp)) {
        if (!(acc == 1 && (entry_class(cur) & 15) == 7))
            return true;
    }
    // Unless an accent was removed, v and vp are equal and a second lookup could find nothing new.
    if (acc != 1) {
        look.clear();
        return false;
    }
    if (look.accepts(v) && (entry_class(cur) & 15) != 7)
        return true;
    look.clear();
    return false;
}

// ---- the visitor ----

// Letter code of a letter in the lexicon's phonetic data, 0 when it has none.
std::uint8_t letter_code(unsigned char c, const mer_phon *phon) {
    const std::uint8_t word[2] = {c, 0};
    std::uint8_t key[8];
    if (mer_phon_key(word, key, sizeof key, 0, phon) < 3)
        return 0;
    return key[2];
}

// A code of 0 stands for a letter that the phonetic data lacks, so each test below refuses 0
// before comparing. Both arrays keep the same vowel order, which lets place_stress go from
// plain_index straight to the accented code.
struct Codes {
    std::uint8_t plain[5], accented[5]; // a e i o u
    std::uint8_t n, s, y, e;
    bool vowel(std::uint8_t c) const {
        for (int i = 0; i < 5; ++i)
            if (c && (c == plain[i] || c == accented[i]))
                return true;
        return false;
    }
    bool accent(std::uint8_t c) const {
        for (int i = 0; i < 5; ++i)
            if (c && c == accented[i])
                return true;
        return false;
    }
    bool strong(std::uint8_t c) const {
        return c && (c == plain[0] || c == plain[1] || c == plain[3] || accent(c));
    }
    int plain_index(std::uint8_t c) const {
        for (int i = 0; i < 5; ++i)
            if (c && c == plain[i])
                return i;
        return -1;
    }
};

Codes spanish_codes(const mer_phon *phon) {
    Codes k{};
    const unsigned char plain[5] = {'a', 'e', 'i', 'o', 'u'};
    const unsigned char accented[5] = {kAAcute, kEAcute, kIAcute, kOAcute, kUAcute};
    for (int i = 0; i < 5; ++i) {
        k.plain[i] = letter_code(plain[i], phon);
        k.accented[i] = letter_code(accented[i], phon);
    }
    k.n = letter_code('n', phon);
    k.s = letter_code('s', phon);
    k.y = letter_code('y', phon);
    k.e = k.plain[1];
    return k;
}

// Places the written accent that the joined pronouns need on a verb's codes.
void place_stress(std::uint8_t *codes, int len, int offset, bool two, const Codes &k) {
    // offset counts from the end of the verb to the stressed vowel; 0, or more than the verb's
    // length, names no place and leaves the codes alone.
    if (len < offset || offset <= 0)
        return;
    const std::uint8_t last = codes[len - 1];
    int syllables = 0;
    if (k.vowel(last) || last == k.n || last == k.s || last == k.y) {
        bool in_group = false;
        std::uint8_t later = 0;
        for (int i = len - 1; i >= 0 && syllables <= 2; --i) {
            const std::uint8_t c = codes[i];
            if (k.accent(c))
                return; // already written with an accent
            if (!k.vowel(c)) {
                in_group = false;
                continue;
            }
            // Two strong vowels side by side are two syllables, as in find_nuclei; other
            // neighbouring vowels share one.
            if (!in_group || (k.strong(c) && k.strong(later)))
                ++syllables;
            in_group = true;
            later = c;
        }
        if (syllables > 2)
            syllables = 2;
    }
    // With one pronoun the accent is needed only if the verb has two or more syllables and ends in
    // a vowel, n, s or y; with two pronouns the count does not matter. For the six codes of
    // "compra" and offset 5, at is 1 and o becomes ó.
    if (!two && syllables != 2)
        return;
    const int at = len - offset;
    const int v = k.plain_index(codes[at]);
    if (v >= 0 && k.accented[v])
        codes[at] = k.accented[v];
}

} // namespace

int mer_es_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags) {
    if (!cur || !word || !*word)
        return 0;
    const int found = mer_lex_lookup(cur, word, flags);
    if (found)
        return found;
    if (flags & (8 | 16))
        return 0;
    const std::size_t wlen = std::strlen(reinterpret_cast<const char *>(word));
    if (wlen >= kWordMax)
        return 0;
    const char *w = reinterpret_cast<const char *>(word);
    const char *ending = find_ending(w, 1);
    if (!ending)
        return 0;
    char written[kWordMax];
    mer_written_form(w, flags, written, sizeof written, kSpanish);
    if (std::strlen(written) < wlen)
        return 0;
    const auto *wr = reinterpret_cast<const unsigned char *>(written);
    if (trial(cur, word, static_cast<int>(wlen), wr, flags, ending))
        return 1;
    // If cutting both pronouns fails, the first of them may be part of the verb, so the shortest
    // ending gets a trial too.
    if (ending[0] == 1) {
        const char *single = find_ending(w, 0);
        if (single && single != ending &&
            trial(cur, word, static_cast<int>(wlen), wr, flags, single))
            return 1;
    }
    return 0;
}

void mer_es_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                  mer_lex_cursor *cur, mer_phon_sim *sim) {
    if (!cur || !word || !sim)
        return;
    if (kind & (8 | 16)) {
        mer_lex_visit_group(cur, group, sim);
        return;
    }
    // Every ending of the table that ends the word, in table order.
    const char *w = reinterpret_cast<const char *>(word);
    const char *endings[MER_ES_CLITIC_COUNT];
    std::uint32_t count = 0;
    // Each search starts one slot after the last match, so no ending is collected twice and the
    // loop must end.
    for (std::uint32_t from = 0; from < MER_ES_CLITIC_COUNT && count < MER_ES_CLITIC_COUNT;) {
        const char *e = mer_suffix_find(w, mer_es_clitic_table[from], MER_ES_CLITIC_COUNT - from,
                                        MER_ES_CLITIC_WIDTH, 1, 0);
        if (!e)
            break;
        endings[count++] = e;
        from = slot_of(e) + 1;
    }
    const Codes k = spanish_codes(cur->lex->phon);
    // The endings' letter codes, read forwards.
    std::uint8_t ending_codes[MER_ES_CLITIC_COUNT][MER_ES_CLITIC_WIDTH];
    for (std::uint32_t i = 0; i < count; ++i) {
        const char *r = endings[i] + 1;
        const std::size_t len = std::strlen(r);
        for (std::size_t j = 0; j < len; ++j)
            ending_codes[i][j] =
                letter_code(static_cast<unsigned char>(r[len - 1 - j]), cur->lex->phon);
        ending_codes[i][len] = 0;
    }
    // Every entry of the group is a candidate as it stands and, with the word's endings,
    // as the forms the entry's class allows; both need the entry's attributes.
    auto on_entry = [&](mer_lex_cursor *cur) {
        std::uint32_t score;
        mer_phon_sim_candidate(cur->key + 2, cur->attrs, sim, &score);
        const std::uint32_t cls = entry_class(cur);
        if (cls && count) {
            std::uint8_t attrs[MER_LEX_ATTR_MAX + 1];
            std::memcpy(attrs, cur->attrs, sizeof attrs);
            // The verb's codes, up to the attribute units.
            std::uint8_t verb[MER_LEX_KEY_MAX + 1];
            int vlen = 0;
            for (int i = 2; i < cur->key_len && cur->key[i] != 255 && cur->key[i]; ++i)
                verb[vlen++] = cur->key[i];
            // Class 7 entries in "se" are reflexive: the pronouns join the verb without it, so
            // "lavarse" goes on as "lavar". The stress offset counts from this shortened end.
            if ((cls & 15) == 7 && vlen >= 2 && verb[vlen - 2] == k.s && verb[vlen - 1] == k.e)
                vlen -= 2;
            const int offset = static_cast<int>((cls >> 4) & 7);
            for (std::uint32_t i = 0; i < count; ++i) {
                if (!(class_mask(cls) >> slot_of(endings[i]) & 1))
                    continue;
                std::uint8_t cand[MER_LEX_KEY_MAX + MER_ES_CLITIC_WIDTH + 1];
                // Copied afresh for each ending, because place_stress may have changed the codes
                // for the one before.
                std::memcpy(cand, verb, static_cast<std::size_t>(vlen));
                place_stress(cand, vlen, offset, endings[i][0] == 1, k);
                int len = vlen;
                for (int j = 0; ending_codes[i][j]; ++j) {
                    std::uint8_t c = ending_codes[i][j];
                    // A doubled letter is coded as the letter and a repeat mark. Where "dan" meets
                    // "nos", the second n becomes MER_KEY_REPEAT; a plain n would not match the
                    // key of a word in "nn".
                    if (j == 0 && len > 0 && c == cand[len - 1])
                        c = MER_KEY_REPEAT;
                    cand[len++] = c;
                }
                cand[len] = 0;
                mer_phon_sim_candidate(cand, attrs, sim, &score);
            }
        }
    };
    mer_lex_walk_group(
        cur, group, 1,
        [](mer_lex_cursor *l, int, void *context) {
            (*static_cast<decltype(on_entry) *>(context))(l);
        },
        &on_entry);
}

} // namespace quorlex
