#include "engine/lexicon/phonetic.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/languages.h"
#include "engine/base/memory.h"
#include "engine/base/status.h"
#include "engine/text/chartables.h"
#include "engine/text/wordform.h"

namespace quorlex {

namespace {

// Four bytes of version, language and magic, then sixteen 16-bit little-endian numbers: 4 + 2 * 16
// = 36.
constexpr std::size_t kHeaderSize = 36;
// One weight for each skeleton symbol. The symbols are masked with 511 on lookup, and 256 to 511
// are changes from one sound to another.
constexpr std::size_t kWeightSize = 512;
// Marks a trie node at which no rule ends, and serves transcribe as its "nothing matched" value,
// so a stored rule cannot have this number.
constexpr std::uint8_t kNoRule = 127;
// Longest transcription the key and the similarity work with, in bytes.
constexpr std::size_t kPairsMax = 2 * 256 + 2;
// Longest collected sound string of a group.
constexpr std::size_t kGroupTextMax = 64;

// Maps text bytes to trie characters with wrap-around modulo 256: the start marker 'Y' (89)
// becomes 1, the end marker 'Z' (90) becomes 2, and 'A' (65) becomes 233.
std::uint8_t trie_char(std::uint8_t c) { return static_cast<std::uint8_t>(c - 88); }

// For these languages the group comes from a second transcription with accents folded away, so
// accented and plain spellings can fall into the same group.
bool group_folds_base(std::uint32_t language) {
    return mer_lang_has(language, MER_LANG_GROUPS_FOLD_ACCENTS) != 0;
}

// For these languages the text looked up among the group strings holds the letters that carry the
// sounds instead of the sound codes.
bool group_writes_letter(std::uint32_t language) {
    return mer_lang_has(language, MER_LANG_GERMAN_RULES) != 0;
}

// For these languages each change of sound also counts as special in the skeleton, which feeds the
// special-count test of mer_phon_sim_measure.
bool skeleton_all_special(std::uint32_t language) {
    return mer_lang_has(language, MER_LANG_SKELETON_ALL_SPECIAL) != 0;
}

// Frees what phon points to but not phon itself. A failed parse calls this part way through, so
// pointers not yet filled must read as null. The group strings need no freeing of their own: they
// point into group_block.
void free_tables(mer_phon *phon) {
    mer_free(phon->groups);
    mer_free(phon->group_block);
    mer_free(phon->pairs);
    for (int i = 0; i < 2; ++i) {
        mer_free(phon->weight_fwd[i]);
        mer_free(phon->weight_bwd[i]);
    }
    mer_free(phon->trie_base);
    mer_free(phon->trie_check);
    mer_free(phon->trie_value);
    mer_free(phon->repl);
    mer_free(phon->pair_code);
}

// Fills one weight table from its stored bytes and splits it into forward and backward halves.
bool load_weights(ByteReader &r, std::size_t size, std::uint8_t table_index, mer_phon *phon) {
    // Zeroed first, so a stored table shorter than 512 bytes leaves weight 0 behind it. counts_fit
    // has already limited size to kWeightSize, the length of this buffer.
    std::uint8_t raw[kWeightSize] = {};
    if (!r.bytes(raw, size))
        return false;
    // A table without its upper half gets the weights of sound changes made up here. Symbol 256 +
    // 16 * row + k is the change from sound 16 + k to sound 16 + row, so k == row would be no
    // change and weighs 0, and row 0 stays 0.
    if (size <= 256) {
        const std::uint8_t first = table_index == 0 ? 54 : 45;
        const std::uint8_t other = table_index == 0 ? 36 : 27;
        for (unsigned row = 1; row <= 15; ++row)
            for (unsigned k = 0; k < 16; ++k)
                raw[256 + 16 * row + k] = k == 0 ? first : (k == row ? 0 : other);
    }
    auto *fwd = static_cast<std::uint8_t *>(mer_alloc(kWeightSize));
    auto *bwd = static_cast<std::uint8_t *>(mer_alloc(kWeightSize));
    phon->weight_fwd[table_index] = fwd;
    phon->weight_bwd[table_index] = bwd;
    if (!fwd || !bwd)
        return false;
    // Each stored byte packs two weights: the low three bits for the forward pass, the rest for
    // the backward one. The made-up 54 gives 6 and 6, and 36 gives 4 and 4.
    for (std::size_t i = 0; i < kWeightSize; ++i) {
        fwd[i] = raw[i] % 8;
        bwd[i] = raw[i] / 8;
    }
    return true;
}

// Copies the next size bytes of the reader into a block of its own, so the tables outlive the
// image. The extra bytes are not written here: a terminator that a caller expects there comes from
// the memory as mer_alloc returns it.
bool copy_block(ByteReader &r, std::size_t size, std::uint8_t **out, std::size_t extra = 0) {
    const std::uint8_t *view = nullptr;
    if (!r.view(view, size))
        return false;
    *out = static_cast<std::uint8_t *>(mer_alloc(size + extra));
    if (!*out)
        return false;
    if (size)
        std::memcpy(*out, view, size);
    return true;
}

// The status of the header's first four bytes: its magic, version and language.
std::uint32_t head_status(const std::uint8_t *head) {
    if (head[2] != 'P' || head[3] != 'H')
        return ERR_TYPE;
    if (head[0] != 1 && head[0] != 2)
        return ERR_VERSION;
    if (!mer_lang_valid(head[1]))
        return ERR_LANGUAGE;
    return MER_OK;
}

// Counts of the header that do not fit together make the file unusable: a product type error.
bool counts_fit(const std::uint8_t *head) {
    // Reads a little-endian number at a byte offset of the header; offset 4 + 2 * i is f[i] in
    // parse.
    auto u16 = [&](std::size_t at) { return std::uint32_t(head[at] | head[at + 1] << 8); };
    const std::uint32_t p = u16(6), dl = u16(12), tl = u16(14), ra = u16(16);
    // These checks let later code index without testing again: a pair takes two bytes, a pair
    // index fits in one byte, the default code names a real pair when there are any, and the three
    // trie arrays reach at least tl entries, so transcribe compares a position with tl alone.
    return u16(20) == 2 * p && p <= 256 && !(p && dl >= p) && u16(24) <= kWeightSize &&
           u16(26) <= kWeightSize && u16(28) >= tl && u16(30) >= tl && u16(32) >= tl &&
           ra <= u16(34);
}

// Parses a whole phonetic data image (header and blocks). On failure *status says why.
mer_phon *parse(const std::uint8_t *data, std::size_t size, std::uint32_t *status) {
    ByteReader r(data, size);
    std::uint8_t head[kHeaderSize];
    if (!r.bytes(head, 2 + 2)) {
        *status = ERR_IO;
        return nullptr;
    }
    if ((*status = head_status(head)) != MER_OK)
        return nullptr;
    std::uint16_t f[16];
    for (auto &v : f)
        if (!r.u16le(v)) {
            *status = ERR_IO;
            return nullptr;
        }
    auto *phon = static_cast<mer_phon *>(mer_alloc(sizeof(mer_phon)));
    if (!phon) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    phon->kind = 0;
    phon->language = head[1];
    phon->language32 = head[1];
    // Splits the rule numbers: below r0 a rule means sound 16 + rule, from r0 on it points into
    // the replacement strings. Version 1 therefore has direct sounds 16 to 25, version 2 has 16 to
    // 31.
    phon->r0 = head[0] == 1 ? 10 : 16;
    phon->ng = f[0];
    phon->p = f[1];
    phon->go = f[2];
    phon->gb = f[3];
    phon->dl = f[4];
    phon->tl = f[5];
    phon->ra = f[6];
    const std::uint16_t group_size = f[7], skipped = f[9], w1 = f[10], w2 = f[11],
                        base_size = f[12], check_size = f[13], value_size = f[14],
                        repl_size = f[15];
    // Decides whether mer_phon_compare forgives accents, and in which manner; with 0 it compares
    // codes exactly.
    phon->tolerant_kind = static_cast<std::uint8_t>(mer_lang_accent_kind(phon->language));

    // The exit for each failure once phon exists: it releases the tables filled so far and the
    // struct, so the caller gets null and has nothing to free.
    auto bad = [&](std::uint32_t code) {
        free_tables(phon);
        mer_free(phon);
        *status = code;
        return nullptr;
    };
    // Reads the header straight from data, which is in bounds because the reads above have already
    // consumed all 36 bytes.
    if (!counts_fit(data))
        return bad(ERR_TYPE);

    // Group strings: ng NUL-terminated strings inside the block.
    if (!copy_block(r, group_size, &phon->group_block, 1))
        return bad(ERR_IO);
    phon->group_block_size = group_size;
    // At least one slot is allocated, so a file without groups does not ask for zero bytes.
    phon->groups = static_cast<const std::uint8_t **>(
        mer_alloc(sizeof(const std::uint8_t *) * (phon->ng ? phon->ng : 1)));
    if (!phon->groups)
        return bad(ERR_ALLOC);
    {
        std::size_t at = 0;
        for (std::uint16_t i = 0; i < phon->ng; ++i) {
            // The search stops at group_size and leaves out the extra byte behind the block, so a
            // last string without its own NUL is rejected. Two strings "a" and "b" need four
            // bytes, with entries at 0 and 2.
            const void *nul =
                at < group_size ? std::memchr(phon->group_block + at, 0, group_size - at) : nullptr;
            if (!nul)
                return bad(ERR_TYPE);
            phon->groups[i] = phon->group_block + at;
            at = static_cast<const std::uint8_t *>(nul) - phon->group_block + 1;
        }
    }
    // Letter pairs.
    phon->pairs =
        static_cast<mer_phon_pair *>(mer_alloc(sizeof(mer_phon_pair) * (phon->p ? phon->p : 1)));
    if (!phon->pairs)
        return bad(ERR_ALLOC);
    for (std::uint16_t i = 0; i < phon->p; ++i)
        if (!r.u8(phon->pairs[i].letter) || !r.u8(phon->pairs[i].sound))
            return bad(ERR_IO);
    // This block is stepped over, but its size must be honoured or the weights would be read from
    // the wrong place.
    if (!r.skip(skipped))
        return bad(ERR_IO);
    if (!load_weights(r, w1, 0, phon) || !load_weights(r, w2, 1, phon))
        return bad(ERR_IO);
    if (!copy_block(r, base_size, &phon->trie_base) ||
        !copy_block(r, check_size, &phon->trie_check) ||
        !copy_block(r, value_size, &phon->trie_value))
        return bad(ERR_IO);
    // The replacement block gets a NUL behind it so that every string ends inside it.
    if (!copy_block(r, repl_size, &phon->repl, 1))
        return bad(ERR_IO);
    phon->repl_size = repl_size;

    // One byte for each combination of letter and sound, indexed by letter * 256 + sound: letter
    // 65 with sound 17 is entry 16657.
    phon->pair_code = static_cast<std::uint8_t *>(mer_alloc(65536));
    if (!phon->pair_code)
        return bad(ERR_ALLOC);
    // A combination missing from the pair list gets the default code dl, so encoding has an answer
    // for every pair.
    std::memset(phon->pair_code, static_cast<std::uint8_t>(phon->dl), 65536);
    // Runs from the last pair to the first so that, when a combination is listed twice, the lower
    // index is written last and wins.
    for (int k = static_cast<int>(phon->p) - 1; k >= 0; --k)
        phon->pair_code[phon->pairs[k].letter << 8 | phon->pairs[k].sound] =
            static_cast<std::uint8_t>(k);
    return phon;
}

// The letter of the working text for byte b of a word.
std::uint8_t working_letter(std::uint8_t b, const std::uint8_t *chartab, const std::uint8_t *lower,
                            const std::uint8_t *base) {
    // The order matters: a letter that belongs in words stays as it is, otherwise its lower case
    // is tried, and the base letter is the last resort. Without a character table the byte passes
    // unchanged.
    if (!chartab)
        return b;
    if (chartab[b] & MER_LC_WORD)
        return b;
    if (lower && (chartab[lower[b]] & MER_LC_WORD))
        return lower[b];
    return base ? base[b] : b;
}

// Appends to a buffer and keeps one byte free for the NUL that transcribe writes at the end. A
// capacity of 5 thus takes two pairs. It must be given at least one byte.
struct PairWriter {
    std::uint8_t *out;
    std::size_t capacity; // bytes, NUL included
    std::size_t len = 0;
    bool full = false;
    bool put(std::uint8_t letter, std::uint8_t sound) {
        // Once something did not fit, full stays set, so a later and shorter item cannot slip in
        // behind the gap.
        if (full || len + 2 + 1 > capacity) {
            full = true;
            return false;
        }
        out[len++] = letter;
        out[len++] = sound;
        return true;
    }
    // For the second part of a two-part form, which follows as single raw bytes and not as pairs.
    bool put_byte(std::uint8_t b) {
        if (full || len + 1 + 1 > capacity) {
            full = true;
            return false;
        }
        out[len++] = b;
        return true;
    }
};

// Transcribes word; with `fold` every letter is first replaced by its base letter.
int transcribe(const std::uint8_t *word, std::uint8_t *out, std::size_t capacity,
               const mer_phon *phon, bool fold) {
    if (!capacity)
        return 0;
    const std::uint8_t *chartab = mer_lang_chartab(phon->language);
    const std::uint8_t *lower = mer_cp_lowertab(phon->language);
    const std::uint8_t *base = mer_cp_basetab(phon->language);
    // Working text "Y" + letters + "Z".
    std::uint8_t text[260];
    // The markers let a rule demand the start or end of the word. The buffer has room for 258
    // letters between them; the loop stops one short of its size to leave a place for 'Z'.
    std::size_t n = 0;
    text[n++] = 'Y';
    const std::uint8_t *w = word;
    while (*w && *w != MER_PAIR_WORD_END && n < sizeof text - 1) {
        std::uint8_t c = working_letter(*w, chartab, lower, base);
        // Folding comes after the working letter is chosen, so it acts on the letter the rules
        // would otherwise have seen.
        if (fold && base)
            c = base[c];
        text[n++] = c;
        ++w;
    }
    const std::size_t zpos = n;
    text[n++] = 'Z';
    // Moving w on also matters for the test after the main loop, which expects it at the word's
    // end or at the byte that opens the second part.
    while (*w && *w != MER_PAIR_WORD_END)
        ++w; // a word longer than the working text: the rest is not transcribed

    PairWriter pw{out, capacity};
    std::size_t i = 0;
    while (i < zpos && !pw.full) {
        // Longest rule match from position i.
        std::size_t state = 0, best_len = 0;
        std::uint8_t rule = kNoRule;
        // Walks a double-array trie: from a node, character c leads to entry base + c, valid if
        // the check array holds c there. A base of 0 ends the walk. The walk goes on after a rule
        // is found, so the longest rule wins and a shorter one stays as the fallback.
        if (phon->tl) {
            for (std::size_t j = i; j < n; ++j) {
                const std::uint8_t b = phon->trie_base[state];
                if (!b)
                    break;
                const std::uint8_t c = trie_char(text[j]);
                const std::size_t t = static_cast<std::size_t>(b) + c;
                if (t >= phon->tl || phon->trie_check[t] != c)
                    break;
                state = t;
                if (phon->trie_value[t] != kNoRule) {
                    rule = phon->trie_value[t];
                    best_len = j - i + 1;
                }
            }
        }
        if (rule == kNoRule) {
            // Position 0 is the start marker, which is not a letter of the word and gets no pair.
            if (i != 0)
                pw.put(text[i], MER_SOUND_NONE);
            ++i;
            continue;
        }
        const std::size_t m = best_len;
        if (rule >= phon->r0) {
            // The replacement block has two areas: offsets from 0 for matches of two characters,
            // and from ra for other lengths. With r0 = 10 and ra = 20, rule 14 on a match of three
            // starts at 4 + 20 = 24. Markers count in the match length.
            std::size_t off = rule - phon->r0;
            if (m != 2)
                off += phon->ra;
            if (off >= phon->repl_size) { // a rule without its string: no rule
                if (i != 0)
                    pw.put(text[i], MER_SOUND_NONE);
                ++i;
                continue;
            }
            const std::uint8_t *s = phon->repl + off;
            // A first byte of 65 or more means the string is ready-made letter and sound pairs
            // that replace the matched letters; an odd last byte is dropped. Otherwise it lists
            // sounds to give to the letters as they stand.
            if (s[0] >= 65) {
                const std::size_t len = std::strlen(reinterpret_cast<const char *>(s)) & ~1u;
                for (std::size_t k = 0; k < len; k += 2)
                    pw.put(s[k], s[k + 1]);
            } else {
                for (std::size_t k = i; k < i + m; ++k) {
                    // The markers take part in the match but use up no sound, so the first sound
                    // goes to the first real letter. When the string runs out, the remaining
                    // letters get no sound.
                    if ((k == 0 && text[k] == 'Y') || k == zpos)
                        continue;
                    std::uint8_t code = *s ? *s++ : MER_SOUND_NONE;
                    pw.put(text[k], code);
                }
            }
            // May step past the end marker when the rule matched it, which also ends the main
            // loop.
            i += m;
            continue;
        }
        // Rule below r0: the first matched letter gets sound 16 + rule.
        std::size_t first = i;
        // The sound belongs to the first real letter, so a match that begins at the start marker
        // moves on by one.
        if (first == 0 && text[0] == 'Y') {
            ++first;
        }
        std::size_t letters = 0;
        for (std::size_t k = first; k < i + m; ++k)
            if (k != zpos)
                ++letters;
        // This happens for an empty word: zpos and first are both 1, so i moves to 1 and the loop
        // ends without output.
        if (first >= zpos) { // a rule on the markers alone
            i = first == i ? i + 1 : first;
            continue;
        }
        pw.put(text[first], static_cast<std::uint8_t>(16 + rule));
        // A match of exactly two letters with more word behind it uses both, the second written as
        // a repeat. In "butter" a rule on "tt" starts at 3, and 5 is below zpos 7, so both go; in
        // "butt" zpos is 5, so just the first does. In other cases the rest of the match is
        // look-ahead and is transcribed again from its own position.
        if (letters == 2 && first + 2 == i + m && first + 2 < zpos) {
            pw.put(MER_PAIR_REPEAT, MER_SOUND_NONE);
            i = first + 2;
        } else {
            i = first + 1;
        }
    }
    if (!pw.full && *w == MER_PAIR_WORD_END) {
        pw.put(MER_PAIR_WORD_END, MER_SOUND_NONE);
        for (const std::uint8_t *rest = w + 1; *rest && !pw.full; ++rest)
            pw.put_byte(*rest);
    }
    // The output is terminated even when it was cut short; the result 0 is what tells the caller
    // that letters are missing.
    out[pw.len] = 0;
    return pw.full ? 0 : 1;
}

// Letters of a transcription (9 repeats the previous letter, 11 gives none), up to a pair 8.
std::size_t pairs_letters(const std::uint8_t *pairs, std::uint8_t *out, std::size_t capacity) {
    std::size_t n = 0;
    std::uint8_t prev = 0;
    // Stops with one byte to spare for the NUL, so capacity must be at least 1.
    for (const std::uint8_t *p = pairs; p[0] && p[1] && n + 1 < capacity; p += 2) {
        std::uint8_t l = p[0];
        if (l == MER_PAIR_WORD_END)
            break;
        if (l == MER_PAIR_NO_LETTER)
            continue;
        if (l == MER_PAIR_REPEAT)
            l = prev;
        // A repeat with no letter before it has nothing to repeat and is dropped; a 0 written here
        // would end the string.
        if (!l)
            continue;
        out[n++] = l;
        prev = l;
    }
    out[n] = 0;
    return n;
}

// Boils the transcription down to its distinct successive sounds, finds where that text falls
// among the sorted group strings, and writes the position as two digits, the first bytes of a key.
void group_of(const std::uint8_t *pairs, std::uint8_t out[3], const mer_phon *phon) {
    std::uint8_t text[kGroupTextMax + 1];
    std::size_t n = 0;
    std::uint8_t prev = 0, last_letter = 0;
    const bool letter_form = group_writes_letter(phon->language);
    for (const std::uint8_t *p = pairs; p[0] && p[1] && n < kGroupTextMax; p += 2) {
        if (p[0] == MER_PAIR_WORD_END)
            break;
        if (p[0] != MER_PAIR_NO_LETTER && p[0] != MER_PAIR_REPEAT)
            last_letter = p[0];
        const std::uint8_t c = p[1];
        // Sounds outside 17 to 31 are passed over without clearing prev, so 20, 16, 20 still
        // counts as one run of 20.
        if (c < 17 || c > 31 || c == prev)
            continue;
        // These three add nothing to the text but do break a run: 20, 24, 20 gives 20 twice.
        if (c == 24 || c == 30 || c == 31) {
            prev = c;
            continue;
        }
        // This sound is written each time it occurs and leaves prev alone, so 20, 25, 20 gives 20,
        // 25.
        if (c == 25) {
            text[n++] = 25;
            continue;
        }
        text[n++] = letter_form && last_letter ? last_letter : c;
        prev = c;
    }
    text[n] = 0;
    // The last group string not above the collected text.
    std::size_t index = 0;
    // Finds how many group strings are not above the text, so the strings must be stored in strcmp
    // order. A text below the first string, or a table without groups, falls to index 0.
    std::size_t lo = 0, hi = phon->ng;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (std::strcmp(reinterpret_cast<const char *>(phon->groups[mid]),
                        reinterpret_cast<const char *>(text)) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > 0)
        index = lo - 1;
    const std::size_t gbase = phon->gb ? phon->gb : phon->p;
    if (!gbase) {
        out[0] = out[1] = static_cast<std::uint8_t>(phon->go);
    } else {
        // The index in base gbase, each digit raised by go. Index 37 with base 20 and go 15 gives
        // 16 and 32. A go above 0 keeps digit 0 from becoming a NUL, which would end the key.
        out[0] = static_cast<std::uint8_t>(index / gbase + phon->go);
        out[1] = static_cast<std::uint8_t>(index % gbase + phon->go);
    }
    out[2] = 0;
}

} // namespace

// The caller keeps ownership of data and may release it afterwards, since the tables are copies.
// Bytes behind the last block are ignored, and status may be null.
mer_phon *mer_phon_load_bytes(const std::uint8_t *data, std::size_t size, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    return parse(data, size, status);
}

// Reads the header in two steps, then exactly the blocks it announces, and leaves the stream open
// for its owner.
mer_phon *mer_phon_load(std::FILE *stream, std::uint32_t start, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    std::uint8_t head[kHeaderSize];
    if (!stream || mer_fseek(stream, start) != 0 || !mer_fread_exact(head, 4, stream)) {
        *status = ERR_IO;
        return nullptr;
    }
    // Check the magic, version and language before reading further.
    if ((*status = head_status(head)) != MER_OK)
        return nullptr;
    if (!mer_fread_exact(head + 4, kHeaderSize - 4, stream)) {
        *status = ERR_IO;
        return nullptr;
    }
    // Checked before the body is sized and read; parse repeats the check because it also serves
    // callers that bring their own bytes.
    if (!counts_fit(head)) {
        *status = ERR_TYPE;
        return nullptr;
    }
    // Adds up the nine block sizes at offsets 18 to 34, including the block that parse skips.
    std::size_t body = 0;
    for (std::size_t i = 18; i < kHeaderSize; i += 2)
        body += head[i] | head[i + 1] << 8;
    auto *image = static_cast<std::uint8_t *>(mer_alloc(kHeaderSize + body));
    if (!image) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    // parse expects header and blocks in one piece, so the header already read goes in front.
    std::memcpy(image, head, kHeaderSize);
    if (body && !mer_fread_exact(image + kHeaderSize, body, stream)) {
        mer_free(image);
        *status = ERR_IO;
        return nullptr;
    }
    mer_phon *phon = parse(image, kHeaderSize + body, status);
    mer_free(image);
    return phon;
}

namespace {
// Loads phonetic data from a stream opened for reading (null when the open failed) and closes
// it; a null status is allowed.
mer_phon *load_file(std::FILE *f, std::uint32_t start, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    if (!f) {
        *status = ERR_OPEN;
        return nullptr;
    }
    mer_phon *phon = mer_phon_load(f, start, status);
    mer_fclose(f);
    return phon;
}
} // namespace

// A null path ends in ERR_OPEN, just like a file that cannot be opened.
mer_phon *mer_phon_alloc(const char *path, std::uint32_t start, std::uint32_t *status) {
    return load_file(path ? mer_fopen(path, MER_OPEN_READ) : nullptr, start, status);
}

mer_phon *mer_u_phon_alloc(const std::uint16_t *path, std::uint32_t start, std::uint32_t *status) {
    return load_file(path ? mer_fopen_u(path, MER_OPEN_READ) : nullptr, start, status);
}

void mer_phon_free(mer_phon *phon) {
    if (!phon)
        return;
    free_tables(phon);
    mer_free(phon);
}

// Builds a table without rules, pairs or groups. Each letter is transcribed without a sound, and
// with a group base of 0 both group bytes are go. As every code is 0, a key is just the two bytes
// 15, 15.
mer_phon *mer_phon_default(std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    auto *phon = static_cast<mer_phon *>(mer_alloc(sizeof(mer_phon)));
    auto *groups = static_cast<const std::uint8_t **>(mer_alloc(sizeof(const std::uint8_t *)));
    auto *codes = static_cast<std::uint8_t *>(mer_alloc(65536));
    // Any of the three may have failed, so all are released together before phon owns the other
    // two.
    if (!phon || !groups || !codes) {
        mer_free(phon);
        mer_free(groups);
        mer_free(codes);
        *status = ERR_ALLOC;
        return nullptr;
    }
    phon->go = 15;
    phon->groups = groups;
    phon->pair_code = codes; // every pair gets the default letter code 0
    return phon;
}

// Returns 1 when the whole word fitted. On 0, out holds the part that did fit, terminated, or is
// untouched when capacity is 0.
int mer_phon_transcribe(const std::uint8_t *word, std::uint8_t *out, std::size_t capacity,
                        const mer_phon *phon) {
    return transcribe(word, out, capacity, phon, false);
}

void mer_phon_group(const std::uint8_t *pairs, std::uint8_t out[3], const mer_phon *phon) {
    if (group_folds_base(phon->language)) {
        // Goes back from the pairs to letters and transcribes those again with accents folded. The
        // caller's pairs stay as they are, so an accent still shows in the codes of the key.
        std::uint8_t letters[260];
        pairs_letters(pairs, letters, sizeof letters);
        std::uint8_t again[kPairsMax];
        transcribe(letters, again, sizeof again, phon, true);
        group_of(again, out, phon);
        return;
    }
    group_of(pairs, out, phon);
}

namespace {

// Rewrites a transcription in place into its letter codes; returns the length of the code
// string (up to its first NUL: a pair without a letter code ends it early).
std::size_t codes_in_place(std::uint8_t *pairs, const mer_phon *phon) {
    std::size_t in = 0, out = 0, end = 0;
    bool ended = false;
    while (pairs[in] && pairs[in + 1]) {
        const std::uint8_t letter = pairs[in], sound = pairs[in + 1];
        const std::uint8_t code = phon->pair_code[letter << 8 | sound];
        if (!code && !ended) {
            end = out;
            ended = true;
        }
        pairs[out++] = code;
        in += 2;
        if (letter == MER_PAIR_WORD_END) {
            while (pairs[in])
                pairs[out++] = pairs[in++];
            break;
        }
    }
    pairs[out] = 0;
    return ended ? end : out;
}

} // namespace

std::uint8_t *mer_phon_codes(std::uint8_t *pairs, const mer_phon *phon) {
    codes_in_place(pairs, phon);
    return pairs;
}

std::size_t mer_phon_key(const std::uint8_t *word, std::uint8_t *key, std::size_t capacity,
                         int fixed_group, const mer_phon *phon) {
    std::uint8_t pairs[kPairsMax];
    if (capacity < 3)
        return 0;
    const int complete = transcribe(word, pairs, sizeof pairs, phon, false);
    std::uint8_t group[3];
    if (fixed_group) {
        group[0] = group[1] = static_cast<std::uint8_t>(phon->go);
    } else {
        mer_phon_group(pairs, group, phon);
    }
    const std::size_t len = codes_in_place(pairs, phon);
    if (!complete || len + 3 > capacity) {
        key[0] = 0;
        return 0;
    }
    key[0] = group[0];
    key[1] = group[1];
    std::memcpy(key + 2, pairs, len + 1);
    return len + 2;
}

// The way back from codes to spelling. A byte of 255 ends the codes just as NUL does, and codes
// without a pair are passed over. A word too long for the buffer is cut and terminated.
std::size_t mer_phon_codes_word(const std::uint8_t *codes, std::uint8_t *word, std::size_t capacity,
                                const mer_phon *phon) {
    if (!capacity)
        return 0;
    std::size_t n = 0;
    std::uint8_t prev = 0;
    for (const std::uint8_t *c = codes; *c && *c != 255 && n + 1 < capacity; ++c) {
        if (*c >= phon->p)
            continue;
        const mer_phon_pair &pair = phon->pairs[*c];
        if (pair.letter == MER_PAIR_WORD_END) {
            // The second part of a two-part form follows its byte 8 as it is.
            word[n++] = MER_PAIR_WORD_END;
            for (++c; *c && *c != 255 && n + 1 < capacity; ++c)
                word[n++] = *c;
            break;
        }
        if (pair.letter == MER_PAIR_NO_LETTER)
            continue;
        const std::uint8_t l = pair.letter == MER_PAIR_REPEAT ? prev : pair.letter;
        if (!l)
            continue;
        word[n++] = l;
        // Remembered so that a repeat code after this letter can be spelled out.
        prev = l;
    }
    word[n] = 0;
    return n;
}

std::size_t mer_phon_key_word(const std::uint8_t *key, std::uint8_t *word, std::size_t capacity,
                              const mer_phon *phon) {
    // A key shorter than its two group bytes has no codes behind them, so reading from key + 2
    // would run past its end.
    if (!key[0] || !key[1]) {
        if (capacity)
            word[0] = 0;
        return 0;
    }
    return mer_phon_codes_word(key + 2, word, capacity, phon);
}

// Compares a sought key a with b: 0 when equal or equal but for forgiven accents, otherwise the
// difference of the first differing codes. Once an accent has been forgiven, or when a starts with
// an accented letter in a tolerant language, a mismatch gives 1 whatever the codes, so its sign
// says nothing about order.
int mer_phon_compare(const std::uint8_t *a, std::uint32_t flags, const std::uint8_t *b,
                     const mer_phon *phon) {
    auto end = [](std::uint8_t c) { return c == 0 || c == 255; };
    // The group bytes must agree exactly; tolerance begins with the codes behind them.
    for (int i = 0; i < 2; ++i) {
        const int ca = end(a[i]) ? 0 : a[i], cb = end(b[i]) ? 0 : b[i];
        if (ca != cb)
            return ca - cb;
        if (!ca)
            return 0;
    }
    const std::uint8_t *chartab = mer_lang_chartab(phon->language);
    const std::uint8_t *base = mer_cp_basetab(phon->language);
    const std::uint8_t kind = phon->tolerant_kind;
    // Gives the letter a code stands for, with repeats resolved through the letter before. A run
    // marker gives 0, which the equality test below refuses to treat as a match.
    auto letter = [&](std::uint8_t code, std::uint8_t prev) -> std::uint8_t {
        if (code == MER_KEY_RUN)
            return 0;
        if (code == MER_KEY_REPEAT)
            return prev;
        if (code < phon->p) {
            const std::uint8_t l = phon->pairs[code].letter;
            return l == MER_PAIR_REPEAT ? prev : l;
        }
        return code;
    };
    bool tolerant = false;
    bool first_accent = false;
    std::uint8_t prev_a = 0, prev_b = 0;
    bool in_run = false;
    for (std::size_t i = 2;; ++i) {
        const bool ea = end(a[i]), eb = end(b[i]);
        const int ca = ea ? 0 : a[i], cb = eb ? 0 : b[i];
        if (ea || eb) {
            if (ea && eb)
                return 0;
            return (tolerant || first_accent) ? 1 : ca - cb;
        }
        // Behind a run marker in both keys the bytes are spelling and not codes, so they must not
        // be turned into letters through the pair table.
        if (in_run) { // literal bytes compare as they are
            if (ca != cb)
                return (tolerant || first_accent) ? 1 : ca - cb;
            continue;
        }
        std::uint8_t la = letter(a[i], prev_a), lb = letter(b[i], prev_b);
        // Stored before any folding below, so a repeat code stands for the letter as the key has
        // it.
        prev_a = la;
        prev_b = lb;
        const bool is_first = i == 2;
        if (is_first && chartab && la && (chartab[la] & MER_LC_ACCENT) && kind)
            first_accent = true;
        if (a[i] == MER_KEY_RUN && b[i] == MER_KEY_RUN) {
            in_run = true;
            continue;
        }
        if (ca == cb)
            continue;
        // Only b is folded here: a plain letter in a accepts an accented one in b, but not the
        // reverse. When the low two flag bits are 2 this holds for the first letter alone,
        // otherwise for each letter.
        if (kind == MER_ACCENT_FIRST && chartab && base) {
            const bool all = (flags & 3) != 2;
            if ((all || is_first) && (chartab[lb] & MER_LC_ACCENT))
                lb = base[lb];
        } else if (kind == MER_ACCENT_SECOND && chartab && base) {
            // In this manner variant letters of a are folded whatever the flags say, while accents
            // of b are folded only with flag bit 2: at the first letter, or throughout when bit 1
            // is set too.
            if (la >= 128 && (chartab[la] & MER_LC_VARIANT))
                la = base[la];
            if ((flags & 2) && (is_first || (flags & 3) == 3) && (chartab[lb] & MER_LC_ACCENT))
                lb = base[lb];
        }
        // Also accepts two codes that differ in sound alone, as both give the same letter.
        if (kind && la && la == lb) {
            tolerant = true;
            continue;
        }
        return (tolerant || first_accent) ? 1 : ca - cb;
    }
}

// --- Similarity measure ----------------------------------------------------------------

namespace {

// Builds a skeleton from its transcription's pairs, given one at a time.
class SkeletonBuilder {
public:
    SkeletonBuilder(std::uint32_t language, std::uint16_t *out, std::uint32_t *coded,
                    std::uint32_t *special)
        : out_(out), coded_(coded), special_(special),
          all_special_(skeleton_all_special(language)) {
        *coded_ = *special_ = 0;
    }
    // False at the pair that ends the skeleton.
    bool add(std::uint8_t letter, std::uint8_t c) {
        if (letter == MER_PAIR_WORD_END)
            return false;
        if (letter != MER_PAIR_NO_LETTER)
            push(letter);
        if (c < 16 || c > 31 || c == prev_)
            return true;
        if (prev_) {
            push(static_cast<std::uint16_t>(prev_ + 16 * c - 16));
            if (all_special_)
                ++*special_;
        }
        push(c);
        ++*coded_;
        if (c == 16 || c == 25)
            ++*special_;
        prev_ = c;
        return true;
    }
    std::size_t length() const { return n_; }

private:
    void push(std::uint16_t s) {
        if (n_ < MER_SIM_MAX_SKELETON)
            out_[n_++] = s;
    }
    std::uint16_t *out_;
    std::uint32_t *coded_, *special_;
    bool all_special_;
    std::size_t n_ = 0;
    std::uint8_t prev_ = 0;
};

std::size_t build_skeleton(const std::uint8_t *pairs, std::uint32_t language, std::uint16_t *out,
                           std::uint32_t *coded, std::uint32_t *special) {
    SkeletonBuilder b(language, out, coded, special);
    for (const std::uint8_t *p = pairs; p[0] && p[1] && b.add(p[0], p[1]); p += 2) {
    }
    return b.length();
}

// The skeleton of a candidate straight from its letter codes: that of the transcription
// candidate_pairs makes of them (at most MER_SIM_MAX_PAIRS pairs).
std::size_t codes_skeleton(const std::uint8_t *codes, const mer_phon *phon, std::uint16_t *out,
                           std::uint32_t *coded, std::uint32_t *special) {
    SkeletonBuilder b(phon->language, out, coded, special);
    std::size_t pairs = 0;
    for (const std::uint8_t *c = codes; *c && *c != 255 && pairs < MER_SIM_MAX_PAIRS; ++c) {
        if (*c == MER_KEY_RUN)
            break;
        if (*c >= phon->p)
            continue;
        const mer_phon_pair &pr = phon->pairs[*c];
        ++pairs;
        if (!b.add(pr.letter ? pr.letter : MER_PAIR_NO_LETTER,
                   pr.sound ? pr.sound : MER_SOUND_NONE))
            break;
    }
    return b.length();
}

// One pass of the weighted comparison: matched and total weights, the shorter string aligned
// with the end of the longer (or with its start when `from_start`).
void weighted_pass(const std::uint16_t *a, std::size_t alen, const std::uint16_t *b,
                   std::size_t blen, const std::uint8_t *weights, bool from_start,
                   std::uint64_t &matched, std::uint64_t &total) {
    const std::uint16_t *lng = alen >= blen ? a : b;
    const std::uint16_t *sht = alen >= blen ? b : a;
    const std::size_t ll = alen >= blen ? alen : blen, sl = alen >= blen ? blen : alen;
    const std::size_t extra = ll - sl;
    // Only the counts of symbols that occur are ever read: those start at 0.
    int counts[512];
    for (std::size_t i = 0; i < ll; ++i)
        counts[lng[i] & 511] = 0;
    for (std::size_t i = 0; i < sl; ++i)
        counts[sht[i] & 511] = 0;
    auto w = [&](std::uint16_t s) -> std::uint64_t { return weights[s & 511]; };
    // Reading both strings from the back puts the surplus of the longer one at its end, which
    // lines up their starts.
    auto sym = [&](const std::uint16_t *s, std::size_t len, std::size_t i) {
        return from_start ? s[len - 1 - i] : s[i];
    };
    std::uint64_t run = 0, run_total = 0;
    // The surplus of the longer string is read first. It can match nothing yet, but its weight
    // goes into the total of each later step, so a difference in length lowers the score.
    for (std::size_t i = 0; i < extra; ++i) {
        const std::uint16_t s = sym(lng, ll, i);
        counts[s & 511]--;
        run_total += w(s);
    }
    for (std::size_t i = 0; i < sl; ++i) {
        const std::uint16_t add = sym(sht, sl, i), sub = sym(lng, ll, extra + i);
        // A negative count means the longer string has shown this symbol without a partner, a
        // positive one that the shorter has. A match adds its weight once while the total takes
        // both sides, so equal strings end with 2 * matched == total. As run is added at each
        // step, early matches weigh more.
        if (counts[add & 511] < 0)
            run += w(add);
        counts[add & 511]++;
        if (counts[sub & 511] > 0)
            run += w(sub);
        counts[sub & 511]--;
        run_total += w(add) + w(sub);
        matched += run;
        total += run_total;
    }
}

std::size_t pairs_len(const std::uint8_t *pairs) {
    std::size_t n = 0;
    while (pairs[n] && pairs[n + 1])
        n += 2;
    return n;
}

// The byte similarity's sum M, read another way: walking the aligned strings, the run after
// position i is the size of the multiset intersection of the two prefixes read so far, so the
// k-th occurrence of a byte in one string and its k-th occurrence in the other add one for
// every position from the later of the two on, which is 1 + the smaller of their distances
// from the ends. The word's side of that is indexed once (index_head); a candidate is then read
// in one pass, and given up as soon as the rest of it cannot lift M to `needed`.
void index_head(mer_phon_sim *sim) {
    const std::size_t n = sim->pairs_len < MER_SIM_HEAD_BYTES ? sim->pairs_len : MER_SIM_HEAD_BYTES;
    sim->head_len = static_cast<std::uint8_t>(n);
    std::memset(sim->byte_slot, MER_SIM_NO_SLOT, sizeof sim->byte_slot);
    std::uint8_t slots = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t &slot = sim->byte_slot[sim->pairs[i]];
        if (slot == MER_SIM_NO_SLOT) {
            slot = slots;
            sim->slot_count[slots++] = 0;
        }
        ++sim->slot_count[slot];
    }
    std::uint8_t at = 0;
    for (std::uint8_t k = 0; k < slots; ++k) {
        sim->slot_first[k] = at;
        at = static_cast<std::uint8_t>(at + sim->slot_count[k]);
        sim->slot_count[k] = 0; // counted again while the distances are placed
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t slot = sim->byte_slot[sim->pairs[i]];
        sim->slot_dist[sim->slot_first[slot] + sim->slot_count[slot]++] =
            static_cast<std::uint8_t>(n - 1 - i);
    }
    std::memset(sim->code_slot, MER_SIM_NO_SLOT, sizeof sim->code_slot);
    const mer_phon *phon = sim->phon;
    for (std::uint32_t c = 0; c < phon->p && c < 256; ++c) {
        const mer_phon_pair &pr = phon->pairs[c];
        sim->code_slot[c][0] = sim->byte_slot[pr.letter ? pr.letter : MER_PAIR_NO_LETTER];
        sim->code_slot[c][1] = sim->byte_slot[pr.sound ? pr.sound : MER_SOUND_NONE];
    }
    for (std::uint32_t c = 0; c < 256; ++c)
        for (std::size_t half = 0; half < 2; ++half) {
            const std::uint8_t slot = sim->code_slot[c][half];
            sim->run_slot[c][half] = slot == MER_SIM_NO_SLOT ? MER_SIM_SPARE_SLOT : slot;
        }
    std::memset(sim->slot_gain, 0, sizeof sim->slot_gain);
    for (std::uint8_t k = 0; k < slots; ++k)
        for (std::uint8_t o = 0; o < sim->slot_count[k]; ++o)
            sim->slot_gain[k][o] =
                static_cast<std::uint8_t>(1 + sim->slot_dist[sim->slot_first[k] + o]);
}

// 1 + d summed over d = 0 .. n - 1: the most the last n bytes of a candidate can add.
constexpr std::uint16_t tail_most(std::size_t n) {
    return static_cast<std::uint16_t>(n * (n + 1) / 2);
}

// The score of sum m over strings of lengths a and b (each at most MER_SIM_HEAD_BYTES).
std::uint32_t similarity_score(std::uint64_t m, std::uint64_t a, std::uint64_t b) {
    // Twice the sum equals t just when the strings are the same, which scores 65535. Otherwise the
    // ratio is taken with 30 added on both sides: two strings of length 4 have t = 20, and m = 6
    // scores 42 * 65536 / 50 = 55050.
    const std::uint64_t t = a * (a + 1) / 2 + b * (b + 1) / 2;
    if (2 * m == t)
        return 65535;
    const std::uint64_t s = ((2 * m + 30) * 65536) / (t + 30);
    return s > 65535 ? 65535 : static_cast<std::uint32_t>(s);
}

// Step 2 of the measure for a candidate of `count` letter codes (all below p): its byte
// similarity with the word, or a score below `threshold` as soon as it cannot reach it.
std::uint32_t head_similarity(const std::uint8_t *codes, std::size_t count, const mer_phon *phon,
                              const mer_phon_sim *sim, std::uint32_t threshold) {
    const std::size_t cl = 2 * count < MER_SIM_HEAD_BYTES ? 2 * count : MER_SIM_HEAD_BYTES;
    const std::uint64_t wl = sim->head_len;
    const std::uint64_t t = cl * (cl + 1) / 2 + wl * (wl + 1) / 2;
    // The least sum that scores at least the threshold: (2m + 30) * 65536 >= threshold * (t + 30).
    const std::uint64_t twice = (std::uint64_t(threshold) * (t + 30) + 65535) / 65536;
    // Both divisions round up so that no passing candidate is lost. With threshold 41984 and t =
    // 20, twice is 33 and needed is 2: m = 2 scores 44564, while m = 1 scores 41943 and fails.
    const std::uint64_t needed = twice > 30 ? (twice - 30 + 1) / 2 : 0;
    std::uint8_t seen[MER_SIM_HEAD_BYTES] = {};
    std::uint64_t m = 0;
    (void)phon;
    for (std::size_t j = 0; j < cl; ++j) {
        const std::size_t dist = cl - 1 - j;
        const std::uint8_t slot = sim->code_slot[codes[j / 2]][j % 2];
        if (slot != MER_SIM_NO_SLOT) {
            // Pairs the k-th occurrence in the candidate with the k-th in the word; further
            // occurrences than the word has add nothing.
            const std::uint8_t k = seen[slot]++;
            if (k < sim->slot_count[slot]) {
                const std::uint8_t d = sim->slot_dist[sim->slot_first[slot] + k];
                m += 1 + (d < dist ? d : dist);
            }
        }
        // What the bytes after this one can still add: 1 + their distances at most.
        if (m + tail_most(dist) < needed)
            return threshold ? threshold - 1 : 0;
    }
    return similarity_score(m, cl, wl);
}

} // namespace

