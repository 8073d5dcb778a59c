#include "engine/thesaurus/thesaurus.h"

#include <cstring>

#include "engine/base/file.h"
#include "engine/base/memory.h"
#include "engine/base/status.h"
#include "engine/base/strings.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "engine/text/word_compare.h"
#include "engine/text/wordform.h"
#include "engine/text/written_form.h"
#include "engine/thesaurus/meaning_data.h"
#include "engine/thesaurus/pos_labels.h"
#include "engine/verify/verify.h"

namespace quorlex {

namespace {

// Serves two limits: a looked-up word is cut to this many bytes, and a longer entry in the file's
// word list makes the file invalid.
constexpr std::size_t kWordMax = 63;
// Written after the last held position as an end mark, for which the positions array has one slot
// more than max_meanings.
constexpr std::uint64_t kNoPosition = ~std::uint64_t(0);

// Puts the low byte first whatever the machine's own byte order: bytes 0x34, 0x12 give 0x1234.
std::uint16_t le16(const std::uint8_t *b) { return static_cast<std::uint16_t>(b[0] | b[1] << 8); }

// Lets the analysis reach the irregular store through a plain callback; context is the mer_thes
// that the opener put in store_context.
std::uint32_t store_lookup(const char *word, std::uint32_t kind, char *out, std::size_t capacity,
                           void *context) {
    return mer_thes_store_lookup(&static_cast<mer_thes *>(context)->store, word, kind, out,
                                 capacity);
}

// Also takes a context that a failed open left half built, so a member newly allocated during
// opening has to be released here too.
void free_thes(mer_thes *t) {
    if (!t)
        return;
    mer_correct_free(&t->correct);
    mer_searchpath_free(t->path);
    mer_thes_store_free(&t->store);
    mer_free(t->tables);
    mer_free(t->area_pos);
    mer_free(t->code_counts);
    mer_free(t->code_symbols);
    mer_free(t->word_list);
    mer_free(t->words);
    mer_free(t->word_len);
    mer_free(t->positions);
    mer_free(t->refs);
    mer_free(t->list_slots);
    mer_free(t->pool);
    mer_free(t->suggestions);
    mer_free(t->suggestion_text);
    // The correction state and search path were built over this lexicon and are freed before it.
    // The map goes after it, because the lexicon was opened on the mapped bytes.
    mer_lexclose(t->lex);
    platform::UnmapFile(t->mapped);
    mer_free(t);
}

// Sets the bit reader up over `limit` bytes from file offset `base`: in the map, or by blocks
// through the page cache. False when the map does not hold them.
bool init_reader(mer_thes *t, std::uint64_t base, std::uint64_t limit) {
    if (t->mapped.data)
        return mer_bits_init_mapped(&t->bits, t->mapped.data, t->mapped.size, base, limit) != 0;
    // Reads through the lexicon's own stream, so t->lex has to be set before the first call.
    mer_bits_init(&t->bits, t->cache, t->lex->file, base, limit);
    return true;
}

// Reads and checks the header words; false for a bad header.
bool read_header(mer_thes *t) {
    std::uint8_t b[2];
    if (!mer_bits_bytes(&t->bits, b, 2))
        return false;
    // A longer header than the one known here is accepted: the sixteen words are read and the
    // surplus bytes skipped, which leaves the reader at the first table. A shorter one is refused
    // before the subtraction below could wrap.
    const std::uint16_t size = le16(b);
    if (size < MER_THES_HEADER_SIZE)
        return false;
    std::uint8_t h[32];
    if (!mer_bits_bytes(&t->bits, h, sizeof h) ||
        !mer_bits_skip(&t->bits, 8ull * (size - MER_THES_HEADER_SIZE)))
        return false;
    for (int i = 0; i < 16; ++i)
        t->w[i] = le16(h + 2 * i);
    return true;
}

// Header words a reader cannot work with give status 5.
bool header_ok(mer_thes *t) {
    const std::uint16_t *w = t->w;
    if (!(w[MER_THES_W_MEANINGS] & MER_THES_FORMAT_MASK))
        return false;
    // The low byte is the limit on meanings held per lookup; zero selects the default, so
    // max_meanings is at least 1 from here on.
    t->max_meanings = w[MER_THES_W_MEANINGS] & 0xFF;
    if (t->max_meanings == 0)
        t->max_meanings = MER_THES_DEFAULT_MEANINGS;
    t->coded = (w[MER_THES_W_FLAGS] & MER_THES_CODED_TEXTS) != 0;
    t->indexed = (w[MER_THES_W_FLAGS] & MER_THES_INDEXED) != 0;
    t->ref_bits = w[MER_THES_W_REFERENCE_BITS] & 0xFF;
    t->header_bits = w[MER_THES_W_HEADER_BITS] & 0xFF;
    t->pointer_bits = w[MER_THES_W_POINTER_BITS] & 0xFF;
    // A meaning header keeps its part of speech in bits 0 to 3 and its relation mask in bits 4 to
    // 7, hence at least 8 bits. The upper limit of 32 matches the 32-bit values the reads are
    // stored in.
    if (t->ref_bits < 1 || t->ref_bits > 32 || t->header_bits < 8 || t->header_bits > 32)
        return false;
    if (w[MER_THES_W_AREAS] == 0)
        return false;
    // A pointer's top bit marks the last of a list and its low four bits count meanings within a
    // group, so five bits are the least that hold both.
    if (t->indexed && (t->pointer_bits < 5 || t->pointer_bits > 32 || w[MER_THES_W_GROUPS] == 0))
        return false;
    // Symbols are stored in one byte and word w has symbol 129 + w, so the last of 127 words is
    // symbol 129 + 126 = 255, the largest a byte can hold.
    if (t->coded &&
        (w[MER_THES_W_CODE_LENGTHS] < 1 || w[MER_THES_W_CODE_LENGTHS] > 32 ||
         w[MER_THES_W_SYMBOLS] < 1 || w[MER_THES_W_SYMBOLS] > 256 || w[MER_THES_W_WORDS] > 127))
        return false;
    return true;
}

// Checks a mapping: thresholds ascending, positions ascending and inside the meaning data.
bool mapping_ok(const mer_thes_mapping &m, std::uint64_t data_size, std::uint32_t *expanded) {
    // mer_thes_position searches the thresholds by halves, which needs them in order. Equal
    // thresholds are allowed and raise the position by several steps of 65536 at one index.
    for (std::uint32_t i = 1; i < m.step_count; ++i)
        if (m.steps[i] < m.steps[i - 1])
            return false;
    std::uint64_t prev = 0;
    for (std::uint32_t i = 0; i < m.count; ++i) {
        // A position may equal the one before it, which makes an empty area, or equal data_size,
        // which ends the last area. Keeping them in order means that the size of an area, taken by
        // subtraction, cannot wrap.
        const std::uint64_t p = mer_thes_position(&m, i);
        if (p < prev || p > data_size)
            return false;
        // The cast loses nothing because the opener has already refused meaning data larger than
        // 32 bits can count.
        if (expanded)
            expanded[i] = static_cast<std::uint32_t>(p);
        prev = p;
    }
    return true;
}

// Reads the four tables and the code tables; the status on failure.
std::uint32_t read_tables(mer_thes *t) {
    const std::uint32_t n = std::uint32_t(t->w[MER_THES_W_AREAS]) + t->w[MER_THES_W_AREA_STEPS] +
                            t->w[MER_THES_W_GROUPS] + t->w[MER_THES_W_GROUP_STEPS];
    // The n table words take 16 bits each. Comparing that with what is left in the file first
    // keeps a damaged count from leading to an allocation the file could not fill.
    if (8ull * 2 * n > mer_bits_left(&t->bits))
        return ERR_IO;
    t->tables = static_cast<std::uint16_t *>(mer_alloc(2ull * n));
    std::uint8_t *raw = static_cast<std::uint8_t *>(mer_alloc(2ull * n));
    if (!t->tables || !raw) {
        mer_free(raw);
        return ERR_ALLOC;
    }
    const bool read = mer_bits_bytes(&t->bits, raw, 2ull * n);
    for (std::uint32_t i = 0; i < n; ++i)
        t->tables[i] = le16(raw + 2 * i);
    mer_free(raw);
    if (!read)
        return ERR_IO;
    const std::uint16_t *at = t->tables;
    // Both mappings point into t->tables and own nothing. Each has its low halves first and its
    // thresholds after them: with 3 areas and 1 area step, the low halves are words 0 to 2, the
    // threshold is word 3 and the groups begin at word 4.
    t->areas = {at, t->w[MER_THES_W_AREAS], at + t->w[MER_THES_W_AREAS],
                t->w[MER_THES_W_AREA_STEPS]};
    at += t->w[MER_THES_W_AREAS] + t->w[MER_THES_W_AREA_STEPS];
    t->groups = {at, t->w[MER_THES_W_GROUPS], at + t->w[MER_THES_W_GROUPS],
                 t->w[MER_THES_W_GROUP_STEPS]};
    if (!t->coded)
        return MER_OK;
    const std::uint32_t lengths = t->w[MER_THES_W_CODE_LENGTHS], symbols = t->w[MER_THES_W_SYMBOLS],
                        words = t->w[MER_THES_W_WORDS], bytes = t->w[MER_THES_W_WORD_BYTES];
    t->code_counts = static_cast<std::uint8_t *>(mer_alloc(lengths));
    t->code_symbols = static_cast<std::uint8_t *>(mer_alloc(symbols));
    t->word_list = static_cast<std::uint8_t *>(mer_alloc(bytes));
    // The entries point into word_list and end at a line-feed byte, not a NUL, so a word has to be
    // copied by its length in word_len.
    t->words = static_cast<const std::uint8_t **>(mer_alloc(sizeof(std::uint8_t *) * (words + 1)));
    t->word_len = static_cast<std::uint8_t *>(mer_alloc(words + 1));
    if (!t->code_counts || !t->code_symbols || !t->word_list || !t->words || !t->word_len)
        return ERR_ALLOC;
    if (!mer_bits_bytes(&t->bits, t->code_counts, lengths) ||
        !mer_bits_bytes(&t->bits, t->code_symbols, symbols) ||
        !mer_bits_bytes(&t->bits, t->word_list, bytes))
        return ERR_IO;
    // The word list: exactly w8 words of 1 to 63 bytes, each ended by byte 10.
    std::uint32_t start = 0, count = 0;
    for (std::uint32_t i = 0; i < bytes; ++i) {
        if (t->word_list[i] != 10)
            continue;
        const std::uint32_t len = i - start;
        // The count is tested before the entry is stored, as the arrays were sized from the
        // header's word count and not from the list itself. The length limit also keeps len within
        // word_len's single byte.
        if (count >= words || len == 0 || len > kWordMax)
            return ERR_VERSION;
        t->words[count] = t->word_list + start;
        t->word_len[count] = static_cast<std::uint8_t>(len);
        ++count;
        start = i + 1;
    }
    // start reaches bytes only if the last byte ends a word, so an unfinished last word is
    // refused. For "the" and "and", each followed by byte 10, bytes is 8, the words start at 0 and
    // 4, and start finishes at 8.
    if (count != words || start != bytes)
        return ERR_VERSION;
    return MER_OK;
}

// A cursor on the thesaurus's lexicon in the thesaurus's lookup mode.
void start_cursor(mer_lex_cursor *cur, const mer_thes *t) {
    mer_lex_cursor_init(cur, t->lex);
    cur->mode = MER_THES_LOOKUP_MODE;
}

// The entry number of the entry the cursor stands on.
std::uint32_t current_number(const mer_lex_cursor *cur) {
    // An ordinal too large for its field would run into the block bits and name another headword,
    // so it gives no number at all.
    if (!cur->has_entry || cur->cur_block >= cur->lex->nb ||
        cur->ordinal >= (1u << MER_THES_ORDINAL_BITS))
        return MER_THES_NO_HEADWORD;
    return cur->cur_block << MER_THES_ORDINAL_BITS | cur->ordinal;
}

// The expanded positions exist for indexed files alone; for inline files each position is worked
// out from the mapping when needed.
std::uint64_t area_position(const mer_thes *t, std::uint32_t area) {
    return t->area_pos ? t->area_pos[area] : mer_thes_position(&t->areas, area);
}

// Appends the meanings of headword `number` to the positions.
void collect(mer_thes *t, std::uint32_t number) {
    const std::uint32_t area = number >> MER_THES_AREA_BITS;
    // The size of an area is the distance to the next position, so the last entry of the mapping
    // can serve as an end but holds no headwords of its own.
    if (area + 1 >= t->areas.count)
        return;
    const std::uint64_t start = area_position(t, area), end = area_position(t, area + 1);
    mer_thes_meaning_list(t, number & 0xFF, end - start, start);
}

// The headword of a word as a user writes it, whose meanings are appended: a plain lower-case
// word is looked up as it is; any other (a phrase, a word with capitals or full stops, stored
// as a pair of the string lower-cased and as written) as written, then lower-cased, then in
// its normal form. The first one
// that has meanings wins; the first one found when none has. `plain` receives the word
// lower-cased for the analysis.
std::uint32_t find_headword(mer_thes *t, const char *word, std::uint32_t *form, char *plain) {
    char normal[2 * MER_WORD_NATIVE + 2];
    *form = mer_word_normalize(word, normal, sizeof normal, t->language);
    plain[0] = 0;
    if (!*form)
        return MER_THES_NO_HEADWORD;
    // A pair: the string lower-cased, byte 8 and the string as it is written.
    const std::uint8_t *lower = mer_cp_lowertab(t->language);
    const std::size_t n = std::strlen(word);
    char exact[2 * MER_WORD_NATIVE + 2], lowered[2 * MER_WORD_NATIVE + 2];
    for (std::size_t i = 0; i < n; ++i)
        exact[i] = lowered[i] =
            static_cast<char>(lower ? lower[static_cast<std::uint8_t>(word[i])] : word[i]);
    exact[n] = lowered[n] = static_cast<char>(MER_PAIR_SEPARATOR);
    std::memcpy(exact + n + 1, word, n + 1);
    std::memcpy(lowered + n + 1, lowered, n);
    lowered[2 * n + 1] = 0;
    const char *sep = std::strchr(normal, MER_PAIR_SEPARATOR);
    const std::size_t len = sep ? static_cast<std::size_t>(sep - normal) : std::strlen(normal);
    std::memcpy(plain, normal, len);
    plain[len] = 0;
    // A plain lower-case word is stored as it is; for any other the word as written comes
    // first (a headword "u.s.a." beside "usa"), then its lower-case and normal forms.
    const bool plain_word = !sep && std::strcmp(normal, word) == 0;
    const char *tries[3] = {plain_word ? normal : exact,
                            plain_word || !std::strcmp(exact, lowered) ? nullptr : lowered,
                            plain_word || sep ? nullptr : normal};
    std::uint32_t found = MER_THES_NO_HEADWORD;
    mer_lex_cursor cur;
    start_cursor(&cur, t);
    for (const char *text : tries) {
        if (!text || !mer_lex_lookup(&cur, reinterpret_cast<const std::uint8_t *>(text), *form))
            continue;
        const std::uint32_t number = current_number(&cur);
        if (number == MER_THES_NO_HEADWORD)
            continue;
        const std::uint32_t before = t->count;
        collect(t, number);
        if (t->count > before)
            return number;
        if (found == MER_THES_NO_HEADWORD)
            found = number;
    }
    return found;
}

// Only the first candidate slot is cleared, since that null already ends the list. Meanings are
// numbered from 1 for callers, so list_meaning 0 matches none of them and forces the next list
// request to build.
void reset_lookup(mer_thes *t) {
    t->count = 0;
    t->positions[0] = kNoPosition;
    for (std::uint32_t &b : t->bounds)
        b = 0;
    for (std::uint32_t &o : t->owner)
        o = MER_THES_NO_HEADWORD;
    t->candidates[0] = nullptr;
    t->candidate_records[0] = nullptr;
    t->list_meaning = 0;
    t->word[0] = 0;
    t->form = 0;
}

// The analysis of a looked-up word: the meanings of the headwords of its base forms.
void analyse(mer_thes *t, const char *plain) {
    mer_thes_analysis *a = &t->analysis;
    // The word is kept twice: a->word stays as looked up, for the label hook later, while
    // candidate_text is the buffer handed to the analyse hook to write in. The candidate pointers
    // kept below are read after this function returns, so they must not lead into a local buffer.
    mer_strncpy(a->word, plain, sizeof a->word);
    mer_strncpy(t->candidate_text, plain, sizeof t->candidate_text);
    char *words[MER_THES_CANDIDATES + 1];
    const mer_infl_record *records[MER_THES_CANDIDATES + 1];
    std::uint32_t kept = 0;
    const std::uint32_t own = t->count;
    if (t->hooks->analyse(t->candidate_text, sizeof t->candidate_text, t->form, words, records,
                          a)) {
        for (std::size_t j = 0; words[j] && j < MER_THES_CANDIDATES; ++j) {
            const std::uint32_t before = t->count;
            std::uint32_t form;
            char cplain[MER_WORD_NATIVE];
            // This already appends the base form's meanings to positions; before marks where they
            // start, so that they can be filtered or taken back.
            const std::uint32_t number = find_headword(t, words[j], &form, cplain);
            // The tests run in order and stop at the first that applies. The duplicate test after
            // them begins at owner[0], the looked-up word itself, so a base form that leads back
            // to the word's own headword is dropped as well.
            bool drop = number == MER_THES_NO_HEADWORD || t->count == before ||
                        t->hooks->candidate_reject(records[j], own > 0, a);
            // The same headword twice would show its meanings twice.
            for (std::uint32_t k = 0; k <= kept && !drop; ++k)
                drop = t->owner[k] == number;
            if (!drop) {
                // Only the meanings of the parts of speech that the record names.
                std::uint32_t keep = before;
                // The filter works in place: keep is never ahead of m, so no position is
                // overwritten before it is read. t->count has to keep the unfiltered total until
                // the loop ends, because mer_thes_meaning_pos cannot read a meaning at or beyond
                // it.
                for (std::uint32_t m = before; m < t->count; ++m) {
                    const std::uint32_t pos = mer_thes_meaning_pos(t, m);
                    // Bit pos of the mask decides first: a mask of 0x0C00 keeps indexes 10 and 11.
                    // If the bit is clear, the hook may still accept the meaning, but it is asked
                    // only about indexes below MER_POS_COUNT.
                    if ((pos < 16 && (records[j]->mask >> pos & 1)) ||
                        (pos < MER_POS_COUNT &&
                         t->hooks->meaning_accept(records[j], words[j], pos, a)))
                        t->positions[keep++] = t->positions[m];
                }
                t->count = keep;
                drop = keep == before;
            }
            // Takes the candidate's meanings back and restores the end mark, so the next candidate
            // appends where this one began.
            if (drop) {
                t->count = before;
                t->positions[before] = kNoPosition;
                continue;
            }
            // Candidates are stored without gaps, and bounds[kept + 1] is where the meanings of
            // this one end. With 2 meanings of the word's own and 3 from the first candidate,
            // bounds[0] is 2 and bounds[1] is 5, so meanings 2 to 4 belong to that candidate.
            t->candidates[kept] = words[j];
            t->candidate_records[kept] = records[j];
            t->owner[kept + 1] = number;
            t->bounds[kept + 1] = t->count;
            ++kept;
        }
    }
    t->candidates[kept] = nullptr;
    t->candidate_records[kept] = nullptr;
    // The unused bounds still hold the count from before the analysis. Raising them to the total
    // keeps the array ascending, as the search for a meaning's owner expects.
    for (std::uint32_t j = kept + 1; j <= MER_THES_CANDIDATES; ++j)
        t->bounds[j] = t->count;
    t->positions[t->count] = kNoPosition;
}

// The written form of one list entry: each alternative of the text (split at byte 16, shown as
// " or ", and at "/", kept) restored under the flags; an alternative that does not fit ends the
// entry.
void format_entry(const mer_thes *t, const char *text, std::uint32_t flags, char *out,
                  std::size_t capacity) {
    mer_text_writer w{out, capacity};
    std::size_t start = 0;
    for (std::size_t i = 0;; ++i) {
        const char c = text[i];
        if (c != 0 && c != static_cast<char>(MER_ALTERNATIVE) && c != '/')
            continue;
        char alt[MER_THES_ENTRY_MAX], shown[MER_THES_ENTRY_MAX];
        // An alternative longer than the buffer is cut to fit, not dropped.
        const std::size_t len = i - start < sizeof alt - 1 ? i - start : sizeof alt - 1;
        std::memcpy(alt, text + start, len);
        alt[len] = 0;
        mer_written_form(alt, flags, shown, sizeof shown, t->language);
        const char *joint = c == 0 ? "" : c == '/' ? "/" : " or ";
        const std::size_t need = std::strlen(shown) + std::strlen(joint);
        // The alternative and its joint go in together or not at all, with one byte kept for the
        // NUL. For "learnt", byte 16, "learned" the result is "learnt or learned"; if the second
        // does not fit, "learnt or " is left and the trimming below makes it "learnt".
        if (w.n + need + 1 > capacity)
            break;
        for (const char *s = shown; *s; ++s)
            w.put(static_cast<std::uint8_t>(*s));
        for (const char *s = joint; *s; ++s)
            w.put(static_cast<std::uint8_t>(*s));
        if (c == 0)
            break;
        start = i + 1;
    }
    // A separator with nothing after it is dropped.
    if (w.n >= 4 && std::memcmp(out + w.n - 4, " or ", 4) == 0)
        w.n -= 4;
    else if (w.n && out[w.n - 1] == '/')
        --w.n;
    w.finish();
}

// The text of a related word: its headword in written form, inflected like the looked-up word
// when the meaning was reached through a base form. False when it is dropped.
bool make_entry(mer_thes *t, std::uint32_t number, const mer_infl_record *record, std::uint32_t pos,
                char *out) {
    char stored[2 * MER_WORD_NATIVE + 2];
    // Zero attributes mean that the reference leads to no entry, for example a number beyond the
    // lexicon's blocks; the related word is then left out of its list.
    const std::uint32_t attr = mer_thes_headword(t, number, stored, sizeof stored);
    if (!attr || !stored[0])
        return false;
    // A pair keeps the word as written after its byte 8.
    const char *sep = std::strchr(stored, MER_PAIR_SEPARATOR);
    const char *plain = sep ? sep + 1 : stored;
    std::uint32_t flags;
    if ((attr & MER_FORM_ASIS) || sep) {
        flags = MER_FORM_ASIS;
    } else {
        // The looked-up word's capitals carry over to the related words.
        const std::uint32_t own = attr & MER_FORM_CASE_MASK, looked = t->form & MER_FORM_CASE_MASK;
        // The larger of the two case values wins, so a headword's own capitals are not lowered by
        // a lower-case lookup. A looked-up word marked as-is passes nothing on.
        flags = looked > own && !(t->form & MER_FORM_ASIS) ? looked : own;
    }
    char inflected[MER_THES_ENTRY_MAX];
    // Without a record the headword is shown uninflected. With one, a failed inflection drops the
    // entry, so that the base form does not appear among inflected words.
    if (record) {
        if (!t->hooks->inflect(plain, attr, inflected, sizeof inflected, mer_thes_pos_code(pos),
                               record, &t->analysis))
            return false;
        plain = inflected;
    }
    format_entry(t, plain, flags, out, MER_THES_ENTRY_MAX);
    if (t->language == 3 || t->language == 13)
        mer_french_capitals(t->word, out, t->language);
    return out[0] != 0;
}

void build_lists(mer_thes *t, std::uint32_t i) {
    // Set before anything can fail, so a meaning that cannot be read keeps its empty lists and is
    // not read again on each request.
    t->list_meaning = i;
    std::uint32_t fill = 0;
    for (auto &list : t->lists)
        list = t->list_slots; // empty until built
    // Each list points at this slot for now, so after a failed read callers get an empty list and
    // not a null pointer.
    t->list_slots[0] = nullptr;
    if (!mer_thes_meaning_read(t, i - 1, t->record, sizeof t->record, MER_MEANING_FULL))
        return;
    // The record stores the part-of-speech index plus one: 11 in byte 0 means index 10, and zero
    // means no index.
    const std::uint32_t pos = t->record[0] ? t->record[0] - 1u : MER_POS_COUNT;
    const mer_infl_record *record =
        t->hooks ? t->hooks->meaning_record(i - 1, pos, t->bounds, t->candidate_records) : nullptr;
    // The related words' entries are fetched from memory together, then read one by one.
    std::uint32_t total = 0;
    for (std::uint32_t r = 0; r < MER_THES_RELATIONS; ++r)
        total += t->rel_count[r];
    // A reference has the same layout as a headword number, block above ordinal, and is split that
    // way here. Stage 0 runs over all references before stage 1 begins.
    for (int stage = 0; stage < 2; ++stage)
        for (std::uint32_t k = 0; k < total; ++k)
            mer_lex_prefetch_entry(t->lex, t->refs[k] >> MER_THES_ORDINAL_BITS,
                                   t->refs[k] & ((1u << MER_THES_ORDINAL_BITS) - 1), stage);
    std::size_t used = 0;
    bool full = false;
    // The lists lie one after another in list_slots, each closed by a null. With 2, 0 and 1
    // entries in the first three relations they start at slots 0, 3 and 4, and their nulls are in
    // slots 2, 3 and 5. An entry dropped by make_entry takes no slot.
    for (std::uint32_t r = 0; r < MER_THES_RELATIONS; ++r) {
        t->lists[r] = t->list_slots + fill;
        for (std::uint32_t k = 0; k < t->rel_count[r] && !full; ++k) {
            char entry[MER_THES_ENTRY_MAX];
            if (!make_entry(t, t->refs[t->rel_start[r] + k], record, pos, entry))
                continue;
            const std::size_t len = std::strlen(entry) + 1;
            if (used + len > MER_THES_POOL_SIZE) {
                full = true; // the pool is full: this list ends, the later ones stay empty
                break;
            }
            std::memcpy(t->pool + used, entry, len);
            t->list_slots[fill++] = t->pool + used;
            used += len;
        }
        // Written even when the pool is full, so that the list cut short and those after it are
        // still properly ended.
        t->list_slots[fill++] = nullptr;
    }
}

// True when the word holds a letter of the language's code page. Characters the code page
// lacks stand in the word as escapes, which are decoded first: a word of marks, blanks and
// such characters alone has no corrections.
bool has_letter(const mer_thes *t, const char *word) {
    const std::uint8_t *cls = mer_cp_classtab(t->language);
    std::uint16_t units[MER_WORD_NATIVE + 1];
    int cut = 0;
    mer_cp_to_u(units, word, MER_WORD_NATIVE + 1, &cut, t->language);
    if (!cls)
        return true;
    for (const std::uint16_t *u = units; *u; ++u) {
        const std::uint8_t b = mer_lang_cp_byte(t->language, *u);
        if (b && (cls[b] & MER_CL_LETTER))
            return true;
    }
    return false;
}

// The spelling a suggestion is shown in. A correction in lower case whose headword every one
// of its own meanings lists with capitals ("london": "London" in each) is shown as the first
// meaning writes it, as the source gives such words lower-cased as headwords only; any other
// correction as it is (it carries the capitals of the user's word). Reads the lists of the
// last lookup's own meanings.
void shown_spelling(mer_thes *t, const char *correction, char *out, std::size_t capacity) {
    mer_strncpy(out, correction, capacity);
    const std::uint8_t *lower = mer_cp_lowertab(t->language);
    const std::uint32_t own = mer_thes_own_meanings(t);
    if (!lower || own == 0)
        return;
    auto same_ignoring_case = [&](const char *a, const char *b) {
        for (; *a && *b; ++a, ++b)
            if (lower[static_cast<std::uint8_t>(*a)] != lower[static_cast<std::uint8_t>(*b)])
                return false;
        return *a == *b;
    };
    for (const char *c = correction; *c; ++c)
        if (lower[static_cast<std::uint8_t>(*c)] != static_cast<std::uint8_t>(*c))
            return;
    char first[MER_THES_ENTRY_MAX] = "";
    for (std::uint32_t i = 1; i <= own; ++i) {
        const char *variant = nullptr;
        for (char **l = mer_thes_list(i, 0, t); l && *l && !variant; ++l)
            if (std::strcmp(*l, correction) != 0 && same_ignoring_case(*l, correction))
                variant = *l;
        if (!variant)
            return;
        if (i == 1)
            mer_strncpy(first, variant, sizeof first);
    }
    mer_strncpy(out, first, capacity);
}

} // namespace

// Positions are stored as 16-bit low halves; the high part is the number of thresholds that index
// i has reached. With thresholds 3 and 5 and low[4] = 0x0010, index 4 has passed one threshold and
// gives 0x10010. An index outside the mapping gives 0.
std::uint64_t mer_thes_position(const mer_thes_mapping *map, std::uint32_t i) {
    if (i >= map->count)
        return 0;
    // The high part: the number of thresholds not above i.
    std::uint32_t lo = 0, hi = map->step_count;
    // Thresholds before lo are not above i and those from hi on are above it, so when the two meet
    // lo is the count wanted.
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (map->steps[mid] <= i)
            lo = mid + 1;
        else
            hi = mid;
    }
    return map->low[i] + (std::uint64_t(lo) << 16);
}

