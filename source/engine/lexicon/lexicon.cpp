#include "engine/lexicon/lexicon.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/memory.h"
#include "engine/base/status.h"
#include "engine/lexicon/morphology.h"
#include "engine/text/chartables.h"
#include "engine/text/word_tests.h"
#include "engine/text/wordform.h"

namespace quorlex {

namespace {

// The decoder's state on one entry of a block, as a search resumes from it. Kept small (a
// block whose values do not fit is searched section by section): a lexicon holds one for every
// few of its entries.
struct IndexPoint {
    std::uint16_t key_at; // offset of the key in the index's key bytes
    std::uint16_t ordinal;
    std::uint16_t pos;
    std::uint8_t key_len;
    std::uint8_t cut_len; // the key up to its attribute units
    std::uint8_t run_at;
    std::uint8_t unit_at;
    std::uint8_t next_section;
};

} // namespace

// The entry index of one data block: the state on its block key and on every step-th entry
// after it, with the ordinal of each section's first entry. One allocation.
struct mer_lex_block_index {
    std::uint32_t count; // points; 0 marks a block that is searched section by section
    std::uint32_t bytes; // size of the allocation
    std::uint32_t step;  // entries between two points
    std::uint32_t section_first[8];
    const IndexPoint *points;
    const std::uint8_t *keys;
};

namespace {

// Entries between two points of a block index: a search decodes at most this many. A block
// whose keys are long (more than kShortKeys bytes a point on average, as in a thesaurus) takes
// the wider step, so that the index stays small.
constexpr std::uint32_t kIndexStep = 8;
constexpr std::uint32_t kWideIndexStep = 16;
constexpr std::size_t kShortKeys = 13;

// The index of a block that cannot be indexed (a bad entry, keys out of order): such a block
// is searched section by section as it is.
mer_lex_block_index kSectionSearch = {0, 0, kIndexStep, {}, nullptr, nullptr};

constexpr std::size_t kHeadSize = 272;
constexpr std::size_t kBlock = 1024;

// Length of a stored key up to its attribute units.
std::size_t key_part(const std::uint8_t *k, std::size_t len) {
    for (std::size_t i = 0; i < len; ++i)
        if (k[i] == 255)
            return i;
    return len;
}

// The lexicon name: after the first text, up to two NULs and an optional 0x1A, a text that
// begins with two letters or a letter and "-" and ends inside the header.
void read_name(const std::uint8_t *head, char *name) {
    name[0] = 0;
    std::size_t i = 0;
    while (i < 256 && head[i])
        ++i;
    if (i >= 256)
        return;
    ++i;
    for (int k = 0; k < 2 && i < 256 && head[i] == 0; ++k)
        ++i;
    if (i < 256 && head[i] == 0x1A)
        ++i;
    auto letter = [](std::uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    if (i + 1 >= 256 || !letter(head[i]) || !(letter(head[i + 1]) || head[i + 1] == '-'))
        return;
    std::size_t end = i;
    while (end < 256 && head[end])
        ++end;
    if (end >= 256 || end - i >= MER_LEX_NAME_MAX)
        return;
    std::memcpy(name, head + i, end - i);
    name[end - i] = 0;
}

void free_lex(mer_lex *lex) {
    if (!lex)
        return;
    mer_morph_free(lex->morph);
    mer_free(lex->frag_cut);
    mer_free(lex->frags);
    mer_free(lex->digrams);
    mer_free(lex->block_keys);
    mer_free(lex->block_key_len);
    mer_free(lex->block_key_prefix);
    mer_free(lex->strings);
    if (lex->blocks_owned)
        mer_free(const_cast<std::uint8_t *>(lex->blocks));
    if (mer_lex_index_slot *table = lex->block_index.load()) {
        for (std::uint32_t b = 0; b < lex->nb; ++b)
            if (mer_lex_block_index *ix = table[b].load())
                if (ix != &kSectionSearch)
                    mer_free(ix);
        mer_free(table);
    }
    if (mer_lex_group_slot *groups = lex->group_tables.load()) {
        for (std::uint32_t g = 0; g < lex->phon->ng; ++g)
            mer_free(groups[g].load());
        mer_free(groups);
    }
    mer_free(lex);
}

// The first eight bytes of a key of `len` bytes as a big-endian number, zero-padded: keys
// (whose bytes are never 0) compare as their prefixes do unless these are equal.
std::uint64_t key_prefix(const std::uint8_t *k, std::size_t len) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v = v << 8 | (i < len ? k[i] : 0u);
    return v;
}

// The prefix of a NUL-terminated key.
std::uint64_t key_prefix(const std::uint8_t *key) {
    std::size_t len = 0;
    while (len < 8 && key[len])
        ++len;
    return key_prefix(key, len);
}

// Compares a key of `len` bytes (without attribute units) with a NUL-terminated key.
int compare_cut(const std::uint8_t *a, std::size_t len, const std::uint8_t *key) {
    for (std::size_t i = 0;; ++i) {
        if (i == len)
            return key[i] ? -1 : 0;
        if (!key[i] || a[i] > key[i])
            return 1;
        if (a[i] < key[i])
            return -1;
    }
}

// compare_cut with both prefixes known.
int compare_prefixed(std::uint64_t a_prefix, const std::uint8_t *a, std::size_t len,
                     std::uint64_t key_pre, const std::uint8_t *key) {
    if (a_prefix != key_pre)
        return a_prefix < key_pre ? -1 : 1;
    // Equal prefixes: a key shorter than eight bytes ends where the other does.
    return len < 8 ? 0 : compare_cut(a + 8, len - 8, key + 8);
}

// The bytes of data block `block` (below nb), read at open.
const std::uint8_t *fetch(const mer_lex_cursor *cur, std::uint32_t block) {
    return cur->lex->blocks + std::size_t(block) * kBlock;
}

// Reads the attribute string and word class of the current key.
void parse_attributes(mer_lex_cursor *cur) {
    cur->attr_len = 0;
    cur->word_class = 0;
    std::size_t len = cur->key_len;
    const std::uint8_t *k = cur->key;
    bool last = true;
    while (len >= 2 && k[len - 2] == 255) {
        const std::uint8_t v = k[len - 1];
        if (v > 127) {
            if (!cur->word_class)
                cur->word_class = v;
        } else if ((cur->lex->flags & MER_LEX_PACKED_ATTRIBUTES) && last && len >= 3) {
            static const std::uint8_t kValues[11] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 16, 20};
            const std::uint32_t mask = ((k[len - 3] << 4) | (v >> 4)) & 0x7FF;
            std::uint32_t count = v & 15;
            for (int b = 0; b < 11 && count; ++b)
                if (mask >> b & 1) {
                    if (cur->attr_len < MER_LEX_ATTR_MAX)
                        cur->attrs[cur->attr_len++] = kValues[b];
                    --count;
                }
        } else if (v && cur->attr_len < MER_LEX_ATTR_MAX) {
            cur->attrs[cur->attr_len++] = v;
        }
        last = false;
        len -= 2;
    }
    if (!cur->attr_len)
        cur->attrs[cur->attr_len++] = (cur->lex->flags & MER_LEX_DEFAULT_ATTRIBUTE_2) ? 2 : 1;
    cur->attrs[cur->attr_len] = 0;
}

// Stands on the block key of block b (ordinal 0) without reading the block.
void stand_on_block_key(mer_lex_cursor *cur, std::uint32_t b) {
    const std::uint8_t *bk = cur->lex->block_keys[b];
    const std::size_t len = std::strlen(reinterpret_cast<const char *>(bk));
    std::memcpy(cur->key, bk, len + 1);
    cur->key_len = static_cast<std::uint16_t>(len);
    cur->cur_block = b;
    cur->pos = 0; // the block's codes are not located yet
    cur->section_count = 0;
    cur->next_section = 0;
    cur->ordinal = 0;
    cur->has_entry = 1;
    cur->run_at = 0;
    cur->unit_at = MER_LEX_KEY_MAX + 2;
    for (std::size_t i = 0; i < len; ++i) {
        if (bk[i] == 255) {
            cur->unit_at = static_cast<std::uint16_t>(i);
            break;
        }
        if (bk[i] == MER_KEY_RUN && i >= 2 && !cur->run_at)
            cur->run_at = static_cast<std::uint16_t>(i);
    }
    parse_attributes(cur);
}

// The attribute string and word class of block b's key, the rest of the cursor left as it is.
void block_key_attributes(mer_lex_cursor *cur, std::uint32_t b) {
    mer_lex_cursor on_key = *cur;
    stand_on_block_key(&on_key, b);
    std::memcpy(cur->attrs, on_key.attrs, sizeof cur->attrs);
    cur->attr_len = on_key.attr_len;
    cur->word_class = on_key.word_class;
}

// Locates the sections of the current block; false for a block that cannot be read.
bool open_block(mer_lex_cursor *cur, const std::uint8_t *buf) {
    std::size_t b = 0;
    cur->cur_mask = 0;
    if (cur->lex->flags & MER_LEX_SECTION_MASK) {
        cur->cur_mask = buf[0];
        b = 1;
    }
    cur->section_starts[0] = static_cast<std::uint16_t>(b);
    cur->section_count = 1;
    std::size_t start = b;
    for (int k = 0; k < 7; ++k) {
        const std::uint8_t s = buf[b + k];
        if (!s)
            break;
        start += cur->lex->n6 + s + ((cur->cur_mask >> k & 1) ? 256 : 0);
        if (start >= kBlock)
            break; // a section past the block's end does not exist
        cur->section_starts[cur->section_count++] = static_cast<std::uint16_t>(start);
    }
    cur->pos = static_cast<std::uint16_t>(b + 7);
    cur->next_section = 1;
    return b + 7 <= kBlock;
}

enum DecodeResult { kEntry, kEnd, kBad };

// Decodes the entry whose codes start at lex->pos. `fresh`: the entry is the first of a
// section, written as a whole key without a start code.
DecodeResult decode_entry(mer_lex_cursor *cur, const std::uint8_t *buf, bool fresh) {
    const std::uint32_t p = cur->lex->phon->p;
    const std::uint32_t c0 = p + 16, c1 = p + 16 + cur->lex->nf;
    std::size_t pos = cur->pos;
    const std::size_t limit =
        cur->next_section < cur->section_count ? cur->section_starts[cur->next_section] : kBlock;
    constexpr std::size_t kNone = MER_LEX_KEY_MAX + 2;
    std::uint8_t *key = cur->key;
    std::size_t len = cur->key_len;
    std::size_t run_at = cur->run_at, unit_at = cur->unit_at;
    if (fresh) {
        len = 0;
        run_at = 0;
        unit_at = kNone;
        cur->kept = 0;
    } else {
        if (pos >= limit || buf[pos] == 0)
            return kEnd;
        const std::uint8_t c = buf[pos++];
        std::size_t cut;
        const std::uint8_t *frag = nullptr;
        if (c >= p && c < p + 15) {
            cut = c - p;
        } else if (c == p + 15) {
            if (pos >= limit || buf[pos] < p)
                return kBad;
            cut = 15 + (buf[pos++] - p);
        } else if (c >= c0 && c < c1) {
            cut = cur->lex->frag_cut[c - c0];
            frag = cur->lex->frags[c - c0];
        } else {
            return kBad;
        }
        if (cut > len)
            return kBad;
        len -= cut;
        cur->kept = static_cast<std::uint16_t>(len);
        if (run_at >= len)
            run_at = 0;
        if (unit_at >= len)
            unit_at = kNone;
        if (frag) {
            for (; *frag; ++frag) {
                if (len >= MER_LEX_KEY_MAX)
                    return kBad;
                const std::uint8_t f = *frag;
                if (f == 255 && unit_at == kNone)
                    unit_at = len;
                else if (f == MER_KEY_RUN && len >= 2 && !run_at && unit_at == kNone)
                    run_at = len;
                key[len++] = f;
            }
        }
    }
    // Inside a literal run until its first attribute unit.
    bool in_run = run_at && unit_at == kNone;
    while (pos < limit) {
        const std::uint8_t c = buf[pos];
        // The common case first: a plain letter code outside a run.
        if (c - 1u < p - 1u && c != MER_KEY_RUN && !in_run && len < MER_LEX_KEY_MAX) {
            key[len++] = c;
            ++pos;
            continue;
        }
        if (c == 0)
            break;
        if (c == 255) {
            if (pos + 1 >= limit || buf[pos + 1] == 0 || len + 2 > MER_LEX_KEY_MAX)
                return kBad;
            if (unit_at == kNone)
                unit_at = len;
            key[len++] = 255;
            key[len++] = buf[pos + 1];
            pos += 2;
            in_run = false;
            continue;
        }
        if (in_run || c < p) {
            if (len >= MER_LEX_KEY_MAX)
                return kBad;
            if (!in_run && c == MER_KEY_RUN && len >= 2 && !run_at && unit_at == kNone) {
                run_at = len;
                in_run = true;
            }
            key[len++] = c;
            ++pos;
            continue;
        }
        if (c < c1)
            break; // the next entry starts
        const std::uint32_t d = c - c1;
        if (d >= cur->lex->nd || len + 2 > MER_LEX_KEY_MAX)
            return kBad;
        key[len++] = cur->lex->digrams[2 * d];
        key[len++] = cur->lex->digrams[2 * d + 1];
        ++pos;
    }
    if (len == 0)
        return kBad;
    key[len] = 0;
    cur->key_len = static_cast<std::uint16_t>(len);
    cur->run_at = static_cast<std::uint16_t>(run_at);
    cur->unit_at = static_cast<std::uint16_t>(unit_at);
    cur->pos = static_cast<std::uint16_t>(pos);
    return kEntry;
}

// Moves to the next entry inside the current block: kEntry, kEnd at the block's end, kBad.
DecodeResult step_in_block(mer_lex_cursor *cur, const std::uint8_t *buf) {
    if (cur->pos == 0 && !open_block(cur, buf))
        return kBad;
    bool fresh = false;
    if (cur->next_section < cur->section_count &&
        cur->pos >= cur->section_starts[cur->next_section]) {
        // The previous section is done: the next one starts with a whole key.
        cur->pos = cur->section_starts[cur->next_section];
        ++cur->next_section;
        fresh = true;
    }
    DecodeResult r = decode_entry(cur, buf, fresh);
    if (r == kEnd && cur->next_section < cur->section_count) {
        // A section may end with a 0 code before the next section's start.
        cur->pos = cur->section_starts[cur->next_section];
        ++cur->next_section;
        r = decode_entry(cur, buf, true);
    }
    if (r == kEntry)
        ++cur->ordinal;
    return r;
}

// Compares the current key (up to its attribute units) with a NUL-terminated key.
int compare_stored(const mer_lex_cursor *cur, const std::uint8_t *key) {
    const std::size_t n = cur->unit_at < cur->key_len ? cur->unit_at : cur->key_len;
    const std::uint8_t *a = cur->key;
    for (std::size_t i = 0;; ++i) {
        if (i == n)
            return key[i] ? -1 : 0;
        if (!key[i] || a[i] > key[i])
            return 1;
        if (a[i] < key[i])
            return -1;
    }
}

} // namespace

