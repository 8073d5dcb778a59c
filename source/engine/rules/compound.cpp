// Compound-word decomposition: set-up per language, the depth-first search over split
// positions, the validation of a complete decomposition, and the language rules.
#include "engine/rules/compound.h"
#include "engine/base/languages.h"

#include <cstring>
#include <mutex>

#include "engine/rules/compound_tables.h"
#include "engine/rules/suffix.h"
#include "engine/text/chartables.h"
#include "engine/text/wordform.h"

namespace quorlex {

namespace {

// Longest word in bytes. At 63 a terminated copy fits 64 bytes, the 8 bytes of length bits cover
// every part length, and the shorter-lookup states of the search stay above kStateLink.
constexpr std::uint32_t kMaxWord = 63;
// A candidate position works down through these states: listed prefixes, a lookup of the whole
// rest, shorter lookups at 'A' and below, a linking letter, then done. State 0 marks a position
// that is not a candidate.
constexpr std::uint8_t kStateC = 'C'; // listed prefixes
constexpr std::uint8_t kStateB = 'B'; // first lookup
constexpr std::uint8_t kStateA = 'A'; // base of the later lookups
constexpr std::uint8_t kStateLink = 2;
constexpr std::uint8_t kStateDone = 1;

// A complete decomposition refused by validation may still be refused only because of the
// parts before a position, so the positions on its path are not remembered as failed. Past
// this many refusals positions are remembered as failed again, which bounds the search.
constexpr std::uint32_t kMaxRefusals = 64;

bool is_german(std::uint32_t language) {
    return mer_lang_has(language, MER_LANG_GERMAN_RULES) != 0;
}

// Without a character table no byte counts as a vowel, so callers that negate the answer then take
// every byte for a consonant.
bool is_vowel(std::uint8_t c, std::uint32_t language) {
    const std::uint8_t *t = mer_lang_chartab(language);
    return t && (t[c] & MER_LC_VOWEL);
}

std::uint8_t lower(std::uint8_t c, std::uint32_t language) {
    const std::uint8_t *t = mer_cp_lowertab(language);
    return t ? t[c] : c;
}

// Bit k stands for a part of k + 1 bytes and lies in byte k / 8: a part of 11 bytes is k = 10,
// which sets the value 4 in byte 1. Lengths beyond 64 are dropped.
void set_bit(std::uint8_t *bits, std::uint32_t k) {
    if (k < 64)
        bits[k >> 3] = static_cast<std::uint8_t>(bits[k >> 3] | (1u << (k & 7)));
}
bool test_bit(const std::uint8_t *bits, std::uint32_t k) {
    return k < 64 && (bits[k >> 3] >> (k & 7)) & 1;
}
void clear_bit(std::uint8_t *bits, std::uint32_t k) {
    if (k < 64)
        bits[k >> 3] = static_cast<std::uint8_t>(bits[k >> 3] & ~(1u << (k & 7)));
}
bool any_bit(const std::uint8_t *bits) {
    for (int i = 0; i < 8; ++i)
        if (bits[i])
            return true;
    return false;
}

// ---- prepared tables ----

std::once_flag tables_prepared;

// The once-flag lets several threads set up contexts at the same time; the shared tables are
// prepared by one of them while the others wait.
void prepare_tables() {
    std::call_once(tables_prepared, [] {
        mer_suffix_table_prepare(mer_de_prefixes, MER_DE_PREFIX_COUNT, MER_DE_PREFIX_WIDTH, 2, 0);
        mer_suffix_table_prepare(mer_de_link_endings, MER_DE_LINK_ENDING_COUNT,
                                 MER_DE_LINK_ENDING_WIDTH, 2, 1);
        mer_suffix_table_prepare(mer_de_participles, MER_DE_PARTICIPLE_COUNT,
                                 MER_DE_PARTICIPLE_WIDTH, 2, 1);
        mer_suffix_table_prepare(mer_hu_endings, MER_HU_ENDING_COUNT, MER_HU_ENDING_WIDTH, 28, 1);
        mer_suffix_table_prepare(mer_hu_prefixes, MER_HU_PREFIX_COUNT, MER_HU_PREFIX_WIDTH, 28, 0);
    });
}

// The prefix-list walk: bit (length - 1) for every entry that starts the text and leaves at
// least one byte after it.
int prefix_walk(const char *text, const char *table, std::uint32_t count, std::uint32_t width,
                std::uint8_t *bits) {
    const auto first = static_cast<unsigned char>(text[0]);
    int any = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const char *e = table + static_cast<std::size_t>(i) * width;
        // Stopping here relies on entries ordered by first byte, compared as unsigned: after a
        // greater first byte no later entry can match.
        if (static_cast<unsigned char>(e[0]) > first)
            break;
        const std::size_t len = std::strlen(e);
        if (len && std::strncmp(e, text, len) == 0 && text[len]) {
            set_bit(bits, static_cast<std::uint32_t>(len - 1));
            any = 1;
        }
    }
    return any;
}

// The first row for the text's first byte decides alone, and a first byte without a row may not
// start a part. A one-letter text must be refused before strchr, which would otherwise find the
// terminator of the row's string and answer yes.
int part_start_rows(const char *text, const mer_part_start_row *rows, std::uint32_t count) {
    const auto first = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    for (std::uint32_t i = 0; i < count; ++i)
        if (rows[i].first == first)
            return second && std::strchr(rows[i].second, second) ? 1 : 0;
    return 0;
}

// Ending of the text from part up to next (copied so that the ending search sees it end).
const char *ending_of(const char *part, std::size_t length, const void *table, std::uint32_t count,
                      std::uint32_t width) {
    char buf[kMaxWord + 1];
    if (length > kMaxWord)
        return nullptr;
    std::memcpy(buf, part, length);
    buf[length] = 0;
    return mer_suffix_find(buf, table, count, width, 0, 0);
}

// ---- German ----

int de_linking(const char *t) {
    // Reads the byte in front of t, so t must not be the start of the word; the search tests for
    // position 0 first. An s after another s, or one that opens "sch", is taken as part of a word
    // and not as a link.
    return t[0] == 's' && t[-1] != 's' && !(t[1] == 'c' && t[2] == 'h') ? 1 : 0;
}
int de_part_start(const char *t) {
    return part_start_rows(t, mer_de_part_start, MER_DE_START_ROWS);
}
int de_prefix_list(const char *t, std::uint8_t *bits) {
    return prefix_walk(t, &mer_de_prefixes[0][0], MER_DE_PREFIX_COUNT, MER_DE_PREFIX_WIDTH, bits);
}
// Binary search for the whole last part, so the function words must be sorted in strcmp order.
// Only an exact match refuses the decomposition.
int de_last_part(const char *t) {
    std::uint32_t lo = 0, hi = MER_DE_FUNCTION_WORD_COUNT;
    while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        const int c = std::strcmp(mer_de_function_words[mid], t);
        if (c == 0)
            return 1;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return 0;
}
// Refuses a pair when the first part, with the bytes up to next, has a listed link ending and the
// next part has no listed participle ending. At the end of the word nothing follows, so there is
// nothing to refuse.
int de_part_pair(const char *next, const char *part, std::uint32_t next_length) {
    if (!*next)
        return 0;
    if (!ending_of(part, static_cast<std::size_t>(next - part), mer_de_link_endings,
                   MER_DE_LINK_ENDING_COUNT, MER_DE_LINK_ENDING_WIDTH))
        return 0;
    return ending_of(next, next_length, mer_de_participles, MER_DE_PARTICIPLE_COUNT,
                     MER_DE_PARTICIPLE_WIDTH)
               ? 0
               : 1;
}
// Judges the classes of the marked parts; positions of class 0, such as prefixes and linking
// letters, do not count. With fewer than two classed parts all is accepted. Otherwise classes 4 to
// 6 refuse, as does a second part of class 1, and a 7 must also be the last class: 2 then 7
// passes, 7 then 2 does not.
int de_final(const char *, std::uint32_t length, const std::uint8_t *marks,
             const std::uint8_t *classes) {
    std::uint32_t count = 0, ones = 0;
    bool seven = false;
    std::uint8_t last = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (!marks[i] || !classes[i])
            continue;
        ++count;
        last = classes[i];
        if (classes[i] == 1)
            ++ones;
        if (classes[i] == 7)
            seven = true;
    }
    if (count < 2)
        return 1;
    for (std::uint32_t i = 0; i < length; ++i)
        if (marks[i] && classes[i] >= 4 && classes[i] <= 6)
            return 0;
    if (ones > 1)
        return 0;
    return !seven || last == 7 ? 1 : 0;
}

