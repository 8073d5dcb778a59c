// English inflection of related words: a word (or phrase) is given the form of the looked-up
// word's inflection record, from the irregular-form store when it holds one, else by the
// rules of the record's class; every rule form must pass the lexicon check.
#include <cstring>

#include "engine/thesaurus/english.h"
#include "engine/thesaurus/english_forms.h"

namespace quorlex {

using english::each_alternative;
using english::Form;
using english::one_of;
using english::Rules;
using english::vowel;
using english::Word;

namespace {

// Plural and third person ("s"); c is the part-of-speech code.
bool plural(const Rules &r, const Word &T, std::uint32_t c, Form &out) {
    // The last letters select candidate spellings and their order, and the lexicon settles which
    // one stands. The record's own suffix plays no part, so a word looked up as "cacti" still
    // turns "dog" into "dogs".
    const char x = T.last();
    const bool noun = c == MER_POS_CODE_NOUN;
    if (x >= 'a' && x <= 'd')
        return r.first(out, {T + 's'});
    if (T.ends("ese")) {
        out.set(T.s); // the same form (Chinese), without a check
        return true;
    }
    switch (x) {
    case 'e':
        if (T.ends("fe"))
            return r.first(out, {T + 's', T.cut(2) + "ves"});
        return r.first(out, {T + 's'});
    case 'f':
        // "leaf" is tried as "leafs" and then "leaves"; "cliff", with its double f, is tried only
        // as "cliffs".
        if (T.last(1) != 'f')
            return r.first(out, {T + 's', T.cut(1) + "ves"});
        return r.first(out, {T + 's'});
    case 'h':
        return r.first(out, {T + 's', T + "es"});
    case 'm':
        // Both plurals are offered, as "forums" and "fora" for "forum". The noun test keeps the
        // Latin ending away from verbs.
        if (noun && T.ends("um"))
            return r.every(out, {T.cut(2) + "ums", T.cut(2) + 'a'});
        return r.first(out, {T + 's'});
    case 'n':
        if (T.ends("man"))
            return r.first(out, {T.cut(3) + "men", T + 's'});
        return r.first(out, {T + 's'});
    case 'o':
        // A verb with a consonant before the "o" tries "goes" ahead of "gos"; other words offer
        // both endings.
        if (c == MER_POS_CODE_VERB && T.n >= 2 && !vowel(T.last(1)))
            return r.first(out, {T + "es", T + 's'});
        return r.every(out, {T + "es", T + 's'});
    case 's':
        // "basis" gives "bases" here, and "cactus" gives "cacti" below. Neither attempt is final:
        // when the lexicon lacks the form, control goes on to the ordinary endings.
        if (T.ends("sis") && r.first(out, {T.cut(3) + "ses"}))
            return true;
        if (noun && T.ends("us") && r.first(out, {T.cut(2) + 'i'}))
            return true;
        return r.first(out, {T + "ses", T + "es"});
    case 'u':
        return r.every(out, {T + 's', T + 'x'});
    case 'x':
        if (noun && (T.ends("ix") || T.ends("ex")))
            return r.every(out, {T + "es", T.cut(2) + "ices"});
        return r.first(out, {T + "es"});
    case 'y':
        // No vowel test is needed: "day" passes as "days", while "citys" fails the lexicon check
        // and leaves "cities".
        return r.first(out, {T + 's', T.cut(1) + "ies"});
    case 'z':
        return r.first(out, {T + "zes", T + "es"});
    default:
        return r.first(out, {T + 's'});
    }
}

// Adverbs in "ly".
bool adverb(const Rules &r, const Word &T, Form &out) {
    const char x = T.last();
    // "basic" is tried as "basicly" and then as "basically".
    if (x == 'c') {
        if (T.last(1) == 'a' || T.last(1) == 'i')
            return r.first(out, {T + "ly", T + "ally"});
        return r.first(out, {T + "ly"});
    }
    // Two letters go and "ly" is added, so "possible" becomes "possibly".
    if (T.ends("ble"))
        return r.first(out, {T.cut(2) + "ly"});
    if (x == 'e')
        return r.first(out, {T + "ly"});
    if (T.ends("ll"))
        return r.first(out, {T + 'y'});
    if (x == 'y')
        return r.first(out, {T.cut(1) + "ily", T + "ly"});
    return r.first(out, {T + "ly"});
}

// Comparative and superlative: the suffix form is given when its test form is a word.
bool degree(const Rules &r, const Word &T, std::uint8_t kind, Form &out) {
    // The suffix form is vouched for by its counterpart: "bigger" is given when "biggest" is a
    // word, and the other way round.
    const bool comparative = kind == MER_EN_COMPARATIVE;
    const char *suffix = comparative ? "er" : "est";
    const char *test = comparative ? "est" : "er";
    const char x = T.last();
    // offer adds to whatever out already holds, so out has to start empty.
    out.n = 0;
    out.s[0] = 0;
    auto offer = [&](const Word &stem) {
        if (r.is_word(stem + test))
            out.add(stem + suffix);
    };
    if (x == 'e') {
        offer(T.cut(1));
    } else if (x == 'l') {
        // Both spellings may be given, as with "crueler" and "crueller".
        offer(T);
        offer(T + 'l');
    } else if (x == 'y') {
        offer(T.cut(1) + 'i');
    } else {
        // The doubled consonant is tried first. For "cold", "coldder" finds no support, so the
        // plain stem below gives "colder".
        offer(T + x);
    }
    if (out.empty())
        offer(T);
    // The wording with "more" or "most" is not checked against the lexicon, so a word without
    // suffix forms still gets a degree.
    if (out.empty()) {
        Word w(comparative ? "more " : "most ");
        w.add(T.s, T.n);
        out.add(w);
    }
    return !out.empty();
}

// "ing" and "ed" (the record's suffix s).
bool suffixed(const Rules &r, const Word &T, const mer_infl_record *rec, Form &out) {
    // The suffix is "ing" or "ed" here, because by_rule sends the degree kinds of the same class
    // to degree.
    const char *s = rec->suffix;
    const char x = T.last(), b = T.last(1);
    switch (x) {
    case 'a':
    case 'i':
    case 'o':
    case 'u':
        return r.first(out, {T + s});
    case 'c':
        // The added k keeps the hard sound: "panic" gives "panicking" and "panicked".
        if (b == 'a' || b == 'i')
            return r.first(out, {T + 'k' + s, T + s});
        return r.first(out, {T.cut(1) + s});
    case 'e':
        // "dye" tries "dyeing" before the rule that drops the e could offer "dying"; "die" offers
        // "dying" and "dieing". If these fail, the general rule for "e" still runs.
        if (rec->kind == MER_EN_PRESENT_PARTICIPLE) {
            if (T.ends("ye") && r.first(out, {T + s}))
                return true;
            if (T.ends("ie") && r.every(out, {T.cut(2) + "ying", T + "ing"}))
                return true;
        }
        // "make" gives "making" at the first try; "agree" fails as "agreing" and keeps its e in
        // "agreeing".
        return r.first(out, {T.cut(1) + s, T + s});
    case 'h':
        return r.first(out, {T + s});
    case 'l':
        return r.every(out, {T + s, T + 'l' + s});
    case 's':
        return r.first(out, {T + s, T + 's' + s});
    case 'y':
        // "carry" gives "carried" with "ed"; with "ing" the first candidate "carriing" fails and
        // "carrying" follows.
        return r.first(out, {T.cut(1) + 'i' + s, T + s});
    default:
        // Doubling goes first, so "stop" gives "stopped", while "walkked" fails and leaves
        // "walked".
        return r.first(out, {T + x + s, T + s});
    }
}

// Nouns in "ness".
bool ness(const Rules &r, const Word &T, Form &out) {
    // "dry" keeps its y in "dryness"; "happyness" fails and gives way to "happiness".
    if (T.last() == 'y')
        return r.first(out, {T + "ness", T.cut(1) + "iness"});
    return r.first(out, {T + "ness"});
}

// Nouns in "ment".
bool ment(const Rules &r, const Word &T, Form &out) {
    if (T.ends("dge"))
        return r.first(out, {T + "ment", T.cut(1) + "ment"});
    return r.first(out, {T + "ment"});
}

// Adjectives in "able" and "ible".
bool able(const Rules &r, const Word &T, Form &out) {
    const char x = T.last();
    // A stem that already ends in a double letter must not get a third one.
    if (T.doubled())
        return r.first(out, {T + "able"});
    if (one_of(x, "bfglmnpr"))
        return r.first(out, {T + x + "able", T + "able"});
    switch (x) {
    case 'd':
        // The spellings go from the doubled d to the plain suffix; "defend" reaches "defensible"
        // at the third candidate.
        return r.first(out, {T + 'd' + "able", T + "ible", T.cut(1) + "sible", T + "able"});
    case 'e':
        if (r.first(out, {T.cut(1) + "able", T.cut(1) + "ible"}))
            return true;
        // "separate" loses three letters here and gives "separable", once the two shorter cuts
        // have failed.
        if (T.ends("ate") && r.first(out, {T.cut(3) + "able"}))
            return true;
        return r.first(out, {T + "able"});
    case 't':
        // "permit" can become "permissible": the t is dropped and "ssible" added.
        if (T.last(1) == 'i')
            return r.first(out, {T + 't' + "able", T.cut(1) + "ssible", T + "ible", T + "able"});
        return r.first(out, {T + 't' + "able", T + "ible", T + "able"});
    case 'y':
        return r.first(out, {T.cut(1) + "iable", T + "able", T + "ible"});
    default:
        return r.first(out, {T + "able", T + "ible"});
    }
}

// The rule of the record's class for a single word of at least two bytes.
bool by_rule(const Rules &r, const Word &T, std::uint32_t c, const mer_infl_record *rec,
             Form &out) {
    // The rules look at the last two letters, so a single letter has none to go by.
    if (T.n < 2)
        return false;
    // All plural classes share one rule, whichever ending the looked-up word had. The "ness" and
    // verb classes share a branch too, so there the kind has to separate degrees, nouns in "ness"
    // and verb forms.
    switch (rec->rule_class) {
    case MER_EN_CLASS_S:
    case MER_EN_CLASS_MEN:
    case MER_EN_CLASS_A:
    case MER_EN_CLASS_I:
    case MER_EN_CLASS_X:
        return plural(r, T, c, out);
    case MER_EN_CLASS_LY:
        return adverb(r, T, out);
    case MER_EN_CLASS_NESS:
    case MER_EN_CLASS_VERB:
        if (rec->kind == MER_EN_COMPARATIVE || rec->kind == MER_EN_SUPERLATIVE)
            return degree(r, T, rec->kind, out);
        if (rec->kind == MER_EN_NOUN_NESS)
            return ness(r, T, out);
        return suffixed(r, T, rec, out);
    case MER_EN_CLASS_MENT:
        return ment(r, T, out);
    case MER_EN_CLASS_ABLE:
        // A form below six bytes is turned down even when the lexicon has it, such as "gable" with
        // five.
        return able(r, T, out) && out.n >= 6;
    default:
        return false;
    }
}

// The past, "/" and the past participle from the store, when it holds the past.
bool past_slash_participle(const Rules &r, const char *word, Form &out) {
    // The past is required and the participle optional: stored "went" and "gone" give "went/gone",
    // and a past alone is returned without the slash.
    Form past, participle;
    if (r.store(word, MER_EN_PAST, past) == MER_STORE_NONE)
        return false;
    Word w(past.s, past.n);
    if (r.store(word, MER_EN_PAST_PARTICIPLE, participle) != MER_STORE_NONE)
        w.add('/').add(participle.s, participle.n);
    if (!w.ok)
        return false;
    out.set(w.s);
    return true;
}

// The store's irregular form of a single word for the record's kind.
bool stored_form(const Rules &r, const Word &T, std::uint8_t k, Form &out) {
    // A verb whose past and participle agree may be stored under the combined kind alone, so that
    // kind is asked before the separate one.
    if ((k == MER_EN_PAST || k == MER_EN_PAST_PARTICIPLE) &&
        r.store(T.s, MER_EN_PAST_BOTH, out) != MER_STORE_NONE)
        return true;
    if (r.store(T.s, k, out) != MER_STORE_NONE)
        return true;
    // The two "own" kinds fall back on the ordinary plural and past when the store has no special
    // entry.
    if (k == MER_EN_OWN_PLURAL && r.store(T.s, MER_EN_PLURAL, out) != MER_STORE_NONE)
        return true;
    if (k == MER_EN_OWN_PAST && r.store(T.s, MER_EN_PAST_BOTH, out) != MER_STORE_NONE)
        return true;
    if (k == MER_EN_PAST_BOTH)
        return past_slash_participle(r, T.s, out);
    return false;
}

// A produced form that the store marks as no word (kind 0) is no form.
bool refused(const Rules &r, const char *form) {
    // One refused alternative refuses the whole text. Each slice is copied into a Word first,
    // because the store lookup needs a terminated string.
    bool any = false;
    each_alternative(form, [&](const char *t, std::size_t len, char) {
        Word w(t, len);
        Form f;
        any = any || (w.ok && r.store(w.s, MER_STORE_ANY_BASE, f) == MER_EN_NO_ANALYSIS);
    });
    return any;
}

// A single word.
bool inflect_word(const Rules &r, const Word &T, std::uint32_t c, const mer_infl_record *rec,
                  Form &out) {
    // The store goes first, so an irregular form wins over the rules and skips their lexicon
    // check. Both sources still pass through refused.
    if (!stored_form(r, T, rec->kind, out) && !by_rule(r, T, c, rec, out))
        return false;
    return !refused(r, out.s);
}

// A phrase: the store's form of the whole phrase, or the phrase with its first word (verbs) or
// its last word (nouns) inflected, once per alternative of that word.
bool inflect_phrase(const Rules &r, const Word &T, std::uint32_t c, const mer_infl_record *rec,
                    Form &out) {
    // Derivations are made from single words only.
    const std::uint8_t k = rec->kind;
    if (k == MER_EN_ADJECTIVE || k == MER_EN_NOUN_MENT || k == MER_EN_ADVERB ||
        k == MER_EN_NOUN_NESS)
        return false;
    if (r.store(T.s, k, out) != MER_STORE_NONE)
        return !refused(r, out.s);
    // The participle must be stored for the phrase itself; a past alone is not enough here, and
    // the phrase is then inflected through one of its words.
    if (k == MER_EN_PAST_BOTH && r.stored(T.s, MER_EN_PAST_PARTICIPLE) &&
        past_slash_participle(r, T.s, out))
        return !refused(r, out.s);
    // The caller has found a space in T, so neither search below can return null.
    std::size_t from, to; // the word inflected: T[from, to)
    if (c == MER_POS_CODE_NOUN) {
        const char *b = std::strrchr(T.s, ' ');
        from = static_cast<std::size_t>(b - T.s) + 1;
        to = T.n;
    } else if (c == MER_POS_CODE_VERB) {
        from = 0;
        to = static_cast<std::size_t>(std::strchr(T.s, ' ') - T.s);
    } else {
        return false;
    }
    Form inflected;
    if (!inflect_word(r, Word(T.s + from, to - from), c, rec, inflected))
        return false;
    // The phrase once per alternative, the separators kept.
    Word w;
    // For "look up" the range is 0 to 4, and "looked" comes back as "looked up". With several
    // alternatives, each one gets the full text before and after it.
    each_alternative(inflected.s, [&](const char *t, std::size_t len, char sep) {
        w.add(T.s, from).add(t, len).add(T.s + to, T.n - to);
        if (sep)
            w.add(sep);
    });
    if (!w.ok)
        return false;
    out.set(w.s);
    return !refused(r, out.s);
}

} // namespace

// Returns 1 with a terminated text in out, or 0 with out empty when it has any room. A space in
// the word decides between the phrase path and the single-word path.
int mer_en_inflect(const char *word, std::uint32_t entry_kind, char *out, std::size_t capacity,
                   std::uint32_t pos_code, const mer_infl_record *record, mer_thes_analysis *a) {
    (void)entry_kind; // not used by the English rules
    if (!out || capacity == 0)
        return 0;
    out[0] = 0;
    if (!word || !record || !a)
        return 0;
    const Word T(word);
    if (!T.ok || T.n == 0)
        return 0;
    const Rules r{a};
    Form f;
    // These forms of "be" have no counterpart in other verbs, so the related word is given
    // unchanged.
    if (record->kind == MER_EN_BE_ARE || record->kind == MER_EN_BE_AM)
        f.set(T.s);
    else if (!(std::strchr(T.s, ' ') ? inflect_phrase(r, T, pos_code, record, f)
                                     : inflect_word(r, T, pos_code, record, f)))
        return 0;
    // A text that does not fit together with its terminator is refused, not cut short.
    if (f.n + 1 > capacity)
        return 0;
    std::memcpy(out, f.s, f.n + 1);
    return 1;
}

} // namespace quorlex