int mer_lex_key_compare(const std::uint8_t *stored, std::size_t stored_len,
                        const std::uint8_t *key) {
    const std::size_t n = key_part(stored, stored_len);
    for (std::size_t i = 0;; ++i) {
        const int a = i < n ? stored[i] : -1;
        const int b = key[i] ? key[i] : -1;
        if (a != b)
            return a < b ? -1 : 1;
        if (a < 0)
            return 0;
    }
}

mer_lex *mer_lex_open_file(std::FILE *file, std::uint32_t start_block, mer_cache *cache,
                           const mer_phon *phon, const mer_lex_hooks *hooks,
                           std::uint32_t *status) {
    return mer_lex_open_mapped(file, start_block, cache, phon, hooks, nullptr, 0, status);
}

mer_lex *mer_lex_open_mapped(std::FILE *file, std::uint32_t start_block, mer_cache *cache,
                             const mer_phon *phon, const mer_lex_hooks *hooks,
                             const std::uint8_t *map, std::uint64_t map_size,
                             std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    auto fail = [&](mer_lex *lex, std::uint32_t code) -> mer_lex * {
        free_lex(lex);
        mer_fclose(file);
        *status = code;
        return nullptr;
    };
    if (!file)
        return fail(nullptr, ERR_OPEN);
    if (!cache)
        return fail(nullptr, ERR_TYPE);
    start_block &= 0x3FFFFF;
    std::uint8_t head[kHeadSize];
    const std::uint64_t base = std::uint64_t(start_block) * kBlock;
    if (mer_fseek(file, base) != 0 || !mer_fread_exact(head, kHeadSize, file))
        return fail(nullptr, ERR_IO);
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(head[at] | head[at + 1] << 8);
    };
    if (!phon || phon->kind != 0)
        return fail(nullptr, ERR_TYPE);
    const std::uint8_t language = head[256];
    if (phon->language != language)
        return fail(nullptr, ERR_LANGUAGE);
    const std::uint16_t version = u16(258);
    if (version < MER_LEX_MIN_VERSION)
        return fail(nullptr, ERR_VERSION);
    // Phonetic data without letters (the default record) cannot read a lexicon.
    if (!phon->pairs || phon->p < MER_KEY_FIRST_LETTER || phon->p > 255 - 16)
        return fail(nullptr, ERR_TYPE);

    auto *lex = static_cast<mer_lex *>(mer_alloc(sizeof(mer_lex)));
    if (!lex)
        return fail(nullptr, ERR_ALLOC);
    lex->kind = MER_KIND_MAIN_LEXICON;
    lex->language = language;
    lex->file = file;
    lex->start = start_block;
    lex->version = version;
    lex->flags = u16(260);
    lex->n6 = u16(262);
    lex->nf = u16(264);
    lex->nd = u16(266);
    lex->nb = u16(268);
    lex->ns = u16(270) | std::uint32_t(head[257]) << 16;
    lex->phon = phon;
    lex->cache = cache;
    lex->hooks = hooks;
    read_name(head, lex->name);
    // Every code of a block must stay below 256: letters, removals, fragments.
    if (std::uint32_t(phon->p) + 16 + lex->nf > 255 || lex->nb == 0)
        return fail(lex, ERR_TYPE);

    std::uint32_t st = MER_OK;
    if ((lex->nf && !mer_read_bytes(&lex->frag_cut, lex->nf, file, &st)) ||
        (lex->nd && !mer_read_bytes(&lex->digrams, 2u * lex->nd, file, &st)))
        return fail(lex, st);
    // The string block, with a NUL behind it.
    lex->strings = static_cast<std::uint8_t *>(mer_alloc(lex->ns + 1));
    if (!lex->strings)
        return fail(lex, ERR_ALLOC);
    if (lex->ns && !mer_fread_exact(lex->strings, lex->ns, file))
        return fail(lex, ERR_IO);
    lex->frags = static_cast<const std::uint8_t **>(
        mer_alloc(sizeof(const std::uint8_t *) * (lex->nf ? lex->nf : 1)));
    lex->block_keys =
        static_cast<const std::uint8_t **>(mer_alloc(sizeof(const std::uint8_t *) * lex->nb));
    lex->block_key_len = static_cast<std::uint16_t *>(mer_alloc(sizeof(std::uint16_t) * lex->nb));
    lex->block_key_prefix =
        static_cast<std::uint64_t *>(mer_alloc(sizeof(std::uint64_t) * lex->nb));
    if (!lex->frags || !lex->block_keys || !lex->block_key_len || !lex->block_key_prefix)
        return fail(lex, ERR_ALLOC);
    std::size_t at = 0;
    auto next_string = [&](const std::uint8_t *&out) {
        if (at >= lex->ns)
            return false;
        const void *nul = std::memchr(lex->strings + at, 0, lex->ns - at);
        if (!nul)
            return false;
        out = lex->strings + at;
        at = static_cast<const std::uint8_t *>(nul) - lex->strings + 1;
        return true;
    };
    for (std::uint16_t i = 0; i < lex->nf; ++i)
        if (!next_string(lex->frags[i]) ||
            std::strlen(reinterpret_cast<const char *>(lex->frags[i])) > MER_LEX_KEY_MAX)
            return fail(lex, ERR_TYPE);
    for (std::uint16_t i = 0; i < lex->nb; ++i) {
        if (!next_string(lex->block_keys[i]))
            return fail(lex, ERR_TYPE);
        const std::size_t len = std::strlen(reinterpret_cast<const char *>(lex->block_keys[i]));
        if (len == 0 || len > MER_LEX_KEY_MAX)
            return fail(lex, ERR_TYPE);
        lex->block_key_len[i] = static_cast<std::uint16_t>(key_part(lex->block_keys[i], len));
        lex->block_key_prefix[i] = key_prefix(lex->block_keys[i], lex->block_key_len[i]);
        if (i > 0) {
            // Strictly ascending, each key taken up to its attribute units.
            const std::uint8_t *prev = lex->block_keys[i - 1];
            std::uint8_t cur[MER_LEX_KEY_MAX + 1];
            std::memcpy(cur, lex->block_keys[i], len + 1);
            cur[key_part(cur, len)] = 0;
            if (mer_lex_key_compare(prev, std::strlen(reinterpret_cast<const char *>(prev)), cur) >=
                0)
                return fail(lex, ERR_TYPE);
        }
    }
    lex->first_block =
        static_cast<std::uint32_t>((base + 271 + lex->nf + lex->ns + 2u * lex->nd) / kBlock + 1);
    // The data blocks must all be in the file.
    const std::uint64_t size = mer_fsize(file);
    if (size == ~std::uint64_t(0) || size < (std::uint64_t(lex->first_block) + lex->nb) * kBlock)
        return fail(lex, ERR_IO);
    // The data blocks are read once, here, or stand in the caller's map: lookups then read
    // memory that no thread changes.
    const std::size_t block_bytes = std::size_t(lex->nb) * kBlock;
    ByteReader mapped;
    if (map && ByteReader(map, map_size)
                   .sub_at(std::size_t(lex->first_block) * kBlock, block_bytes, mapped)) {
        lex->blocks = mapped.data();
    } else {
        auto *read = static_cast<std::uint8_t *>(mer_alloc(block_bytes));
        if (!read)
            return fail(lex, ERR_ALLOC);
        lex->blocks = read;
        lex->blocks_owned = 1;
        if (mer_fseek(file, std::uint64_t(lex->first_block) * kBlock) != 0 ||
            !mer_fread_exact(read, block_bytes, file))
            return fail(lex, ERR_IO);
    }
    if (lex->flags & MER_LEX_MORPHOLOGY) {
        lex->morph = mer_morph_load(lex, lex->first_block + lex->nb, &st);
        if (!lex->morph)
            return fail(lex, st ? st : ERR_TYPE);
    }
    return lex;
}