// ---- the Nordic languages, Dutch and Finnish ----

int sv_linking(const char *t) {
    const auto c = static_cast<std::uint8_t>(t[0]);
    return (c == 's' || is_vowel(c, 7)) && t[-1] != 'x' && t[-1] != 's' ? 1 : 0;
}
int da_linking(const char *t) {
    return (t[0] == 's' || t[0] == 'e') && t[-1] != 'x' && t[-1] != 's' ? 1 : 0;
}
int nl_linking(const char *t) { return t[0] == 's' ? 1 : 0; }
int nl_part_start(const char *t) {
    return part_start_rows(t, mer_nl_part_start, MER_NL_START_ROWS);
}
int nl_prefix_list(const char *t, std::uint8_t *bits) {
    return prefix_walk(t, &mer_nl_prefixes[0][0], MER_NL_PREFIX_COUNT, MER_NL_PREFIX_WIDTH, bits);
}
int fi_linking(const char *t) { return t[0] == 'n' && t[-1] != 'x' && t[-1] != 's' ? 1 : 0; }

// ---- Hungarian ----

int hu_prefix_list(const char *t, std::uint8_t *bits) {
    return prefix_walk(t, &mer_hu_prefixes[0][0], MER_HU_PREFIX_COUNT, MER_HU_PREFIX_WIDTH, bits);
}

