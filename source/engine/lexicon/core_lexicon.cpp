/*
 * Turns a packed word list, from a file or from memory, into one heap handle and decodes its
 * entries word by word. The file openers and the in-memory loader meet in build, which reads the
 * tables, checks their offsets and then tries to decode them into two faster search tables. Those
 * two tables are optional: if either cannot be made its pointer stays null, and the open still
 * succeeds. Entry decoding goes through a nibble reader, set to one entry's bytes by entry_bounds,
 * and both the table builders and the public walkers use it. The checks in build must come before
 * the table builders, which index by the checked numbers.
 */
#include "engine/lexicon/core_lexicon.h"

#include <algorithm>
#include <cstring>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/languages.h"
#include "engine/base/memory.h"
#include "engine/base/status.h"

namespace quorlex {

namespace {

// One version byte, one language byte, two skipped bytes and five 16-bit sizes: 1 + 1 + 2 + 10 =
// 14.
constexpr std::size_t kHeadSize = 14;

// Also releases a handle that build gives up on halfway, so each pointer must be either null or
// owned by the handle.
void free_corelex(mer_corelex *lex) {
    if (!lex)
        return;
    mer_free(lex->letters);
    mer_free(lex->entries);
    mer_free(lex->offsets);
    mer_free(lex->by_length);
    mer_free(lex->values);
    mer_free(lex->first_words);
    mer_free(lex->words);
    mer_free(lex->words_from);
    mer_free(lex);
}

void decode_first_words(mer_corelex *lex);
void decode_words(mer_corelex *lex);

// Table sizes from the header: t length-table slots, e value bytes, a letter bytes, k entries and
// c bytes of entry data.
struct Sizes {
    std::uint8_t language;
    std::uint16_t t, e, a, k, c;
};

// Reads the sizes in the order t, e, a, k, c, which is not the order of the tables in the body. On
// false, status is set and s may be partly filled.
bool read_head(const std::uint8_t *h, Sizes &s, std::uint32_t *status) {
    ByteReader r(h, kHeadSize);
    std::uint8_t version, language;
    if (!r.u8(version) || !r.u8(language) || !r.skip(2) || !r.u16le(s.t) || !r.u16le(s.e) ||
        !r.u16le(s.a) || !r.u16le(s.k) || !r.u16le(s.c)) {
        *status = ERR_IO;
        return false;
    }
    if (version != 0) {
        *status = ERR_VERSION;
        return false;
    }
    if (!mer_lang_valid(language)) {
        *status = ERR_LANGUAGE;
        return false;
    }
    s.language = language;
    return true;
}

// Bytes that build will read after the header. The offsets table has k + 1 slots of two bytes.
// With a = 30, c = 200, k = 10, t = 17 and e = 4 this is 30 + 200 + 22 + 34 + 4 = 290.
std::size_t body_size(const Sizes &s) {
    return std::size_t(s.a) + s.c + 2 * (std::size_t(s.k) + 1) + 2 * std::size_t(s.t) + s.e;
}

// Builds the handle from the header and the body; checks that the tables fit together.
mer_corelex *build(const Sizes &s, const std::uint8_t *body, std::size_t size,
                   std::uint32_t *status) {
    ByteReader r(body, size);
    auto *lex = static_cast<mer_corelex *>(mer_alloc(sizeof(mer_corelex)));
    if (!lex) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    lex->kind = MER_KIND_CORE_LEXICON;
    lex->language = s.language;
    lex->letters_size = s.a;
    lex->entries_size = s.c;
    lex->entry_count = s.k;
    lex->by_length_count = s.t;
    lex->values_size = s.e;
    lex->letters = static_cast<std::uint8_t *>(mer_alloc(s.a));
    lex->entries = static_cast<std::uint8_t *>(mer_alloc(s.c));
    lex->offsets = static_cast<std::uint16_t *>(mer_alloc(2 * (std::size_t(s.k) + 1)));
    lex->by_length = static_cast<std::uint16_t *>(mer_alloc(2 * std::size_t(s.t)));
    lex->values = static_cast<std::uint8_t *>(mer_alloc(s.e));
    if (!lex->letters || !lex->entries || !lex->offsets || !lex->by_length || !lex->values) {
        free_corelex(lex);
        *status = ERR_ALLOC;
        return nullptr;
    }
    // The body holds letters, entries, offsets, length table and values, in that order. A failed
    // read clears ok, which stops the later loops, so one test after them covers every read.
    bool ok = r.bytes(lex->letters, s.a) && r.bytes(lex->entries, s.c);
    // Runs to k inclusive: the extra offset marks where the last entry ends.
    for (std::uint32_t i = 0; ok && i <= s.k; ++i)
        ok = r.u16le(lex->offsets[i]);
    for (std::uint32_t i = 0; ok && i < s.t; ++i)
        ok = r.u16le(lex->by_length[i]);
    ok = ok && r.bytes(lex->values, s.e);
    if (!ok) {
        free_corelex(lex);
        *status = ERR_IO;
        return nullptr;
    }
    // Offsets ascend inside C; entry numbers by length ascend up to K.
    for (std::uint32_t i = 0; ok && i <= s.k; ++i)
        ok = lex->offsets[i] <= s.c && (i == 0 || lex->offsets[i - 1] <= lex->offsets[i]);
    // Entry numbers up to k keep the table builders inside the offsets table and inside the
    // first-word table, which has k rows.
    for (std::uint32_t i = 0; ok && i < s.t; ++i)
        ok = lex->by_length[i] <= s.k && (i == 0 || lex->by_length[i - 1] <= lex->by_length[i]);
    if (!ok) {
        free_corelex(lex);
        *status = ERR_TYPE;
        return nullptr;
    }
    // Neither call reports failure: a missing table only leaves searches on the slower path.
    decode_first_words(lex);
    decode_words(lex);
    return lex;
}

// Reader of an entry's nibbles over the byte reader, high nibble of each byte first.
class NibbleReader {
public:
    void reset(const std::uint8_t *data, std::size_t size) {
        bytes_ = ByteReader(data, size);
        low_pending_ = false;
    }
    bool more() const { return low_pending_ || !bytes_.at_end(); }
    // The next nibble; false at the end of the entry.
    bool next(std::uint8_t &nibble) {
        // Each byte is fetched once. Its high nibble is handed out first and the low one waits in
        // byte_, so 0x3A gives 3 and then 10.
        if (low_pending_) {
            low_pending_ = false;
            nibble = byte_ & 15;
            return true;
        }
        if (!bytes_.u8(byte_))
            return false;
        low_pending_ = true;
        nibble = byte_ >> 4;
        return true;
    }
    // Only a padding nibble (0) is left.
    bool only_padding() const { return low_pending_ && bytes_.at_end() && (byte_ & 15) == 0; }

private:
    ByteReader bytes_;
    std::uint8_t byte_ = 0;
    bool low_pending_ = false;
};

// The bytes of entry i in block C, when the offsets table allows them.
bool entry_bounds(const mer_corelex *lex, std::uint32_t i, NibbleReader &reader) {
    if (!lex || !lex->offsets || !lex->entries || i >= lex->entry_count)
        return false;
    // Reading slot i + 1 stays in range because i is below the entry count and the table has one
    // slot more.
    const std::uint32_t from = lex->offsets[i], to = lex->offsets[i + 1];
    if (from > to || to > lex->entries_size)
        return false;
    reader.reset(lex->entries + from, to - from);
    return true;
}

// One letter code (the sum of nibbles up to the first below 15) as its byte.
bool read_letter(const mer_corelex *lex, NibbleReader &reader, std::uint8_t &out) {
    std::uint32_t code = 0;
    for (;;) {
        std::uint8_t x;
        if (!reader.next(x))
            return false;
        // A nibble of 15 means that more follows: 15, 3 gives code 18, and code 15 itself is
        // written 15, 0.
        code += x;
        if (x < 15)
            break;
    }
    if (!lex->letters || code >= lex->letters_size)
        return false;
    out = lex->letters[code];
    return true;
}

mer_corelex *open_stream(std::FILE *f, std::uint32_t start, std::uint32_t *status);

// Fills the table of first words; leaves it null when memory runs out or an entry is damaged.
void decode_first_words(mer_corelex *lex) {
    // One fixed-width row per entry, whatever its word length, so a row is found by multiplying
    // the entry number by the row width.
    const std::size_t size = std::size_t(lex->entry_count) * MER_CORELEX_MAX_WORD;
    auto *table = static_cast<std::uint8_t *>(mer_alloc(size ? size : 1));
    if (!table)
        return;
    lex->first_words = table;
    // Length n needs slots n and n + 1 of the length table, so a shorter table ends the loop
    // early.
    for (std::size_t n = 1; n <= MER_CORELEX_MAX_WORD && n + 1 < lex->by_length_count; ++n)
        for (std::uint32_t i = lex->by_length[n]; i < lex->by_length[n + 1]; ++i)
            if (!mer_corelex_first_word(lex, i, n, table + std::size_t(i) * MER_CORELEX_MAX_WORD)) {
                // The table is all or nothing: mer_corelex_first_of tests only the pointer, so a
                // partly filled table would be taken for real words.
                lex->first_words = nullptr;
                mer_free(table);
                return;
            }
}

// The words of every entry as one table by length, each length's words strictly ascending;
// leaves the table null when memory runs out, an entry is damaged or the order does not hold.
void decode_words(mer_corelex *lex) {
    // State carried through the walk callback. The first pass counts records and checks their
    // order; the second only writes through at.
    struct Fill {
        std::uint8_t *at;    // where the next record goes, null while counting
        std::size_t records; // records seen so far
        std::uint8_t last[MER_CORELEX_MAX_WORD];
        bool ascending;
    };
    std::size_t bytes = 0;
    for (std::size_t n = 1; n <= MER_CORELEX_MAX_WORD && n + 1 < lex->by_length_count; ++n) {
        const std::uint32_t hi = std::min<std::uint32_t>(lex->by_length[n + 1], lex->entry_count);
        // Made anew for each length but shared by all entries of that length, so the order is also
        // checked from one entry to the next.
        Fill count{nullptr, 0, {}, true};
        for (std::uint32_t i = lex->by_length[n]; i < hi; ++i)
            if (!mer_corelex_walk_words(
                    lex, i, n,
                    [](const std::uint8_t *word, std::size_t len, std::uint32_t, void *c) {
                        auto *f = static_cast<Fill *>(c);
                        // Equal words fail too, because the binary search over this table expects
                        // each word once. The walk goes on, and the flag is tested when the entry
                        // is done.
                        if (f->records && std::memcmp(f->last, word, len) >= 0)
                            f->ascending = false;
                        std::memcpy(f->last, word, len);
                        ++f->records;
                        return 1;
                    },
                    &count) ||
                !count.ascending)
                return;
        // Blocks of different lengths lie back to back. If length 1 has 26 words, they take 26 * 2
        // = 52 bytes and the words of length 2 start at byte 52.
        lex->word_at[n] = static_cast<std::uint32_t>(bytes);
        lex->word_count[n] = static_cast<std::uint32_t>(count.records);
        bytes += count.records * (n + 1);
    }
    auto *table = static_cast<std::uint8_t *>(mer_alloc(bytes ? bytes : 1));
    // A row of 257 slots for each length from 0 to 15, so that n * 257 finds a row directly; row 0
    // is not filled.
    auto *from = static_cast<std::uint32_t *>(
        mer_alloc(sizeof(std::uint32_t) * (MER_CORELEX_MAX_WORD + 1) * 257));
    if (!table || !from) {
        mer_free(table);
        mer_free(from);
        return;
    }
    for (std::size_t n = 1; n <= MER_CORELEX_MAX_WORD && n + 1 < lex->by_length_count; ++n) {
        const std::uint32_t hi = std::min<std::uint32_t>(lex->by_length[n + 1], lex->entry_count);
        // Second pass over the same entries. The first pass has already decoded them all without
        // error, so the results of the walks are not tested.
        Fill fill{table + lex->word_at[n], 0, {}, true};
        for (std::uint32_t i = lex->by_length[n]; i < hi; ++i)
            mer_corelex_walk_words(
                lex, i, n,
                [](const std::uint8_t *word, std::size_t len, std::uint32_t value, void *c) {
                    auto *f = static_cast<Fill *>(c);
                    std::memcpy(f->at, word, len);
                    // The cast loses nothing: a walked value is either 1 or a byte of the values
                    // table.
                    f->at[len] = static_cast<std::uint8_t>(value);
                    f->at += len + 1;
                    return 1;
                },
                &fill);
        // Records by first letter: the letters ascend, so each byte's words follow the last.
        std::uint32_t *f = from + n * 257;
        const std::uint8_t *words = table + lex->word_at[n];
        std::uint32_t r = 0;
        // Slot 256 gets the record total, as no byte reaches 256, so slots b and b + 1 bound the
        // words starting with b even for b = 255. With first letters 97, 97, 99, slots 97 to 100
        // hold 0, 2, 2, 3.
        for (int b = 0; b < 257; ++b) {
            while (r < lex->word_count[n] && words[std::size_t(r) * (n + 1)] < b)
                ++r;
            f[b] = r;
        }
    }
    // Set only once both tables are complete, because a search that finds words non-null uses
    // words_from as well.
    lex->words = table;
    lex->words_from = from;
}

} // namespace

// Loads from memory that stays the caller's: the tables are read into buffers of their own. Bytes
// after the last table are ignored.
mer_corelex *mer_corelex_load_bytes(const std::uint8_t *data, std::size_t size,
                                    std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    if (!data || size < kHeadSize) {
        *status = ERR_IO;
        return nullptr;
    }
    Sizes s;
    if (!read_head(data, s, status))
        return nullptr;
    return build(s, data + kHeadSize, size - kHeadSize, status);
}

namespace {
// Reads one lexicon at byte start, which may lie inside a larger file, and takes exactly the bytes
// its header calls for. The stream is left open for load_file to close.
mer_corelex *open_stream(std::FILE *f, std::uint32_t start, std::uint32_t *status) {
    std::uint8_t h[kHeadSize];
    if (mer_fseek(f, start) != 0 || !mer_fread_exact(h, kHeadSize, f)) {
        *status = ERR_IO;
        return nullptr;
    }
    Sizes s;
    if (!read_head(h, s, status))
        return nullptr;
    const std::size_t n = body_size(s);
    auto *body = static_cast<std::uint8_t *>(mer_alloc(n));
    if (!body) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    if (n && !mer_fread_exact(body, n, f)) {
        mer_free(body);
        *status = ERR_IO;
        return nullptr;
    }
    mer_corelex *lex = build(s, body, n, status);
    // Freed whether build succeeded or not, since the handle keeps no pointer into the body.
    mer_free(body);
    return lex;
}

// Loads a core lexicon from a stream opened for reading (null when the open failed) and
// closes it; a null status is allowed.
mer_corelex *load_file(std::FILE *f, std::uint32_t start, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    if (!f) {
        *status = ERR_OPEN;
        return nullptr;
    }
    mer_corelex *lex = open_stream(f, start, status);
    mer_fclose(f);
    return lex;
}
} // namespace

// A null path counts as a failed open and gives ERR_OPEN.
mer_corelex *mer_u_corelexopen(const std::uint16_t *path, std::uint32_t start,
                               std::uint32_t *status) {
    return load_file(path ? mer_fopen_u(path, MER_OPEN_READ) : nullptr, start, status);
}

mer_corelex *mer_corelexopen(const char *path, std::uint32_t start, std::uint32_t *status) {
    return load_file(path ? mer_fopen(path, MER_OPEN_READ) : nullptr, start, status);
}

void mer_corelexclose(mer_corelex *lex) { free_corelex(lex); }

// The first word is spelled in full; each later one gives k, the number of final letters to
// replace, and then those letters. A 0 before k announces a value index; without it the value is
// 1. If codes 1 to 4 are c, a, t, r, the nibbles 1 2 4, 1, 3, 0 give "car", then "cat", then
// padding. Words met before any damage have already been visited when 0 is returned.
int mer_corelex_walk_words(const mer_corelex *lex, std::uint32_t index, std::size_t n,
                           mer_corelex_visit_fn visit, void *context) {
    NibbleReader reader;
    if (!visit || n == 0 || n > MER_CORELEX_MAX_WORD || !entry_bounds(lex, index, reader))
        return 0;
    std::uint8_t word[MER_CORELEX_MAX_WORD + 1];
    for (std::size_t i = 0; i < n; ++i)
        if (!read_letter(lex, reader, word[i]))
            return 0;
    word[n] = 0;
    for (;;) {
        std::uint8_t k;
        // A word is visited only after the nibbles behind it are read, because its value is stored
        // there. With none left, this is the last word.
        if (!reader.next(k)) {
            visit(word, n, 1, context);
            return 1;
        }
        std::uint32_t value = 1;
        if (k == 0) {
            // The index is a single nibble, so an entry can reach only the first 16 values.
            std::uint8_t vi;
            if (!reader.next(vi)) { // a padding nibble ends the entry
                visit(word, n, 1, context);
                return 1;
            }
            if (!lex->values || vi >= lex->values_size)
                return 0;
            value = lex->values[vi];
            // The value may belong to the last word; then nothing follows it, or one zero nibble
            // that fills up the byte.
            if (!reader.more() || reader.only_padding()) {
                visit(word, n, value, context);
                return 1;
            }
            // After a value a real count must come. A second 0 would be another value marker for
            // the same word, so the entry is rejected.
            if (!reader.next(k) || k == 0)
                return 0;
        }
        // A larger count would make n - k wrap around below and write outside the word.
        if (k > n)
            return 0;
        // A visitor that stops early still gives 1, and the rest of the entry is not checked.
        if (!visit(word, n, value, context))
            return 1;
        // The first n - k letters stay from the previous word. The buffer is reused, so a visitor
        // that wants to keep a word must copy it.
        for (std::size_t i = n - k; i < n; ++i)
            if (!read_letter(lex, reader, word[i]))
                return 0;
    }
}

// Decodes only the start of the entry, so damage further on goes unnoticed. On failure out may
// already hold some letters.
int mer_corelex_first_word(const mer_corelex *lex, std::uint32_t index, std::size_t n,
                           std::uint8_t *out) {
    NibbleReader reader;
    if (!out || n > MER_CORELEX_MAX_WORD || !entry_bounds(lex, index, reader))
        return 0;
    for (std::size_t j = 0; j < n; ++j)
        if (!read_letter(lex, reader, out[j]))
            return 0;
    return 1;
}

int mer_corelex_entry_walk(const mer_corelex *lex, std::uint32_t index, mer_corelex_visit_fn visit,
                           void *context) {
    if (!lex || index >= lex->entry_count || !lex->by_length)
        return 0;
    // The word length of the entry: the bucket of the length table that holds it.
    std::size_t n = MER_CORELEX_MAX_WORD + 1;
    // Empty lengths have two equal slots and never match. With slots 0, 0, 2, 5, entry 3 has
    // length 2, as 2 <= 3 < 5. If no length matches, n stays 16 and the walk refuses it, as it
    // does an entry filed under length 0.
    for (std::size_t len = 0; len + 1 < lex->by_length_count && len <= MER_CORELEX_MAX_WORD; ++len)
        if (lex->by_length[len] <= index && index < lex->by_length[len + 1]) {
            n = len;
            break;
        }
    return mer_corelex_walk_words(lex, index, n, visit, context);
}

} // namespace quorlex
