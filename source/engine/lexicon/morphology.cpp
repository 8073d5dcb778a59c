/*
 * Recognises and suggests words built from a lexicon entry plus a suffix and perhaps an ending,
 * and, for Portuguese, from an entry plus a pronoun form. The morphology table is read from the
 * lexicon's own file, copied once and then only read. Lookups try the whole word first, then cut
 * it from the end and ask whether the stem's word class allows what was cut. Visits go the other
 * way: they walk phonetic groups and score entries, bare or with codes appended, into the
 * similarity context. Both move the caller's cursor, and after a successful split it stands on the
 * stem, not on the whole word.
 */
#include "engine/lexicon/morphology.h"

#include <cstring>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/memory.h"
#include "engine/base/status.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/morphology_tables.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/chartables.h"

namespace quorlex {

namespace {

// The header fields that mer_morph_parse reads add up to exactly this many bytes, so table data
// may not begin before it.
constexpr std::size_t kHeadSize = 16;
// Stack buffers of this size hold 63 bytes and a NUL, hence the `>=` tests on word lengths.
constexpr std::size_t kWordMax = 64;

std::size_t slen(const std::uint8_t *s) { return std::strlen(reinterpret_cast<const char *>(s)); }

// An empty `s` ends every word, so callers that must not match one have to rule out length 0
// themselves.
bool ends_with(const std::uint8_t *w, std::size_t wl, const std::uint8_t *s, std::size_t sl) {
    return sl <= wl && std::memcmp(w + wl - sl, s, sl) == 0;
}

// Reads count entries of `skip` bytes then a NUL-terminated string.
bool read_list(ByteReader &r, std::uint16_t count, std::size_t skip, const std::uint8_t **out,
               std::uint8_t *lengths) {
    // The stored pointers refer to the reader's own bytes, which must therefore live as long as
    // the table. Strings of 64 bytes or more fail the whole list, which also keeps each length
    // within one byte.
    for (std::uint16_t i = 0; i < count; ++i) {
        const char *text;
        std::size_t len;
        if (!r.skip(skip) || !r.cstr(text, len) || len >= kWordMax)
            return false;
        out[i] = reinterpret_cast<const std::uint8_t *>(text);
        if (lengths)
            lengths[i] = static_cast<std::uint8_t>(len);
    }
    return true;
}

// The longest ending of the third list that ends the word, -1 when none.
int longest_ending(const mer_morph *m, const std::uint8_t *w, std::size_t wl) {
    // Empty endings are skipped. The comparison is strict, so among duplicates the first index
    // stays, and with it the first one's letter codes.
    int best = -1;
    for (std::uint16_t i = 0; i < m->f2; ++i)
        if (m->ending_len[i] && ends_with(w, wl, m->ending[i], m->ending_len[i]) &&
            (best < 0 || m->ending_len[i] > m->ending_len[best]))
            best = i;
    return best;
}

// Tests the whole string against the endings, not its tail; mer_morph_lookup uses it to refuse a
// stem that is nothing but an ending.
bool is_ending(const mer_morph *m, const std::uint8_t *w, std::size_t wl) {
    for (std::uint16_t i = 0; i < m->f2; ++i)
        if (m->ending_len[i] == wl && std::memcmp(m->ending[i], w, wl) == 0)
            return true;
    return false;
}

// The suffixes of the first list that end the word, longest first (list order among equals).
std::size_t matching_suffixes(const mer_morph *m, const std::uint8_t *w, std::size_t wl,
                              std::uint16_t *out, std::size_t room) {
    // `len + 1` runs from `wl` down to 1, so an empty suffix never matches, while a suffix equal
    // to the whole text does and leaves a stem of length 0 for the caller to handle. When `room`
    // is full the shorter suffixes are dropped.
    std::size_t n = 0;
    for (std::size_t len = wl; len-- > 0 && n < room;)
        for (std::uint16_t i = 0; i < m->f1 && n < room; ++i)
            if (m->suffix_len[i] == len + 1 && ends_with(w, wl, m->suffix[i], len + 1))
                out[n++] = i;
    return n;
}

// Decides whether an entry may stand as a word by itself: it has no class, or bit 64 is set. Class
// 5 is good only as a stem, while 69 (64 + 5) also stands alone; both use bitmap row 5.
bool accept_found(const mer_lex_cursor *cur) {
    return cur->word_class == 0 || (cur->word_class & 64);
}

// The score returned through `s` is dropped; visits rely only on what the call does with `sim`.
void score(mer_phon_sim *sim, const std::uint8_t *codes, const std::uint8_t *attrs) {
    std::uint32_t s;
    mer_phon_sim_candidate(codes, attrs, sim, &s);
}

// Letter codes of the current entry, up to its attribute units.
std::size_t entry_codes(const mer_lex_cursor *cur, std::uint8_t *out, std::size_t room) {
    // Starts behind the two group bytes and stops at the first 255. The bound keeps one byte for
    // the NUL, so codes that do not fit are cut off silently.
    std::size_t n = 0;
    for (std::size_t i = 2; i < cur->key_len && cur->key[i] != 255 && n + 1 < room; ++i)
        out[n++] = cur->key[i];
    out[n] = 0;
    return n;
}

} // namespace

// Takes its own copy of the data, so the caller may release `image` afterwards. Returns null with
// ERR_IO for a bad header, ERR_ALLOC when memory runs out and ERR_TYPE when the bitmaps or a list
// do not fit the data.
mer_morph *mer_morph_parse(const std::uint8_t *image, std::size_t size, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    ByteReader r(image, size);
    mer_morph head{};
    std::uint8_t at = 0;
    std::uint16_t z = 0;
    ByteReader data;
    if (!r.skip(1) || !r.u8(at) || !r.u16le(z) || !r.u16le(head.f1) || !r.u16le(head.f2) ||
        !r.u8(head.rows) || !r.u8(head.width) || !r.u8(head.max_groups) || !r.u8(head.max_cuts) ||
        !r.u8(head.g1) || !r.u8(head.g2) || !r.u8(head.percent) || !r.u8(head.min_entry) ||
        at < kHeadSize || !r.sub_at(at, z, data)) {
        *status = ERR_IO;
        return nullptr;
    }
    auto *m = static_cast<mer_morph *>(mer_alloc(sizeof(mer_morph)));
    if (!m) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    *m = head;
    m->size = z;
    // The data gets a NUL behind it so that a string at its end always ends.
    m->data = static_cast<std::uint8_t *>(mer_alloc(z + 1u));
    // An empty list still gets one slot, so that the null test below cannot mistake a zero-byte
    // request for a failed allocation.
    const std::size_t n1 = m->f1 ? m->f1 : 1, n2 = m->f2 ? m->f2 : 1;
    m->suffix = static_cast<const std::uint8_t **>(mer_alloc(sizeof(void *) * n1));
    m->suffix_codes = static_cast<const std::uint8_t **>(mer_alloc(sizeof(void *) * n1));
    m->suffix_len = static_cast<std::uint8_t *>(mer_alloc(n1));
    m->ending = static_cast<const std::uint8_t **>(mer_alloc(sizeof(void *) * n2));
    m->ending_codes = static_cast<const std::uint8_t **>(mer_alloc(sizeof(void *) * n2));
    m->ending_len = static_cast<std::uint8_t *>(mer_alloc(n2));
    // Every pointer that mer_morph_free releases has been assigned by now, so one test can cover
    // all the allocations.
    if (!m->data || !m->suffix || !m->suffix_codes || !m->suffix_len || !m->ending ||
        !m->ending_codes || !m->ending_len) {
        mer_morph_free(m);
        *status = ERR_ALLOC;
        return nullptr;
    }
    data.bytes(m->data, z);
    // This reader runs over the copy, not over `image`, because the pointers taken from it are
    // kept in the table.
    ByteReader d(m->data, z);
    const std::uint8_t *bitmaps = nullptr;
    // The order is fixed by the data: bitmaps, suffixes, suffix codes, endings, ending codes. Only
    // the two text lists carry extra bytes (`g1`, `g2`) before each string; the code lists match
    // them index by index.
    if (!d.view(bitmaps, std::size_t(m->rows) * m->width) ||
        !read_list(d, m->f1, m->g1, m->suffix, m->suffix_len) ||
        !read_list(d, m->f1, 0, m->suffix_codes, nullptr) ||
        !read_list(d, m->f2, m->g2, m->ending, m->ending_len) ||
        !read_list(d, m->f2, 0, m->ending_codes, nullptr)) {
        mer_morph_free(m);
        *status = ERR_TYPE;
        return nullptr;
    }
    m->bitmaps = bitmaps;
    return m;
}

// Moves the lexicon's file position. Unlike in mer_morph_parse, `status` must not be null here.
mer_morph *mer_morph_load(mer_lex *lex, std::uint32_t block, std::uint32_t *status) {
    std::uint8_t h[kHeadSize];
    const std::uint64_t base = mer_block_offset(block);
    if (mer_fseek(lex->file, base) != 0 || !mer_fread_exact(h, kHeadSize, lex->file)) {
        *status = ERR_IO;
        return nullptr;
    }
    // The table runs to the end of its data: offset R (byte 1) plus size Z (bytes 2-3).
    std::uint8_t at = 0;
    std::uint16_t z = 0;
    // These reads need no check, since the 16 bytes are already in `h`.
    ByteReader head(h, kHeadSize);
    head.skip(1);
    head.u8(at);
    head.u16le(z);
    const std::size_t total = std::size_t(at) + z;
    // At least the header's size is allocated because the header is copied whole. With offset 16
    // and size 1000 the total is 1016, and the read below fetches the remaining 1000 bytes from
    // where the first read stopped.
    auto *image = static_cast<std::uint8_t *>(mer_alloc(total > kHeadSize ? total : kHeadSize));
    if (!image) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    std::memcpy(image, h, kHeadSize);
    if (total > kHeadSize && !mer_fread_exact(image + kHeadSize, total - kHeadSize, lex->file)) {
        mer_free(image);
        *status = ERR_IO;
        return nullptr;
    }
    mer_morph *m = mer_morph_parse(image, total > kHeadSize ? total : kHeadSize, status);
    mer_free(image);
    return m;
}

// Suffixes, endings, their codes and the bitmaps all point into `data`, so only the pointer arrays
// and length arrays are released besides it.
void mer_morph_free(mer_morph *m) {
    if (!m)
        return;
    mer_free(m->data);
    mer_free(m->suffix);
    mer_free(m->suffix_codes);
    mer_free(m->suffix_len);
    mer_free(m->ending);
    mer_free(m->ending_codes);
    mer_free(m->ending_len);
    mer_free(m);
}

// One bit per suffix in the row of the class, lowest bit first. With width 4, class 69 and suffix
// 10 give row 5, byte 5 * 4 + 1 = 21, bit 2. Class 0 would read row 0, so callers test for a
// missing class first.
int mer_morph_allows(const mer_morph *m, std::uint32_t word_class, std::uint32_t index) {
    const std::uint32_t row = word_class & 63;
    if (row >= m->rows || index / 8 >= m->width)
        return 0; // rows beyond the table allow nothing
    return (m->bitmaps[row * m->width + index / 8] >> (index % 8)) & 1;
}

// Needs a lexicon with a morphology table. A whole word found by the accent-tolerant retry also
// yields 1, so the caller cannot tell the two apart from the result.
int mer_morph_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags) {
    const mer_morph *m = cur->lex->morph;
    if (mer_lex_lookup(cur, word, flags) && accept_found(cur))
        return 1;
    // Either of these flags limits the lookup to whole words.
    if (flags & (8 | 16))
        return 0;
    const std::size_t wl = slen(word);
    // Comes after the whole-word lookup, so a longer word can still be found as an entry.
    if (wl >= kWordMax)
        return 0;
    const int e = longest_ending(m, word, wl);
    // Pass 0 cuts the longest ending, pass 1 keeps the word whole; without an ending only pass 1
    // runs. With ending "s" and suffix "er", "walkers" has `vl` 6 in pass 0 and leaves the stem
    // "walk". A suffix is required in both passes; an ending alone is not enough.
    for (int pass = e >= 0 ? 0 : 1; pass < 2; ++pass) {
        const std::size_t vl = pass == 0 ? wl - m->ending_len[e] : wl;
        std::uint16_t found[32];
        const std::size_t n = matching_suffixes(m, word, vl, found, 32);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t rest = vl - m->suffix_len[found[k]];
            if (rest < 1 || is_ending(m, word, rest))
                continue;
            std::uint8_t stem[kWordMax];
            std::memcpy(stem, word, rest);
            stem[rest] = 0;
            // Bit 64 is not asked for here: an entry that cannot stand alone is still a valid stem
            // if its class allows the suffix.
            if (mer_lex_lookup(cur, stem, flags) && cur->word_class &&
                mer_morph_allows(m, cur->word_class, found[k]))
                return 1;
        }
    }
    return 0;
}