// ---- Polish and Russian: a fixed prefix, then the rest whole ----

std::uint32_t prefix_routine(const char *word, mer_compound_ctx *ctx, std::uint8_t *marks,
                             const char *const *prefixes) {
    // The first prefix that matches settles the answer, and a word with none of them gives 0. For
    // "niewielki" the prefix mark goes to byte 0 and "wielki", from byte 3, is looked up.
    for (int i = 0; prefixes[i]; ++i) {
        const std::size_t len = std::strlen(prefixes[i]);
        if (std::strncmp(word, prefixes[i], len) != 0)
            continue;
        marks[0] = MER_MARK_PREFIX;
        const char *rest = word + len;
        if (!*rest)
            return 0;
        // The same prefix twice in a row is refused without a lookup, even if the dictionary knows
        // the rest.
        if (std::strncmp(rest, prefixes[i], len) == 0) {
            marks[len] = MER_MARK_NOT_FOUND;
            return 0;
        }
        // The minimum length is the full length of the rest, so a shorter known prefix of it
        // cannot count as a match.
        const std::uint32_t v =
            ctx->part_lookup(rest, ctx->lookup_context,
                             static_cast<std::uint32_t>(std::strlen(rest)), nullptr, nullptr);
        marks[len] = v ? MER_MARK_PART : MER_MARK_NOT_FOUND;
        return v;
    }
    return 0;
}

const char *const kPolishPrefixes[] = {"naj", "nie", nullptr};
// The Russian negation "ne" in the letters of the Cyrillic code page.
const char *const kRussianPrefixes[] = {"\xED\xE5", nullptr};

std::uint32_t pl_decompose(const char *word, mer_compound_ctx *ctx, std::uint8_t *marks) {
    return prefix_routine(word, ctx, marks, kPolishPrefixes);
}
std::uint32_t ru_decompose(const char *word, mer_compound_ctx *ctx, std::uint8_t *marks) {
    return prefix_routine(word, ctx, marks, kRussianPrefixes);
}

// ---- the search ----

bool old_german_spelling(const mer_compound_ctx *ctx) {
    if (!is_german(ctx->language))
        return false;
    const char *n = ctx->name;
    if (std::strncmp(n, "de_DE_1901", 10) != 0 && std::strncmp(n, "de_CH_1901", 10) != 0)
        return false;
    // The ten characters compared must be the whole name or be followed by a separator, so
    // "de_DE_1901-x" matches and "de_DE_19012" does not.
    return n[10] == 0 || n[10] == '-' || n[10] == '_';
}

// Start of the segment that follows position j: the next marked position that is no linking
// letter (a linking letter belongs to the segment before it), or the word's end.
std::uint32_t segment_end(const std::uint8_t *marks, std::uint32_t j, std::uint32_t n) {
    for (std::uint32_t k = j + 1; k < n; ++k)
        if (marks[k] && marks[k] != MER_MARK_LINK)
            return k;
    return n;
}

