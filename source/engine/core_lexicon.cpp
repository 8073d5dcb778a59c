/*
 * Loads a lexicon of letter-coded entries from memory or from an open file and unpacks an entry
 * into its words on request. Both ways in check the same fixed head, take the table sizes from it
 * and hand the body to one builder, which copies the tables into a handle and rejects tables that
 * do not fit together. The walk relies on those checks: it takes the word length from the length
 * table, cuts out the entry's bytes by two neighbouring offsets and decodes them nibble by nibble.
 * The handle stays with the caller until it is closed.
 */
#include "engine/core_lexicon.h"

#include <cstring>

#include "engine/byte_reader.h"
#include "engine/file.h"
#include "engine/memory.h"
#include "engine/status.h"

namespace quorlex {

namespace {

constexpr std::size_t kHeadSize = 14;

void free_corelex(mer_corelex *lex) {
    if (!lex)
        return;
    mer_free(lex->letters);
    mer_free(lex->entries);
    mer_free(lex->offsets);
    mer_free(lex->by_length);
    mer_free(lex->values);
    mer_free(lex);
}

struct Sizes {
    std::uint16_t t, e, a, k, c;
};

bool read_head(const std::uint8_t *h, Sizes &s, std::uint32_t *status) {
    if (h[0] != 0) {
        *status = ERR_VERSION;
        return false;
    }
    if (h[1] < 1 || h[1] > 39) {
        *status = ERR_LANGUAGE;
        return false;
    }
    // The low byte comes first: the bytes 0x34 0x12 give 0x1234.
    auto u16 = [&](int at) { return static_cast<std::uint16_t>(h[at] | h[at + 1] << 8); };
    s.t = u16(4);
    s.e = u16(6);
    s.a = u16(8);
    s.k = u16(10);
    s.c = u16(12);
    return true;
}

std::size_t body_size(const Sizes &s) {
    // The sum is formed in size_t because the 16-bit counts together can pass 65535. With each
    // count at its maximum the body takes 458747 bytes.
    return std::size_t(s.a) + s.c + 2 * (std::size_t(s.k) + 1) + 2 * std::size_t(s.t) + s.e;
}

// Builds the handle from the header and the body; checks that the tables fit together.
mer_corelex *build(const std::uint8_t *h, const Sizes &s, const std::uint8_t *body,
                   std::size_t size, std::uint32_t *status) {
    ByteReader r(body, size);
    auto *lex = static_cast<mer_corelex *>(mer_alloc(sizeof(mer_corelex)));
    if (!lex) {
        *status = ERR_ALLOC;
        return nullptr;
    }
    lex->kind = MER_KIND_CORE_LEXICON;
    lex->language = h[1];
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
    // All five pointers are assigned before this test, so free_corelex sees either a block or null
    // in each field, never an unset one.
    if (!lex->letters || !lex->entries || !lex->offsets || !lex->by_length || !lex->values) {
        free_corelex(lex);
        *status = ERR_ALLOC;
        return nullptr;
    }
    bool ok = r.bytes(lex->letters, s.a) && r.bytes(lex->entries, s.c);
    // The offset table has one row more than there are entries, so that the last entry also has an
    // end. The 32-bit counter can pass 65535, where a 16-bit one would wrap and never leave the
    // loop.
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
    for (std::uint32_t i = 0; ok && i < s.t; ++i)
        ok = lex->by_length[i] <= s.k && (i == 0 || lex->by_length[i - 1] <= lex->by_length[i]);
    // The walk uses offsets and entry numbers without checking them again, so tables that do not
    // fit must fail the load here.
    if (!ok) {
        free_corelex(lex);
        *status = ERR_TYPE;
        return nullptr;
    }
    return lex;
}

struct Nibbles {
    const std::uint8_t *data;
    std::size_t count; // nibbles
    std::size_t at = 0;
    bool more() const { return at < count; }
    std::uint8_t next() {
        // The high nibble comes first: 0x3A gives 3, then 10. Callers test more() beforehand,
        // since no bound is checked here.
        const std::uint8_t b = data[at / 2];
        const std::uint8_t n = (at % 2) ? (b & 15) : (b >> 4);
        ++at;
        return n;
    }
};

mer_corelex *open_stream(std::FILE *f, std::uint32_t start, std::uint32_t *status);

} // namespace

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
    // The size passed on may be larger than the tables need; bytes after the last table are not
    // looked at.
    return build(data, s, data + kHeadSize, size - kHeadSize, status);
}