mer_thes *mer_thes_open_stream(std::FILE *file, std::uint32_t start_block, mer_cache *cache,
                               const mer_phon *phon, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    // A morphology table would stand where the thesaurus data starts: such a lexicon is refused
    // before the lexicon reader takes the data for one.
    std::uint8_t flags[2];
    const std::uint64_t at = mer_block_offset(start_block & 0x3FFFFF) + 260;
    // A failed seek or read is no refusal here; the lexicon opener below then decides. The two
    // flag bytes are stored low byte first, which is why flags[1] is shifted.
    if (file && mer_fseek(file, at) == 0 && mer_fread_exact(flags, 2, file) &&
        (flags[1] << 8 & MER_LEX_MORPHOLOGY) && (flags[0] & MER_LEX_THESAURUS)) {
        // No lexicon has taken the stream over yet, so it is closed here.
        mer_fclose(file);
        *status = ERR_TYPE;
        return nullptr;
    }
    // A file is read in place through a map of it; a stream without one by blocks.
    platform::MappedFile mapped;
    platform::MapFile(file, mapped);
    mer_lex *lex = mer_lex_open_mapped(file, start_block, cache, phon, nullptr, mapped.data,
                                       mapped.size, status);
    // Serves failures before the context exists. MER_OK as the code means that the lexicon opener
    // has already set *status, which must not be overwritten.
    auto refuse = [&](std::uint32_t code) -> mer_thes * {
        mer_lexclose(lex);
        platform::UnmapFile(mapped);
        if (code != MER_OK)
            *status = code;
        return nullptr;
    };
    if (!lex)
        return refuse(MER_OK);
    // Tests the opened lexicon's own flags, which also covers a file whose flags could not be read
    // in the early test.
    if (!(lex->flags & MER_LEX_THESAURUS) || (lex->flags & MER_LEX_MORPHOLOGY))
        return refuse(ERR_TYPE);
    auto *t = static_cast<mer_thes *>(mer_alloc(sizeof(mer_thes)));
    if (!t)
        return refuse(ERR_ALLOC);
    t->mapped = mapped;
    // The context now holds the map and takes the lexicon next, so failures from here on go
    // through this function. Calling refuse instead would leave the context allocated.
    auto fail = [&](std::uint32_t code) -> mer_thes * {
        free_thes(t);
        *status = code;
        return nullptr;
    };
    t->lex = lex;
    t->phon = phon;
    t->cache = cache;
    t->language = lex->language;
    const std::uint64_t size = t->mapped.data ? t->mapped.size : mer_fsize(lex->file);
    // The thesaurus data starts at the first block after the lexicon's nb blocks.
    const std::uint64_t data = mer_block_offset(std::uint64_t(lex->first_block) + lex->nb);
    // All ones has to be tested by itself: as a size it would pass the comparison with data.
    if (size == ~std::uint64_t(0) || size < data)
        return fail(ERR_IO);
    if (!init_reader(t, data, size - data))
        return fail(ERR_IO);
    std::uint32_t st = MER_OK;
    if (!mer_thes_store_load(&t->store, &t->bits, &st))
        return fail(st);
    // A reader that failed means the file ended too soon; a header read but refused means a layout
    // this code does not handle.
    if (!read_header(t))
        return fail(t->bits.failed ? ERR_IO : ERR_VERSION);
    if (!header_ok(t))
        return fail(ERR_VERSION);
    st = read_tables(t);
    if (st != MER_OK)
        return fail(st);
    // The meaning data: byte positions count from its first byte.
    const std::uint64_t here = mer_bits_tell(&t->bits) / 8;
    // The reader's position is relative to data, so the two are added to get a file offset.
    // Starting the reader again at that offset lets area and group positions be used as they are
    // stored.
    t->data_start = data + here;
    t->data_size = size - t->data_start;
    if (!init_reader(t, t->data_start, t->data_size))
        return fail(ERR_IO);
    if (t->indexed) {
        t->area_pos = static_cast<std::uint32_t *>(mer_alloc(4ull * t->areas.count));
        if (!t->area_pos)
            return fail(ERR_ALLOC);
    }
    // The size test has to come first, since mapping_ok narrows positions to 32 bits. Groups are
    // checked for indexed files alone, as inline lists hold positions directly.
    if (t->data_size > 0xFFFFFFFFull || !mapping_ok(t->areas, t->data_size, t->area_pos) ||
        (t->indexed && !mapping_ok(t->groups, t->data_size, nullptr)))
        return fail(ERR_VERSION);
    t->ref_capacity = t->w[MER_THES_W_REFERENCES];
    t->positions = static_cast<std::uint64_t *>(mer_alloc(8ull * (t->max_meanings + 1)));
    t->refs = static_cast<std::uint32_t *>(mer_alloc(4ull * (t->ref_capacity + 1)));
    // Beyond one slot per reference, the extra slots are for the null that closes each relation's
    // list.
    t->list_slots = static_cast<char **>(mer_alloc(sizeof(char *) * (t->ref_capacity + 6)));
    t->pool = static_cast<char *>(mer_alloc(MER_THES_POOL_SIZE));
    t->suggestions = static_cast<char **>(mer_alloc(sizeof(char *) * (MER_CORRECT_CAPACITY + 1)));
    t->suggestion_text =
        static_cast<char *>(mer_alloc(std::size_t(MER_CORRECT_CAPACITY) * MER_WORD_NATIVE));
    if (!t->positions || !t->refs || !t->list_slots || !t->pool || !t->suggestions ||
        !t->suggestion_text)
        return fail(ERR_ALLOC);
    // The language's analysis, over this lexicon and store.
    t->hooks = mer_thes_language_hooks(t->language);
    t->analysis.check = mer_thes_check;
    t->analysis.check_context = t;
    t->analysis.store = store_lookup;
    t->analysis.store_context = t;
    // Corrections come from this lexicon's candidate visit alone.
    t->path = mer_searchpath_create(1);
    if (!t->path || !mer_searchpath_add(lex, 0, MER_ITEM_VERIFY | MER_ITEM_CANDIDATES, t->path) ||
        mer_correct_init(t->path, MER_CORRECT_ALL, t->language, &t->correct) == 0)
        return fail(ERR_ALLOC);
    // Makes meaning and list calls before the first lookup find a count of zero.
    reset_lookup(t);
    return t;
}

