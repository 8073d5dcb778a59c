// The Italian hooks of the main lexicon: the lookup and the candidate visitor that know verbs
// with enclitic pronouns (farlo through fare, dammelo through da', porlo through porre).
#include "engine/rules/italian.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/lexicon/lexicon.h"
#include "engine/rules/italian_tables.h"
#include "engine/text/word.h"

namespace quorlex {

namespace {

// The prepared endings are the source table's, one for one.
static_assert(MER_IT_ENDING_SOURCES == MER_IT_ENDINGS, "one prepared ending per source ending");

// The arrays are indexed by an ending's place after sorting, so length, kinds and allows can be
// filled only once the sort is done. 78 endings need two 64-bit words per class: ending 70 is bit
// 6 of the second.
struct ItalianTables {
    mer_it_ending endings[MER_IT_ENDINGS];
    std::uint8_t length[MER_IT_ENDINGS];
    std::uint32_t kinds[MER_IT_ENDINGS];
    // Per class (0-127), one bit per ending.
    std::uint64_t allows[128][2];
};

// Takes the ending written forwards and returns a mask, since one ending can be of several kinds:
// "glielo" gets MER_IT_GLI and MER_IT_PAIR, "sela" gets MER_IT_SE_PAIR and MER_IT_PAIR, "mmelo"
// gets MER_IT_PAIR_DOUBLED alone. One bit shared with a class row is enough to allow it.
std::uint32_t ending_kinds(const char *text, std::uint8_t pair) {
    std::uint32_t k = 0;
    const bool doubled = text[0] && text[0] == text[1];
    if (std::strncmp(text, "gli", 3) == 0)
        k |= MER_IT_GLI;
    if (pair && std::strncmp(text, "se", 2) == 0)
        k |= MER_IT_SE_PAIR;
    if (pair)
        k |= doubled ? MER_IT_PAIR_DOUBLED : MER_IT_PAIR;
    else
        k |= doubled ? MER_IT_SINGLE_DOUBLED : MER_IT_SINGLE;
    return k;
}

const ItalianTables &tables() {
    static ItalianTables t;
    static std::once_flag once;
    // The lambda must not call mer_it_class_allows or mer_it_ending_find: both go through tables()
    // and would enter call_once again from inside it.
    std::call_once(once, [] {
        for (std::uint32_t i = 0; i < MER_IT_ENDINGS; ++i) {
            const mer_it_ending_source &s = mer_it_ending_sources[i];
            mer_it_ending &e = t.endings[i];
            e.pair = s.pair;
            const std::size_t n = std::strlen(s.text);
            std::memset(e.text, 0, sizeof e.text);
            for (std::size_t j = 0; j < n && j + 1 < sizeof e.text; ++j)
                e.text[j] = s.text[n - 1 - j];
        }
        // Reversing turns a shared ending into a shared prefix, and strcmp puts a prefix before
        // its extensions: "ol" (lo), "olem" (melo), "olemm" (mmelo). The first match in this order
        // is therefore the shortest, which mode 2 of mer_it_ending_find relies on.
        std::sort(t.endings, t.endings + MER_IT_ENDINGS,
                  [](const mer_it_ending &a, const mer_it_ending &b) {
                      return std::strcmp(a.text, b.text) < 0;
                  });
        std::memset(t.allows, 0, sizeof t.allows);
        for (std::uint32_t i = 0; i < MER_IT_ENDINGS; ++i) {
            const std::size_t n = std::strlen(t.endings[i].text);
            t.length[i] = static_cast<std::uint8_t>(n);
            char forward[8] = {};
            for (std::size_t j = 0; j < n; ++j)
                forward[j] = t.endings[i].text[n - 1 - j];
            t.kinds[i] = ending_kinds(forward, t.endings[i].pair);
            for (const mer_it_class_row &row : mer_it_class_rows)
                if (row.kinds & t.kinds[i])
                    t.allows[row.word_class & 127][i / 64] |= std::uint64_t(1) << (i % 64);
        }
    });
    return t;
}

// Compares from the word's last letter backwards, the order in which the endings are stored. An
// ending as long as the word matches too; stem_trial and mer_it_visit refuse that case.
bool ends_with(const char *word, std::size_t n, const char *reversed, std::size_t len) {
    if (len > n)
        return false;
    for (std::size_t j = 0; j < len; ++j)
        if (word[n - 1 - j] != reversed[j])
            return false;
    return true;
}

bool class_in(std::uint32_t c, std::initializer_list<std::uint32_t> set) {
    return std::find(set.begin(), set.end(), c) != set.end();
}

// The lexicon finds text with a class of the set that allows the ending.
bool lookup_class(mer_lex_cursor *cur, const char *text, std::uint32_t flags, std::uint32_t ending,
                  std::initializer_list<std::uint32_t> classes, bool exclude) {
    if (!mer_lex_lookup(cur, reinterpret_cast<const std::uint8_t *>(text), flags))
        return false;
    // Tested before the top bit is dropped: an entry without a class is refused, while one with
    // just the top bit set goes on as class 0, the verbs in -rre.
    if (cur->word_class == 0)
        return false;
    const std::uint32_t c = cur->word_class & 127;
    if (class_in(c, classes) == exclude)
        return false;
    return mer_it_class_allows(c, ending) != 0;
}

// Cuts the ending off and tries the dictionary spellings that the stem could come from, one after
// the other. The first one found with a fitting class ends the trial.
bool stem_trial(mer_lex_cursor *cur, const char *word, std::size_t n, std::uint32_t ending,
                std::uint32_t flags) {
    const ItalianTables &t = tables();
    const std::size_t plen = t.length[ending];
    // At least one letter of stem must remain, and the buffer needs room for a two-letter tail and
    // the NUL.
    if (n <= plen || n - plen + 3 > MER_WORD_NATIVE)
        return false;
    const std::size_t s = n - plen;
    char stem[MER_WORD_NATIVE + 4];
    std::memcpy(stem, word, s);
    stem[s] = 0;
    auto with = [&](const char *tail) {
        std::strcpy(stem + s, tail);
        return stem;
    };
    // A stem in a single r is a shortened infinitive: "farlo" leaves "far", tried as "fare",
    // "farsi" and "farre"; "porlo" leaves "por" and reaches "porre" in the third try. Other stems
    // are looked up unchanged, such as "guardando" from "guardandolo", leaving out the classes
    // whose spelling has to change.
    if (s >= 2 && stem[s - 1] == 'r' && stem[s - 2] != 'r') {
        if (lookup_class(cur, with("e"), flags, ending, {0, 12, 14, 16}, false))
            return true;
        if (lookup_class(cur, with("si"), flags, ending, {21}, false))
            return true;
        if (lookup_class(cur, with("re"), flags, ending, {0}, false))
            return true;
    } else if (lookup_class(cur, with(""), flags, ending, {0, 10, 11, 12, 14, 16, 21}, true)) {
        return true;
    }
    const char last = word[s - 1];
    // "dammelo" cut before "mmelo" leaves "da", tried as "da'". Class 10 allows the doubled
    // ending, class 11 does not.
    if ((last == 'a' || last == 'i') &&
        lookup_class(cur, with("'"), flags, ending, {10, 11}, false))
        return true;
    const bool gerund = s >= 3 && std::strncmp(word + s - 3, "ndo", 3) == 0;
    const bool st_vowel = s >= 2 && (word[s - 2] == 's' || word[s - 2] == 't') &&
                          std::strchr("aeio", last) != nullptr;
    // Reflexive forms are listed with "si": if the bare stem of "lavandosela" has not matched, it
    // is looked up as "lavandosi".
    if ((gerund || st_vowel) && lookup_class(cur, with("si"), flags, ending, {21}, false))
        return true;
    return false;
}

} // namespace

const mer_it_ending *mer_it_endings() { return tables().endings; }

// The index MER_IT_ENDINGS, which mer_it_ending_find returns for no match, is refused before it
// can read past the table.
int mer_it_class_allows(std::uint32_t word_class, std::uint32_t ending) {
    if (ending >= MER_IT_ENDINGS)
        return 0;
    return (tables().allows[word_class & 127][ending / 64] >> (ending % 64)) & 1;
}

std::uint32_t mer_it_ending_find(const char *word, int mode) {
    const ItalianTables &t = tables();
    const std::size_t n = std::strlen(word);
    std::uint32_t found = MER_IT_ENDINGS;
    for (std::uint32_t i = 0; i < MER_IT_ENDINGS; ++i) {
        if (!ends_with(word, n, t.endings[i].text, t.length[i]))
            continue;
        if (mode == 2)
            return i;
        if (found == MER_IT_ENDINGS || t.length[i] > t.length[found])
            found = i;
    }
    return found;
}

int mer_it_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags) {
    const int r = mer_lex_lookup(cur, word, flags);
    if (r || !cur || !word)
        return r;
    // With either of these flag bits the plain lookup's answer stands and no ending is cut.
    if (flags & (8 | 16))
        return 0;
    const char *w = reinterpret_cast<const char *>(word);
    const std::size_t n = std::strlen(w);
    if (n == 0 || n >= MER_WORD_NATIVE)
        return 0;
    const std::uint32_t first = mer_it_ending_find(w, 1);
    if (first == MER_IT_ENDINGS)
        return 0;
    if (stem_trial(cur, w, n, first, flags))
        return 1;
    // The longest ending may have taken letters that belong to the verb. A word in "mela" is cut
    // before "mela" first and, if that fails, before "la".
    if (tables().endings[first].pair) {
        const std::uint32_t second = mer_it_ending_find(w, 2);
        if (second != MER_IT_ENDINGS && second != first && stem_trial(cur, w, n, second, flags))
            return 1;
    }
    return 0;
}