void mer_lexclose(mer_lex *lex) {
    if (!lex)
        return;
    if (lex->cache)
        mer_cache_flush(lex->cache, lex->file);
    mer_fclose(lex->file);
    free_lex(lex);
}

namespace {

// Moves to the next entry without reading its attributes: 1, or 0 after the last entry or on
// a block that cannot be read.
int advance(mer_lex_cursor *cur) {
    if (!cur->has_entry || cur->cur_block >= cur->lex->nb)
        return 0;
    const std::uint8_t *buf = fetch(cur, cur->cur_block);
    if (!buf) {
        cur->has_entry = 0;
        return 0;
    }
    const DecodeResult r = step_in_block(cur, buf);
    if (r == kEntry)
        return 1;
    if (r == kBad || cur->cur_block + 1 >= cur->lex->nb) {
        cur->has_entry = 0;
        return 0;
    }
    stand_on_block_key(cur, cur->cur_block + 1);
    return 1;
}

// The section of the current entry (the block key belongs to section 0).
std::uint8_t current_section(const mer_lex_cursor *cur) {
    return cur->pos == 0 || cur->next_section == 0
               ? 0
               : static_cast<std::uint8_t>(cur->next_section - 1);
}

// Walks the block on from the current entry, which is below the key, to the first entry that
// is not below it; past the block's end the next block's key is above the key. `section`
// receives the section of the last entry not above the key. 1 found, 2 passed, 0 no entries.
int walk_to(mer_lex_cursor *cur, const std::uint8_t *buf, const std::uint8_t *key,
            std::uint8_t *section) {
    // The current key shares `match` bytes with the key: an entry that keeps more than that is
    // below the key as well, so only the bytes from what it kept on are compared.
    std::size_t match = 0;
    while (key[match] && match < cur->key_len && cur->key[match] == key[match] &&
           match < cur->unit_at)
        ++match;
    for (;;) {
        const DecodeResult r = step_in_block(cur, buf);
        if (r == kEntry) {
            if (cur->kept > match) {
                *section = current_section(cur);
                continue;
            }
            const std::size_t n = cur->unit_at < cur->key_len ? cur->unit_at : cur->key_len;
            std::size_t i = cur->kept;
            while (i < n && key[i] && cur->key[i] == key[i])
                ++i;
            match = i;
            if (i == n) {
                *section = current_section(cur);
                if (!key[i])
                    return 1;
                continue; // a prefix of the key is below it
            }
            if (!key[i] || cur->key[i] > key[i])
                return 2;
            *section = current_section(cur);
            continue;
        }
        if (r == kBad || cur->cur_block + 1 >= cur->lex->nb) {
            cur->has_entry = 0;
            return 0;
        }
        stand_on_block_key(cur, cur->cur_block + 1);
        return compare_stored(cur, key) == 0 ? 1 : 2;
    }
}

// Walks block b from its key and hands every entry to `visit`. False when an entry is bad or
// the keys (up to their attribute units) are not strictly ascending.
template <class Visit>
bool walk_block(mer_lex_cursor *cur, std::uint32_t b, const std::uint8_t *buf, Visit visit) {
    stand_on_block_key(cur, b);
    if (!open_block(cur, buf))
        return false;
    std::uint8_t prev[MER_LEX_KEY_MAX + 2];
    std::size_t prev_len = 0;
    for (bool first = true;; first = false) {
        const std::size_t cut = cur->unit_at < cur->key_len ? cur->unit_at : cur->key_len;
        if (!first) {
            const std::size_t n = cut < prev_len ? cut : prev_len;
            const int c = std::memcmp(cur->key, prev, n);
            if (c < 0 || (c == 0 && cut <= prev_len))
                return false;
        }
        visit(cut);
        std::memcpy(prev, cur->key, cut);
        prev_len = cut;
        const DecodeResult r = step_in_block(cur, buf);
        if (r == kEnd)
            return true;
        if (r == kBad)
            return false;
    }
}

// Builds the index of block b, or kSectionSearch for a block that cannot be indexed; null
// when memory runs out.
mer_lex_block_index *build_index(mer_lex_cursor *cur, std::uint32_t b, const std::uint8_t *buf) {
    std::size_t points = 0, key_bytes = 0, wide_points = 0, wide_key_bytes = 0;
    bool fits = true;
    if (!walk_block(cur, b, buf,
                    [&](std::size_t) {
                        if (cur->ordinal % kIndexStep != 0)
                            return;
                        ++points;
                        fits = fits && key_bytes <= 0xFFFF && cur->ordinal <= 0xFFFF &&
                               cur->key_len <= 0xFF && cur->unit_at <= 0xFF;
                        key_bytes += cur->key_len + 1u;
                        if (cur->ordinal % kWideIndexStep == 0) {
                            ++wide_points;
                            wide_key_bytes += cur->key_len + 1u;
                        }
                    }) ||
        !fits)
        return &kSectionSearch;
    std::uint32_t step = kIndexStep;
    if (key_bytes > kShortKeys * points) {
        step = kWideIndexStep;
        points = wide_points;
        key_bytes = wide_key_bytes;
    }
    const std::size_t head = (sizeof(mer_lex_block_index) + alignof(IndexPoint) - 1) /
                             alignof(IndexPoint) * alignof(IndexPoint);
    const std::size_t bytes = head + points * sizeof(IndexPoint) + key_bytes;
    auto *raw = static_cast<std::uint8_t *>(mer_alloc(bytes));
    if (!raw)
        return nullptr;
    auto *ix = reinterpret_cast<mer_lex_block_index *>(raw);
    ix->bytes = static_cast<std::uint32_t>(bytes);
    ix->step = step;
    auto *pts = reinterpret_cast<IndexPoint *>(raw + head);
    std::uint8_t *keys = raw + head + points * sizeof(IndexPoint);
    ix->points = pts;
    ix->keys = keys;
    std::size_t n = 0, at = 0;
    int seen_section = -1;
    walk_block(cur, b, buf, [&](std::size_t cut) {
        const std::uint8_t s = current_section(cur);
        if (s != seen_section && s < 8) {
            ix->section_first[s] = cur->ordinal;
            seen_section = s;
        }
        if (cur->ordinal % step != 0 || n >= points)
            return;
        IndexPoint &pt = pts[n++];
        pt.key_at = static_cast<std::uint16_t>(at);
        pt.ordinal = static_cast<std::uint16_t>(cur->ordinal);
        pt.pos = cur->pos;
        pt.key_len = static_cast<std::uint8_t>(cur->key_len);
        pt.cut_len = static_cast<std::uint8_t>(cut);
        pt.run_at = static_cast<std::uint8_t>(cur->run_at);
        pt.unit_at = static_cast<std::uint8_t>(cur->unit_at);
        pt.next_section = cur->next_section;
        std::memcpy(keys + at, cur->key, cur->key_len);
        keys[at + cur->key_len] = 0;
        at += cur->key_len + 1u;
    });
    ix->count = static_cast<std::uint32_t>(n);
    return ix;
}

// What `slot` holds, made by `make` on first use and published with one compare-and-swap: a
// thread that loses the race frees its own with `drop` and takes the one stored. Null when
// `make` gives none.
template <typename T, typename Make, typename Drop>
T *made_once(std::atomic<T *> &slot, Make make, Drop drop) {
    T *held = slot.load(std::memory_order_acquire);
    if (held)
        return held;
    T *made = make();
    if (!made)
        return nullptr;
    if (slot.compare_exchange_strong(held, made, std::memory_order_acq_rel))
        return made;
    drop(made); // `held` now holds the one another thread stored
    return held;
}

// The `n` slots behind `root`, made empty on first use and published the same way. Null
// without memory.
template <typename Slot> Slot *slots_of(std::atomic<Slot *> &root, std::size_t n) {
    return made_once(
        root,
        [n] {
            auto *made = static_cast<Slot *>(mer_alloc(n * sizeof(Slot)));
            if (made)
                for (std::size_t i = 0; i < n; ++i)
                    new (&made[i]) Slot(nullptr);
            return made;
        },
        [](Slot *made) { mer_free(made); });
}

// The index of block b, made on first use; null when the block is searched section by section.
// Threads that race to make the same table or index each make their own; the first one stored
// is kept and the others are freed.
void free_index(mer_lex_block_index *ix) {
    if (ix != &kSectionSearch)
        mer_free(ix);
}

const mer_lex_block_index *block_index(mer_lex_cursor *cur, std::uint32_t b,
                                       const std::uint8_t *buf) {
    const mer_lex *lex = cur->lex;
    mer_lex_index_slot *table = slots_of(lex->block_index, lex->nb);
    if (!table)
        return nullptr;
    const mer_lex_block_index *ix = made_once(
        table[b], [&] { return build_index(cur, b, buf); }, free_index);
    return ix && ix->count ? ix : nullptr;
}

// The index's last point not after the entry of that ordinal (the last point for an ordinal
// past them all).
const IndexPoint &point_before(const mer_lex_block_index *ix, std::uint32_t ordinal) {
    const std::uint32_t k = ordinal / ix->step;
    return ix->points[k < ix->count ? k : ix->count - 1];
}

// Puts the cursor on an index point of block b, as the walk left it there.
void resume_at(mer_lex_cursor *cur, const mer_lex_block_index *ix, const IndexPoint &pt,
               std::uint32_t b, const std::uint8_t *buf) {
    open_block(cur, buf);
    std::memcpy(cur->key, ix->keys + pt.key_at, pt.key_len + 1u);
    cur->key_len = pt.key_len;
    cur->run_at = pt.run_at;
    cur->unit_at = pt.unit_at;
    cur->pos = pt.pos;
    cur->next_section = pt.next_section;
    cur->ordinal = pt.ordinal;
    cur->kept = 0;
    cur->cur_block = b;
    cur->has_entry = 1;
}

// Block search through the block's index: resumes at the last point not above the key and
// walks from there. The handle ends as the section search would leave it, its ordinal
// included (after a skip to a later section that search counts from the section's first
// entry, which it numbers 0xFFFFFFFF).
int search_indexed(mer_lex_cursor *cur, const mer_lex_block_index *ix, std::uint32_t b,
                   const std::uint8_t *buf, const std::uint8_t *key) {
    // Point 0 is the block key, which is below the key.
    std::size_t lo = 1, hi = ix->count;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const IndexPoint &pt = ix->points[mid];
        if (compare_cut(ix->keys + pt.key_at, pt.cut_len, key) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    const IndexPoint &pt = ix->points[lo - 1];
    resume_at(cur, ix, pt, b, buf);
    std::uint8_t section = current_section(cur);
    const int r = compare_cut(ix->keys + pt.key_at, pt.cut_len, key) == 0
                      ? 1
                      : walk_to(cur, buf, key, &section);
    if (r && cur->cur_block == b && section != 0 && !(cur->lex->flags & MER_LEX_THESAURUS))
        cur->ordinal = cur->ordinal - ix->section_first[section] - 1;
    return r;
}

int search(mer_lex_cursor *cur, const std::uint8_t *key) {
    // The last block whose key is not above the key.
    const std::uint64_t key_pre = key_prefix(key);
    std::size_t lo = 0, hi = cur->lex->nb;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (compare_prefixed(cur->lex->block_key_prefix[mid], cur->lex->block_keys[mid],
                             cur->lex->block_key_len[mid], key_pre, key) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    const std::uint32_t b = lo ? static_cast<std::uint32_t>(lo - 1) : 0;
    // The block key decides from its prefix and length alone; the cursor stands on it only
    // when the search ends there (or when the block is searched section by section).
    int cmp = compare_prefixed(cur->lex->block_key_prefix[b], cur->lex->block_keys[b],
                               cur->lex->block_key_len[b], key_pre, key);
    if (cmp >= 0) {
        stand_on_block_key(cur, b);
        return cmp == 0 ? 1 : 2; // 2: the key lies before the first entry
    }
    const std::uint8_t *buf = fetch(cur, b);
    if (!buf) {
        stand_on_block_key(cur, b);
        cur->has_entry = 0;
        return 0;
    }
    if (!cur->lex->section_search)
        if (const mer_lex_block_index *ix = block_index(cur, b, buf)) {
            const int r = search_indexed(cur, ix, b, buf, key);
            if (!r)
                block_key_attributes(cur, b); // as a search from the block key leaves them
            return r;
        }
    stand_on_block_key(cur, b);
    if (!open_block(cur, buf)) {
        cur->has_entry = 0;
        return 0;
    }
    // The last section whose first key is not above the key. A thesaurus lexicon counts its
    // entries from the block key, so it walks every entry instead.
    const std::uint8_t sections = (cur->lex->flags & MER_LEX_THESAURUS) ? 1 : cur->section_count;
    // Binary search over the sections' first keys (section 0 begins with the block key, which
    // is below the key).
    std::uint8_t lo_s = 0, hi_s = sections; // the answer lies in [lo_s, hi_s)
    std::uint8_t decoded = 0;               // the section whose first entry the handle holds
    bool have = true;
    while (hi_s - lo_s > 1) {
        const std::uint8_t mid = static_cast<std::uint8_t>((lo_s + hi_s) / 2);
        cur->pos = cur->section_starts[mid];
        cur->next_section = static_cast<std::uint8_t>(mid + 1);
        if (decode_entry(cur, buf, true) != kEntry) {
            hi_s = mid; // a bad section: search before it
            have = false;
            continue;
        }
        cmp = compare_stored(cur, key);
        if (cmp == 0) {
            cur->ordinal = 0xFFFFFFFFu; // the ordinal is not known after a skip
            return 1;
        }
        if (cmp > 0) {
            hi_s = mid;
            have = false;
        } else {
            lo_s = mid;
            decoded = mid;
            have = true;
        }
    }
    if (!have || decoded != lo_s) {
        if (lo_s == 0) {
            stand_on_block_key(cur, b);
            open_block(cur, buf);
        } else {
            cur->pos = cur->section_starts[lo_s];
            cur->next_section = static_cast<std::uint8_t>(lo_s + 1);
            decode_entry(cur, buf, true);
        }
    }
    if (lo_s != 0)
        cur->ordinal = 0xFFFFFFFFu;
    std::uint8_t section = 0;
    return walk_to(cur, buf, key, &section);
}

} // namespace

int mer_lex_next(mer_lex_cursor *cur) {
    if (!cur)
        return 0;
    const int r = advance(cur);
    if (r)
        parse_attributes(cur);
    return r;
}

int mer_lex_search(mer_lex_cursor *cur, const std::uint8_t *key, int load) {
    (void)load; // a key equal to a block key is always found without reading the block
    if (!cur || !key)
        return 0;
    const int r = search(cur, key);
    if (r)
        parse_attributes(cur);
    return r;
}

std::size_t mer_lex_index_bytes(const mer_lex *lex) {
    const mer_lex_index_slot *table =
        lex ? lex->block_index.load(std::memory_order_acquire) : nullptr;
    if (!table)
        return 0;
    std::size_t bytes = sizeof(mer_lex_index_slot) * lex->nb;
    for (std::uint32_t b = 0; b < lex->nb; ++b)
        if (const mer_lex_block_index *ix = table[b].load(std::memory_order_acquire))
            bytes += ix->bytes;
    return bytes;
}

void mer_lex_prefetch_entry(const mer_lex *lex, std::uint32_t block, std::uint32_t ordinal,
                            int stage) {
    if (!lex || block >= lex->nb)
        return;
    const std::uint8_t *buf = lex->blocks + std::size_t(block) * kBlock;
    const mer_lex_index_slot *table = lex->block_index.load(std::memory_order_acquire);
    const mer_lex_block_index *ix = table ? table[block].load(std::memory_order_acquire) : nullptr;
    if (!ix || !ix->count) {
        __builtin_prefetch(buf);
        return;
    }
    const IndexPoint &pt = point_before(ix, ordinal);
    if (stage == 0) {
        __builtin_prefetch(&pt);
        __builtin_prefetch(buf);
    } else {
        __builtin_prefetch(ix->keys + pt.key_at);
        __builtin_prefetch(buf + pt.pos);
        __builtin_prefetch(buf + pt.pos + 64);
    }
}

int mer_lex_has_run(const mer_lex_cursor *cur) {
    for (std::size_t i = 2; i < cur->key_len; ++i) {
        if (cur->key[i] == 255)
            return 0;
        if (cur->key[i] == MER_KEY_RUN)
            return 1;
    }
    return 0;
}

std::size_t mer_lex_word(const mer_lex_cursor *cur, std::uint8_t *word, std::size_t capacity) {
    if (!cur->has_entry || cur->key_len < 2) {
        if (capacity)
            word[0] = 0;
        return 0;
    }
    return mer_phon_codes_word(cur->key + 2, word, capacity, cur->lex->phon);
}

int mer_lex_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags) {
    if (!cur || !word || !*word)
        return 0;
    std::uint8_t key[MER_LEX_KEY_MAX + 2];
    if (!mer_phon_key(word, key, sizeof key, cur->lex->flags & MER_LEX_FIXED_GROUP, cur->lex->phon))
        return 0;
    const int r = mer_lex_search(cur, key, 1);
    if (r == 1)
        return 1;
    if (!(cur->mode & MER_LOOKUP_ACCENT_RETRY))
        return 0;
    const mer_letter_checker checker = mer_lang_letter_check(cur->lex->language);
    if (!checker || !checker(reinterpret_cast<const char *>(word), flags))
        return 0;
    const std::uint8_t group[3] = {key[0], key[1], 0};
    if (!mer_lex_search(cur, group, 1))
        return 0;
    // Walk the group, comparing each entry with the key tolerantly.
    for (std::uint32_t steps = 0; cur->has_entry; ++steps) {
        if (cur->key_len < 2 || cur->key[0] != key[0] || cur->key[1] != key[1])
            return 0;
        std::uint8_t stored[MER_LEX_KEY_MAX + 2];
        std::memcpy(stored, cur->key, cur->key_len);
        stored[cur->key_len] = 0;
        const int cmp = mer_phon_compare(key, flags, stored, cur->lex->phon);
        if (cmp == 0)
            return mer_lex_has_run(cur) ? 0 : 2;
        if (cmp < 0)
            return 0;
        if (!mer_lex_next(cur))
            return 0;
    }
    return 0;
}

int mer_lex_language_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags) {
    if (cur->lex->morph)
        return mer_morph_lookup(cur, word, flags);
    if (cur->lex->hooks && cur->lex->hooks->lookup)
        return cur->lex->hooks->lookup(cur, word, flags);
    return mer_lex_lookup(cur, word, flags);
}