namespace {
mer_corelex *open_stream(std::FILE *f, std::uint32_t start, std::uint32_t *status) {
    std::uint8_t h[kHeadSize];
    // The start offset lets a lexicon sit inside a larger file.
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
    mer_corelex *lex = build(h, s, body, n, status);
    // The builder has filled tables of its own, so the raw body goes whether it succeeded or not.
    mer_free(body);
    return lex;
}
} // namespace

mer_corelex *mer_u_corelexopen(const std::uint16_t *path, std::uint32_t start,
                               std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    std::FILE *f = path ? mer_fopen_u(path, MER_OPEN_READ) : nullptr;
    if (!f) {
        *status = ERR_OPEN;
        return nullptr;
    }
    mer_corelex *lex = open_stream(f, start, status);
    mer_fclose(f);
    return lex;
}

mer_corelex *mer_corelexopen(const char *path, std::uint32_t start, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    std::FILE *f = path ? mer_fopen(path, MER_OPEN_READ) : nullptr;
    if (!f) {
        *status = ERR_OPEN;
        return nullptr;
    }
    mer_corelex *lex = open_stream(f, start, status);
    mer_fclose(f);
    return lex;
}

void mer_corelexclose(mer_corelex *lex) { free_corelex(lex); }

int mer_corelex_entry_walk(const mer_corelex *lex, std::uint32_t index, mer_corelex_visit_fn visit,
                           void *context) {
    if (!lex || index >= lex->entry_count)
        return 0;
    // The word length of the entry: the bucket of the length table that holds it.
    std::size_t n = MER_CORELEX_MAX_WORD + 1;
    // With the length table 0, 0, 2, 5, entry 3 lies between 2 and 5 and so has words of 2
    // letters. Equal neighbours form an empty bucket that matches no index.
    for (std::size_t len = 0; len + 1 < lex->by_length_count && len <= MER_CORELEX_MAX_WORD; ++len)
        if (lex->by_length[len] <= index && index < lex->by_length[len + 1]) {
            n = len;
            break;
        }
    if (n > MER_CORELEX_MAX_WORD || n == 0)
        return 0;
    const std::uint16_t from = lex->offsets[index], to = lex->offsets[index + 1];
    Nibbles nb{lex->entries + from, 2 * std::size_t(to - from)};
    // Reads one letter: nibbles add up to an index into the letter table, and a 15 means that
    // another nibble follows. So 4 gives index 4, 15 0 gives 15 and 15 2 gives 17. Running out of
    // nibbles or leaving the table fails.
    auto letter = [&](std::uint8_t &out) {
        std::uint32_t code = 0;
        for (;;) {
            if (!nb.more())
                return false;
            const std::uint8_t x = nb.next();
            code += x;
            if (x < 15)
                break;
        }
        if (code >= lex->letters_size)
            return false;
        out = lex->letters[code];
        return true;
    };
    std::uint8_t word[MER_CORELEX_MAX_WORD + 1];
    for (std::size_t i = 0; i < n; ++i)
        if (!letter(word[i]))
            return 0;
    word[n] = 0;
    // Each pass reports the word built so far, then replaces its last k letters to get the next
    // one. With cat in the buffer, k = 1 and the letter r give car. Words reported before a
    // malformed nibble turns up have already reached the visitor, although the walk then returns
    // 0.
    for (;;) {
        if (!nb.more())
            return visit(word, n, 1, context), 1;
        std::uint8_t k = nb.next();
        std::uint32_t value = 1;
        // A 0 where a letter count is expected announces an index into the value table. The value
        // belongs to the word already in the buffer; a word without one is reported with 1.
        if (k == 0) {
            if (!nb.more()) // a padding nibble ends the entry
                return visit(word, n, 1, context), 1;
            const std::uint8_t vi = nb.next();
            if (vi >= lex->values_size)
                return 0;
            value = lex->values[vi];
            // After a value, the entry ends either at the last nibble or with one zero nibble that
            // fills up the byte. Any other zero count is an error.
            if (!nb.more() || (nb.at + 1 == nb.count && (nb.data[nb.at / 2] & 15) == 0)) {
                visit(word, n, value, context);
                return 1;
            }
            k = nb.next();
            if (k == 0)
                return 0;
        }
        if (k > n)
            return 0;
        // A visitor that returns 0 stops the walk early, which still counts as success.
        if (!visit(word, n, value, context))
            return 1;
        for (std::size_t i = n - k; i < n; ++i)
            if (!letter(word[i]))
                return 0;
    }
}

} // namespace quorlex