// Checks a decomposition that has reached the end of the word, using the marks the search left on
// its path. It walks the marks from the end backwards, with e the start of the segment after the
// current one. A refusal does not end the search, which goes on with the next alternative.
bool validate(const char *w, std::uint32_t n, const std::uint8_t *marks,
              const std::uint8_t *classes, std::uint32_t last_start, const mer_compound_ctx *ctx) {
    if (ctx->last_part && ctx->last_part(w + last_start))
        return false;
    std::uint32_t e = n, f = 0;
    for (std::uint32_t i = n; i-- > 0;) {
        if (!marks[i])
            continue;
        if (ctx->part_pair && ctx->part_pair(w + e, w + i, f))
            return false;
        f = e - i;
        if (marks[i] == MER_MARK_LINK) {
            // Walks back to the nearest earlier mark; if that is a linking letter too, two links
            // stand in a row with no part between them, which is refused. The German linking rule
            // already rules this out, as it takes no s after an s.
            if (!is_german(ctx->language) && i >= 2) {
                std::uint32_t j = i;
                while (j > 0 && !marks[j - 1])
                    --j;
                if (j > 0 && marks[j - 1] == MER_MARK_LINK)
                    return false;
            }
            continue;
        }
        const std::uint32_t seg_end = e;
        e = i;
        if (i >= 1) {
            const std::uint32_t len = seg_end - i;
            // Refuses a segment that repeats an earlier dictionary part byte for byte, as in
            // "haushaus". Lengths are compared first and include a linking letter, so "haus" and
            // "hauss" differ.
            for (std::uint32_t j = 0; j < i; ++j) {
                if (marks[j] != MER_MARK_PART && marks[j] != MER_MARK_RESTORED)
                    continue;
                const std::uint32_t je = segment_end(marks, j, n);
                if (je - j == len && std::memcmp(w + j, w + i, len) == 0)
                    return false;
            }
        }
    }
    return ctx->final_test ? ctx->final_test(w, n, marks, classes) != 0 : true;
}

// Working state of one search. The arrays are indexed by byte position, and together with the
// marks they replace a recursion stack: an untried candidate is simply a position whose state is
// not 0.
struct Search {
    char w[kMaxWord + 2];
    std::uint32_t n;
    // What is still to be tried at the position, as one of the kState values or a lookup length
    // coded below 'A'.
    std::uint8_t state[kMaxWord + 2];
    // No decomposition of the rest from here succeeds, so the position is skipped however it is
    // reached. Descending to a position does not reset this, unlike the arrays below it.
    bool failed[kMaxWord + 2];
    std::uint8_t classes[kMaxWord + 2];
    bool restored[kMaxWord + 2];
    // The position lay on a path that validation refused. Other parts in front of it might still
    // pass, so its exhaustion is not recorded as a failure.
    bool tainted[kMaxWord + 2];
    std::uint8_t bits[8];
    std::uint32_t refusals;
};

// Hungarian: strips listed endings off the rest of the word from p and looks the stems up.
// 1 when the stripping decided the search (*value then holds its result).
bool hungarian_strip(Search &s, std::uint32_t p, mer_compound_ctx *ctx, std::uint8_t *marks,
                     std::uint32_t *value) {
    char copy[kMaxWord + 2];
    std::strcpy(copy, s.w + p);
    // Needs p to be at least 1; the caller makes sure of it. The stripper uses this byte when the
    // ending takes up the whole rest.
    const auto before = static_cast<std::uint8_t>(s.w[p - 1]);
    for (;;) {
        std::uint32_t stem = 0;
        if (!ctx->suffix_strip(copy, before, &stem))
            return false;
        if (stem == 0) {
            marks[p] = MER_MARK_PART; // the ending begins here
            *value = 1;
            return true;
        }
        copy[stem] = 0;
        auto &last = reinterpret_cast<unsigned char &>(copy[stem - 1]);
        const unsigned char kept = last;
        bool restored_vowel = false;
        // A final long vowel is shortened before the lookup, so that a dictionary form in plain a
        // or e is found. Through the reference the change lands in copy itself.
        if (last == 0xE1 || last == 0xE9) { // a acute, e acute of the Hungarian code page
            last = last == 0xE1 ? 'a' : 'e';
            restored_vowel = true;
        }
        const std::uint32_t v = ctx->part_lookup(copy, ctx->lookup_context, stem, nullptr, nullptr);
        if (v) {
            marks[p] = MER_MARK_PART;
            if (p + stem < s.n)
                marks[p + stem] = MER_MARK_PART; // where the stripped ending begins
            // A stem that already ended in plain a or e in the word gives 0, and as the function
            // still returns true, the whole word is refused. The same stem written with the long
            // vowel gives the looked-up value.
            const bool bare_vowel = (last == 'a' || last == 'e') && !restored_vowel;
            *value = bare_vowel ? 0 : v;
            return true;
        }
        // The unknown stem gets its own letter back, and the next round tries to take another
        // ending off this shorter copy.
        last = kept;
    }
}

} // namespace