namespace {

// The letter codes of the current entry (without the group bytes and attribute units).
std::size_t entry_codes(const mer_lex_cursor *cur, std::uint8_t *out, std::size_t room) {
    std::size_t n = 0;
    for (std::size_t i = 2; i < cur->key_len && i < MER_LEX_KEY_MAX + 1; ++i) {
        if (cur->key[i] == 255 || cur->key[i] == 0 || n + 1 >= room)
            break;
        out[n++] = cur->key[i];
    }
    out[n] = 0;
    return n;
}

// The letter code of one letter in the lexicon's phonetic data, 0 when it has none.
std::uint8_t letter_code(const mer_lex_cursor *cur, const char *letter) {
    std::uint8_t key[8];
    // A key starts with two group bytes, so a length under 3 means that the letter brought no
    // code.
    if (!cur->lex->phon || mer_phon_key(reinterpret_cast<const std::uint8_t *>(letter), key,
                                        sizeof key, 0, cur->lex->phon) < 3)
        return 0;
    return key[2];
}

} // namespace

void mer_it_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                  mer_lex_cursor *cur, mer_phon_sim *sim) {
    if (!cur || !word || !sim)
        return;
    if (kind & (8 | 16)) {
        mer_lex_visit_group(cur, group, sim);
        return;
    }
    const char *w = reinterpret_cast<const char *>(word);
    const std::size_t n = std::strlen(w);
    const ItalianTables &t = tables();
    // The endings that the word may carry and their letter codes, taken from the word's key.
    std::uint8_t wkey[MER_LEX_KEY_MAX + 2];
    const std::size_t klen = mer_phon_key(word, wkey, sizeof wkey, 0, cur->lex->phon);
    struct Found {
        std::uint32_t index;
        std::uint8_t codes[8];
        std::size_t count;
    } found[MER_IT_ENDINGS];
    std::size_t nfound = 0;
    // Testing klen first keeps the unsigned subtraction from wrapping. The ending's codes are then
    // the last of the key: for "farlo" n is 5, klen is 7 and the codes of "lo" start at 5. If the
    // counts differ, letters and codes cannot be paired and no ending is used.
    if (klen >= 2 && klen - 2 == n) { // one letter code per letter
        for (std::uint32_t i = 0; i < MER_IT_ENDINGS; ++i) {
            if (!ends_with(w, n, t.endings[i].text, t.length[i]) || t.length[i] >= n)
                continue;
            Found &f = found[nfound++];
            f.index = i;
            f.count = t.length[i];
            std::memcpy(f.codes, wkey + klen - f.count, f.count);
        }
    }
    if (nfound == 0) {
        mer_lex_visit_group(cur, group, sim);
        return;
    }
    const std::uint8_t code_r = letter_code(cur, "r");
    const std::uint8_t code_e = letter_code(cur, "e");
    const std::uint8_t code_apostrophe = letter_code(cur, "'");
    // Every entry of the group is a candidate as it stands and, with the word's endings,
    // as the forms the entry's class allows; both need the entry's attributes.
    auto on_entry = [&](mer_lex_cursor *cur) {
        std::uint32_t score;
        mer_phon_sim_candidate(cur->key + 2, cur->attrs, sim, &score);
        if (cur->word_class != 0) {
            const std::uint32_t c = cur->word_class & 127;
            std::uint8_t codes[MER_LEX_KEY_MAX + 16];
            std::size_t len = entry_codes(cur, codes, MER_LEX_KEY_MAX + 1);
            std::size_t cut = 0;
            bool join = true;
            // Chooses how many codes to drop before a pronoun joins, the reverse of stem_trial: 2
            // for "lavarsi" and "porre", whose second r may be coded as a repeat, 1 for the
            // apostrophe of "da'" or the final vowel of "fare". Classes 10 and 11 without an
            // apostrophe join nothing; a class such as 1 keeps all its codes.
            if (c == 21 || (c == 0 && len >= 3 && codes[len - 3] == code_r &&
                            (codes[len - 2] == MER_KEY_REPEAT || codes[len - 2] == code_r) &&
                            codes[len - 1] == code_e))
                cut = 2;
            else if ((c == 10 || c == 11) && len >= 1 && codes[len - 1] == code_apostrophe)
                cut = 1;
            else if (class_in(c, {0, 12, 14, 16}))
                cut = 1;
            else if (class_in(c, {10, 11}))
                join = false;
            if (join && cut <= len) {
                len -= cut;
                std::uint8_t attrs[MER_LEX_ATTR_MAX + 1];
                std::memcpy(attrs, cur->attrs, sizeof attrs);
                for (std::size_t k = 0; k < nfound; ++k) {
                    if (!mer_it_class_allows(c, found[k].index) || len == 0 ||
                        len + found[k].count > MER_LEX_KEY_MAX)
                        continue;
                    // len stays fixed, so each ending overwrites the one before, and the closing 0
                    // is written again because lengths differ. "porre" cut to three codes plus the
                    // two of "lo" gives five.
                    std::memcpy(codes + len, found[k].codes, found[k].count);
                    codes[len + found[k].count] = 0;
                    mer_phon_sim_candidate(codes, attrs, sim, &score);
                }
            }
        }
    };
    // The walk takes a plain function pointer, so the lambda captures nothing and reaches on_entry
    // through the context.
    mer_lex_walk_group(
        cur, group, 1,
        [](mer_lex_cursor *l, int, void *context) {
            (*static_cast<decltype(on_entry) *>(context))(l);
        },
        &on_entry);
}

} // namespace quorlex
