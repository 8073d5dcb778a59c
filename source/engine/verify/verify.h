// The search path and word verification. A search path is the ordered list of dictionaries
// (word caches, core and main lexicons, clams, TRI lexicons, unidicts) that one engine service
// consults; verification asks them in order whether a word is correct in one engine language,
// compares the form in which the word was written with the stored form (the form check), and
// when the plain lookup fails tries compounds, numbers and the language's own analysis.
// Concurrency: A verification context belongs to one thread; any number may verify at once over one
// search path, which is read-only once built except that a walk refreshes a unidict item's
// language.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/lexicon/near_words.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/word.h"
#include "engine/wordlists/unidict.h"

namespace quorlex {

struct mer_verify_ctx;

// Item flags.
constexpr std::uint32_t MER_ITEM_VERIFY = 1;         // takes part in verification
constexpr std::uint32_t MER_ITEM_VERIFY_VARIANT = 2; // ... and may use the accent-tolerant retry
constexpr std::uint32_t MER_ITEM_COMPOUND = 4;       // its compound lookup is tried
constexpr std::uint32_t MER_ITEM_NEAR_WORDS = 8;     // correction's core-lexicon near words
constexpr std::uint32_t MER_ITEM_CANDIDATES = 16;    // correction's candidate visits
constexpr std::uint32_t MER_ITEM_EXCLUDE = 32;       // a match marks the word as excluded
// Item flag sets: a dictionary that takes part in everything, and one in front of the others
// whose matches also exclude the word (a user's excluded words).
constexpr std::uint32_t MER_SEARCH_DEFAULT = MER_ITEM_VERIFY | MER_ITEM_VERIFY_VARIANT |
                                             MER_ITEM_COMPOUND | MER_ITEM_NEAR_WORDS |
                                             MER_ITEM_CANDIDATES;                 // 31
constexpr std::uint32_t MER_SEARCH_FRONT = MER_SEARCH_DEFAULT | MER_ITEM_EXCLUDE; // 63

// Verification flags.
constexpr std::uint32_t MER_VERIFY_VARIANTS = 1;   // accent-tolerant and variant retries
constexpr std::uint32_t MER_VERIFY_ANY_FORM = 2;   // accept a word stored in another form
constexpr std::uint32_t MER_VERIFY_COMPOUNDS = 4;  // try compound lookup
constexpr std::uint32_t MER_VERIFY_ANALYSIS1 = 8;  // the language's analysis callback 1
constexpr std::uint32_t MER_VERIFY_ANALYSIS2 = 16; // the language's analysis callback 2
constexpr std::uint32_t MER_VERIFY_NOCASE = 32;    // case-insensitive verification
constexpr std::uint32_t MER_VERIFY_NUMBERS = 64;   // numbers and ordinals
// Verification flag sets: the spelling service's checks (variants, compounds, both analyses,
// numbers), and the same case-insensitively (the wider run-together split of correction).
constexpr std::uint32_t MER_VERIFY_SPELLING = MER_VERIFY_VARIANTS | MER_VERIFY_COMPOUNDS |
                                              MER_VERIFY_ANALYSIS1 | MER_VERIFY_ANALYSIS2 |
                                              MER_VERIFY_NUMBERS;                             // 93
constexpr std::uint32_t MER_VERIFY_SPELLING_NOCASE = MER_VERIFY_SPELLING | MER_VERIFY_NOCASE; // 125

// Result bits of a verification.
constexpr std::uint32_t MER_RESULT_VARIANT = 1;  // accent-tolerant or German "SS" retry
constexpr std::uint32_t MER_RESULT_FORM = 2;     // found in another form (flag 2)
constexpr std::uint32_t MER_RESULT_COMPOUND = 4; // compound lookup tried (and matched)
constexpr std::uint32_t MER_RESULT_ELISION = 8;  // an elision or clitic split was made
constexpr std::uint32_t MER_RESULT_HYPHEN = 16;  // split at hyphens
constexpr std::uint32_t MER_RESULT_NOCASE = 32;  // found by the case-insensitive comparison
constexpr std::uint32_t MER_RESULT_NUMBER = 64;  // accepted as a number (exactly 64)

// Marks of the verification context (one per byte of the 8-bit word).
constexpr std::size_t MER_VERIFY_MARKS = 64;
constexpr std::uint8_t MER_VMARK_FOUND = 1;
constexpr std::uint8_t MER_VMARK_FRONT = 2;    // the word's first byte when a front part split off
constexpr std::uint8_t MER_VMARK_SPLIT = 3;    // a hyphen, or the last byte of an elided part
constexpr std::uint8_t MER_VMARK_ENDING = 6;   // first letter of a split-off pronoun ending
constexpr std::uint8_t MER_VMARK_FAILED = 128; // added: the part at that split failed
constexpr std::uint8_t MER_VMARK_NOT_FOUND = 129;

// Operations of an item.
// find: (8-bit word, handle, value out, variant in/out) -> 1 when found and accepted.
typedef int (*mer_find_fn)(const char *word, void *handle, std::uint32_t *value,
                           std::uint32_t *variant);
// compound lookup: (word, handle, value out, split marks, room) -> 1 when a compound.
typedef int (*mer_compound_lookup_fn)(const std::uint8_t *word, void *handle, std::uint32_t *value,
                                      std::uint8_t *marks, std::uint32_t room);
// candidate visit: (normal word, kind flags, handle, score callback, context).
typedef void (*mer_candidate_visit_fn)(const char *word, std::uint32_t kind, void *handle,
                                       mer_score_fn callback, void *context);
// near-word visit: engine/lexicon/near_words.h.
// record find: (whole word record, handle, value out, variant in/out, language) -> 1 found.
typedef int (*mer_record_find_fn)(mer_word *word, void *handle, std::uint32_t *value,
                                  std::uint32_t *variant, std::uint32_t language);
// record visit: (handle, word record, kind flags, callback, context).
typedef void (*mer_record_visit_fn)(void *handle, mer_word *word, std::uint32_t kind,
                                    mer_word_score_fn callback, void *context);
// The checks a lookup makes first, without any lock, on a word list that changes (a word cache,
// a unidict): 0 when the item's find of the 8-bit word, or its record find of the word record,
// surely fails and leaves no found entry behind, so that the find is not made; else 1. With a
// null word: 0 when every find of the item surely fails (the list holds no word).
typedef int (*mer_may_find_fn)(const char *word, void *handle);
typedef int (*mer_may_find_record_fn)(mer_word *word, void *handle, std::uint32_t language);

struct mer_searchpath_item {
    void *handle;           // borrowed; its owner closes it
    std::uint32_t kind;     // byte 0 of the handle
    std::uint32_t language; // byte 1; a unidict's selected clam, refreshed by the iteration
    std::uint32_t rank;
    std::uint32_t flags;
    mer_find_fn find;
    mer_compound_lookup_fn compound;
    mer_candidate_visit_fn candidate_visit;
    mer_near_visit_fn near_visit;
    mer_record_find_fn record_find;
    mer_record_visit_fn record_visit;
    mer_may_find_fn may_find;               // null: the find is always made
    mer_may_find_record_fn may_find_record; // null: the record find is always made
};

struct mer_searchpath {
    std::uint64_t capacity;
    mer_searchpath_item *items;
    mer_searchpath_item *end;    // first unused item
    mer_searchpath_item *cursor; // next item of the path's own iteration (rewind/next)
};

// A walk over the items of a path that its caller owns, so that threads may walk one path at
// once. Reaching a unidict item refreshes the item's language from its unidict.
struct mer_searchpath_walk {
    mer_searchpath_item *next;
    mer_searchpath_item *end;
};

// Verify routines and analysis callbacks: 1 when the context's word is accepted.
typedef int (*mer_verify_fn)(mer_verify_ctx *ctx);

struct mer_verify_ctx {
    mer_word word;
    mer_searchpath *path; // borrowed
    std::uint32_t language;
    std::uint32_t flags;
    mer_verify_fn verify;
    mer_verify_fn analysis1;
    mer_verify_fn analysis2;
    std::uint32_t detail; // 1 when the final full stop belongs to the word
    std::uint8_t marks[MER_VERIFY_MARKS];
    mer_searchpath_item *matched;
    std::uint32_t result;
    std::uint32_t stored_form;
    std::uint32_t excluded;
};

// Search path.
mer_searchpath *mer_searchpath_create(std::uint64_t count);
int mer_searchpath_add(void *handle, std::uint32_t rank, std::uint32_t flags, mer_searchpath *path);
void mer_searchpath_free(mer_searchpath *path);
// The path's own iteration, for a single caller.
void mer_searchpath_rewind(mer_searchpath *path);
mer_searchpath_item *mer_searchpath_next(mer_searchpath *path);
// A walk of the caller's own from the first item (a null path gives an empty walk).
void mer_searchpath_walk_start(const mer_searchpath *path, mer_searchpath_walk *walk);
mer_searchpath_item *mer_searchpath_walk_next(mer_searchpath_walk *walk);
// Number of items in use.
std::size_t mer_searchpath_count(const mer_searchpath *path);

// Verification.
void mer_verify_init(mer_searchpath *path, std::uint32_t flags, std::uint32_t language,
                     mer_verify_ctx *ctx);
int mer_verify(const char *word, mer_verify_ctx *ctx, std::uint32_t *detail);
int mer_u_verify(const std::uint16_t *word, mer_verify_ctx *ctx, std::uint32_t *detail);
// Verification of the word already set into the context.
int mer_verify_word(mer_verify_ctx *ctx, std::uint32_t *detail);
// The default verify routine.
int mer_verify_base(mer_verify_ctx *ctx);
// Verifies the part of the context's 8-bit word from a byte offset on.
int mer_verify_at(mer_verify_ctx *ctx, std::uint32_t offset);
// Looks a part of the context's 8-bit word up in the items of the path.
int mer_searchpath_lookup(mer_verify_ctx *ctx, const char *part);

} // namespace quorlex