void mer_phon_sim_head_run(std::size_t count, const std::uint8_t *data,
                           const std::uint32_t *offsets, const std::uint8_t *shared,
                           std::uint32_t n, const mer_phon_sim *sim,
                           void (*pass)(std::uint32_t position, void *context), void *context) {
    const std::size_t n2 = 2 * count;
    if (n == 0 || (n2 > sim->pairs_len ? n2 - sim->pairs_len : sim->pairs_len - n2) > 6)
        return; // step 1 refuses them all
    // The bytes and codes of every head of the run, and the least sum that reaches the
    // threshold, as head_similarity works them out for one candidate.
    const std::size_t cl = n2 < MER_SIM_HEAD_BYTES ? n2 : MER_SIM_HEAD_BYTES;
    const std::size_t codes = cl / 2;
    const std::uint64_t wl = sim->head_len;
    const std::uint64_t t = cl * (cl + 1) / 2 + wl * (wl + 1) / 2;
    const std::uint32_t threshold = sim->threshold1;
    const std::uint64_t twice = (std::uint64_t(threshold) * (t + 30) + 65535) / 65536;
    const std::uint64_t needed = twice > 30 ? (twice - 30 + 1) / 2 : 0;
    // Per byte j of a head: the most it adds (1 + its distance from the end); per code: the
    // least sum after its two bytes from which the bytes after them can still reach `needed`.
    // A sum that fails that test after the first byte of a code fails it after the second too
    // (the second adds at most what the test allowed for it), so one test a code gives up a
    // head at the code a test a byte would.
    std::uint64_t most[MER_SIM_HEAD_BYTES];
    std::int64_t least[MER_SIM_HEAD_CODES];
    for (std::size_t j = 0; j < cl; ++j)
        most[j] = cl - j;
    for (std::size_t q = 0; q < codes; ++q)
        least[q] = static_cast<std::int64_t>(needed) -
                   static_cast<std::int64_t>(tail_most(cl - 2 - 2 * q));
    // The sum before each code of the current head, and the occurrences met so far: a head
    // that shares its first q codes with the one before starts from the sum before code q,
    // the occurrences of the codes from q on taken back first.
    std::uint64_t m_at[MER_SIM_HEAD_CODES + 1];
    std::uint8_t taken[MER_SIM_HEAD_CODES][2]; // the slots each code counted in `seen`
    std::uint8_t seen[MER_SIM_HEAD_BYTES + 1] = {};
    m_at[0] = 0;
    std::size_t valid = 0; // sums valid up to this code
    std::size_t depth = 0; // the codes whose occurrences `seen` holds
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t *head = data + offsets[i];
        std::size_t q = i == 0 ? 0 : shared[i];
        if (q > valid)
            q = valid;
        while (depth > q) {
            --depth;
            --seen[taken[depth][0]];
            --seen[taken[depth][1]];
        }
        std::uint64_t m = m_at[q];
        bool failed = false;
        for (; q < codes; ++q) {
            const std::uint8_t s0 = sim->run_slot[head[q]][0], s1 = sim->run_slot[head[q]][1];
            taken[q][0] = s0;
            taken[q][1] = s1;
            depth = q + 1;
            const std::uint8_t g0 = sim->slot_gain[s0][seen[s0]++];
            m += g0 < most[2 * q] ? g0 : most[2 * q];
            const std::uint8_t g1 = sim->slot_gain[s1][seen[s1]++];
            m += g1 < most[2 * q + 1] ? g1 : most[2 * q + 1];
            if (static_cast<std::int64_t>(m) < least[q]) {
                failed = true;
                break;
            }
            m_at[q + 1] = m;
        }
        if (failed) {
            // Every following head that shares the codes up to this one fails here too.
            valid = q;
            while (i + 1 < n && shared[i + 1] > q)
                ++i;
            continue;
        }
        valid = codes;
        // A head that passed the test after its last byte reaches `needed`, and so the
        // threshold, unless the threshold lies above every score.
        if (threshold <= 65535 ? m >= needed : similarity_score(m, cl, wl) >= threshold)
            pass(i, context);
    }
}

