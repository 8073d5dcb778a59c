/*
 * Reads a trie lexicon from its file through a paged reader and answers exact lookups, searches
 * for word parts and full walks. Opening parses the header and the small tables that node bytes
 * refer to; nodes are decoded one at a time as a search reaches them. A lookup starts at the root
 * list, follows siblings to the wanted letter and goes down to its child list, where a leading end
 * node marks a complete word. Searches move the handle's one reader, so the entry points hold the
 * handle's lock. Correction visits go to the function supplied at open, which may call back into
 * the walk.
 */
#include "engine/wordlists/tri.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/handle_lock.h"
#include "engine/base/languages.h"
#include "engine/base/status.h"
#include "engine/text/wordform.h"

namespace quorlex {

namespace {

constexpr std::size_t kHeaderMax = 48;

// Every node takes at least one byte and a walk meets each node once, so more node reads than
// the file has bytes mean that its links form a loop.
std::uint64_t step_bound(const mer_hsp *h) { return h->reader.size + 1; }

// One decoded node. Sibling and child are absolute file positions; 0 can mean none because
// read_node refuses position 0. The number has a meaning for end nodes and stays 1 when none is
// stored.
struct TriNode {
    std::uint16_t character = 0;
    std::uint8_t flags = 0;
    bool end = false;
    std::uint32_t number = 1;
    std::uint64_t sibling = 0; // 0: none
    std::uint64_t child = 0;   // 0: none
};

// Numbers take one, two or four bytes. A first byte of 1 to 239 is the value itself, 240 or more
// gives the top four bits of a 12-bit value, and 0 announces three more bytes. The bytes 241, 5
// mean 256 + 5 = 261.
std::uint32_t read_var_number(mer_paged_reader *r) {
    const std::uint8_t v = mer_reader_byte(r);
    if (v == 0)
        return mer_reader_uint(r, 3);
    if (v >= 240)
        return (std::uint32_t(v & 0x0F) << 8) | mer_reader_byte(r);
    return v;
}

// A link of kind 2 (through the offset tables) or 3 (a 16-bit value, or 20 bits when the
// first byte is 240 or more); 0 for a bad table index.
std::uint64_t read_link(mer_hsp *h, int kind) {
    mer_paged_reader *r = &h->reader;
    if (kind == 2) {
        // The index byte picks an offset whose low and high halves sit in two tables. An index of
        // nc or more has no entry, and the 0 returned for it makes read_node reject the node.
        const std::uint8_t i = mer_reader_byte(r);
        if (i >= h->nc)
            return 0;
        return h->base + h->offset_lo[i] + 256u * h->offset_hi[i];
    }
    // The high byte comes first: 2, 10 leads to base + 522. Since 240 and above select the longer
    // form, the two-byte form reaches up to base + 61439.
    const std::uint8_t b1 = mer_reader_byte(r);
    if (b1 >= 240)
        return h->base + ((std::uint64_t(b1 & 0x0F) << 16) | mer_reader_uint(r, 2));
    return h->base + ((std::uint64_t(b1) << 8) | mer_reader_byte(r));
}

// Per-walk bases of relative child links, by depth.
struct Bases {
    std::uint64_t at[MER_HSP_MAX_DEPTH + 2] = {};
};

// Reads the node at `pos`; false for a node that cannot be decoded or that lies outside the
// file.
bool read_node(mer_hsp *h, std::uint64_t pos, int depth, Bases *bases, TriNode &n) {
    // The fields follow one another without lengths: character and flags, word number, count,
    // sibling link, child link. They must be read in this order, and a field must be consumed even
    // when its value is not wanted, or the later ones are read from the wrong place.
    mer_paged_reader *r = &h->reader;
    if (pos == 0 || pos >= h->reader.size)
        return false;
    // Cleared here and tested once after the last field, so the single reads in between need no
    // check of their own. Values read past the end are discarded with the node.
    r->past_end = false;
    mer_reader_seek(r, pos);
    const std::uint8_t b = mer_reader_byte(r);
    // Bytes below 224 stand for a character and flags from the node tables. Higher bytes carry
    // five flag bits themselves and are followed by the character, which in a wide lexicon takes
    // one byte, two for 12 bits or three for 16 bits.
    if (b < 224) {
        if (b >= h->nd)
            return false;
        n.character = h->node_char[b];
        n.flags = h->node_flags[b];
    } else {
        n.flags = b & 31;
        const std::uint8_t c = mer_reader_byte(r);
        if (h->wide && c == 0)
            n.character = static_cast<std::uint16_t>(mer_reader_uint(r, 2));
        else if (h->wide && c >= 240)
            n.character = static_cast<std::uint16_t>(((c & 0x0F) << 8) | mer_reader_byte(r));
        else
            n.character = c;
    }
    n.end = n.character == 0 && (n.flags & MER_HSP_END);
    n.number = 1;
    if (n.end && (n.flags & MER_HSP_NUMBER))
        n.number = read_var_number(r);
    // The count is dropped, but reading it moves the reader on to the links.
    if (n.flags & MER_HSP_COUNT)
        read_var_number(r);
    const int sibling_kind = n.flags & MER_HSP_SIBLING_MASK;
    const int child_kind = (n.flags & MER_HSP_CHILD_MASK) >> MER_HSP_CHILD_SHIFT;
    n.sibling = 0;
    if (sibling_kind >= 2 && (n.sibling = read_link(h, sibling_kind)) == 0)
        return false;
    n.child = 0;
    if (!n.end) {
        if (child_kind == 1) {
            // The first relative link at a depth counts from the byte after its number, later ones
            // from the child reached by the one before. If that byte is at 100, the numbers 10 and
            // 5 lead to 110 and 115. With MER_HSP_OPT_ABSOLUTE the link counts from its own place
            // each time. A node must therefore not be read twice with the same bases.
            const std::uint32_t v = read_var_number(r);
            std::uint64_t from = r->position;
            const int d = depth < 0 ? 0 : (depth > MER_HSP_MAX_DEPTH ? MER_HSP_MAX_DEPTH : depth);
            if (!(h->options & MER_HSP_OPT_ABSOLUTE) && bases != nullptr && bases->at[d] != 0)
                from = bases->at[d];
            n.child = from + v;
            if (bases != nullptr)
                bases->at[d] = n.child;
        } else if (child_kind == 2 || child_kind == 3) {
            if ((n.child = read_link(h, child_kind)) == 0)
                return false;
        }
    }
    if (r->past_end)
        return false;
    // Taken after all fields, because "right after this node" means after the links as well.
    const std::uint64_t after = r->position;
    // "Right after this node" can hold the sibling or the first child, never both.
    if (sibling_kind == 1 && child_kind == 0 && !n.end)
        return false;
    if (sibling_kind == 1)
        n.sibling = after;
    if (child_kind == 0 && !n.end)
        n.child = after;
    return true;
}

// Finds the node of `character` in the sibling list at `pos`.
bool find_in_list(mer_hsp *h, std::uint64_t pos, int depth, std::uint16_t character, Bases &bases,
                  std::uint64_t &steps, TriNode &out) {
    // The list is scanned from its start with no assumption that it is sorted. Skipped nodes still
    // update the bases, on which later relative links depend. The step count runs on across the
    // levels of one lookup, and out is meaningful just when the result is true.
    while (pos != 0) {
        if (++steps > step_bound(h))
            return false;
        if (!read_node(h, pos, depth, &bases, out))
            return false;
        if (!out.end && out.character == character)
            return true;
        pos = out.sibling;
    }
    return false;
}

// Whether the list at `pos` starts with an end node, and its word number.
bool ends_word(mer_hsp *h, std::uint64_t pos, int depth, std::uint32_t &number) {
    TriNode n;
    // Passes no bases, because the caller may go on to read this same node with find_in_list and
    // its relative link would then be added twice. Looks at the first node alone and leaves number
    // untouched when that is no end node.
    if (pos == 0 || !read_node(h, pos, depth, nullptr, n) || !n.end)
        return false;
    number = n.number;
    return true;
}

// Goes depth first: a letter is entered, the list below it is walked, then its sibling follows.
// Recursion stops at MER_HSP_MAX_DEPTH. False means a bad node or a loop and ends the whole walk,
// but words already handed to the visitor stay delivered.
bool walk_list(mer_hsp *h, std::uint64_t pos, int depth, mer_hsp_visitor &visitor, Bases &bases,
               std::uint64_t &steps) {
    while (pos != 0) {
        if (++steps > step_bound(h))
            return false;
        TriNode n;
        if (!read_node(h, pos, depth, &bases, n))
            return false;
        if (n.end) {
            visitor.word(n.number, depth);
        } else if (depth < MER_HSP_MAX_DEPTH && visitor.enter(n.character, depth) && n.child != 0) {
            if (!walk_list(h, n.child, depth + 1, visitor, bases, steps))
                return false;
        }
        pos = n.sibling;
    }
    return true;
}

// Takes over the stream: it ends up in the handle or is closed on failure.
mer_hsp *open_stream(std::FILE *stream, std::uint32_t start, mer_cache *cache, mer_fca *fca,
                     mer_fca_lookup_fn lookup, std::uint32_t *status) {
    mer_hsp *h = new (std::nothrow) mer_hsp();
    if (h == nullptr) {
        mer_fclose(stream);
        *status = ERR_ALLOC;
        return nullptr;
    }
    h->kind = MER_KIND_TRI;
    h->stream = stream;
    h->fca = fca;
    h->fca_lookup = lookup;
    h->start = start;
    // From here on a failure is undone by mer_hspclose, which also closes the stream, so the
    // stream must be in the handle before the first use of fail.
    auto fail = [&](std::uint32_t code) -> mer_hsp * {
        mer_hspclose(h);
        *status = code;
        return nullptr;
    };
    if (!mer_reader_init(&h->reader, stream, cache))
        return fail(ERR_IO);
    std::uint8_t header[kHeaderMax] = {};
    if (mer_fseek(stream, start) != 0)
        return fail(ERR_IO);
    // A short read is no error by itself, since the reader is bounded by what arrived. The fields
    // take 32 bytes in versions 1 and 2 and 40 bytes in version 3, whose value a is 24 bits wide
    // instead of 16.
    const std::size_t got = mer_fread(header, sizeof header, stream);
    ByteReader r(header, got);
    char tag[4];
    if (!r.bytes(tag, 4) || std::memcmp(tag, "TRI", 3) != 0 || tag[3] < '1' || tag[3] > '3')
        return fail(ERR_IO);
    h->version = tag[3] - '0';
    std::uint16_t a16 = 0, c = 0, nc = 0, d = 0;
    std::uint32_t a = 0, b = 0;
    std::uint8_t nd = 0, language = 0, skip8 = 0;
    bool ok = r.skip(4) && r.u16le(h->language_count);
    if (ok && h->version == 3) {
        std::uint8_t options = 0;
        ok = r.u8(options) && r.skip(1) && r.u24le(h->v3_value) && r.skip(1) && r.u24le(a) &&
             r.skip(1);
        h->options = options;
    } else if (ok) {
        ok = r.u16le(a16);
        a = a16;
    }
    ok = ok && r.u24le(b) && r.skip(1) && r.u16le(c) && r.u16le(nc) && r.u16le(d) && r.u8(nd) &&
         r.u8(skip8) && r.skip(2) && r.u8(language) && r.skip(1) && r.skip(4);
    // The limits on nc and nd match the arrays filled below: 2 x 256 offset bytes and up to 3 x
    // 224 node bytes. Language 0 passes.
    if (!ok || h->language_count > 64 || language > MER_LANG_COUNT || nc > 256 || nd > 224)
        return fail(ERR_IO);
    h->language = language;
    h->wide = h->version == 2 || (h->version == 3 && (h->options & MER_HSP_OPT_WIDE));
    // Links count from base, while the root position counts from start. Both become file positions
    // here, so the node code needs no further knowledge of where the lexicon begins.
    h->base = start + std::uint64_t(a);
    h->root = start + std::uint64_t(b);
    h->nc = nc;
    h->nd = nd;
    const std::uint64_t size = h->reader.size;
    if (h->root >= size || h->base > size)
        return fail(ERR_IO);
    if (nc > 0) {
        std::uint8_t tables[512];
        if (mer_fseek(stream, start + c) != 0 || !mer_fread_exact(tables, 2u * nc, stream))
            return fail(ERR_IO);
        // The table holds all the low bytes first and then all the high bytes, not pairs.
        std::memcpy(h->offset_lo, tables, nc);
        std::memcpy(h->offset_hi, tables + nc, nc);
    }
    if (nd > 0) {
        std::uint8_t tables[3 * 224];
        const std::size_t n = (h->wide ? 3u : 2u) * nd;
        if (mer_fseek(stream, start + d) != 0 || !mer_fread_exact(tables, n, stream))
            return fail(ERR_IO);
        // The tables lie one after another: low character bytes, high character bytes if wide,
        // flags. With nd = 10 the flags begin at byte 20 in a wide lexicon and at byte 10
        // otherwise.
        for (int i = 0; i < nd; ++i) {
            h->node_char[i] = tables[i];
            if (h->wide)
                h->node_char[i] = static_cast<std::uint16_t>(h->node_char[i] | tables[nd + i] << 8);
            h->node_flags[i] = tables[(h->wide ? 2 : 1) * nd + i];
        }
    }
    if (h->version == 3 && (h->options & MER_HSP_OPT_EXTRA)) {
        // The extra block follows the header: a byte, a 24-bit size n, 4 bytes, n bytes.
        std::uint8_t head[8];
        const std::uint64_t at = start + 40;
        std::uint32_t n = 0;
        if (mer_fseek(stream, at) != 0 || !mer_fread_exact(head, sizeof head, stream) ||
            !ByteReader(head + 1, 3).u24le(n))
            return fail(ERR_IO);
        // The end is exclusive. With start 0 and n = 100 the block runs from 48 up to 148.
        h->extra_start = at + 8;
        h->extra_end = h->extra_start + n;
        if (h->extra_end > size)
            return fail(ERR_IO);
    }
    return h;
}

} // namespace

mer_hsp *mer_u_hspopen(const std::uint16_t *path, std::uint32_t start, mer_cache *cache,
                       mer_fca *fca, mer_fca_lookup_fn lookup, std::uint32_t *status) {
    return mer_hsp_open_stream(mer_fopen_u(path, MER_OPEN_READ), start, cache, fca, lookup, status);
}

mer_hsp *mer_hspopen(const char *path, std::uint32_t start, mer_cache *cache, mer_fca *fca,
                     mer_fca_lookup_fn lookup, std::uint32_t *status) {
    return mer_hsp_open_stream(mer_fopen(path, MER_OPEN_READ), start, cache, fca, lookup, status);
}

// The stream belongs to the handle from this call on and is closed even when opening fails, so the
// caller must not close it again.
mer_hsp *mer_hsp_open_stream(std::FILE *stream, std::uint32_t start, mer_cache *cache, mer_fca *fca,
                             mer_fca_lookup_fn lookup, std::uint32_t *status) {
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    if (stream == nullptr) {
        *status = ERR_OPEN;
        return nullptr;
    }
    return open_stream(stream, start, cache, fca, lookup, status);
}

// Closes the stream but leaves the cache and the FCA lexicon to their owner. No visit may run once
// that FCA lexicon has been closed.
void mer_hspclose(mer_hsp *hsp) {
    if (hsp == nullptr)
        return;
    // The cache must not keep blocks of a stream that is about to close.
    if (hsp->reader.cache != nullptr)
        mer_cache_flush(hsp->reader.cache, hsp->stream);
    mer_fclose(hsp->stream);
    delete hsp;
}

int mer_hsp_find_exact(const std::uint8_t *word, std::size_t length, mer_hsp *hsp,
                       std::uint32_t *number) {
    const HandleLock guard(hsp);
    if (hsp == nullptr || word == nullptr || length == 0 || length > MER_HSP_MAX_DEPTH)
        return 0;
    Bases bases;
    std::uint64_t steps = 0;
    std::uint64_t pos = hsp->root;
    // For "at", a is sought in the root list and t in the list below a; the list below t must then
    // begin with an end node. A letter without children cannot finish a word, so it fails at once.
    for (std::size_t i = 0; i < length; ++i) {
        TriNode n;
        if (!find_in_list(hsp, pos, static_cast<int>(i), word[i], bases, steps, n) || n.child == 0)
            return 0;
        pos = n.child;
    }
    std::uint32_t found = 1;
    if (!ends_word(hsp, pos, static_cast<int>(length), found))
        return 0;
    if (number != nullptr)
        *number = found;
    return 1;
}

// Looks up the normal form and then checks the way the word was written. Words without accents are
// not tried here, so *variant comes back as 0. When the word is not found, *attribute keeps its
// old value.
int mer_hsp_find(const char *word, mer_hsp *hsp, std::uint32_t *attribute, std::uint32_t *variant) {
    const HandleLock guard(hsp);
    if (variant != nullptr)
        *variant = 0;
    if (hsp == nullptr || word == nullptr || word[0] == 0)
        return 0;
    char normal[MER_HSP_MAX_DEPTH + 1];
    const char *text = word;
    std::uint32_t form = mer_word_normalize(word, normal, sizeof normal, hsp->language);
    if (form != 0 && std::strchr(normal, MER_PAIR_SEPARATOR) == nullptr) {
        text = normal;
    } else {
        // A normal form in two parts (or none): the word as written, as lower case.
        form = MER_FORM_LOWER;
    }
    std::uint32_t number = 0;
    if (!mer_hsp_find_exact(reinterpret_cast<const std::uint8_t *>(text), std::strlen(text), hsp,
                            &number))
        return 0;
    if (attribute != nullptr)
        *attribute = number;
    // The word number, taken as a stored form, must admit the form in which the word is
    // written; the number is reported either way.
    return mer_form_check(form, number);
}

// Follows the word letter by letter and records the number of each beginning that is itself a
// word, shortest first. It stops at the first letter with no path, so the word as a whole need not
// be stored.
std::uint32_t mer_hsp_compound_parts(const char *word, mer_hsp *hsp, std::uint32_t *numbers,
                                     std::size_t capacity, std::size_t *count) {
    const HandleLock guard(hsp);
    if (count != nullptr)
        *count = 0;
    if (hsp == nullptr || word == nullptr)
        return 0;
    if (capacity > MER_HSP_MAX_PARTS)
        capacity = MER_HSP_MAX_PARTS;
    std::uint32_t recorded[MER_HSP_MAX_PARTS];
    std::size_t n = 0;
    Bases bases;
    std::uint64_t steps = 0;
    std::uint64_t pos = hsp->root;
    const std::size_t length = std::strlen(word);
    for (std::size_t i = 0; i < length && i < MER_HSP_MAX_DEPTH && n < MER_HSP_MAX_PARTS; ++i) {
        TriNode node;
        if (!find_in_list(hsp, pos, static_cast<int>(i), static_cast<std::uint8_t>(word[i]), bases,
                          steps, node) ||
            node.child == 0)
            break;
        pos = node.child;
        std::uint32_t number = 1;
        if (ends_word(hsp, pos, static_cast<int>(i + 1), number))
            recorded[n++] = number;
    }
    // Capacity limits what is copied out and counted, not the choice below, which looks at all
    // recorded numbers.
    for (std::size_t i = 0; i < n && i < capacity && numbers != nullptr; ++i)
        numbers[i] = recorded[i];
    if (count != nullptr)
        *count = n < capacity ? n : capacity;
    // The low five bits decide. The shortest beginning with 1 wins; failing that, the longest with
    // 2, then the longest with 3. Recorded numbers 2, 34 and 3 give 34, since 34 & 31 is 2 and it
    // is the longer of the two. With no match the result is 0.
    for (std::size_t i = 0; i < n; ++i)
        if ((recorded[i] & 31) == 1)
            return recorded[i];
    for (std::uint32_t wanted : {2u, 3u})
        for (std::size_t i = n; i-- > 0;)
            if ((recorded[i] & 31) == wanted)
                return recorded[i];
    return 0;
}

int mer_hsp_visit(const char *word, std::uint32_t, mer_hsp *hsp, mer_score_fn callback,
                  void *context) {
    const HandleLock guard(hsp);
    if (hsp == nullptr || word == nullptr || hsp->fca == nullptr || hsp->fca_lookup == nullptr)
        return 0;
    // The lock stays held during the lookup. mer_fca_lookup calls mer_hsp_walk, which takes it
    // again on the same thread, so the lock must allow re-entry.
    return hsp->fca_lookup(hsp->fca, hsp, callback, reinterpret_cast<const std::uint8_t *>(word),
                           context);
}

int mer_hsp_walk(mer_hsp *hsp, mer_hsp_visitor &visitor) {
    const HandleLock guard(hsp);
    if (hsp == nullptr)
        return 0;
    // Bases and step count start fresh for each walk, because relative links depend on the nodes
    // read before them in the same walk.
    Bases bases;
    std::uint64_t steps = 0;
    return walk_list(hsp, hsp->root, 0, visitor, bases, steps) ? 1 : 0;
}

} // namespace quorlex
