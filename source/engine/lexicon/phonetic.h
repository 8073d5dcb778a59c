// Phonetic data of a language: its letter codes, sound rules and phonetic groups, and what the
// engine derives from them for an 8-bit word: the transcription (letter, sound code pairs), the
// two-byte phonetic group, the key (group + one letter code per letter) by which lexicons and
// word lists sort their words, and the similarity measure that correction scores with.
// Concurrency: Phonetic data is read-only after its load: any threads at once, each with its own
// similarity context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quorlex {

// Letter codes with a fixed meaning in every key.
constexpr std::uint8_t MER_KEY_END = 0;    // ends a key
constexpr std::uint8_t MER_KEY_RUN = 4;    // starts a literal run (the pair (8, 11))
constexpr std::uint8_t MER_KEY_REPEAT = 5; // repeats the previous letter (the pair (9, 11))
constexpr std::uint8_t MER_KEY_FIRST_LETTER = 6;

// Letter bytes of the letter-pair table with a meaning of their own.
constexpr std::uint8_t MER_PAIR_WORD_END = 8;   // the rest of the word follows as it is
constexpr std::uint8_t MER_PAIR_REPEAT = 9;     // repeats the previous letter
constexpr std::uint8_t MER_PAIR_NO_LETTER = 11; // produces no letter
// Sound code of a letter without a rule.
constexpr std::uint8_t MER_SOUND_NONE = 11;

// Score callback of the candidate visits: (letters, attribute value, score, callback context,
// threshold in/out). The callback enters the candidate and returns the lowest score that can
// still be of use through the threshold.
typedef void (*mer_score_fn)(const std::uint8_t *text, std::uint32_t value, std::uint32_t score,
                             void *context, std::uint32_t *threshold);

struct mer_phon_pair {
    std::uint8_t letter;
    std::uint8_t sound;
};

// Phonetic data record. Kind byte 0 and the language byte come first, like every engine
// dictionary handle.
struct mer_phon {
    std::uint8_t kind;
    std::uint8_t language;
    std::uint16_t r0; // first rule number that uses a replacement string
    std::uint16_t ng; // number of group strings
    std::uint16_t p;  // number of letter codes
    std::uint16_t go; // group digit offset, also the fixed group value
    std::uint16_t gb; // group digit base (0 means p)
    std::uint16_t dl; // default letter code
    std::uint32_t language32;
    std::uint16_t tl;            // length of the rule trie arrays
    std::uint16_t ra;            // offset of the alternate replacements
    const std::uint8_t **groups; // ng pointers into group_block
    std::uint8_t *group_block;   // NUL-terminated group strings
    std::uint32_t group_block_size;
    mer_phon_pair *pairs;        // p pairs
    std::uint8_t *weight_fwd[2]; // 512 forward weights of tables 1 and 2
    std::uint8_t *weight_bwd[2]; // 512 backward weights of tables 1 and 2
    std::uint8_t *trie_base;
    std::uint8_t *trie_check;
    std::uint8_t *trie_value;
    std::uint8_t *repl; // replacement block
    std::uint32_t repl_size;
    std::uint8_t tolerant_kind; // 64 or 80 selects a tolerant comparison, 0 none
    std::uint8_t *pair_code;    // 65536 entries: (letter << 8 | sound) -> letter code
};

// Loading. Status: 0 fine, 1 no memory, 2 cannot open, 3 short read, 4 no "PH", 5 version,
// 6 language.
mer_phon *mer_phon_alloc(const char *path, std::uint32_t start, std::uint32_t *status);
mer_phon *mer_u_phon_alloc(const std::uint16_t *path, std::uint32_t start, std::uint32_t *status);
mer_phon *mer_phon_load(std::FILE *stream, std::uint32_t start, std::uint32_t *status);
// Loads phonetic data from memory (the same checks as a file).
mer_phon *mer_phon_load_bytes(const std::uint8_t *data, std::size_t size, std::uint32_t *status);
void mer_phon_free(mer_phon *phon);
// A record without tables: every count 0, kind 0, go 15.
mer_phon *mer_phon_default(std::uint32_t *status);