int mer_lex_checked_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags,
                           std::uint32_t mode) {
    if (!cur)
        return 0;
    const std::uint32_t saved = cur->mode;
    cur->mode = mode;
    const int r = mer_lex_language_lookup(cur, word, flags);
    cur->mode = saved;
    return r;
}

namespace {
// The cursor of the thread's last search-path find, which verification reads afterwards.
thread_local mer_lex_cursor t_last_find;
} // namespace

void mer_lex_cursor_init(mer_lex_cursor *cur, const mer_lex *lex) {
    std::memset(cur, 0, sizeof *cur);
    cur->lex = lex;
    cur->mode = MER_LOOKUP_ACCENT_RETRY;
    cur->cur_block = lex ? lex->nb : 0;
}

int mer_lex_find(const std::uint8_t *word, void *handle, std::uint32_t *attribute,
                 std::uint32_t *variant) {
    const auto *lex = static_cast<const mer_lex *>(handle);
    // Verification reads where this find stopped; a find that looks nothing up stops nowhere.
    mer_lex_cursor &cur = t_last_find;
    mer_lex_cursor_init(&cur, lex);
    std::uint32_t dummy_a = 0, dummy_v = 0;
    if (!attribute)
        attribute = &dummy_a;
    if (!variant)
        variant = &dummy_v;
    *attribute = 0;
    const std::uint32_t mode = *variant ? MER_LOOKUP_ACCENT_RETRY : MER_LOOKUP_EXACT;
    *variant = 0;
    if (!lex || !word)
        return 0;
    char normal[MER_LEX_KEY_MAX + 1];
    const std::uint32_t form = mer_word_normalize(reinterpret_cast<const char *>(word), normal,
                                                  sizeof normal, lex->language);
    if (!form)
        return 0;
    const int r =
        mer_lex_checked_lookup(&cur, reinterpret_cast<const std::uint8_t *>(normal), form, mode);
    if (!r)
        return 0;
    if (r == 2)
        *variant = 1;
    for (std::uint8_t i = 0; i < cur.attr_len; ++i) {
        *attribute = cur.attrs[i];
        if (mer_form_check(form, cur.attrs[i]))
            return 1;
    }
    return 0;
}