mer_thes *mer_thesopen(const char *path, std::uint32_t start_block, mer_cache *cache,
                       const mer_phon *phon, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    // A null path and a file that cannot be opened both pass a null stream on, so both end in the
    // same failure path.
    return mer_thes_open_stream(path ? mer_fopen(path, MER_OPEN_READ) : nullptr, start_block, cache,
                                phon, status);
}

mer_thes *mer_u_thesopen(const std::uint16_t *path, std::uint32_t start_block, mer_cache *cache,
                         const mer_phon *phon, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    return mer_thes_open_stream(path ? mer_fopen_u(path, MER_OPEN_READ) : nullptr, start_block,
                                cache, phon, status);
}

void mer_thesclose(mer_thes *thes) { free_thes(thes); }

std::uint32_t mer_thes_headword(mer_thes *t, std::uint32_t number, char *out,
                                std::size_t capacity) {
    if (capacity)
        out[0] = 0;
    // A number is split back into block and ordinal here; a block beyond the lexicon is refused,
    // and out is then left empty if it has room for a byte.
    if (!t || number == MER_THES_NO_HEADWORD || (number >> MER_THES_ORDINAL_BITS) >= t->lex->nb)
        return 0;
    return mer_lex_entry(t->lex, number >> MER_THES_ORDINAL_BITS,
                         number & ((1u << MER_THES_ORDINAL_BITS) - 1),
                         reinterpret_cast<std::uint8_t *>(out), capacity);
}