// Fills in only the rules the language has and leaves the other pointers alone, so the context
// must have been zeroed before; the search skips a rule that is null. Russian and Polish also
// replace the decomposition routine itself.
int mer_compound_install(mer_compound_ctx *ctx, std::uint32_t language) {
    // Without a context only the answer is wanted: the rules go to a scratch context.
    mer_compound_ctx scratch;
    mer_compound_ctx *c = ctx ? ctx : &scratch;
    switch (language) {
    case MER_GERMAN:
    case MER_SWISS_GERMAN:
        c->linking = de_linking;
        c->part_start = de_part_start;
        c->last_part = de_last_part;
        c->part_pair = de_part_pair;
        c->prefix_list = de_prefix_list;
        c->final_test = de_final;
        break;
    case MER_SWEDISH:
        c->linking = sv_linking;
        break;
    case MER_DANISH:
    case MER_NORWEGIAN:
    case MER_NYNORSK:
        c->linking = da_linking;
        break;
    case MER_DUTCH:
        c->linking = nl_linking;
        c->part_start = nl_part_start;
        c->prefix_list = nl_prefix_list;
        break;
    case MER_FINNISH:
        c->linking = fi_linking;
        break;
    case MER_RUSSIAN:
        c->decompose = ru_decompose;
        break;
    case MER_POLISH:
        c->decompose = pl_decompose;
        break;
    case MER_HUNGARIAN:
        c->suffix_strip = mer_hu_suffix_strip;
        c->prefix_list = hu_prefix_list;
        break;
    case MER_THAI:
        break; // the search alone, without rules of the language
    default:
        return 0;
    }
    // The support query with a null context needs no tables and skips the preparation.
    if (ctx)
        prepare_tables();
    return 1;
}

int mer_compound_supported(std::uint32_t language) {
    return mer_compound_install(nullptr, language);
}

namespace {
void setup(mer_compound_ctx *ctx, std::uint32_t language, const char *name) {
    std::memset(ctx, 0, sizeof *ctx);
    ctx->language = language;
    // The default has to be in place before the language rules are installed, because Polish and
    // Russian overwrite it.
    ctx->decompose = mer_compound_decompose;
    if (name) {
        std::strncpy(ctx->name, name, MER_COMPOUND_NAME_MAX - 1);
        ctx->name[MER_COMPOUND_NAME_MAX - 1] = 0;
    }
}
} // namespace

int mer_compound_init_lookup(mer_compound_ctx *ctx, std::uint32_t language, void *lookup_context,
                             mer_part_lookup_fn part_lookup, const char *name) {
    if (!ctx)
        return 0;
    setup(ctx, language, name);
    if (!mer_compound_install(ctx, language))
        return 0;
    ctx->min_word = 6;
    ctx->min_part = 3;
    ctx->lookup_context = lookup_context;
    ctx->part_lookup = part_lookup;
    return 1;
}

int mer_compound_init_find(mer_compound_ctx *ctx, std::int32_t language, void *find_context,
                           mer_compound_find_fn find, const char *name) {
    if (!ctx)
        return 0;
    if (language >= 0) {
        setup(ctx, static_cast<std::uint32_t>(language), name);
        if (!mer_compound_install(ctx, static_cast<std::uint32_t>(language)))
            return 0;
        ctx->min_word = 6;
        ctx->min_part = 3;
    } else {
        // Widening before the negation keeps the smallest 32-bit value from overflowing. No rules
        // are installed, but the language is still recorded, so tests that read it, such as the
        // old German spelling, still apply.
        setup(ctx, static_cast<std::uint32_t>(-static_cast<std::int64_t>(language)), name);
        ctx->min_word = 3;
        ctx->min_part = 1;
    }
    // The context points to itself from here on. A copy of it would go on using the original
    // through this pointer, so it must stay where it was set up.
    ctx->lookup_context = ctx;
    ctx->part_lookup = mer_compound_part_find;
    ctx->find = find;
    ctx->find_context = find_context;
    return 1;
}