const mer_lex_cursor *mer_lex_last_find(const mer_lex *lex) {
    return lex && t_last_find.lex == lex ? &t_last_find : nullptr;
}

std::uint32_t mer_lex_entry(const mer_lex *lex, std::uint32_t block, std::uint32_t ordinal,
                            std::uint8_t *word, std::size_t capacity) {
    if (capacity)
        word[0] = 0;
    if (!lex || block >= lex->nb)
        return 0;
    mer_lex_cursor cur;
    mer_lex_cursor_init(&cur, lex);
    if (ordinal == 0) {
        stand_on_block_key(&cur, block);
    } else {
        const std::uint8_t *buf = fetch(&cur, block);
        if (!buf) {
            cur.has_entry = 0;
            return 0;
        }
        // Resume at the block index's last point not after the entry, and decode from there;
        // without an index, from the block key.
        std::uint32_t at = 0;
        const mer_lex_block_index *ix =
            lex->section_search ? nullptr : block_index(&cur, block, buf);
        if (!ix) {
            stand_on_block_key(&cur, block);
        } else {
            resume_at(&cur, ix, point_before(ix, ordinal), block, buf);
            at = cur.ordinal;
            // A section that starts between the point and the entry is nearer: its first
            // entry is a whole key.
            for (std::uint8_t sec = cur.section_count; sec-- > 1;) {
                const std::uint32_t first = ix->section_first[sec];
                if (first <= at || first > ordinal)
                    continue;
                cur.pos = cur.section_starts[sec];
                cur.next_section = static_cast<std::uint8_t>(sec + 1);
                if (decode_entry(&cur, buf, true) != kEntry) {
                    cur.has_entry = 0;
                    return 0;
                }
                cur.ordinal = at = first;
                break;
            }
        }
        for (; at < ordinal; ++at)
            if (step_in_block(&cur, buf) != kEntry) {
                cur.has_entry = 0;
                return 0;
            }
        parse_attributes(&cur);
    }
    mer_lex_word(&cur, word, capacity);
    return cur.attrs[0];
}

