// The main lexicon (handle kind 3): a compressed, sorted list of words in 1024-byte blocks, read
// into memory at open. Every word is stored under its phonetic key, so that words of one
// phonetic group lie together; the lookup core decodes entries, finds words (with the
// accent-tolerant retry), walks entries in key order and visits a group for correction.
// Concurrency: A main lexicon is read-only after its open: any threads may look words up in it at
// once, each with its own cursor.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"

namespace quorlex {

constexpr std::uint8_t MER_KIND_MAIN_LEXICON = 3;

// Lexicon flags.
constexpr std::uint16_t MER_LEX_FIXED_GROUP = 0x0002;
constexpr std::uint16_t MER_LEX_THESAURUS = 0x0040;
constexpr std::uint16_t MER_LEX_PACKED_ATTRIBUTES = 0x0200;
constexpr std::uint16_t MER_LEX_SECTION_MASK = 0x0400;
constexpr std::uint16_t MER_LEX_MORPHOLOGY = 0x0800;
constexpr std::uint16_t MER_LEX_DEFAULT_ATTRIBUTE_2 = 0x1000;

constexpr std::uint16_t MER_LEX_MIN_VERSION = 1280;

// Lookup modes: MER_LOOKUP_ACCENT_RETRY allows the accent-tolerant retry of the word lookup.
constexpr std::uint32_t MER_LOOKUP_EXACT = 0;
constexpr std::uint32_t MER_LOOKUP_ACCENT_RETRY = 2;

constexpr std::size_t MER_LEX_KEY_MAX = 219;
constexpr std::size_t MER_LEX_ATTR_MAX = 16;
constexpr std::size_t MER_LEX_NAME_MAX = 100;

struct mer_morph; // morphology table, morphology.h
struct mer_lex;
struct mer_lex_cursor;

// The language's own lookup and candidate visit of a main lexicon, installed when it opens
// (engine/rules/language_lexicon.h). A lexicon without them, or whose hook is null, uses the
// word lookup and the plain group visit; a morphology table goes before both.
typedef int (*mer_lex_lookup_fn)(mer_lex_cursor *cur, const std::uint8_t *word,
                                 std::uint32_t flags);
typedef void (*mer_lex_visit_fn)(const std::uint8_t *word, std::uint32_t kind,
                                 const std::uint8_t group[2], mer_lex_cursor *cur,
                                 mer_phon_sim *sim);
struct mer_lex_hooks {
    mer_lex_lookup_fn lookup;
    mer_lex_visit_fn visit;
};

// The entry indexes of the data blocks, made on first use (one slot per block).
struct mer_lex_block_index;
using mer_lex_index_slot = std::atomic<mer_lex_block_index *>;

// The candidate visit's table of one phonetic group, made on the group's first visit.
struct mer_lex_group_table;
using mer_lex_group_slot = std::atomic<mer_lex_group_table *>;

// What a main lexicon loads: read-only after its open, so any number of threads may look words
// up in it at once, each with its own cursor. The entry indexes are made on first use; a thread
// that makes one stores it only when no other thread stored it first.
struct mer_lex {
    std::uint8_t kind; // 3
    std::uint8_t language;
    std::FILE *file;
    std::uint32_t start; // start block of the lexicon in the file
    std::uint16_t version;
    std::uint16_t flags;
    std::uint16_t n6;                // section base size
    std::uint16_t nf;                // fragment count
    std::uint16_t nd;                // digram count
    std::uint16_t nb;                // block count
    std::uint32_t ns;                // string block size
    std::uint8_t *frag_cut;          // nf removal counts
    const std::uint8_t **frags;      // nf fragment strings (into strings)
    std::uint8_t *digrams;           // 2 x nd bytes
    const std::uint8_t **block_keys; // nb block keys (into strings)
    std::uint16_t *block_key_len;    // nb lengths of the block keys up to their first 255
    std::uint64_t *block_key_prefix; // nb first eight bytes of those, big-endian, zero-padded
    std::uint8_t *strings;           // string block, NUL-terminated at ns
    std::uint32_t first_block;       // D
    const std::uint8_t *blocks;      // the nb data blocks, read at open or in a caller's map
    int blocks_owned;                // 1 when `blocks` was read at open (and is freed)
    char name[MER_LEX_NAME_MAX];
    const mer_phon *phon; // not owned
    mer_cache *cache;     // not owned; the open asks for one, lookups read the blocks above