int mer_thes_check(const char *word, std::uint32_t flags, void *context) {
    auto *t = static_cast<mer_thes *>(context);
    if (!t || !word || !*word)
        return 0;
    // Uses a cursor of its own and leaves positions and bounds alone, so the analysis can call it
    // in the middle of a lookup.
    mer_lex_cursor cur;
    start_cursor(&cur, t);
    if (!mer_lex_checked_lookup(&cur, reinterpret_cast<const std::uint8_t *>(word), flags,
                                MER_THES_LOOKUP_MODE))
        return 0;
    // An entry found with another first attribute byte counts as absent.
    return cur.attrs[0] == 1 || cur.attrs[0] == 2;
}

std::uint32_t mer_thes_lookup(const char *word, mer_thes *t) {
    if (!t)
        return 0;
    // Done before the word is tested, so a null or empty word also clears the previous result.
    reset_lookup(t);
    if (!word)
        return 0;
    std::size_t n = 0;
    while (n < kWordMax && word[n])
        ++n;
    std::memcpy(t->word, word, n);
    t->word[n] = 0;
    if (n == 0)
        return 0;
    char plain[MER_WORD_NATIVE];
    std::uint32_t form;
    // Starts the positions with the word's own meanings, which therefore come before those of base
    // forms.
    t->owner[0] = find_headword(t, t->word, &form, plain);
    t->form = form;
    // Until the analysis moves them, all bounds equal the word's own count, so without hooks every
    // meaning belongs to the looked-up word.
    for (std::uint32_t &b : t->bounds)
        b = t->count;
    if (t->hooks && form && plain[0])
        analyse(t, plain);
    return t->count;
}