// The direct form of the byte measure, for any two byte strings, with just the first 22 bytes of
// each taking part. The argument order does not affect the score.
std::uint32_t mer_phon_byte_similarity(const std::uint8_t *a, std::size_t alen,
                                       const std::uint8_t *b, std::size_t blen) {
    if (alen > 22)
        alen = 22;
    if (blen > 22)
        blen = 22;
    const std::uint8_t *lng = alen >= blen ? a : b;
    const std::uint8_t *sht = alen >= blen ? b : a;
    const std::size_t ll = alen >= blen ? alen : blen, sl = alen >= blen ? blen : alen;
    const std::size_t extra = ll - sl;
    // Both strings are at most 22 bytes, so every count stays within -44 to 44. Only the counts
    // of bytes that occur are ever read: those start at 0.
    std::int8_t counts[256];
    for (std::size_t i = 0; i < ll; ++i)
        counts[lng[i]] = 0;
    for (std::size_t i = 0; i < sl; ++i)
        counts[sht[i]] = 0;
    // Counting the front of the longer string first lines the two up at their ends.
    for (std::size_t i = 0; i < extra; ++i)
        counts[lng[i]]--;
    std::uint64_t run = 0, m = 0;
    // Each step adds the matches so far, so an early match counts in more steps. "AB" with "AC"
    // gives m = 2 and 61895, "AB" with "CB" gives m = 1 and 58254.
    for (std::size_t i = 0; i < sl; ++i) {
        const std::uint8_t add = sht[i], sub = lng[extra + i];
        if (counts[add] < 0)
            ++run;
        counts[add]++;
        if (counts[sub] > 0)
            ++run;
        counts[sub]--;
        m += run;
    }
    const std::uint64_t t = ll * (ll + 1) / 2 + sl * (sl + 1) / 2;
    // Equal strings end here, and so do two empty ones, where both sides are 0.
    if (2 * m == t)
        return 65535;
    const std::uint64_t s = ((2 * m + 30) * 65536) / (t + 30);
    return s > 65535 ? 65535 : static_cast<std::uint32_t>(s);
}