std::uint32_t mer_compound_part_find(const char *text, void *lookup_context,
                                     std::uint32_t min_length, std::uint32_t *found_length,
                                     std::uint8_t *bits) {
    auto *ctx = static_cast<mer_compound_ctx *>(lookup_context);
    if (found_length)
        *found_length = 0;
    if (!ctx || !text || !ctx->find)
        return 0;
    // Cleared before any early return, so that a lookup without a match cannot pass on the class
    // of the part found before it.
    ctx->last_value = 0;
    const std::size_t n = std::strlen(text);
    if (n > kMaxWord || n < min_length || n == 0)
        return 0;
    char buf[kMaxWord + 1];
    std::memcpy(buf, text, n + 1);
    // Tries the longest text first and cuts one byte per round. The test for len > 0 ends the loop
    // when min_length is 0, where the unsigned counter would wrap round.
    for (std::size_t len = n; len >= min_length && len > 0; --len) {
        buf[len] = 0;
        const std::uint32_t v = ctx->find(buf, ctx->find_context);
        if (!v)
            continue;
        if (found_length)
            *found_length = static_cast<std::uint32_t>(len);
        if (bits)
            set_bit(bits, static_cast<std::uint32_t>(len - 1));
        ctx->last_value = v;
        // Only a match of the whole text gives a value. If "haus" is known and "hausboot" is not,
        // the latter returns 0, but with found length 4 and bit 3 set, which is enough for the
        // search to split there.
        return len == n ? v : 0;
    }
    return 0;
}