namespace {

// The walk under every group visit: stands the handle on each entry of `group` in key order and
// calls entry(lex, attributes_read). The search reads the first entry's attributes; with
// `read_all` every later entry's are read too (as the next-entry step does), otherwise only
// when the callback asks for them, and for the entry the walk ends on, as the next-entry step
// leaves it.
template <typename Entry>
void walk_group(mer_lex_cursor *cur, const std::uint8_t group[2], bool read_all, Entry &&entry) {
    const std::uint8_t g[3] = {group[0], group[1], 0};
    if (!mer_lex_search(cur, g, 1))
        return;
    bool parsed = true;
    while (cur->has_entry && cur->key_len >= 2 && cur->key[0] == g[0] && cur->key[1] == g[1]) {
        entry(cur, parsed);
        if (!advance(cur))
            return;
        parsed = read_all;
        if (parsed)
            parse_attributes(cur);
    }
    if (!parsed)
        parse_attributes(cur);
}

} // namespace

void mer_lex_read_attributes(mer_lex_cursor *cur) {
    if (cur)
        parse_attributes(cur);
}

void mer_lex_walk_group(mer_lex_cursor *cur, const std::uint8_t group[2], int read_all,
                        mer_lex_entry_fn entry, void *context) {
    if (!cur || !group || !entry)
        return;
    walk_group(cur, group, read_all != 0, [&](mer_lex_cursor *c, bool attributes_read) {
        entry(c, attributes_read, context);
    });
}

