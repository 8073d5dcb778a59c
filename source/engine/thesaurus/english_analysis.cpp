// The English base-form analysis: the irregular-form store first, then the first inflection
// record whose suffix ends the word and the rule of its class, for single words and phrases.
#include <cstring>

#include "engine/thesaurus/english.h"
#include "engine/thesaurus/english_forms.h"

namespace quorlex {

using english::Form;
using english::one_of;
using english::Rules;
using english::vowel;
using english::Word;

namespace {

// Turns a looked-up word into candidate base forms, each paired with its inflection record.
// mer_en_analyse sends text with a blank to analyse_phrase and other text to analyse_word; the
// phrase path runs analyse_word on the first and the last word and puts the rest of the phrase
// back around the result. The rule functions receive the stem left after the suffix is cut and try
// spellings through Rules, where the order of the list is the order of preference. Results gather
// in a local Candidates. The analysis context is shared by all steps: its flags must be set before
// the first lexicon check. Records are picked by row number, so the order of mer_en_record_table
// matters here.
const mer_infl_record *row(std::size_t i) { return &mer_en_record_table[i]; }

constexpr std::size_t kSlots = MER_THES_CANDIDATES;
// Limits both the looked-up word and each candidate, in bytes. It leaves room in english::Word (96
// bytes), so a word that passes the limit can still take an ending such as "est".
constexpr std::size_t kWordMax = 63;

// The candidates of one analysis: at most three words with their records.
struct Candidates {
    struct Slot {
        char s[kWordMax + 1];
        std::size_t n;
        const mer_infl_record *record;
    } slot[kSlots];
    // Slots from count on are uninitialised and must not be read.
    std::size_t count = 0;