// Prepares the word's side of a search and returns the word's length in bytes. phon and
// callback_context are kept as pointers, so they must stay alive as long as sim is used; group may
// be null.
std::size_t mer_phon_sim_setup(const std::uint8_t *word, int fixed_group, const mer_phon *phon,
                               mer_score_fn callback, void *callback_context, mer_phon_sim *sim,
                               std::uint8_t group[3]) {
    std::memset(sim, 0, sizeof *sim);
    sim->phon = phon;
    sim->callback = callback;
    sim->callback_context = callback_context;
    // The result is not looked at: a word too long for the buffer is compared by the part that
    // fitted.
    transcribe(word, sim->pairs, sizeof sim->pairs, phon, false);
    sim->pairs_len = pairs_len(sim->pairs);
    if (fixed_group) {
        sim->group[0] = sim->group[1] = static_cast<std::uint8_t>(phon->go);
        sim->group[2] = 0;
    } else {
        mer_phon_group(sim->pairs, sim->group, phon);
    }
    if (group)
        std::memcpy(group, sim->group, 3);
    sim->skeleton_len =
        build_skeleton(sim->pairs, phon->language, sim->skeleton, &sim->coded, &sim->special);
    const std::size_t len = std::strlen(reinterpret_cast<const char *>(word));
    // Short words use the other weight table and a lower bar: up to five bytes 32768, half of full
    // scale, and beyond that 41984, about 64 percent. threshold1 keeps this value, while
    // threshold2 can move during the search.
    sim->table = len > 5 ? 0 : 1;
    sim->threshold1 = sim->threshold2 = len > 5 ? 41984 : 32768;
    // Must come after the transcription, since it indexes sim->pairs up to sim->pairs_len.
    index_head(sim);
    return len;
}