// Meanings 1 up to this number are the word's own; later ones were reached through base forms.
std::uint32_t mer_thes_own_meanings(const mer_thes *t) { return t ? t->bounds[0] : 0; }

int mer_thes_meaning(std::uint32_t i, const char **label, const char **text, const char **extra,
                     mer_thes *t) {
    const char *dummy;
    if (!label)
        label = &dummy;
    if (!text)
        text = &dummy;
    if (!extra)
        extra = &dummy;
    *label = *text = *extra = nullptr;
    if (!t || i < 1 || i > t->count ||
        !mer_thes_meaning_read(t, i - 1, t->record, sizeof t->record, MER_MEANING_TEXT))
        return 0;
    // The text lies in the context and is replaced by the next call. Without hooks the extra text
    // points into t->record, which building the lists of a meaning overwrites too; it starts at
    // byte 2 because no base word comes before it when there are no candidates.
    t->text[0] = 0;
    if (t->hooks) {
        *label = t->hooks->label(t->analysis.word, t->record, t->text, sizeof t->text, extra);
    } else {
        // The meaning's own text is its extra text, as the labelled languages give it.
        *label = mer_thes_pos_label(t->language, t->record[0] ? t->record[0] - 1u : MER_POS_COUNT);
        *extra = reinterpret_cast<const char *>(t->record + 2);
    }
    *text = t->text;
    return 1;
}