// Collects the word's own group and those of its possible stems, then scores each entry bare and
// with the suffixes its class allows. Words of 64 bytes or more get no candidates at all.
void mer_morph_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                     mer_lex_cursor *cur, mer_phon_sim *sim) {
    (void)kind;
    const mer_morph *m = cur->lex->morph;
    const std::size_t wl = slen(word);
    if (wl >= kWordMax)
        return;
    const int e = longest_ending(m, word, wl);
    const std::size_t vl = e >= 0 ? wl - m->ending_len[e] : wl;
    const unsigned max_groups = m->max_groups ? m->max_groups : 1;
    std::uint8_t groups[256][2];
    unsigned ng = 0;
    auto collect = [&](const std::uint8_t *text) {
        std::uint8_t key[MER_LEX_KEY_MAX + 2];
        if (!mer_phon_key(text, key, sizeof key, cur->lex->flags & MER_LEX_FIXED_GROUP,
                          cur->lex->phon))
            return;
        // A group is kept once, since a second visit would score the same entries again. Groups
        // beyond `max_groups` are ignored, and the word's own group counts as one of them.
        for (unsigned i = 0; i < ng; ++i)
            if (groups[i][0] == key[0] && groups[i][1] == key[1])
                return;
        if (ng < max_groups && ng < 256) {
            groups[ng][0] = key[0];
            groups[ng][1] = key[1];
            ++ng;
        }
    };
    groups[ng][0] = group[0];
    groups[ng][1] = group[1];
    ++ng;
    std::uint16_t found[32];
    const std::size_t n = matching_suffixes(m, word, vl, found, 32);
    for (std::size_t k = 0; k < n; ++k) {
        std::uint8_t stem[kWordMax * 2];
        const std::size_t rest = vl - m->suffix_len[found[k]];
        std::memcpy(stem, word, rest);
        std::size_t sl = rest;
        // The ending goes back on behind the shortened stem: "walkers" without "er" is keyed as
        // "walks".
        if (e >= 0) {
            std::memcpy(stem + sl, m->ending[e], m->ending_len[e]);
            sl += m->ending_len[e];
        }
        stem[sl] = 0;
        if (rest)
            collect(stem);
    }
    // Stems cut back to before their last consonant.
    const std::uint8_t *chartab = mer_lang_chartab(cur->lex->language);
    const std::uint8_t *cls = mer_cp_classtab(cur->lex->language);
    std::uint8_t stem[kWordMax];
    std::memcpy(stem, word, wl + 1);
    std::size_t sl = wl;
    // Each cut drops the last consonant and all that follows it, and stops when fewer than three
    // bytes would remain. With enough cuts allowed, "walkers" gives "walker", "walke" and "wal".
    // Without the language's character tables no cut is made.
    for (unsigned cut = 0; cut < m->max_cuts && chartab && cls; ++cut) {
        std::size_t i = sl;
        while (i > 0 &&
               !((cls[stem[i - 1]] & MER_CL_LETTER) && !(chartab[stem[i - 1]] & MER_LC_VOWEL)))
            --i;
        if (i == 0 || i - 1 < 3)
            break;
        sl = i - 1;
        stem[sl] = 0;
        collect(stem);
    }
    // Visit the groups, the last collected first.
    for (unsigned gi = ng; gi-- > 0;) {
        const std::uint8_t g[3] = {groups[gi][0], groups[gi][1], 0};
        // The key is just the two group bytes, so a result of 2, having passed its place, is as
        // useful as an exact hit; the loop condition then checks that the entry belongs to the
        // group.
        if (!mer_lex_search(cur, g, 1))
            continue;
        while (cur->has_entry && cur->key_len >= 2 && cur->key[0] == g[0] && cur->key[1] == g[1]) {
            std::uint8_t codes[MER_LEX_KEY_MAX + 2];
            const std::size_t cl = entry_codes(cur, codes, sizeof codes);
            std::uint8_t attrs[MER_LEX_ATTR_MAX + 1];
            std::memcpy(attrs, cur->attrs, sizeof attrs);
            const std::uint32_t wc = cur->word_class;
            if (!wc || (wc & 64))
                score(sim, codes, attrs);
            if (wc) {
                // Builds the codes of every form the class allows, giving each the ending found on
                // the typed word, and scores it with the stem's attributes.
                for (std::uint16_t s = 0; s < m->f1; ++s) {
                    if (!mer_morph_allows(m, wc, s))
                        continue;
                    std::uint8_t form[MER_LEX_KEY_MAX * 2];
                    std::size_t fl = cl;
                    std::memcpy(form, codes, cl);
                    const std::size_t a = slen(m->suffix_codes[s]);
                    const std::size_t b = e >= 0 ? slen(m->ending_codes[e]) : 0;
                    // `>=` keeps a byte for the NUL; a form that is too long is skipped, not cut.
                    if (fl + a + b >= sizeof form)
                        continue;
                    std::memcpy(form + fl, m->suffix_codes[s], a);
                    fl += a;
                    // Without an ending `e` is -1 and `b` is 0, so this test also keeps the index
                    // from being used.
                    if (b)
                        std::memcpy(form + fl, m->ending_codes[e], b);
                    fl += b;
                    form[fl] = 0;
                    score(sim, form, attrs);
                }
            }
            if (!mer_lex_next(cur))
                break;
        }
    }
}