namespace {

// The candidate's transcription from its codes; returns its length in bytes.
std::size_t candidate_pairs(const std::uint8_t *codes, const mer_phon *phon,
                            std::uint8_t (&pairs)[2 * MER_SIM_MAX_PAIRS + 2]) {
    std::size_t n = 0;
    for (const std::uint8_t *c = codes; *c && *c != 255 && n + 2 < sizeof pairs; ++c) {
        if (*c == MER_KEY_RUN)
            break;
        if (*c >= phon->p)
            continue;
        pairs[n++] = phon->pairs[*c].letter ? phon->pairs[*c].letter : MER_PAIR_NO_LETTER;
        pairs[n++] = phon->pairs[*c].sound ? phon->pairs[*c].sound : MER_SOUND_NONE;
    }
    pairs[n] = 0;
    return n;
}

} // namespace

std::size_t mer_phon_sim_count(const std::uint8_t *codes, const mer_phon *phon,
                               std::uint8_t head[MER_SIM_HEAD_CODES], std::size_t limit) {
    std::size_t count = 0;
    if (limit > MER_SIM_MAX_PAIRS)
        limit = MER_SIM_MAX_PAIRS;
    for (const std::uint8_t *c = codes; *c && *c != 255 && count < limit; ++c) {
        if (*c == MER_KEY_RUN)
            break;
        if (*c >= phon->p)
            continue;
        if (count < MER_SIM_HEAD_CODES)
            head[count] = *c;
        ++count;
    }
    return count;
}