// The table of one phonetic group, one allocation. Every entry has a record in `data`: its
// count of the letter codes that the similarity measure's first step reads (one byte, at most
// MER_SIM_MAX_PAIRS), its letter codes (up to the key's end or its attribute units,
// NUL-terminated) and its attribute string (NUL-terminated); an offset names the codes. The
// records stand in runs of one count, sorted by their first MER_SIM_HEAD_CODES codes, so that
// a visit measures a shared start once for all the entries that have it; the entries whose
// codes hold codes that the measure skips (their head is not the start of their codes) come
// last, in key order.
struct mer_lex_group_table {
    std::uint32_t entries;
    std::uint32_t bytes; // of the allocation
    // Per count c, the run of c-code entries is [run_start[c], run_start[c + 1]); the rest,
    // up to `entries`, are the entries counted at the visit.
    std::uint32_t run_start[MER_SIM_MAX_PAIRS + 2];
    const std::uint32_t *offsets;    // in run order
    const std::uint32_t *ordinals;   // in run order: the entry's place in key order
    const std::uint8_t *shared;      // in run order: head codes shared with the entry before
    const std::uint32_t *by_ordinal; // in key order: the offset of the entry's codes
    const std::uint8_t *data;
};

namespace {

// The letter codes of the cursor's key after the group bytes, up to its end or its attribute
// units.
std::size_t entry_code_length(const mer_lex_cursor *c) {
    std::size_t n = 2;
    while (n < c->key_len && c->key[n] && c->key[n] != 255)
        ++n;
    return n - 2;
}

// The slot of a group's table: the group string's index (groups outside the phonetic data's
// strings have none: -1).
long group_slot(const mer_lex *lex, const std::uint8_t group[2]) {
    const mer_phon *phon = lex->phon;
    const std::uint32_t base = phon->gb ? phon->gb : phon->p;
    if (!base || group[0] < phon->go || group[1] < phon->go)
        return -1;
    const std::uint32_t hi = group[0] - phon->go, lo = group[1] - phon->go;
    if (lo >= base)
        return -1;
    const std::uint64_t index = std::uint64_t(hi) * base + lo;
    return index < phon->ng ? static_cast<long>(index) : -1;
}

std::size_t align8(std::size_t n) { return (n + 7) / 8 * 8; }

// The records of a group in key order, as the walk reads them.
struct KeyOrder {
    std::uint8_t *data = nullptr;
    std::uint32_t *offsets = nullptr; // of each entry's codes
    std::uint8_t *regular = nullptr;  // 1 when the head is the start of the codes
    std::size_t entries = 0, bytes = 0;
    KeyOrder() = default;
    KeyOrder(const KeyOrder &) = delete;
    KeyOrder &operator=(const KeyOrder &) = delete;
    ~KeyOrder() {
        mer_free(data);
        mer_free(offsets);
        mer_free(regular);
    }
    std::size_t count(std::size_t e) const { return data[offsets[e] - 1]; }
    // The run of an entry: its count, or one past every count for an entry counted at the visit.
    std::size_t run(std::size_t e) const { return regular[e] ? count(e) : MER_SIM_MAX_PAIRS + 1; }
    std::size_t head_length(std::size_t e) const {
        return count(e) < MER_SIM_HEAD_CODES ? count(e) : MER_SIM_HEAD_CODES;
    }
};

// Walks the group twice: once to size the records, once to fill them. False without memory.
bool read_group(const mer_lex *lex, const std::uint8_t group[2], KeyOrder &k) {
    mer_lex_cursor cur;
    mer_lex_cursor_init(&cur, lex);
    walk_group(&cur, group, true, [&](mer_lex_cursor *c, bool) {
        ++k.entries;
        k.bytes += entry_code_length(c) + std::strlen(reinterpret_cast<const char *>(c->attrs)) + 3;
    });
    if (k.bytes > 0x7FFFFFFFu)
        return false;
    k.data = static_cast<std::uint8_t *>(mer_alloc(k.bytes + 1));
    k.offsets = static_cast<std::uint32_t *>(mer_alloc((k.entries + 1) * sizeof(std::uint32_t)));
    k.regular = static_cast<std::uint8_t *>(mer_alloc(k.entries + 1));
    if (!k.data || !k.offsets || !k.regular)
        return false;
    std::size_t i = 0, at = 0;
    mer_lex_cursor_init(&cur, lex);
    walk_group(&cur, group, true, [&](mer_lex_cursor *c, bool) {
        const std::size_t cl = entry_code_length(c);
        const std::size_t al = std::strlen(reinterpret_cast<const char *>(c->attrs));
        if (i >= k.entries || at + cl + al + 3 > k.bytes)
            return; // the second walk met more than the first: the records end here
        std::uint8_t *codes = k.data + at + 1;
        std::memcpy(codes, c->key + 2, cl);
        codes[cl] = 0;
        std::memcpy(codes + cl + 1, c->attrs, al + 1);
        std::uint8_t head[MER_SIM_HEAD_CODES];
        const std::size_t count = mer_phon_sim_count(codes, lex->phon, head, MER_SIM_MAX_PAIRS);
        const std::size_t h = count < MER_SIM_HEAD_CODES ? count : MER_SIM_HEAD_CODES;
        codes[-1] = static_cast<std::uint8_t>(count);
        k.regular[i] = std::memcmp(head, codes, h) == 0;
        k.offsets[i] = static_cast<std::uint32_t>(at + 1);
        at += cl + al + 3;
        ++i;
    });
    k.entries = i;
    return true;
}

// The group's table from its records. Null without memory.
mer_lex_group_table *build_group_table(const mer_lex *lex, const std::uint8_t group[2]) {
    KeyOrder k;
    if (!read_group(lex, group, k))
        return nullptr;
    const std::size_t n = k.entries;
    auto *order = static_cast<std::uint32_t *>(mer_alloc((n + 1) * sizeof(std::uint32_t)));
    if (!order)
        return nullptr;
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<std::uint32_t>(i);
    // Runs by count (the entries counted at the visit last), heads in byte order, key order.
    std::sort(order, order + n, [&k](std::uint32_t a, std::uint32_t b) {
        const std::size_t ra = k.run(a), rb = k.run(b);
        if (ra != rb)
            return ra < rb;
        if (ra <= MER_SIM_MAX_PAIRS) {
            const int c =
                std::memcmp(k.data + k.offsets[a], k.data + k.offsets[b], k.head_length(a));
            if (c != 0)
                return c < 0;
        }
        return a < b;
    });
    const std::size_t head = align8(sizeof(mer_lex_group_table));
    const std::size_t words = align8(3 * n * sizeof(std::uint32_t));
    const std::size_t bytes = head + words + align8(n) + k.bytes + 1;
    auto *raw = bytes <= 0xFFFFFFFFu ? static_cast<std::uint8_t *>(mer_alloc(bytes)) : nullptr;
    if (!raw) {
        mer_free(order);
        return nullptr;
    }
    auto *t = reinterpret_cast<mer_lex_group_table *>(raw);
    auto *offsets = reinterpret_cast<std::uint32_t *>(raw + head);
    std::uint32_t *ordinals = offsets + n, *by_ordinal = ordinals + n;
    std::uint8_t *shared = raw + head + words;
    std::uint8_t *data = shared + align8(n);
    t->entries = static_cast<std::uint32_t>(n);
    t->bytes = static_cast<std::uint32_t>(bytes);
    t->offsets = offsets;
    t->ordinals = ordinals;
    t->shared = shared;
    t->by_ordinal = by_ordinal;
    t->data = data;
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t e = order[i];
        const std::uint8_t *from = k.data + k.offsets[e] - 1;
        const std::size_t cl = std::strlen(reinterpret_cast<const char *>(from + 1));
        const std::size_t al = std::strlen(reinterpret_cast<const char *>(from + cl + 2));
        std::memcpy(data + at, from, cl + al + 3);
        offsets[i] = by_ordinal[e] = static_cast<std::uint32_t>(at + 1);
        ordinals[i] = e;
        shared[i] = 0;
        if (i > 0 && k.run(order[i - 1]) == k.run(e) && k.run(e) <= MER_SIM_MAX_PAIRS) {
            const std::uint8_t *a = data + offsets[i - 1], *b = data + offsets[i];
            const std::size_t h = k.head_length(e);
            std::size_t q = 0;
            while (q < h && a[q] == b[q])
                ++q;
            shared[i] = static_cast<std::uint8_t>(q);
        }
        at += cl + al + 3;
    }
    std::size_t i = 0;
    for (std::size_t c = 0; c <= MER_SIM_MAX_PAIRS + 1; ++c) {
        t->run_start[c] = static_cast<std::uint32_t>(i);
        while (i < n && k.run(order[i]) == c)
            ++i;
    }
    mer_free(order);
    return t;
}