// Transcription of an 8-bit word into NUL-terminated (letter, sound) pairs; `capacity` is the
// size of `out` in bytes. 1 when complete, 0 when cut (the output ends at the cut).
int mer_phon_transcribe(const std::uint8_t *word, std::uint8_t *out, std::size_t capacity,
                        const mer_phon *phon);
// Two group bytes and a NUL for a transcription.
void mer_phon_group(const std::uint8_t *pairs, std::uint8_t out[3], const mer_phon *phon);
// Rewrites a transcription in place into its letter codes; returns the code string.
std::uint8_t *mer_phon_codes(std::uint8_t *pairs, const mer_phon *phon);
// Key of a word: group bytes (or go twice with `fixed_group`), then the letter codes, then the
// bytes after a byte 8 as they are; NUL-terminated. Returns the key length, 0 when it does not
// fit into `capacity` bytes.
std::size_t mer_phon_key(const std::uint8_t *word, std::uint8_t *key, std::size_t capacity,
                         int fixed_group, const mer_phon *phon);
// Word of a key (group bytes first); returns the word length (cut to capacity - 1).
std::size_t mer_phon_key_word(const std::uint8_t *key, std::uint8_t *word, std::size_t capacity,
                              const mer_phon *phon);
// Word of letter codes without the group bytes.
std::size_t mer_phon_codes_word(const std::uint8_t *codes, std::uint8_t *word, std::size_t capacity,
                                const mer_phon *phon);
// Tolerant comparison of a looked-for key `a` with a stored key `b` (either may end at a NUL or
// at a byte 255): negative, 0 or positive.
int mer_phon_compare(const std::uint8_t *a, std::uint32_t flags, const std::uint8_t *b,
                     const mer_phon *phon);

// Similarity measure between a word and candidates of its phonetic group.
constexpr std::size_t MER_SIM_MAX_PAIRS = 128;
constexpr std::size_t MER_SIM_MAX_SKELETON = 255;
constexpr std::size_t MER_SIM_HEAD_BYTES = 22; // the bytes of each side the byte similarity reads
constexpr std::size_t MER_SIM_HEAD_CODES = MER_SIM_HEAD_BYTES / 2; // the letter codes behind them
constexpr std::uint8_t MER_SIM_NO_SLOT = 255;
constexpr std::uint8_t MER_SIM_SPARE_SLOT = MER_SIM_HEAD_BYTES; // a slot that never matches
struct mer_phon_sim {
    const mer_phon *phon;
    mer_score_fn callback;
    void *callback_context;
    std::uint8_t pairs[2 * MER_SIM_MAX_PAIRS + 2]; // the word's transcription
    std::size_t pairs_len;                         // in bytes
    std::uint16_t skeleton[MER_SIM_MAX_SKELETON];
    std::size_t skeleton_len;
    std::uint32_t coded;   // coded symbols of the skeleton
    std::uint32_t special; // special symbols of the skeleton
    int table;             // weight table: 0 (table 1) or 1 (table 2)
    std::uint32_t threshold1;
    std::uint32_t threshold2;
    std::uint8_t group[3];
    // The word's side of the byte similarity, made once by the set-up: its first
    // MER_SIM_HEAD_BYTES transcription bytes by byte value, each occurrence (in order) with its
    // distance from the end of those bytes.
    std::uint8_t head_len;
    std::uint8_t byte_slot[256]; // slot of a byte that occurs there, MER_SIM_NO_SLOT else
    std::uint8_t slot_first[MER_SIM_HEAD_BYTES]; // per slot: its first entry in slot_dist
    std::uint8_t slot_count[MER_SIM_HEAD_BYTES]; // per slot: its occurrences
    std::uint8_t slot_dist[MER_SIM_HEAD_BYTES];  // the end distances, slot by slot
    // Per letter code: the slots of its pair's letter and sound byte (MER_SIM_NO_SLOT when
    // the byte does not occur there, or the code is no letter code).
    std::uint8_t code_slot[256][2];
    // The same for runs of candidates (mer_phon_sim_head_run), without a test for a missing
    // byte: per letter code the slots of its two bytes, MER_SIM_SPARE_SLOT for a byte that does
    // not occur there; per slot and count of occurrences met before, 1 + the distance of the
    // next occurrence (0 once the slot's occurrences are used up, and always for the spare slot).
    std::uint8_t run_slot[256][2];
    std::uint8_t slot_gain[MER_SIM_HEAD_BYTES + 1][MER_SIM_HEAD_BYTES + 1];
};
// Prepares `sim` for `word`; returns the word's length and its group in `group`.
std::size_t mer_phon_sim_setup(const std::uint8_t *word, int fixed_group, const mer_phon *phon,
                               mer_score_fn callback, void *callback_context, mer_phon_sim *sim,
                               std::uint8_t group[3]);