int mer_phon_sim_head(std::size_t count, const std::uint8_t *head, mer_phon_sim *sim,
                      std::uint32_t *score) {
    *score = 0;
    // 1. The length of the candidate's transcription: two bytes a letter code.
    const std::size_t n = 2 * count;
    const std::size_t diff1 = n > sim->pairs_len ? n - sim->pairs_len : sim->pairs_len - n;
    if (diff1 > 6)
        return 1;
    // 2. Byte similarity of the two transcriptions.
    const std::uint32_t s = head_similarity(head, count, sim->phon, sim, sim->threshold1);
    *score = s;
    return s < sim->threshold1 ? 2 : 0;
}

int mer_phon_sim_rest(const std::uint8_t *codes, mer_phon_sim *sim, std::uint32_t *score) {
    const mer_phon *phon = sim->phon;
    std::uint32_t s = *score;
    // 3. Skeletons.
    std::uint16_t skel[MER_SIM_MAX_SKELETON];
    std::uint32_t coded, special;
    const std::size_t sl = codes_skeleton(codes, phon, skel, &coded, &special);
    auto absdiff = [](std::size_t x, std::size_t y) { return x > y ? x - y : y - x; };
    if (absdiff(coded, sim->coded) > 2)
        return 3;
    if (absdiff(special, sim->special) > 1)
        return 4;
    if (absdiff(sl, sim->skeleton_len) > 6)
        return 5;
    // 4. Weighted skeleton similarity.
    std::uint64_t matched = 0, total = 0;
    if (phon->weight_fwd[sim->table]) {
        weighted_pass(sim->skeleton, sim->skeleton_len, skel, sl, phon->weight_fwd[sim->table],
                      false, matched, total);
        if (total > 4 * matched) {
            s = 0;
        } else {
            weighted_pass(sim->skeleton, sim->skeleton_len, skel, sl, phon->weight_bwd[sim->table],
                          true, matched, total);
            if (2 * matched == total)
                s = 65535;
            else
                s = static_cast<std::uint32_t>((2 * matched * 65536) / (total ? total : 1));
            if (s > 65535)
                s = 65535;
        }
    }
    *score = s;
    if (s < sim->threshold2)
        return 6;
    return 0;
}