    mer_morph *morph;           // optional morphology table
    const mer_lex_hooks *hooks; // the language's lookup and visit, null for the plain ones

    // Entry indexes of the data blocks (nb slots, made on the first search): for every few
    // entries of a block the decoder's state, so that a search decodes only a few entries.
    mutable std::atomic<mer_lex_index_slot *> block_index;
    // The tables of the candidate visit (one slot per group string of the phonetic data, made
    // on a group's first visit): every entry of the group in key order with its letter codes,
    // attributes and the length the similarity measure gives it, so that a visit decodes
    // nothing and passes over the entries whose length rules them out.
    mutable std::atomic<mer_lex_group_slot *> group_tables;
    // 1: visit a group by walking its entries, without its table (the visit the tables must
    // agree with; for tests and measurements). Set before the first visit.
    int walk_visit;
    // 1: search every block section by section without an entry index (the plain search the
    // index must agree with; for tests and measurements). Set before the first lookup.
    int section_search;
};

// The state of one walk through a main lexicon: where it stands (block, section, key) and the
// current entry's attributes. The caller owns it (on the stack); one cursor serves one thread.
struct mer_lex_cursor {
    const mer_lex *lex;
    std::uint32_t mode; // lookup mode

    std::uint32_t cur_block; // index of the current block, nb when none
    std::uint8_t cur_mask;   // section mask of the current block
    std::uint16_t pos;       // position of the next code in the block
    std::uint16_t section_starts[8];
    std::uint8_t section_count;
    std::uint8_t next_section;             // index of the next section start not yet reached
    std::uint8_t key[MER_LEX_KEY_MAX + 2]; // current key (group bytes first), NUL-terminated
    std::uint16_t key_len;
    std::uint8_t attrs[MER_LEX_ATTR_MAX + 1]; // attribute string of the current entry
    std::uint8_t attr_len;
    std::uint32_t word_class; // class with its top bit, 0 when none
    std::uint32_t ordinal;    // ordinal of the current entry in its block (block key: 0)
    int has_entry;            // 1 when the cursor stands on an entry
    std::uint16_t run_at;     // index of the current key's literal run code 4, 0 when none
    std::uint16_t unit_at;    // index of the current key's first 255, MER_LEX_KEY_MAX + 2 when none
    std::uint16_t kept;       // bytes the current key kept from the previous one
};

// Sets a cursor up on a lexicon, standing on no entry, with the accent-tolerant retry allowed.
void mer_lex_cursor_init(mer_lex_cursor *cur, const mer_lex *lex);

// Opens a main lexicon over an open stream, which the lexicon owns from then on (closed on
// failure too), with the given language hooks (may be null). Status: 0 fine, 1 no memory,
// 2 cannot open, 3 short read or failed seek, 4 wrong phonetic data or block keys out of
// order, 5 version, 6 language. The opens by path, which install the hooks of the lexicon's
// language, are in engine/rules/language_lexicon.h.
mer_lex *mer_lex_open_file(std::FILE *file, std::uint32_t start_block, mer_cache *cache,
                           const mer_phon *phon, const mer_lex_hooks *hooks, std::uint32_t *status);
// The same over a read-only map of the whole file (`map_size` bytes, kept by the caller until
// the lexicon is closed): the data blocks are read in the map instead of being copied at open.
// A null map reads them as mer_lex_open_file does.
mer_lex *mer_lex_open_mapped(std::FILE *file, std::uint32_t start_block, mer_cache *cache,
                             const mer_phon *phon, const mer_lex_hooks *hooks,
                             const std::uint8_t *map, std::uint64_t map_size,
                             std::uint32_t *status);
// Writes back and drops the lexicon's blocks, closes the file and frees the handle.
void mer_lexclose(mer_lex *lex);

// Block search: 1 when an entry with exactly this key (NUL-terminated) exists and the cursor
// stands on it, 2 when the search passed its place, 0 when the entries ran out or a block could
// not be read. With `load` 0 a key equal to a block key is found without reading the block.
int mer_lex_search(mer_lex_cursor *cur, const std::uint8_t *key, int load);
// Next entry in key order: 1 and the cursor on it, 0 after the last or on a bad block.
int mer_lex_next(mer_lex_cursor *cur);
// Word lookup: 1 found, 2 found by the accent-tolerant retry, 0 not found.
int mer_lex_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags);
// Checked lookup: the language's lookup with the lookup mode temporarily set to `mode`.
int mer_lex_checked_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags,
                           std::uint32_t mode);
