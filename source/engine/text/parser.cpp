/*
 * Splits a token into leading punctuation, core and trailing punctuation, counts the core's bytes
 * by class and derives the token kind that decides which checks may run. mer_parser_init must come
 * first, since it fills the check slots; no check runs until an option switches it on. Each parse
 * then moves the current token to previous, scans the new text, updates the sentence state and
 * runs the enabled checks in ascending bit order. The checks compare the two tokens, and two of
 * them also write to the state, so the sentence state has to be settled before they run.
 */
#include "engine/text/parser.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "engine/base/languages.h"
#include "engine/text/chartables.h"
#include "engine/text/word_tests.h"

namespace quorlex {

namespace {

constexpr uint8_t kAllWordKinds =
    MER_TOKEN_LETTERS | MER_TOKEN_MIXED | MER_TOKEN_DIGITS | MER_TOKEN_CLASSED;
constexpr size_t kPartMax = 255; // longest leading or trailing part kept in a token
constexpr uint32_t kStatisticsWords = 100;
constexpr uint32_t kStatisticsSentences = 5;

// Used for a language without tables, so that parsing never reads through a null table.
const uint8_t kNoClasses[256] = {};

// Clamps instead of wrapping: 300 becomes 255, where a plain cast would give 44.
uint8_t saturate(size_t v) { return v > 255 ? 255 : static_cast<uint8_t>(v); }

// Classes 1 and 2 do not make a byte part of a core. A hyphen of class 1 that the class table does
// not list as letter or digit is dropped inside "ab-cd", but in "-ab" it stays in the leading
// part.
bool is_core_byte(const mer_parser *s, uint8_t c) {
    return (s->classtab[c] & (MER_CL_LETTER | MER_CL_DIGIT)) || (s->option_classes[c] & (4 | 8));
}

size_t text_length(const mer_token &t) { return std::strlen(t.text); }

// The token text with its final full stop removed, into out (room for 256 bytes).
bool without_final_stop(const mer_token &t, char *out) {
    size_t n = text_length(t);
    if (n == 0 || t.text[n - 1] != '.')
        return false;
    std::memcpy(out, t.text, n - 1);
    out[n - 1] = 0;
    return true;
}

int check_class4(mer_parser *s) { return s->current.class4 > 0; }
int check_class8(mer_parser *s) { return s->current.class8 > 0; }
int check_removed1(mer_parser *s) { return s->current.removed1 > 0; }
int check_removed2(mer_parser *s) { return s->current.removed2 > 0; }

// An initial such as "J." counts as single, because scan keeps the full stop in the text.
int check_single(mer_parser *s) {
    size_t n = text_length(s->current);
    return n == 1 || (n == 2 && s->current.text[1] == '.');
}

// Only letters are compared, so "U.S." passes with 2 capitals and 2 letters; its full stops are
// counted in others.
int check_all_caps(mer_parser *s) {
    return s->current.capitals > 0 && s->current.capitals == s->current.letters;
}

int check_roman(mer_parser *s) {
    char plain[MER_TOKEN_CORE_MAX + 2];
    const char *text = without_final_stop(s->current, plain) ? plain : s->current.text;
    return mer_is_roman(text, s->language);
}

// The text is tried without its final full stop first. Only when the suffix needs that stop is it
// known not to end a sentence.
int check_number_suffix(mer_parser *s) {
    char plain[MER_TOKEN_CORE_MAX + 2];
    if (without_final_stop(s->current, plain)) {
        if (mer_number_suffix_ok(plain, s->language))
            return 1;
        if (mer_number_suffix_ok(s->current.text, s->language)) {
            s->sentence_start = 0; // the full stop belongs to the ordinal
            return 1;
        }
        return 0;
    }
    return mer_number_suffix_ok(s->current.text, s->language);
}

// Two sources are needed: sentence_end records a mark found after the previous core, while
// prev_sentence_start covers a full stop kept in the previous text and the start of a text.
bool sentence_start_condition(const mer_parser *s) {
    return s->previous.sentence_end != 0 || s->prev_sentence_start != 0;
}

int check_sentence_start(mer_parser *s) { return sentence_start_condition(s); }

int check_uncapitalised(mer_parser *s) {
    return s->current.first_lower && sentence_start_condition(s);
}

// The comparison is byte for byte, so "The the" is not a repetition. Only the current word may
// lose its full stop: "the the." is flagged, "the. the" is not. An empty previous text, as after a
// new text or an overlong core, never matches.
int check_repeated(mer_parser *s) {
    const mer_token &cur = s->current, &prev = s->previous;
    if (cur.kind != prev.kind || prev.text[0] == 0)
        return 0;
    if (std::strcmp(cur.text, prev.text) == 0)
        return 1;
    char plain[MER_TOKEN_CORE_MAX + 2];
    return without_final_stop(cur, plain) && std::strcmp(plain, prev.text) == 0;
}

// Counts as a side effect, so it must run once per word. It flags a word only when both thresholds
// are reached, and from then on every word it sees.
int check_statistics(mer_parser *s) {
    const mer_token &cur = s->current;
    if (s->prev_sentence_start && s->words > 0)
        ++s->sentences;
    ++s->words;
    if (cur.capitals)
        ++s->capital_words;
    // Reads the part after the previous core, so a colon after the current word is not counted
    // yet.
    if (s->previous.trailing)
        for (const char *p = s->previous.text + s->previous.trailing; *p; ++p)
            if (*p == ':' || *p == ';')
                ++s->colons;
    if (cur.letters >= s->long_word_limit) {
        if (cur.capitals)
            ++s->long_capital_words;
        else
            ++s->long_words;
    }
    return s->words >= kStatisticsWords && s->sentences >= kStatisticsSentences;
}

struct CheckDef {
    uint64_t bit;
    uint8_t kinds;
    mer_parser_check_fn run;
};

// The order here does not matter, because mer_parser_init files each entry under its bit number.
// Bits 4, 8, 16 and 32 are also the value options, so setting the bytes of a class switches on its
// check.
const CheckDef kChecks[] = {
    {MER_CHECK_WORD, kAllWordKinds, nullptr},
    {MER_CHECK_NOCORE, MER_TOKEN_NOCORE, nullptr},
    {MER_CHECK_CLASS4, MER_TOKEN_CLASSED, check_class4},
    {MER_CHECK_CLASS8, MER_TOKEN_CLASSED, check_class8},
    {MER_CHECK_CLASS1, kAllWordKinds, check_removed1},
    {MER_CHECK_CLASS2, kAllWordKinds, check_removed2},
    {MER_CHECK_LETTERS, MER_TOKEN_LETTERS, nullptr},
    {MER_CHECK_SINGLE, MER_TOKEN_LETTERS, check_single},
    {MER_CHECK_ALLCAPS, MER_TOKEN_LETTERS, check_all_caps},
    {MER_CHECK_ROMAN, MER_TOKEN_LETTERS, check_roman},
    {MER_CHECK_WITH_DIGITS, MER_TOKEN_MIXED, nullptr},
    {MER_CHECK_NUMBER_SUFFIX, MER_TOKEN_MIXED, check_number_suffix},
    {MER_CHECK_NUMBER, MER_TOKEN_DIGITS, nullptr},
    {MER_CHECK_SENTENCE_START, kAllWordKinds, check_sentence_start},
    {MER_CHECK_UNCAPITALISED, MER_TOKEN_LETTERS | MER_TOKEN_MIXED | MER_TOKEN_CLASSED,
     check_uncapitalised},
    {MER_CHECK_REPEATED, MER_TOKEN_LETTERS | MER_TOKEN_MIXED | MER_TOKEN_CLASSED, check_repeated},
    {MER_CHECK_STATISTICS, kAllWordKinds, check_statistics},
};

// The value class that option 4, 8, 16 or 32 gives to the bytes of its value text.
uint8_t value_class(uint64_t option) {
    switch (option) {
    case 4:
        return 4;
    case 8:
        return 8;
    case 16:
        return 1;
    case 32:
        return 2;
    default:
        return 0;
    }
}

// Copies part (n bytes) into the token record at offset, cut to kPartMax bytes and to the
// room of the record; returns the offset after its NUL.
size_t store_part(mer_token &t, size_t offset, const uint8_t *part, size_t n, uint16_t *field) {
    // Without room the field keeps its 0, which readers take as absent. A stored offset is at
    // least 1, since the core's NUL comes first. Three parts of 255 bytes with their NULs take 768
    // bytes, within the 774 of the record.
    if (n == 0 || offset + 1 >= sizeof t.text)
        return offset;
    size_t room = sizeof t.text - offset - 1;
    if (n > kPartMax)
        n = kPartMax;
    if (n > room)
        n = room;
    std::memcpy(t.text + offset, part, n);
    t.text[offset + n] = 0;
    *field = static_cast<uint16_t>(offset);
    return offset + n + 1;
}

// Empties a token: its counts and offsets, and its text. Of the text only the first byte is
// cleared: every reader stops at the NUL of the part it reads, so the rest of the record (most
// of it) is neither cleared nor copied for each word.
void clear_token(mer_token &t) {
    t.text[0] = 0;
    // Relies on text being the only member before leading; a member placed ahead of it would be
    // neither cleared here nor copied by copy_token.
    constexpr size_t header = offsetof(mer_token, leading);
    std::memset(reinterpret_cast<char *>(&t) + header, 0, sizeof t - header);
}

// The bytes of a token's text in use: the core's text and the leading and trailing parts, each
// with its NUL.
size_t used_text(const mer_token &t) {
    size_t used = strnlen(t.text, sizeof t.text - 1) + 1;
    // With core "ab", leading "(" and trailing ")", the parts start at 3 and 5 and 7 bytes are in
    // use.
    for (const uint16_t part : {t.leading, t.trailing})
        if (part != 0 && part < sizeof t.text)
            used = std::max(used, part + strnlen(t.text + part, sizeof t.text - 1 - part) + 1);
    return used;
}

// Bytes of the target beyond the used text keep their old content, so a part may be read only
// through its offset and up to its NUL.
void copy_token(mer_token &to, const mer_token &from) {
    std::memcpy(to.text, from.text, used_text(from));
    constexpr size_t header = offsetof(mer_token, leading);
    std::memcpy(reinterpret_cast<char *>(&to) + header,
                reinterpret_cast<const char *>(&from) + header, sizeof to - header);
}

// Scans text into the current token; 0, or the core's length when it is too long.
size_t scan(mer_parser *s, const uint8_t *text) {
    mer_token &t = s->current;
    clear_token(t);
    const size_t len = std::strlen(reinterpret_cast<const char *>(text));
    size_t start = 0;
    while (start < len && !is_core_byte(s, text[start]))
        ++start;
    // Empty text ends here too. Text of 256 bytes or more leaves the token text empty, with the
    // counts at 255.
    if (start == len) {
        t.kind = MER_TOKEN_NOCORE;
        if (len < 256)
            std::memcpy(t.text, text, len + 1);
        t.core_length = t.total = t.others = saturate(len);
        return 0;
    }
    size_t end = len;
    while (end > start && !is_core_byte(s, text[end - 1]))
        --end;
    // Refused before anything is counted. The limit also keeps the 8-bit counters from wrapping,
    // as none can pass 255.
    if (end - start > MER_TOKEN_CORE_MAX)
        return end - start;

    size_t n = 0;
    bool firstLetter = true;
    for (size_t i = start; i < end; ++i) {
        uint8_t c = text[i];
        uint8_t oc = s->option_classes[c];
        // A byte may carry several classes and the first test wins: 1, 2, 4, then 8. Removed bytes
        // skip total and the text, so later comparisons do not see them.
        if (oc & 1) {
            ++t.removed1;
            continue;
        }
        if (oc & 2) {
            ++t.removed2;
            continue;
        }
        uint8_t cl = s->classtab[c];
        if (oc & 4) {
            ++t.class4;
        } else if (oc & 8) {
            ++t.class8;
        } else if (cl & MER_CL_LETTER) {
            ++t.letters;
            if (cl & MER_CL_UPPER)
                ++t.capitals;
            if (firstLetter)
                t.first_lower = (cl & MER_CL_LOWER) ? 1 : 0;
            firstLetter = false;
        } else if (cl & MER_CL_DIGIT) {
            ++t.digits;
        } else {
            ++t.others;
        }
        ++t.total;
        t.text[n++] = static_cast<char>(c);
    }

    // A full stop right after the core: an ellipsis, a full stop of the word, or punctuation.
    size_t sentenceFrom = end;
    if (end < len && text[end] == '.') {
        // Exactly three full stops make an ellipsis, which neither joins the word nor ends the
        // sentence. In "wait...." the first stop joins the word and the second is recorded as the
        // sentence end.
        const bool ellipsis = end + 2 < len && text[end + 1] == '.' && text[end + 2] == '.' &&
                              (end + 3 >= len || text[end + 3] != '.');
        uint8_t before = text[end - 1];
        if (ellipsis) {
            sentenceFrom = end + 3;
        } else if (((s->classtab[before] & MER_CL_LETTER) ||
                    (s->option_classes[before] & (4 | 8))) &&
                   end - start < MER_TOKEN_CORE_MAX) {
            // Taken only after a letter or a byte of class 4 or 8. In "12." the stop stays in the
            // trailing part and sentence_end becomes 2. The length test above leaves room for this
            // byte within 255.
            t.text[n++] = '.';
            ++t.others;
            ++t.total;
            ++end;
            sentenceFrom = end;
        }
    }
    t.text[n] = 0;
    for (size_t i = sentenceFrom; i < len; ++i) {
        uint8_t c = text[i];
        if (c == '!' || c == '.' || c == s->sentence_end_char) {
            t.sentence_end = saturate(i);
            break;
        }
    }
    // Others do not affect the kind, so "don't" is still letters only.
    if (t.class4 || t.class8)
        t.kind = MER_TOKEN_CLASSED;
    else if (t.letters && !t.digits)
        t.kind = MER_TOKEN_LETTERS;
    else if (t.digits && !t.letters)
        t.kind = MER_TOKEN_DIGITS;
    else
        t.kind = MER_TOKEN_MIXED;
    // Both values refer to the parsed text, including removed bytes and a full stop taken into the
    // word.
    t.core_start = saturate(start);
    t.core_length = saturate(end - start);
    size_t offset = n + 1;
    offset = store_part(t, offset, text, start, &t.leading);
    store_part(t, offset, text + end, len - end, &t.trailing);
    return 0;
}

} // namespace

void mer_parser_init(uint32_t language, mer_parser *state) {
    std::memset(state, 0, sizeof *state);
    state->language = language;
    state->sentence_end_char = language == MER_GREEK ? ';' : '?';
    const uint8_t *cls = mer_cp_classtab(language);
    state->classtab = cls ? cls : kNoClasses;
    for (const CheckDef &def : kChecks) {
        // Turns the bit into a slot number, 0x800 into 11. The loop ends only if the entry has
        // exactly one bit set, and the slot must stay below MER_PARSER_CHECKS.
        unsigned index = 0;
        while ((uint64_t{1} << index) != def.bit)
            ++index;
        state->checks[index] = {def.kinds, def.run};
        state->check_mask |= def.bit;
        if (index + 1 > state->check_count)
            state->check_count = index + 1;
    }
    state->phase = MER_PHASE_NEW;
    state->sentence_start = 1;
    state->long_word_limit = 10;
}

uint32_t mer_parser_parse(const char *text, mer_parser *state) {
    // In MER_PHASE_END neither branch applies and previous stays as it was.
    if (state->phase == MER_PHASE_INSIDE)
        copy_token(state->previous, state->current);
    else if (state->phase == MER_PHASE_NEW)
        clear_token(state->previous);
    state->prev_sentence_start = state->sentence_start;
    static const uint8_t kEmpty[1] = {0};
    size_t tooLong = scan(state, text ? reinterpret_cast<const uint8_t *>(text) : kEmpty);
    // The sentence state is left alone, and the emptied token becomes previous at the next parse,
    // so words on either side of an overlong one are not compared.
    if (tooLong) {
        clear_token(state->current);
        state->flags = 0;
        return static_cast<uint32_t>(tooLong);
    }
    // Must precede the check loop, since check_number_suffix may clear sentence_start again for an
    // ordinal. A comma after the stop, as in "etc.,", means that the sentence goes on.
    if (state->enabled & (MER_CHECK_SENTENCE_START | MER_CHECK_UNCAPITALISED)) {
        state->sentence_start = 0;
        const mer_token &t = state->current;
        size_t n = std::strlen(t.text);
        if (t.kind != MER_TOKEN_NOCORE && n > 0 && t.text[n - 1] == '.' &&
            !(t.trailing && t.text[t.trailing] == ','))
            state->sentence_start = 1;
    }
    state->flags = 0;
    for (uint32_t i = 0; i < state->check_count; ++i) {
        uint64_t bit = uint64_t{1} << i;
        const mer_parser_check &check = state->checks[i];
        if (!(state->check_mask & bit) || !(state->enabled & bit) ||
            !(check.kinds & state->current.kind))
            continue;
        if (!check.run || check.run(state))
            state->flags |= bit;
    }
    state->phase = MER_PHASE_INSIDE;
    return 0;
}

// Options and statistics carry over to the new text; only mer_parser_init resets the counters.
void mer_parser_newtext(mer_parser *state) {
    state->phase = MER_PHASE_NEW;
    state->sentence_start = 1;
}

void mer_parser_endtext(mer_parser *state) { state->phase = MER_PHASE_END; }

// Affects the next token only through sentence_start; a sentence_end already recorded in the
// current token still counts.
void mer_parser_clearsentence(mer_parser *state) { state->sentence_start = 0; }

// The option is compared as a whole value, so a mask that combines 4 with another bit is merely
// enabled and its value text ignored. Repeated calls add bytes to a class rather than replace
// them.
uint32_t mer_parser_setoption(uint64_t option, const char *value, mer_parser *state) {
    uint8_t cls = value_class(option);
    if (!cls) {
        state->enabled |= option;
        return 0;
    }
    if (!value)
        return cls;
    for (const auto *p = reinterpret_cast<const uint8_t *>(value); *p; ++p)
        state->option_classes[*p] |= cls;
    state->enabled |= option;
    return cls;
}

// Unlike mer_parser_setoption this accepts a mask of several bits. The byte classes are lost, so
// switching a value option on again needs its value text.
void mer_parser_clearoption(uint64_t options, mer_parser *state) {
    for (uint64_t bit : {uint64_t{4}, uint64_t{8}, uint64_t{16}, uint64_t{32}}) {
        if (!(options & bit))
            continue;
        uint8_t cls = value_class(bit);
        for (uint8_t &c : state->option_classes)
            c = static_cast<uint8_t>(c & ~cls);
    }
    state->enabled &= ~options;
}

} // namespace quorlex
