// Spelling correction: proposes words for a word that verification refused. Every dictionary
// of a search path offers candidates that resemble the word; each candidate gets a score, a
// table keeps the sixteen best in score order, and the survivors are given the case and
// full-stop form of the user's word. The lists are null-terminated, in 8-bit and in UTF-16
// form, and belong to the context until its next correction or set-up.
// Concurrency: A correction context belongs to one thread; any number of contexts may correct at
// once over shared search paths and dictionaries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/lexicon/phonetic.h"
#include "engine/rules/elision.h"
#include "engine/text/word.h"

namespace quorlex {

struct mer_searchpath;
struct mer_searchpath_item;

constexpr std::uint32_t MER_CORRECT_LIVE = 0xDEDABEFEu;
constexpr std::uint32_t MER_CORRECT_CAPACITY = 16;
constexpr std::uint32_t MER_CORRECT_MAX_SCORE = 65535;

// Candidate methods (the methods mask).
constexpr std::uint32_t MER_CORRECT_NEAR_WORDS = 1;   // core-lexicon near words
constexpr std::uint32_t MER_CORRECT_VISITS = 2;       // dictionary candidate visits
constexpr std::uint32_t MER_CORRECT_NUMBERS = 4;      // numbers and ordinals
constexpr std::uint32_t MER_CORRECT_RUN_TOGETHER = 8; // run-together words
constexpr std::uint32_t MER_CORRECT_ALL = 15;
// Runs the run-together split with the wider verification flags first.
constexpr std::uint32_t MER_CORRECT_RUN_TOGETHER_WIDE = 16;

// Scores of core-lexicon near words, by the kind of difference.
constexpr std::uint32_t MER_NEAR_SCORE_SAME = 65535;
constexpr std::uint32_t MER_NEAR_SCORE_TRANSPOSED = 65526;
constexpr std::uint32_t MER_NEAR_SCORE_EXTRA = 65501;   // the word has one letter too many
constexpr std::uint32_t MER_NEAR_SCORE_MISSING = 65485; // the word lacks one letter
constexpr std::uint32_t MER_NEAR_SCORE_SUBSTITUTED = 65464;
constexpr std::uint32_t MER_NEAR_SCORE_FIRST = 65480; // the first letter substituted
// Score base of the near words re-scored after the first ranks.
constexpr std::uint32_t MER_NEAR_RESCORE_BASE = 0xDA00;

// Thresholds handed to the visits after the near words are re-scored: kept as they were (the
// default), or recomputed from the re-scored table. Keeping them lets fewer sound-alike
// candidates push the re-scored near words out, which ranks short misspellings slightly
// better; the quality benchmark measures both.
constexpr std::uint32_t MER_THRESHOLD_KEPT = 0;
constexpr std::uint32_t MER_THRESHOLD_RECOMPUTED = 1;

// One candidate. It has either its 8-bit text or, when its dictionary offered only a UTF-16
// form, its UTF-16 text.
struct mer_correct_cand {
    std::uint32_t score; // higher is better, at most 65535
    std::uint8_t form;   // the core's form flags when the candidate was entered
    std::uint8_t value;  // the stored form value its dictionary reported
    char text[MER_WORD_NATIVE];
    mer_searchpath_item *item;
    std::uint16_t utext[MER_WORD_UNICODE];
};

// Correction context, owned by the caller. Dead (no tables) until mer_correct_init.
struct mer_correct_ctx {
    mer_searchpath *path; // borrowed
    std::uint32_t language;
    std::uint32_t rescore_rank; // near words from this rank on are re-scored
    std::uint32_t score_window; // 1: the lists keep only candidates close to the best
    std::uint32_t methods;
    std::uint32_t has_splits;
    mer_lead_find_fn lead_find;
    mer_lead_check_fn lead_check;
    mer_trail_find_fn trail_find;
    mer_trail_check_fn trail_check;
    std::uint32_t live; // MER_CORRECT_LIVE while the context holds its tables

    mer_word word;
    std::uint32_t flags;
    char lead[MER_WORD_NATIVE];
    std::uint32_t lead_pos, lead_code;
    char trail[MER_WORD_NATIVE];
    std::uint32_t trail_pos, trail_code;
    char core[MER_WORD_NATIVE];
    char normal_core[MER_WORD_NATIVE];
    std::uint32_t cur_language, core_form, core_len;
    mer_searchpath_item *item; // the item being visited

    std::uint32_t count, threshold;
    std::uint32_t capacity; // 16 once set up, 0 otherwise
    mer_correct_cand *records;
    std::uint32_t *order; // capacity + 1 record numbers in rank order
    char **list;          // capacity + 1: the 8-bit results, null-terminated
    mer_searchpath_item **items;
    std::uint16_t **ulist;

    // Storage behind the lists and the default item of the number candidates.
    char *list_text;           // (capacity + 1) x 64 bytes
    std::uint16_t *ulist_text; // (capacity + 1) x 129 units
    mer_searchpath_item *default_item;
    mer_word *record_word;        // the core prepared for record visits
    std::uint32_t threshold_mode; // MER_THRESHOLD_KEPT or MER_THRESHOLD_RECOMPUTED
};

// Sets up the context (releasing its tables first when it is live) -> the capacity: 16, or 0
// when memory ran out (the context is then left without tables).
std::uint32_t mer_correct_init(mer_searchpath *path, std::uint32_t methods, std::uint32_t language,
                               mer_correct_ctx *ctx);
// Releases the tables of a live context and clears its live marker; otherwise nothing.
void mer_correct_free(mer_correct_ctx *ctx);

// Corrects a UTF-16 word -> the context's UTF-16 list (empty when nothing is found), or null
// when the word has more than 63 units or the context has no tables. flags other than 0 make
// every suggestion that would be written in lower case begin with a capital.
std::uint16_t **mer_u_correct(const std::uint16_t *word, mer_correct_ctx *ctx, std::uint32_t flags);
// Corrects an 8-bit word -> the context's 8-bit list; null for a word of more than 63 bytes
// or a context without tables.
char **mer_correct(const char *word, mer_correct_ctx *ctx, std::uint32_t flags);

// Enters a candidate (8-bit text, or null and a UTF-16 text) with its value and score into
// the table -> the threshold, the lowest score that can still enter.
std::uint32_t mer_correct_add(mer_correct_ctx *ctx, const char *text, const std::uint16_t *utext,
                              std::uint32_t value, std::uint32_t score);
// Score callbacks handed to the dictionaries' visits; context is the correction context.
// mer_correct_near enters a core-lexicon near word by its kind of nearness.
void mer_correct_score(const std::uint8_t *text, std::uint32_t value, std::uint32_t score,
                       void *context, std::uint32_t *threshold);
void mer_correct_near(const char *text, std::uint32_t value, std::uint32_t kind, void *context);
void mer_correct_word_score(const mer_word *candidate, std::uint32_t value, std::uint32_t score,
                            void *context, std::uint32_t *threshold);

// Length of the longest common subsequence of two byte strings (each at most 64 bytes used).
std::uint32_t mer_lcs_length(const char *a, const char *b);

} // namespace quorlex
