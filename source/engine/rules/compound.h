// Compound-word decomposition: a depth-first search over the split positions of a word whose
// parts a dictionary knows, with the rules of each language (linking letters, listed prefixes,
// letters that may start a part, endings that need a linking letter, function words that may
// not end a compound, Hungarian ending stripping, the Polish and Russian prefixes, the old
// German triple consonants). The split marks it leaves are read by verification.
// Concurrency: The word tables are prepared once, under a once-flag; a decomposition context
// belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlex {

// Split marks, one byte per byte of the word.
constexpr std::uint8_t MER_MARK_PART = 1;     // first byte of a dictionary part
constexpr std::uint8_t MER_MARK_PREFIX = 2;   // first byte of a listed prefix
constexpr std::uint8_t MER_MARK_SPLIT = 3;    // a split point such as a hyphen (word analysis)
constexpr std::uint8_t MER_MARK_RESTORED = 4; // a part whose first letter also ends the one before
constexpr std::uint8_t MER_MARK_LINK = 5;     // a linking letter
constexpr std::uint8_t MER_MARK_NOT_FOUND = 129; // the rest after a fixed prefix is unknown

// Room of the marks a caller hands to the decomposition: one per byte of the longest word.
constexpr std::size_t MER_COMPOUND_MARKS = 64;
constexpr std::size_t MER_COMPOUND_NAME_MAX = 100;

struct mer_compound_ctx;

// Part lookup: (part text, lookup context, minimum length, found length out or null, 8 bytes of
// found-length bits in/out or null) -> value. Bit k of the bits: a part of k + 1 bytes starts
// at the text.
typedef std::uint32_t (*mer_part_lookup_fn)(const char *text, void *lookup_context,
                                            std::uint32_t min_length, std::uint32_t *found_length,
                                            std::uint8_t *bits);
// Decomposition of a normalised word into marks -> value (0 refused).
typedef std::uint32_t (*mer_decompose_fn)(const char *word, mer_compound_ctx *ctx,
                                          std::uint8_t *marks);
// Find of the find-based part lookup: (NUL-terminated text, find context) -> value, 0 unknown.
typedef std::uint32_t (*mer_compound_find_fn)(const char *text, void *find_context);

// Rules of a language.
typedef int (*mer_part_start_fn)(const char *text);
typedef int (*mer_last_part_fn)(const char *text);
typedef int (*mer_part_pair_fn)(const char *next, const char *part, std::uint32_t next_length);
typedef int (*mer_suffix_strip_fn)(const char *text, std::uint8_t before,
                                   std::uint32_t *stem_length);
typedef int (*mer_linking_fn)(const char *text);
typedef int (*mer_prefix_list_fn)(const char *text, std::uint8_t *bits);
typedef int (*mer_final_fn)(const char *word, std::uint32_t length, const std::uint8_t *marks,
                            const std::uint8_t *classes);

// Decomposition context, built on the caller's stack for one lookup.
struct mer_compound_ctx {
    std::uint32_t min_word; // shorter words are never decomposed
    std::uint32_t min_part; // shortest dictionary part
    void *lookup_context;
    std::uint32_t language;
    mer_part_lookup_fn part_lookup;
    mer_decompose_fn decompose;
    mer_compound_find_fn find;
    void *find_context;
    mer_part_start_fn part_start; // 1 when a part may start with the text's first two letters
    mer_last_part_fn last_part;   // 1 when the last part refuses the decomposition
    mer_part_pair_fn part_pair;   // 1 when a part and the next refuse the decomposition
    mer_suffix_strip_fn suffix_strip;
    mer_linking_fn linking;         // 1 when the byte at the text may be a linking letter
    mer_prefix_list_fn prefix_list; // 1 and bits when listed prefixes start at the text
    mer_final_fn final_test;        // 1 when the whole decomposition is acceptable
    std::uint32_t last_value;       // value of the last part found; bits 5-7 its class
    char name[MER_COMPOUND_NAME_MAX];
};

// Sets up a decomposition over a part lookup: 1, or 0 when the language has no decomposition.
int mer_compound_init_lookup(mer_compound_ctx *ctx, std::uint32_t language, void *lookup_context,
                             mer_part_lookup_fn part_lookup, const char *name);
// Sets up a decomposition over a find: a non-negative language with its rules (0 when it has
// no decomposition), a negative one for its absolute value without rules (minimum word 3,
// part 1). The part lookup is mer_compound_part_find.
int mer_compound_init_find(mer_compound_ctx *ctx, std::int32_t language, void *find_context,
                           mer_compound_find_fn find, const char *name);
// The find-based part lookup (lookup_context is the mer_compound_ctx): the longest prefix of
// at least min_length bytes that the find knows; its length goes to *found_length and bit
// (length - 1); the value when the prefix is the whole text, else 0.
std::uint32_t mer_compound_part_find(const char *text, void *lookup_context,
                                     std::uint32_t min_length, std::uint32_t *found_length,
                                     std::uint8_t *bits);
// 1 when the word is accepted as a compound; *value the decomposition's value, marks (at
// least MER_COMPOUND_MARKS bytes) the split marks. room is not used.
int mer_compound_check(const char *word, mer_compound_ctx *ctx, std::uint32_t *value,
                       std::uint8_t *marks, std::uint32_t room);
// 1 for the languages with decomposition.
int mer_compound_supported(std::uint32_t language);
// The same answer, installing the language's rules when ctx is not null.
int mer_compound_install(mer_compound_ctx *ctx, std::uint32_t language);
// The depth-first search over split positions (the decompose of most languages).
std::uint32_t mer_compound_decompose(const char *word, mer_compound_ctx *ctx, std::uint8_t *marks);
// Hungarian ending stripper: 1 and the stem length when text ends with a listed ending that
// may be taken off; before is the byte in front of text.
int mer_hu_suffix_strip(const char *text, std::uint8_t before, std::uint32_t *stem_length);

} // namespace quorlex