// --- Portuguese and Brazilian enclitic pronouns -------------------------------------------

namespace {

// The pronoun form of the pronoun table that ends the word (the longest), -1 when none.
int pt_form_at_end(const std::uint8_t *w, std::size_t wl) {
    // Takes the longest match whatever the table's order; an empty form can never win because its
    // length must exceed 0.
    int best = -1;
    std::size_t best_len = 0;
    for (std::size_t i = 0; i < MER_PT_FORM_COUNT; ++i) {
        const auto *f = reinterpret_cast<const std::uint8_t *>(mer_pt_forms[i]);
        const std::size_t fl = slen(f);
        if (fl > best_len && ends_with(w, wl, f, fl)) {
            best = static_cast<int>(i);
            best_len = fl;
        }
    }
    return best;
}

// Returns the first match, not the longest, so the table's order decides when one form ends in
// another.
int pt_combined_at_end(const std::uint8_t *w, std::size_t wl) {
    for (std::size_t i = 0; i < MER_PT_COMBINED_COUNT; ++i) {
        const auto *f = reinterpret_cast<const std::uint8_t *>(mer_pt_combined[i]);
        if (ends_with(w, wl, f, slen(f)))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// A whole-word hit settles the answer, even a refusal: an entry with a class whose low seven bits
// are below 3 gives 0 without trying a split. An entry with no class is accepted.
int mer_pt_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags) {
    if (mer_lex_lookup(cur, word, flags)) {
        const std::uint32_t c = cur->word_class & 127;
        if (cur->word_class && c < 3)
            return 0; // forms that stand only with a pronoun
        // Changes only the cursor's copy of the attributes, so whoever reads the cursor afterwards
        // sees the single attribute 2.
        if (c == 25) {
            cur->attrs[0] = 2;
            cur->attrs[1] = 0;
            cur->attr_len = 1;
        }
        return 1;
    }
    if (flags & (8 | 16))
        return 0;
    const std::size_t wl = slen(word);
    if (wl >= kWordMax || !std::memchr(word, '-', wl))
        return 0;
    const int form = pt_form_at_end(word, wl);
    if (form < 0)
        return 0;
    const std::size_t rest = wl - std::strlen(mer_pt_forms[form]);
    if (rest < 1)
        return 0;
    std::uint8_t stem[kWordMax];
    std::memcpy(stem, word, rest);
    stem[rest] = 0;
    // A stem that still ends in "-se" is refused before the lexicon is asked.
    if (rest >= 3 && std::memcmp(stem + rest - 3, "-se", 3) == 0)
        return 0;
    // The stem needs a class, as the pronoun check works from it. The low classes refused above as
    // whole words are left to that check here.
    if (!mer_lex_lookup(cur, stem, flags) || !cur->word_class)
        return 0;
    return mer_pt_class_allows(cur->word_class, static_cast<std::uint32_t>(form));
}

// Scores each entry of the group bare and, where its class allows, with the typed pronoun form's
// codes appended. A word too long for the split still has its group scored.
void mer_pt_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                  mer_lex_cursor *cur, mer_phon_sim *sim) {
    (void)kind;
    const std::size_t wl = slen(word);
    const int form = wl < kWordMax ? pt_form_at_end(word, wl) : -1;
    std::uint8_t form_codes[MER_LEX_KEY_MAX + 2] = {};
    std::size_t fcl = 0;
    if (form >= 0) {
        std::uint8_t key[MER_LEX_KEY_MAX + 2];
        if (mer_phon_key(reinterpret_cast<const std::uint8_t *>(mer_pt_forms[form]), key,
                         sizeof key, 0, cur->lex->phon)) {
            // Only the codes behind the group bytes are kept, as they will follow an entry's
            // codes. `fcl` stays 0 without a usable form, which turns the second candidate off.
            fcl = slen(key + 2);
            std::memcpy(form_codes, key + 2, fcl + 1);
        }
    }
    const std::uint8_t g[3] = {group[0], group[1], 0};
    if (mer_lex_search(cur, g, 1)) {
        while (cur->has_entry && cur->key_len >= 2 && cur->key[0] == g[0] && cur->key[1] == g[1]) {
            std::uint8_t codes[MER_LEX_KEY_MAX * 2];
            const std::size_t cl = entry_codes(cur, codes, MER_LEX_KEY_MAX + 2);
            // The bare entry must be scored first, because the pronoun's codes are then appended
            // in the same buffer.
            score(sim, codes, cur->attrs);
            if (fcl && cur->word_class &&
                mer_pt_class_allows(cur->word_class, static_cast<std::uint32_t>(form)) &&
                cl + fcl < sizeof codes) {
                // Copies the NUL along with the codes; the size test before it leaves room for
                // that byte.
                std::memcpy(codes + cl, form_codes, fcl + 1);
                score(sim, codes, cur->attrs);
            }
            if (!mer_lex_next(cur))
                break;
        }
    }
    // A word ending in a combined form is also looked for without it, through a plain visit to the
    // group of what remains. If nothing remains there is no group to visit.
    const int combined = wl < kWordMax ? pt_combined_at_end(word, wl) : -1;
    if (combined >= 0) {
        std::uint8_t shorter[kWordMax];
        const std::size_t sl = wl - std::strlen(mer_pt_combined[combined]);
        if (sl < 1)
            return;
        std::memcpy(shorter, word, sl);
        shorter[sl] = 0;
        std::uint8_t key[MER_LEX_KEY_MAX + 2];
        // Here the group bytes are what counts, so the key is made with the lexicon's own grouping
        // flag, unlike the pronoun's key above.
        if (mer_phon_key(shorter, key, sizeof key, cur->lex->flags & MER_LEX_FIXED_GROUP,
                         cur->lex->phon))
            mer_lex_visit_group(cur, key, sim);
    }
}

} // namespace quorlex