// Each found part offers the positions after it as candidates. The search goes on from the
// farthest one and steps back byte by byte when that is exhausted, so it meets the nearer
// candidates before the part's own start, where the next shorter lookup waits. With "haus" and
// "boot" known, "hausboot" gets part marks at 0 and 4 and ends at 8.
std::uint32_t mer_compound_decompose(const char *word, mer_compound_ctx *ctx, std::uint8_t *marks) {
    if (!word || !ctx || !marks || !ctx->part_lookup)
        return 0;
    Search s;
    s.n = static_cast<std::uint32_t>(std::strlen(word));
    const std::uint32_t n = s.n;
    if (n < ctx->min_word || n > kMaxWord || n == 0)
        return 0;
    std::memcpy(s.w, word, n + 1);
    const std::uint32_t language = ctx->language;
    const bool old = old_german_spelling(ctx);
    if (old) {
        // The old spelling writes three equal consonants before a vowel as two.
        for (std::uint32_t i = 0; i + 3 < n; ++i) {
            const auto c = static_cast<std::uint8_t>(s.w[i]);
            const auto next = static_cast<std::uint8_t>(s.w[i + 3]);
            if (c == static_cast<std::uint8_t>(s.w[i + 1]) &&
                c == static_cast<std::uint8_t>(s.w[i + 2]) && !is_vowel(c, language) &&
                (next == 'h' || is_vowel(next, language)))
                return 0;
        }
    }
    std::memset(s.state, 0, sizeof s.state);
    std::memset(s.failed, 0, sizeof s.failed);
    std::memset(s.classes, 0, sizeof s.classes);
    std::memset(s.restored, 0, sizeof s.restored);
    std::memset(s.tainted, 0, sizeof s.tainted);
    std::memset(marks, 0, n);
    s.refusals = 0;
    s.state[0] = kStateC;
    // The end of the word can start no part. After a refused decomposition the search stands here,
    // and this entry makes it step back.
    s.failed[n] = true;
    bool hungarian_tried = false;
    std::uint32_t value = 0;
    const std::uint32_t min_part = ctx->min_part;
    std::int64_t p = 0;

    for (;;) {
        if (p < 0)
            return 0;
        const auto up = static_cast<std::uint32_t>(p);
        if (s.failed[up]) {
            --p;
            continue;
        }
        // The state is lowered before the work is done, so a step that finds nothing only has to
        // continue and the next round takes the following step at the same position.
        const std::uint8_t st = s.state[up];
        if (st)
            s.state[up] = static_cast<std::uint8_t>(st - 1);
        std::int64_t end = -1; // end of a lookup to make, -1 none
        bool descend = false;

        if (st == kStateC) {
            if (!ctx->prefix_list)
                continue;
            std::memset(s.bits, 0, sizeof s.bits);
            if (!ctx->prefix_list(s.w + up, s.bits))
                continue;
            marks[up] = s.restored[up] ? MER_MARK_RESTORED : MER_MARK_PREFIX;
            s.classes[up] = 0;
            descend = true;
        } else if (st == kStateB) {
            marks[up] = 0;
            s.classes[up] = 0;
            if (ctx->part_start && !ctx->part_start(s.w + up)) {
                s.state[up] = kStateLink;
                continue;
            }
            end = n;
        } else if (st > kStateLink) {
            // Recovers the length found last from the state and looks up one byte less. With n =
            // 12, up = 4 and 6 bytes found, the state is 'A' - 2; this gives back 6, and the next
            // lookup ends at 9, covering 5 bytes.
            const std::int64_t previous = static_cast<std::int64_t>(st) - kStateA + n - up;
            end = static_cast<std::int64_t>(up) + previous - 1;
        } else if (st == kStateLink) {
            // Position 0 is excluded first because the linking rules read the byte before it, and
            // a linking letter must have at least one byte after it.
            if (up == 0 || !ctx->linking || up + 1 >= n || !ctx->linking(s.w + up))
                continue;
            marks[up] = MER_MARK_LINK;
            s.classes[up] = 0;
            std::memset(s.bits, 0, sizeof s.bits);
            set_bit(s.bits, 0);
            descend = true;
        } else if (st == kStateDone) {
            marks[up] = 0;
            s.classes[up] = 0;
            // All steps here are used up. A position on a refused path stays open for another way
            // to reach it, until there have been too many refusals.
            if (!s.tainted[up] || s.refusals > kMaxRefusals)
                s.failed[up] = true;
            s.tainted[up] = false;
            --p;
            continue;
        } else {
            --p;
            continue;
        }

        if (end >= 0) {
            if (end - static_cast<std::int64_t>(up) < static_cast<std::int64_t>(min_part)) {
                s.state[up] = kStateLink;
                continue;
            }
            std::memset(s.bits, 0, sizeof s.bits);
            const auto e = static_cast<std::uint32_t>(end);
            const char saved = s.w[e];
            // The word is cut in place so that the lookup sees only this stretch. The byte must be
            // put back before anything else reads the word, as the ending stripper and the rules
            // do.
            s.w[e] = 0;
            std::uint32_t found = 0;
            const std::uint32_t r =
                ctx->part_lookup(s.w + up, ctx->lookup_context, min_part, &found, s.bits);
            s.w[e] = saved;
            if (found > e - up)
                found = e - up; // a lookup never reports more than it was given
            // Ending stripping gets one chance per word, at the first lookup past position 0 that
            // does not match as a whole. If it decides, its value is final, even when that is 0.
            if (language == MER_HUNGARIAN && ctx->suffix_strip && !hungarian_tried && up >= 1 &&
                r == 0) {
                hungarian_tried = true;
                std::uint32_t v = 0;
                if (hungarian_strip(s, up, ctx, marks, &v))
                    return v;
            }
            // Stores the found length for the next, shorter lookup. It is at least 2 here and n -
            // up at most 63, so the state is never below 4 and cannot be confused with the linking
            // or done states.
            s.state[up] =
                found > min_part ? static_cast<std::uint8_t>(kStateA + found + up - n) : kStateLink;
            if (r == 0 && !any_bit(s.bits))
                continue;
            // A partial match keeps the earlier value. With mer_compound_part_find, reaching the
            // end takes a whole match, so the value returned is that of the last part.
            if (r)
                value = r;
            marks[up] = s.restored[up] ? MER_MARK_RESTORED : MER_MARK_PART;
            s.classes[up] = static_cast<std::uint8_t>((ctx->last_value >> 5) & 7);
            descend = true;
        }

        if (!descend)
            continue;
        // Descend: every start that a found part length offers becomes a next position.
        std::int64_t next = -1;
        if (up + 1 <= n) {
            s.state[up + 1] = test_bit(s.bits, 0) ? kStateC : 0;
            s.restored[up + 1] = false;
            s.tainted[up + 1] = false;
            if (test_bit(s.bits, 0))
                next = up + 1;
        }
        clear_bit(s.bits, 0);
        // Going upwards leaves next at the farthest candidate, and positions in between lose any
        // state from an earlier path. Positions beyond it may hold old states, but they are not
        // visited before a later descent sets them.
        for (std::uint32_t k = 1; any_bit(s.bits) && up + k + 1 <= n; ++k) {
            const std::uint32_t q = up + k + 1;
            s.state[q] = 0;
            s.restored[q] = false;
            if (!test_bit(s.bits, k))
                continue;
            clear_bit(s.bits, k);
            s.state[q] = kStateC;
            s.tainted[q] = false;
            next = q;
            if (old && q < n) {
                // Under the old spelling a doubled consonant before a vowel or h may stand for
                // three, so the next part may also begin with its second letter. In "schiffahrt"
                // the part "schiff" offers position 6 and also position 5, where "fahrt" starts.
                const auto a = static_cast<std::uint8_t>(s.w[up + k - 1]);
                const auto b = static_cast<std::uint8_t>(s.w[up + k]);
                const auto c = static_cast<std::uint8_t>(s.w[q]);
                if (a == b && !is_vowel(a, language) && (c == 'h' || is_vowel(c, language))) {
                    s.state[up + k] = kStateC;
                    s.restored[up + k] = true;
                    s.tainted[up + k] = false;
                }
            }
        }
        if (next < 0)
            continue;
        if (next == static_cast<std::int64_t>(n)) {
            if (validate(s.w, n, marks, s.classes, up, ctx))
                return value;
            ++s.refusals;
            // Taints the whole path, since the refusal may depend on the combination and not on
            // one single part.
            for (std::uint32_t i = 0; i < n; ++i)
                if (marks[i])
                    s.tainted[i] = true;
        }
        p = next;
    }
}