// The language's lookup: the stem lookup with a morphology table, else the installed hook,
// else the word lookup.
int mer_lex_language_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags);
// Search-path find: 1 when the word's normal form is found with an attribute that the form
// check accepts for the word's form flags.
int mer_lex_find(const std::uint8_t *word, void *handle, std::uint32_t *attribute,
                 std::uint32_t *variant);
// The cursor of the calling thread's last search-path find, when that find was on this
// lexicon (verification reads the entry it stopped at); null otherwise.
const mer_lex_cursor *mer_lex_last_find(const mer_lex *lex);
// Entry by number: the first attribute of entry `ordinal` of block `block`, its word in 8-bit
// form in `word`; 0 when there is no such entry.
std::uint32_t mer_lex_entry(const mer_lex *lex, std::uint32_t block, std::uint32_t ordinal,
                            std::uint8_t *word, std::size_t capacity);
// A hint before reading entries by number: asks the processor for the memory that
// mer_lex_entry will read for the entry. Stage 0 fetches its index point and block head, stage
// 1 (after stage 0 for every entry of a batch) what the point leads to, so that the entries of
// a batch are fetched together rather than one after the other. Reads nothing it returns.
void mer_lex_prefetch_entry(const mer_lex *lex, std::uint32_t block, std::uint32_t ordinal,
                            int stage);
// Candidate visit of the word's phonetic group for correction.
void mer_lex_visit(const std::uint8_t *word, std::uint32_t kind, void *handle,
                   mer_score_fn callback, void *context);
// Plain visit: scores every entry of `group` with a prepared similarity context.
void mer_lex_visit_group(mer_lex_cursor *cur, const std::uint8_t group[2], mer_phon_sim *sim);
// Per-entry callback of the group walk: the cursor stands on an entry of the group; when
// `attributes_read` is 0 its attributes and word class are not read yet
// (mer_lex_read_attributes reads them).
typedef void (*mer_lex_entry_fn)(mer_lex_cursor *cur, int attributes_read, void *context);
// The group walk under every group visit: calls `entry` on every entry of `group` in key order.
// With `read_all` 1 every entry's attributes are read before the callback, with 0 only the
// first's. Afterwards the cursor stands where the next-entry step leaves it.
void mer_lex_walk_group(mer_lex_cursor *cur, const std::uint8_t group[2], int read_all,
                        mer_lex_entry_fn entry, void *context);
// Reads the attribute string and word class of the entry the cursor stands on.
void mer_lex_read_attributes(mer_lex_cursor *cur);

// Accessors of the current entry.
// The current key's letter codes start after the two group bytes.
inline const std::uint8_t *mer_lex_codes(const mer_lex_cursor *cur) { return cur->key + 2; }
// The current entry's word in 8-bit form (attribute units dropped); returns its length.
std::size_t mer_lex_word(const mer_lex_cursor *cur, std::uint8_t *word, std::size_t capacity);
// Memory the block indexes made so far hold, in bytes (for measurements).
std::size_t mer_lex_index_bytes(const mer_lex *lex);
// The bytes of the candidate visit's group tables made so far.
std::size_t mer_lex_group_bytes(const mer_lex *lex);
// 1 when the current key holds a literal run (byte 4).
int mer_lex_has_run(const mer_lex_cursor *cur);

// Key comparison of the lookup: a stored byte of 255 ends the stored key.
int mer_lex_key_compare(const std::uint8_t *stored, std::size_t stored_len,
                        const std::uint8_t *key);

} // namespace quorlex