// Measures a candidate (its letter codes without the group, ending at a NUL or a byte 255, and
// its attribute string). 0 when it was measured and handed to the callback, 1 to 6 the step
// that rejected it.
int mer_phon_sim_candidate(const std::uint8_t *codes, const std::uint8_t *attributes,
                           mer_phon_sim *sim, std::uint32_t *score);
// Steps 1 to 4 of mer_phon_sim_candidate: 0 when the candidate passes them, else the step that
// rejected it; the score as mer_phon_sim_candidate gives it.
int mer_phon_sim_measure(const std::uint8_t *codes, mer_phon_sim *sim, std::uint32_t *score);
// The measure in two halves, for callers that keep a candidate's count and head: the letter
// codes that step 1 counts (those below the phonetic data's count, up to a literal run; at most
// `limit`, and at most MER_SIM_MAX_PAIRS) and the first MER_SIM_HEAD_CODES of them in `head`;
// steps 1 and 2 on that count and head (0 when the candidate passes them, else the step, with
// the score); steps 3 and 4 on the candidate's codes for one that passed them with `*score`.
// The set of candidates that pass steps 1 and 2 does not depend on earlier candidates (their
// threshold is fixed by the set-up), so they may be tried in any order.
std::size_t mer_phon_sim_count(const std::uint8_t *codes, const mer_phon *phon,
                               std::uint8_t head[MER_SIM_HEAD_CODES], std::size_t limit);
int mer_phon_sim_head(std::size_t count, const std::uint8_t *head, mer_phon_sim *sim,
                      std::uint32_t *score);
int mer_phon_sim_rest(const std::uint8_t *codes, mer_phon_sim *sim, std::uint32_t *score);
// Steps 1 and 2 over a run of candidates of `count` letter codes, sorted by their heads (the
// first MER_SIM_HEAD_CODES codes, which are here the start of each candidate's codes): the
// head of candidate i is at data + offsets[i] and shares its first shared[i] codes with the
// head before it. Calls pass(i) for every candidate that passes both, in run order; a prefix
// that cannot reach the threshold is measured once for all the heads that share it.
void mer_phon_sim_head_run(std::size_t count, const std::uint8_t *data,
                           const std::uint32_t *offsets, const std::uint8_t *shared,
                           std::uint32_t n, const mer_phon_sim *sim,
                           void (*pass)(std::uint32_t position, void *context), void *context);
// Step 5 for a candidate that passed mer_phon_sim_measure with `score`: hands it to the callback
// once per attribute.
void mer_phon_sim_offer(const std::uint8_t *codes, const std::uint8_t *attributes,
                        std::uint32_t score, mer_phon_sim *sim);
// Byte similarity of two byte strings (step 2 of the measure), 0 to 65535.
std::uint32_t mer_phon_byte_similarity(const std::uint8_t *a, std::size_t alen,
                                       const std::uint8_t *b, std::size_t blen);

} // namespace quorlex