int mer_compound_check(const char *word, mer_compound_ctx *ctx, std::uint32_t *value,
                       std::uint8_t *marks, std::uint32_t) {
    if (value)
        *value = 0;
    if (!word || !ctx || !marks || !ctx->decompose)
        return 0;
    char normal[128];
    const std::uint32_t form = mer_word_normalize(word, normal, sizeof normal, ctx->language);
    // Decomposition works on the normalised form, so marks count bytes of that form and not of the
    // word as given.
    if (!form || (form & (MER_FORM_EVERY_STOP | MER_FORM_ASIS)))
        return 0;
    if (std::strlen(normal) > kMaxWord)
        return 0;
    const std::uint32_t v = ctx->decompose(normal, ctx, marks);
    if (value)
        *value = v;
    if (!v)
        return 0;
    // In German a word without the capital form is refused when its value has both a class in bits
    // 5 to 7 and bit 1 set; 0x22 is such a value. *value keeps the number in spite of the refusal.
    if (is_german(ctx->language) && !(form & MER_FORM_CAPITAL) && (v & 0xE0) && (v & 2))
        return 0;
    return 1;
}

int mer_hu_suffix_strip(const char *text, std::uint8_t before, std::uint32_t *stem_length) {
    if (!text)
        return 0;
    // This function can be called without a context having been set up, so it prepares the tables
    // itself.
    prepare_tables();
    const std::size_t n = std::strlen(text);
    if (n > kMaxWord)
        return 0;
    char low[kMaxWord + 1];
    for (std::size_t i = 0; i <= n; ++i)
        low[i] = static_cast<char>(lower(static_cast<std::uint8_t>(text[i]), 28));
    const char *e =
        mer_suffix_find(low, mer_hu_endings, MER_HU_ENDING_COUNT, MER_HU_ENDING_WIDTH, 0, 1);
    if (!e)
        return 0;
    const std::size_t elen = std::strlen(e);
    std::size_t s = n - elen;
    const auto stem = reinterpret_cast<const unsigned char *>(low);
    // With no stem left, the ending would follow the byte in front directly, and a plain a or e
    // there is not accepted.
    if (s == 0 && (before == 'a' || before == 'e'))
        return 0;
    // The endings are stored reversed: "al" is "la", "va>" is a acute followed by v.
    const bool assimilated = !std::strcmp(e, "la") || !std::strcmp(e, "le") ||
                             !std::strcmp(e, "\xE1") || !std::strcmp(e, "\xE9");
    const bool with_v = !std::strcmp(e, "lav") || !std::strcmp(e, "lev") ||
                        !std::strcmp(e, "\xE1v") || !std::strcmp(e, "\xE9v");
    // These endings need a doubled consonant before them, and the second copy is taken off as
    // well: "kézzel" less "el" leaves "kézz", cut to "kéz". With a single byte left, its twin is
    // the byte in front of the text, and the stem becomes empty.
    if (assimilated) {
        if (s == 1) {
            if (stem[0] != before || is_vowel(stem[0], 28))
                return 0;
            s = 0;
        } else if (s >= 2) {
            if (stem[s - 1] != stem[s - 2] || is_vowel(stem[s - 1], 28))
                return 0;
            s -= 1;
        } else {
            return 0;
        }
    } else if (with_v) {
        // The endings with v need a vowel before them: "kocsival" leaves "kocsi", 5 bytes. For an
        // empty stem the byte in front is tested instead, and a stem of one byte is refused.
        std::uint8_t b;
        if (s == 0)
            b = before;
        else if (s >= 2)
            b = stem[s - 1];
        else
            return 0;
        if (!is_vowel(b, 28))
            return 0;
    }
    if (stem_length)
        *stem_length = static_cast<std::uint32_t>(s);
    return 1;
}

} // namespace quorlex