char **mer_thes_list(std::uint32_t i, std::uint32_t k, mer_thes *t) {
    if (!t || i < 1 || i > t->count || k >= MER_THES_RELATIONS)
        return nullptr;
    // The lists of one meaning are kept, so asking for its relations in turn reads the meaning
    // once. Asking for another meaning refills the same slots and pool, and the earlier lists are
    // lost.
    if (t->list_meaning != i)
        build_lists(t, i);
    return t->lists[k];
}

char **mer_thes_suggest(const char *word, mer_thes *t) {
    if (!t)
        return nullptr;
    t->suggestions[0] = nullptr;
    char **list = word && has_letter(t, word) ? mer_correct(word, &t->correct, 0) : nullptr;
    // A headword is suggested once, under the first correction that reaches it.
    std::uint32_t seen[MER_CORRECT_CAPACITY];
    std::uint32_t n = 0;
    for (; list && *list && n < MER_CORRECT_CAPACITY; ++list) {
        // A string without letters (".22", "1") corrects no word that has some.
        if (!has_letter(t, *list) || !mer_thes_lookup(*list, t))
            continue;
        char *slot = t->suggestion_text + std::size_t(n) * MER_WORD_NATIVE;
        const std::uint32_t headword =
            mer_thes_own_meanings(t) ? t->owner[0] : MER_THES_NO_HEADWORD;
        shown_spelling(t, *list, slot, MER_WORD_NATIVE);
        bool twice = false;
        for (std::uint32_t k = 0; k < n && !twice; ++k)
            twice = (headword != MER_THES_NO_HEADWORD && seen[k] == headword) ||
                    std::strcmp(t->suggestions[k], slot) == 0;
        if (twice)
            continue;
        seen[n] = headword;
        t->suggestions[n++] = slot;
    }
    t->suggestions[n] = nullptr;
    reset_lookup(t);
    return t->suggestions;
}

} // namespace quorlex
