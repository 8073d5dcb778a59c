// TRI lexicons: a word list stored as a compressed trie that the engine walks in place through
// the paged reader. Its spelling correction comes from the companion FCA lexicon.
// Concurrency: Any threads at once: the lookups of one TRI lexicon share its reader and take its
// own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/base/page_cache.h"
#include "engine/base/paged_reader.h"
#include "engine/lexicon/phonetic.h"
#include "engine/wordlists/fca.h"

namespace quorlex {

constexpr std::uint8_t MER_KIND_TRI = 8;

// Longest word the trie walks hold.
constexpr int MER_HSP_MAX_DEPTH = 64;
// Prefixes recorded by the compound part lookup.
constexpr int MER_HSP_MAX_PARTS = 12;

// Node flags.
constexpr std::uint8_t MER_HSP_END = 0x80;    // end node (character 0)
constexpr std::uint8_t MER_HSP_NUMBER = 0x40; // with MER_HSP_END: a word number follows
constexpr std::uint8_t MER_HSP_COUNT = 0x04;  // a count of the words below follows
constexpr std::uint8_t MER_HSP_SIBLING_MASK = 0x03;
constexpr std::uint8_t MER_HSP_CHILD_SHIFT = 3;
constexpr std::uint8_t MER_HSP_CHILD_MASK = 0x38;
// Version 3 options.
constexpr std::uint8_t MER_HSP_OPT_WIDE = 1;
constexpr std::uint8_t MER_HSP_OPT_ABSOLUTE = 2; // relative child offsets count from the number
constexpr std::uint8_t MER_HSP_OPT_EXTRA = 4;

struct mer_hsp {
    std::uint8_t kind; // 8
    std::uint8_t language;
    int version;
    std::FILE *stream;
    mer_paged_reader reader;
    std::uint64_t start; // S
    std::uint64_t base;  // A + S
    std::uint64_t root;  // B + S
    std::uint16_t language_count;
    std::uint8_t options;
    bool wide;
    std::uint32_t v3_value;
    std::uint64_t extra_start, extra_end;
    std::uint16_t nc;
    std::uint8_t offset_lo[256], offset_hi[256];
    std::uint8_t nd;
    std::uint16_t node_char[224];
    std::uint8_t node_flags[224];
    mer_fca *fca;
    mer_fca_lookup_fn fca_lookup;
    // Held by every lookup: they share the reader above (engine/base/handle_lock.h).
    mutable std::recursive_mutex lock;
};

// Opens a TRI lexicon at a start byte offset. Status 2 cannot open, 1 no memory, 3 a header
// fault (unknown tag, more than 64 languages, a language above 39, tables outside the file,
// short read).
mer_hsp *mer_u_hspopen(const std::uint16_t *path, std::uint32_t start, mer_cache *cache,
                       mer_fca *fca, mer_fca_lookup_fn lookup, std::uint32_t *status);
mer_hsp *mer_hspopen(const char *path, std::uint32_t start, mer_cache *cache, mer_fca *fca,
                     mer_fca_lookup_fn lookup, std::uint32_t *status);
// The same over an open stream, which the handle then owns (closed by mer_hspclose, also when
// the open fails).
mer_hsp *mer_hsp_open_stream(std::FILE *stream, std::uint32_t start, mer_cache *cache, mer_fca *fca,
                             mer_fca_lookup_fn lookup, std::uint32_t *status);
void mer_hspclose(mer_hsp *hsp);

// 1 when the trie holds the word's normal form (8-bit, NUL-terminated) and its word number
// (1 when it has none), taken as a stored form, admits the form in which the word is written;
// the word number goes to *attribute whenever the trie holds the word. *variant is set to 0.
int mer_hsp_find(const char *word, mer_hsp *hsp, std::uint32_t *attribute, std::uint32_t *variant);
// The same for a word taken as it is, without normalisation.
int mer_hsp_find_exact(const std::uint8_t *word, std::size_t length, mer_hsp *hsp,
                       std::uint32_t *number);
// Records the word numbers of the prefixes of the word that are words (up to `capacity`,
// at most 12) into `numbers`, their count into *count, and returns the class: the first
// number whose low five bits are 1; else the last whose low five bits are 2, else 3; else 0.
std::uint32_t mer_hsp_compound_parts(const char *word, mer_hsp *hsp, std::uint32_t *numbers,
                                     std::size_t capacity, std::size_t *count);
// The candidate visit: the companion FCA lookup; 0 without a companion.
int mer_hsp_visit(const char *word, std::uint32_t kind, mer_hsp *hsp, mer_score_fn callback,
                  void *context);

// A depth-first walk over the whole trie. `enter` receives each character node with its
// depth and returns false to skip what lies below it; `word` receives each end node with the
// word number (1 when none). The walk is bounded in steps, so a trie whose links loop ends.
struct mer_hsp_visitor {
    virtual ~mer_hsp_visitor() = default;
    virtual bool enter(std::uint16_t character, int depth) = 0;
    virtual void word(std::uint32_t number, int depth) = 0;
};
// 1 when the walk ended normally, 0 when it was cut by a fault or the step bound.
int mer_hsp_walk(mer_hsp *hsp, mer_hsp_visitor &visitor);

} // namespace quorlex