// The table of a group, made on first use; null when the group has no slot or memory ran out.
const mer_lex_group_table *group_table(const mer_lex *lex, const std::uint8_t group[2]) {
    const long slot = group_slot(lex, group);
    if (slot < 0)
        return nullptr;
    mer_lex_group_slot *slots = slots_of(lex->group_tables, lex->phon->ng);
    if (!slots)
        return nullptr;
    return made_once(
        slots[slot], [&] { return build_group_table(lex, group); },
        [](mer_lex_group_table *t) { mer_free(t); });
}

// Marks an entry that passed the first steps of the measure: its bit in key order.
struct Passed {
    std::uint64_t *bits;
    const std::uint32_t *ordinals; // of the run being measured
};

void mark_passed(std::uint32_t position, void *context) {
    auto *p = static_cast<Passed *>(context);
    const std::uint32_t e = p->ordinals[position];
    p->bits[e / 64] |= std::uint64_t(1) << (e % 64);
}

// The attribute string of an entry's record, after its letter codes.
const std::uint8_t *attributes_of(const std::uint8_t *codes) {
    return codes + std::strlen(reinterpret_cast<const char *>(codes)) + 1;
}

// The whole measure on one entry and its offer when it passes.
void measure_entry(const std::uint8_t *codes, mer_phon_sim *sim) {
    mer_phon_sim_candidate(codes, attributes_of(codes), sim, nullptr);
}

// The measure's later steps on an entry that passed the first two, and its offer. With weights
// the score of the first steps is replaced by the weighted one, so it need not be known.
void finish_entry(const std::uint8_t *codes, mer_phon_sim *sim) {
    if (!sim->phon->weight_fwd[sim->table]) {
        measure_entry(codes, sim);
        return;
    }
    std::uint32_t score = 0;
    if (mer_phon_sim_rest(codes, sim, &score))
        return;
    mer_phon_sim_offer(codes, attributes_of(codes), score, sim);
}

// The visit over a group's table. The first two steps of the measure refuse or pass an entry
// whatever came before it (their threshold is fixed by the set-up), so they run over the runs
// of the right counts; the entries that pass them are then measured on and offered in key
// order, as the walk offers them, since the later steps and the offers depend on the
// threshold that earlier offers raised. The entries counted at the visit are measured whole.
void visit_table(const mer_lex_group_table *t, mer_phon_sim *sim) {
    const std::size_t words = (std::size_t(t->entries) + 63) / 64;
    auto *bits = static_cast<std::uint64_t *>(mer_alloc((2 * words + 1) * sizeof(std::uint64_t)));
    if (!bits) {
        // Without room for the marks every entry is measured in key order.
        for (std::uint32_t e = 0; e < t->entries; ++e)
            measure_entry(t->data + t->by_ordinal[e], sim);
        return;
    }
    std::uint64_t *whole = bits + words;
    Passed passed{bits, t->ordinals};
    for (std::size_t c = 0; c <= MER_SIM_MAX_PAIRS; ++c) {
        const std::uint32_t from = t->run_start[c], to = t->run_start[c + 1];
        passed.ordinals = t->ordinals + from;
        if (from < to)
            mer_phon_sim_head_run(c, t->data, t->offsets + from, t->shared + from, to - from, sim,
                                  mark_passed, &passed);
    }
    Passed counted{whole, t->ordinals};
    for (std::uint32_t i = t->run_start[MER_SIM_MAX_PAIRS + 1]; i < t->entries; ++i)
        mark_passed(i, &counted);
    for (std::size_t w = 0; w < words; ++w)
        for (std::uint64_t b = bits[w] | whole[w]; b; b &= b - 1) {
            const unsigned at = static_cast<unsigned>(__builtin_ctzll(b));
            const std::uint8_t *codes = t->data + t->by_ordinal[64 * w + at];
            if (whole[w] >> at & 1)
                measure_entry(codes, sim);
            else
                finish_entry(codes, sim);
        }
    mer_free(bits);
}

} // namespace

std::size_t mer_lex_group_bytes(const mer_lex *lex) {
    const mer_lex_group_slot *slots =
        lex ? lex->group_tables.load(std::memory_order_acquire) : nullptr;
    if (!slots)
        return 0;
    std::size_t bytes = sizeof(mer_lex_group_slot) * lex->phon->ng;
    for (std::uint32_t g = 0; g < lex->phon->ng; ++g)
        if (const mer_lex_group_table *t = slots[g].load(std::memory_order_acquire))
            bytes += t->bytes;
    return bytes;
}

void mer_lex_visit_group(mer_lex_cursor *cur, const std::uint8_t group[2], mer_phon_sim *sim) {
    if (cur && cur->lex && !cur->lex->walk_visit) {
        if (const mer_lex_group_table *t = group_table(cur->lex, group)) {
            visit_table(t, sim);
            return;
        }
    }
    // The attributes of an entry are read only for a candidate that passes the measure.
    walk_group(cur, group, false, [sim](mer_lex_cursor *c, bool attributes_read) {
        std::uint32_t score;
        if (mer_phon_sim_measure(c->key + 2, sim, &score) == 0) {
            if (!attributes_read)
                parse_attributes(c);
            mer_phon_sim_offer(c->key + 2, c->attrs, score, sim);
        }
    });
}

void mer_lex_visit(const std::uint8_t *word, std::uint32_t kind, void *handle,
                   mer_score_fn callback, void *context) {
    const auto *lex = static_cast<const mer_lex *>(handle);
    if (!lex || !word || !*word)
        return;
    mer_phon_sim sim;
    std::uint8_t group[3];
    mer_phon_sim_setup(word, lex->flags & MER_LEX_FIXED_GROUP, lex->phon, callback, context, &sim,
                       group);
    mer_lex_cursor cur;
    mer_lex_cursor_init(&cur, lex);
    if (lex->morph)
        mer_morph_visit(word, kind, group, &cur, &sim);
    else if (lex->hooks && lex->hooks->visit)
        lex->hooks->visit(word, kind, group, &cur, &sim);
    else
        mer_lex_visit_group(&cur, group, &sim);
}

} // namespace quorlex
