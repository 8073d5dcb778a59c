// FCA lexicons: the companion of a TRI lexicon that holds the character classes with which the
// engine proposes corrections for words of the TRI trie, and the FCA lookup that walks the trie
// with an alignment automaton.
// Concurrency: An FCA lexicon is read-only after its open; its lookups run under the lock of the
// TRI lexicon they serve.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/lexicon/phonetic.h"

namespace quorlex {

constexpr std::uint8_t MER_KIND_FCA = 9;

struct mer_hsp;

// One cell of the alignment automaton: the next state, how far the word position advances and
// whether the trie character is consumed (the step repeats on the same character until it is).
struct mer_fca_step {
    std::uint8_t next;
    std::uint8_t advance;
    bool consumed;
};

constexpr int MER_FCA_STATES = 13;
constexpr std::uint8_t MER_FCA_REJECT = 13;
constexpr int MER_FCA_CLASSES = 7;
constexpr int MER_FCA_BUCKETS = 128;
// Candidates one lookup collects at most (two pools of 128).
constexpr int MER_FCA_MAX_CANDIDATES = 256;
constexpr std::size_t MER_FCA_HEADER = 32;

// [state][2 x a + b], with a = the character matches the word at p, b = it matches at p + 1.
extern const mer_fca_step mer_fca_automaton[MER_FCA_STATES][4];
// Candidate class of a word that ends in a state, -1 for a state that does not accept.
extern const signed char mer_fca_accept_class[MER_FCA_STATES];
// Weight of each candidate class; a candidate's score is weight x 256 + 2 x its word number.
extern const unsigned char mer_fca_class_weight[MER_FCA_CLASSES];

// One step of the automaton (MER_FCA_REJECT stays rejected).
inline mer_fca_step mer_fca_next(std::uint8_t state, bool a, bool b) {
    if (state >= MER_FCA_REJECT)
        return {MER_FCA_REJECT, 0, true};
    return mer_fca_automaton[state][(a ? 2 : 0) + (b ? 1 : 0)];
}

// FCA lexicon handle (kind 9).
struct mer_fca {
    std::uint8_t kind;     // 9
    std::uint8_t language; // 1-39
    std::uint32_t total;   // size of the lexicon in bytes, header included
    std::uint16_t o1, o2, o3, o4;
    std::uint16_t value20;
    std::uint8_t v1, v2;
    std::uint8_t k0, k1; // lowest and highest similarity class
    std::uint8_t entries;
    std::uint8_t *data;            // the whole lexicon, `total` bytes
    std::uint8_t char_class[256];  // class of each byte of the code page (0: not a letter)
    std::uint16_t char_mask[256];  // similarity mask of each byte (0: alike with nothing)
    const std::uint8_t *first_alt; // first keyed string table, or null
    std::size_t first_alt_size;
    const std::uint8_t *second_alt; // second keyed string table, or null
    std::size_t second_alt_size;
};

// Opens an FCA lexicon at a start byte offset. Status 2 cannot open, 3 short read or tables
// that reach outside the lexicon, 5 no "FCA1", 6 language outside 1-39, 1 no memory. The file
// is closed before the call returns.
mer_fca *mer_u_fcaopen(const std::uint16_t *path, std::uint32_t start, std::uint32_t *status);
mer_fca *mer_fcaopen(const char *path, std::uint32_t start, std::uint32_t *status);
// The same from bytes in memory.
mer_fca *mer_fca_load_bytes(const std::uint8_t *data, std::size_t size, std::uint32_t *status);
void mer_fcaclose(mer_fca *fca);

// The FCA lookup: walks the TRI trie of `hsp` against `word` (8-bit, NUL-terminated) and hands
// the candidates to `callback` by class from 6 down to 0, best bucket first, with the score
// class weight x 256 + 2 x word number. Returns the number of candidates reported.
typedef int (*mer_fca_lookup_fn)(mer_fca *fca, mer_hsp *hsp, mer_score_fn callback,
                                 const std::uint8_t *word, void *context);
int mer_fca_lookup(mer_fca *fca, mer_hsp *hsp, mer_score_fn callback, const std::uint8_t *word,
                   void *context);

} // namespace quorlex