    // Adds a candidate; one over the engine's word length or beyond the slots is left out.
    bool add(const char *text, std::size_t len, const mer_infl_record *record) {
        // An empty text is refused too, so splitting an empty form adds nothing. The text need not
        // be terminated, as the slot gets its own terminator below.
        if (count >= kSlots || len == 0 || len > kWordMax)
            return false;
        Slot &s = slot[count++];
        std::memcpy(s.s, text, len);
        s.s[len] = 0;
        s.n = len;
        s.record = record;
        return true;
    }
};

// Splits a form at MER_ALTERNATIVE only (a "/" stays inside its alternative).
template <class F> void each_joined(const char *s, F f) {
    std::size_t start = 0;
    for (std::size_t i = 0;; ++i) {
        // The terminator also closes an alternative, so f runs once more for the last one, and
        // once with length 0 for an empty string.
        if (s[i] == 0 || s[i] == static_cast<char>(MER_ALTERNATIVE)) {
            f(s + start, i - start);
            if (s[i] == 0)
                return;
            start = i + 1;
        }
    }
}

void add_joined(Candidates &c, const char *form, const mer_infl_record *record) {
    const char *first = nullptr;
    std::size_t first_len = 0;
    each_joined(form, [&](const char *t, std::size_t len) {
        if (!first) {
            first = t;
            first_len = len;
        } else if (len == first_len && std::memcmp(t, first, len) == 0) {
            // Only a repeat of the first alternative is dropped here; later ones are not compared
            // with each other.
            return;
        }
        c.add(t, len, record);
    });
}

// Class 0, "s": S is the word without its "s".
bool rule_s(const Rules &r, const Word &S, Form &out) {
    const char x = S.last();
    if (x == 's')
        return false; // the word ended in "ss"
    // Without a final "e" only "s" can have been added: "cats" leaves "cat".
    if (x != 'e')
        return r.first(out, {S});
    const char b = S.last(1);
    const Word E = S.cut(1); // S without its "e"
    switch (b) {
    case 'c': {
        // Covers plurals in "ices": "matrices" leaves "matrice", X is "matrix"; "indices" leaves
        // "indice", X is "indix" and Y, made from X without its last two letters, is "index".
        const Word X = S.cut(2) + 'x';
        Word Y = X.cut(2);
        Y.add('e').add('x');
        return r.first(out, {S, X, Y});
    }
    case 'h':
        if (S.last(2) == 't')
            return r.first(out, {S});
        // "churches" leaves "churche", so the form without "e" is tried first; after "th", as in
        // "clothes", the "e" belongs to the base and only "clothe" is tried.
        return r.first(out, {E, S});
    case 'i':
        return r.first(out, {S.cut(2) + 'y', S});
    case 's':
        if (S.last(2) == 's')
            return r.first(out, {E, S.cut(2), S});
        // "crises" leaves "crise" and reaches "crisis" through the second form; "buses" reaches
        // "bus" through the third.
        return r.first(out, {S, E + "is", E});
    case 'v':
        // "wives" leaves "wive"; "wif" and then "wife" follow if that is no word.
        return r.first(out, {S, S.cut(2) + 'f', S.cut(2) + "fe"});
    case 'x':
        return r.first(out, {E});
    case 'z':
        // A doubled "z" may belong to the base or to the ending, so both are kept if accepted:
        // "buzzes" gives "buzz", "quizzes" gives "quiz".
        if (S.last(2) == 'z')
            return r.every(out, {S.cut(2) + 'z', S.cut(2)});
        return r.first(out, {E, S});
    default:
        // The cast keeps bytes above 127 from comparing below 'c' where char is signed, and the
        // test of b keeps out a stem with no letter before its "e". "heroes" tries "hero" before
        // "heroe".
        if (b == 'o' || (b && static_cast<unsigned char>(b) < 'c'))
            return r.first(out, {E, S});
        return r.first(out, {S});
    }
}

// Class 1, "ly".
bool rule_ly(const Rules &r, const Word &S, Form &out) {
    const char x = S.last();
    if (x == 'b')
        return r.first(out, {S + "le", S});
    // Has to come before the test for "l", which "cal" would also meet. Both bases are kept:
    // "historically" gives "historical" and "historic".
    if (S.ends("cal"))
        return r.every(out, {S, S.cut(2)});
    if (x == 'l')
        return r.first(out, {S + 'l', S});
    if (x == 'i')
        return r.first(out, {S.cut(1) + 'y'});
    return r.first(out, {S});
}

// Class 2, "ness".
bool rule_ness(const Rules &r, const Word &S, Form &out) {
    if (S.last() == 'i')
        return r.first(out, {S.cut(1) + 'y', S});
    return r.first(out, {S});
}

// Class 3, "ing", "ed", "er" and "est".
bool rule_verb(const Rules &r, const Word &S, const mer_infl_record *rec, Form &out) {
    if (rec->kind == MER_EN_COMPARATIVE && !r.is_word(S + "est"))
        return false;
    if (rec->kind == MER_EN_SUPERLATIVE && !r.is_word(S + "er"))
        return false;
    const char x = S.last(), b = S.last(1);
    const bool verb = (rec->mask & 0x0C00) != 0;
    bool decided = false;
    if (one_of(x, "bdfglmnprt") && vowel(b) && (x != 'l' || S.n <= 3)) {
        // The doubled form exists, so the word came from a base in "e" (hoped, hope).
        if (r.is_word(S + x + "ing"))
            decided = r.first(out, {S + 'e'});
    } else {
        switch (x) {
        case 'a':
            decided = r.first(out, {S});
            break;
        case 'e':
            if (b != 'e')
                decided = (rec->mask & 1) ? r.first(out, {S + 'e'}) : r.first(out, {S, S + 'e'});
            else
                decided = r.first(out, {S});
            break;
        case 'h':
            if (b == 't' && verb)
                decided = r.first(out, {S + 'e', S});
            else
                decided = r.first(out, {S, S + 'e'});
            break;
        case 'i':
            // Both bases, when both are words: "died" is "die" although "dy" is a word too; the
            // part of speech of their meanings decides.
            decided = r.every(out, {S.cut(1) + 'y', S.cut(1) + "ie"});
            break;
        case 'k':
            if (b == 'c')
                decided = r.first(out, {S, S.cut(1)});
            break;
        case 'o':
            decided = verb ? r.every(out, {S, S + 'e'}) : r.first(out, {S});
            break;
        case 'u':
            decided = r.first(out, {S + 'e', S});
            break;
        case 'y':
            if (rec->kind == MER_EN_PRESENT_PARTICIPLE)
                decided = r.every(out, {S.cut(1) + "ie", S});
            if (!decided)
                decided = r.every(out, {S, S + 'e'});
            break;
        default:
            break;
        }
    }
    if (decided)
        return true;
    if (S.doubled())
        return r.every(out, {S, S.cut(1)});
    return r.every(out, {S + 'e', S});
}

// Class 4, "ment".
bool rule_ment(const Rules &r, const Word &S, Form &out) {
    if (S.last() == 'a')
        return false;
    // "judgment" leaves "judg" and needs the "e" of "judge".
    if (S.ends("dg"))
        return r.first(out, {S + 'e'});
    return r.first(out, {S});
}

// Class 5, "able" and "ible".
bool rule_able(const Rules &r, const Word &S, Form &out) {
    const char x = S.last();
    if (!S.doubled()) {
        // A three-letter stem prefers the base in "e": "notable" gives "note", although "not" is a
        // word too.
        if (S.n == 3 && one_of(x, "bdfglmnprt") && r.first(out, {S + 'e'}))
            return true;
        if (x == 's') {
            // "defensible" leaves "defens" and tries "defend" before "defense".
            if (S.last(1) == 'n')
                return r.first(out, {S.cut(1) + 'd', S + 'e'});
            return r.first(out, {S + 'e'});
        }
        if (x == 'i')
            return r.first(out, {S + "ate", S.cut(1) + 'y'});
        // "separable" leaves "separ" and gives "separate"; the plain stem and then the one with
        // "e" are further attempts.
        if (one_of(x, "cglnr")) {
            if (r.first(out, {S + "ate", S}))
                return true;
            return S.n >= 3 && r.every(out, {S + 'e', S});
        }
        if (S.n >= 3)
            return r.every(out, {S + 'e', S});
        return r.first(out, {S});
    }
    // A doubled stem may itself be the base, as in "passable". Otherwise the doubling is undone,
    // "regrettable" to "regret", or "ss" becomes "t", "permissible" to "permit".
    if (r.first(out, {S}))
        return true;
    if (one_of(x, "bdfglmnprt"))
        return r.first(out, {S.cut(1)});
    if (x == 's')
        return r.first(out, {S.cut(2) + 't'});
    return false;
}

// The first record whose suffix ends the word and is not longer than it.
const mer_infl_record *suffix_record(const Word &W) {
    // Table order decides when several suffixes fit, so a suffix such as "ments" must stand before
    // "s". The caller tries no second record if the rule of this one fails.
    for (const mer_infl_record &rec : mer_en_record_table)
        if (rec.length <= W.n && W.ends(rec.suffix))
            return &rec;
    return nullptr;
}

// A regular form made from a base whose form of that kind is irregular is no form of it.
bool irregular_base(const Rules &r, const char *base, const mer_infl_record *rec) {
    if (r.stored(base, rec->kind))
        return true;
    // A base may have separate past and participle forms, stored under their own kinds. With
    // "went" stored as the past of "go", "goed" is rejected for a record of kind MER_EN_PAST_BOTH.
    return rec->kind == MER_EN_PAST_BOTH && r.stored(base, MER_EN_PAST);
}

// Adds the rule candidates of a form with their record, dropping irregular bases.
void add_regular(const Rules &r, Candidates &c, const char *form, const mer_infl_record *rec) {
    // A separate list gives each alternative a terminated copy, which the store lookup needs, and
    // keeps rejected bases from using up slots in c.
    Candidates found;
    add_joined(found, form, rec);
    for (std::size_t i = 0; i < found.count; ++i)
        if (!irregular_base(r, found.slot[i].s, rec))
            c.add(found.slot[i].s, found.slot[i].n, rec);
}

// Analysis of a single word.
void analyse_word(const Rules &r, const Word &W, Candidates &c) {
    Form stored;
    std::uint32_t k = r.store(W.s, MER_STORE_ANY_BASE, stored);
    // The store can bar a word from analysis; this differs from MER_STORE_NONE, which lets the
    // suffix rules run.
    if (k == MER_EN_NO_ANALYSIS)
        return;
    if (k != MER_STORE_NONE) {
        // A word stored as both past and past participle is given the one record that covers both.
        if (k == MER_EN_PAST + 1 && r.stored(W.s, MER_EN_PAST_PARTICIPLE + 1))
            k = MER_EN_PAST_BOTH + 1;
        const mer_infl_record *rec = mer_en_record_by_kind(k);
        if (!rec)
            return;
        add_joined(c, stored.s, rec);
        const bool own = k == MER_EN_OWN_PLURAL + 1;
        // A stored plural in "s" can also be a regular form: "leaves" is the plural of "leaf" and,
        // through rule_s, the third person of "leave". Only the first base found by the rule is
        // used.
        if ((k == MER_EN_PLURAL + 1 || own) && W.last() == 's') {
            const mer_infl_record *rec2 = own ? row(5) : row(8);
            r.a->record = rec2;
            Form base;
            if (rule_s(r, W.cut(1), base)) {
                Candidates extra;
                add_joined(extra, base.s, rec2);
                if (extra.count) {
                    auto &e = extra.slot[0];
                    auto &last = c.slot[c.count ? c.count - 1 : 0];
                    // If the regular plural leads to the base just added, its record is replaced
                    // instead of listing the base twice. The count must be tested before last is
                    // used, as last refers to an unfilled slot when nothing was added.
                    if (own && c.count && e.n == last.n && std::memcmp(e.s, last.s, e.n) == 0)
                        last.record = rec2;
                    else
                        c.add(e.s, e.n, rec2);
                }
            }
        }
        return;
    }
    const mer_infl_record *rec = suffix_record(W);
    if (!rec)
        return;
    const Word S = W.cut(rec->length);
    // One-letter stems are too short for a rule, so "as" is not analysed. "men" and the forms of
    // "be" are exempt because their stem may be empty.
    if (rec->rule_class != MER_EN_CLASS_MEN && rec->rule_class != MER_EN_CLASS_BE && S.n < 2)
        return;
    r.a->record = rec;
    Form out;
    switch (rec->rule_class) {
    case MER_EN_CLASS_S:
        if (!rule_s(r, S, out))
            return;
        {
            // A base with an irregular plural: the word is the verb in the third person.
            Word first;
            each_joined(out.s, [&](const char *t, std::size_t len) {
                if (!first.n)
                    first = Word(t, len);
            });
            // "mans" leads to "man", whose plural "men" is irregular. Under a plural record
            // add_regular would drop that base.
            if (r.stored(first.s, MER_EN_PLURAL))
                rec = row(8);
        }
        break;
    case MER_EN_CLASS_LY:
        if (!rule_ly(r, S, out))
            return;
        break;
    case MER_EN_CLASS_NESS:
        if (!rule_ness(r, S, out))
            return;
        break;
    case MER_EN_CLASS_VERB:
        if (!rule_verb(r, S, rec, out))
            return;
        break;
    case MER_EN_CLASS_MENT:
        // Comparing addresses works because suffix_record and row point into the same table.
        // "payments" gives "payment" first and then "pay", each under its own record.
        if (rec == row(4)) {
            // "ments": the plural of the noun in "ment", and the verb of the "ment" rule.
            const Word N = W.cut(1);
            if (r.is_word(N))
                add_regular(r, c, N.s, row(5));
            Form m;
            if (rule_ment(r, S, m))
                add_regular(r, c, m.s, row(4));
            return;
        }
        if (!rule_ment(r, S, out))
            return;
        break;
    case MER_EN_CLASS_ABLE:
        if (!rule_able(r, S, out))
            return;
        break;
    case MER_EN_CLASS_MEN:
        if (!r.first(out, {S + "man"}))
            return;
        break;
    case MER_EN_CLASS_A:
        if (!r.first(out, {S + "um"}))
            return;
        break;
    case MER_EN_CLASS_I:
        if (!r.first(out, {S + "us"}))
            return;
        break;
    case MER_EN_CLASS_X:
        if (S.last() != 'u' || !r.first(out, {S}))
            return;
        break;
    case MER_EN_CLASS_BE:
        // The suffix must be the whole word, otherwise any word ending in "are" would lead to
        // "be".
        if (W.n != rec->length || !r.first(out, {Word("be")}))
            return;
        break;
    default:
        return;
    }
    // Set again because the class "s" case may have changed the record after the rule ran.
    r.a->record = rec;
    add_regular(r, c, out.s, rec);
}

bool kept_from_first_word(std::uint8_t kind) {
    return kind == MER_EN_PAST_BOTH || kind == MER_EN_PAST || kind == MER_EN_PAST_PARTICIPLE ||
           kind == MER_EN_THIRD_PERSON || kind == MER_EN_PRESENT_PARTICIPLE;
}

// Analysis of a phrase (a word with a blank).
void analyse_phrase(const Rules &r, const Word &W, Candidates &c) {
    Form stored;
    const std::uint32_t k = r.store(W.s, MER_STORE_ANY_BASE, stored);
    if (k == MER_EN_NO_ANALYSIS)
        return;
    if (k != MER_STORE_NONE) {
        const mer_infl_record *rec = mer_en_record_by_kind(k);
        if (!rec)
            return;
        std::size_t len = 0;
        // Only the first alternative of a stored phrase is used.
        while (len < stored.n && stored.s[len] != static_cast<char>(MER_ALTERNATIVE))
            ++len;
        c.add(stored.s, len, rec);
        return;
    }
    // The caller has found a blank, so neither search can return null.
    const char *blank = std::strchr(W.s, ' ');
    const char *last_blank = std::strrchr(W.s, ' ');
    // The first word: a verb form followed by the rest of the phrase.
    {
        const Word F(W.s, static_cast<std::size_t>(blank - W.s));
        Candidates sub;
        analyse_word(r, F, sub);
        for (std::size_t i = 0; i < sub.count; ++i) {
            const mer_infl_record *rec = sub.slot[i].record;
            // A first word such as "looks" in "looks up" is taken as a verb, so a plural reading
            // becomes the third person.
            if (rec->kind == MER_EN_PLURAL)
                rec = row(8);
            if (!kept_from_first_word(rec->kind))
                continue;
            Form phrase;
            each_joined(sub.slot[i].s, [&](const char *t, std::size_t len) {
                Word w(t, len);
                // The text from the first blank on is appended unchanged: "looked up" becomes
                // "look" plus " up". A result that outgrows Word is left out.
                w.add(blank);
                if (w.ok)
                    phrase.add(w);
            });
            if (!phrase.empty())
                c.add(phrase.s, phrase.n, rec);
        }
    }
    // The last word: a plural noun at the end of the phrase.
    {
        // The head keeps its blank, so "washing machines" splits into "washing " and "machines"
        // and gives "washing machine". These candidates come after those of the first word and get
        // only the slots left over.
        const std::size_t head = static_cast<std::size_t>(last_blank - W.s) + 1;
        const Word L(W.s + head, W.n - head);
        Candidates sub;
        analyse_word(r, L, sub);
        for (std::size_t i = 0; i < sub.count; ++i) {
            const mer_infl_record *rec = sub.slot[i].record;
            if (rec->kind != MER_EN_PLURAL)
                continue;
            if (rec == row(5))
                rec = row(6);
            Word w(W.s, head);
            w.add(sub.slot[i].s, sub.slot[i].n);
            if (w.ok)
                c.add(w.s, w.n, rec);
        }
    }
}

} // namespace

int mer_en_analyse(char *word, std::size_t capacity, std::uint32_t flags, char **words,
                   const mer_infl_record **records, mer_thes_analysis *a) {
    if (!words || !records)
        return 0;
    words[0] = nullptr;
    records[0] = nullptr;
    if (!word || !a || capacity == 0)
        return 0;
    const std::size_t len = strnlen(word, capacity);
    // A length equal to capacity means that no terminator was found inside the buffer.
    if (len == 0 || len == capacity || len > kWordMax)
        return 0;
    // Rules passes these flags to every lexicon check, so they must be in place before the
    // analysis starts.
    a->flags = flags;
    const Rules r{a};
    const Word W(word, len);
    Candidates c;
    if (std::memchr(word, ' ', len))
        analyse_phrase(r, W, c);
    else
        analyse_word(r, W, c);
    // The candidates follow the word in its buffer; what does not fit is dropped.
    std::size_t at = len + 1, n = 0;
    for (std::size_t i = 0; i < c.count; ++i) {
        const auto &s = c.slot[i];
        // Room is needed for the terminator too. The first candidate that does not fit ends the
        // list, even if a shorter one follows.
        if (at + s.n + 1 > capacity)
            break;
        std::memcpy(word + at, s.s, s.n + 1);
        // The pointers lead into the caller's buffer and hold only as long as its contents do.
        words[n] = word + at;
        records[n] = s.record;
        ++n;
        at += s.n + 1;
    }
    // The lists end with null, so both arrays need room for MER_THES_CANDIDATES + 1 pointers.
    words[n] = nullptr;
    records[n] = nullptr;
    return n > 0;
}

} // namespace quorlex