int mer_phon_sim_measure(const std::uint8_t *codes, mer_phon_sim *sim, std::uint32_t *score) {
    std::uint32_t dummy;
    if (!score)
        score = &dummy;
    // Past this many codes the candidate is too long for step 1 whatever follows.
    std::uint8_t head[MER_SIM_HEAD_CODES];
    const std::size_t count =
        mer_phon_sim_count(codes, sim->phon, head, (sim->pairs_len + 6) / 2 + 1);
    const int r = mer_phon_sim_head(count, head, sim, score);
    return r ? r : mer_phon_sim_rest(codes, sim, score);
}

// Expects codes that mer_phon_sim_measure has let through, with the score it gave. The letters are
// in a local buffer, so a callback that wants to keep them must copy them.
void mer_phon_sim_offer(const std::uint8_t *codes, const std::uint8_t *attributes,
                        std::uint32_t score, mer_phon_sim *sim) {
    // 5. Hand the candidate to the callback once per attribute.
    if (!sim->callback)
        return;
    static const std::uint8_t kDefault[2] = {1, 0};
    // A candidate without attributes is still offered once, with attribute 1.
    const std::uint8_t *a = attributes && *attributes ? attributes : kDefault;
    std::uint8_t letters[260];
    // A word kept as written ("McKay", "iPad") is keyed by its lower-case form followed by a
    // literal run of the form as written; with an attribute of that form its letters are the
    // run's, so that the suggestion keeps the stored spelling.
    const std::uint8_t *run = codes;
    while (*run && *run != 255 && *run != MER_KEY_RUN)
        ++run;
    if ((a[0] & MER_FORM_ASIS) && *run == MER_KEY_RUN) {
        std::size_t n = 0;
        for (const std::uint8_t *c = run + 1; *c && *c != 255 && n + 1 < sizeof letters; ++c)
            letters[n++] = *c;
        letters[n] = 0;
    } else {
        std::uint8_t pairs[2 * MER_SIM_MAX_PAIRS + 2];
        candidate_pairs(codes, sim->phon, pairs);
        pairs_letters(pairs, letters, sizeof letters);
    }
    // The callback can change threshold2 through the pointer it gets. The loop tests it again each
    // time, so raising it above this score stops the remaining attributes and also tightens later
    // measurements.
    for (; *a && score >= sim->threshold2; ++a) {
        sim->callback(letters, *a, score, sim->callback_context, &sim->threshold2);
        // A callback that writes 0 gets the starting threshold back, so the bar cannot stay at
        // zero.
        if (sim->threshold2 == 0)
            sim->threshold2 = sim->threshold1;
    }
}

// Measures and, on success, offers in one call. The result is that of the measure, also when the
// offer finds no callback.
int mer_phon_sim_candidate(const std::uint8_t *codes, const std::uint8_t *attributes,
                           mer_phon_sim *sim, std::uint32_t *score) {
    std::uint32_t dummy;
    if (!score)
        score = &dummy;
    const int r = mer_phon_sim_measure(codes, sim, score);
    if (r == 0)
        mer_phon_sim_offer(codes, attributes, *score, sim);
    return r;
}

} // namespace quorlex
