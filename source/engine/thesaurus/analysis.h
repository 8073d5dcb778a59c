// What a thesaurus needs from a language that analyses inflected forms: the inflection records
// that name an inflection and the part of speech its base must have, the analysis context that
// the language's hooks work in, and the six hooks a thesaurus context holds for such a
// language (English, British and Canadian English have them). The hooks reach the thesaurus
// only through the two needs of the context: the lexicon check and the irregular-form store
// lookup, so that they can be run over any word list and store.
// The records are constant; an analysis context serves one lookup at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlex {

// An inflection record: an ending, its rule class, the parts of speech (bit i = part-of-speech
// index i) that the base must have, and the kind of the inflection.
struct mer_infl_record {
    const char *suffix;
    std::uint8_t length;
    std::uint8_t rule_class;
    std::uint16_t mask;
    std::uint8_t kind;
};

// Kind reported by a store lookup that found nothing, and the kind that asks for any even kind.
constexpr std::uint32_t MER_STORE_NONE = 0xFFFFFFFFu;
constexpr std::uint32_t MER_STORE_ANY_BASE = 255;
// Byte that joins the words of one stored form, or of a produced form's alternatives.
constexpr std::uint8_t MER_ALTERNATIVE = 16;

// The lexicon check: 1 when `word` (8-bit) is a word of the thesaurus under the lookup flags.
typedef int (*mer_check_fn)(const char *word, std::uint32_t flags, void *context);
// The store lookup: the words stored for (word, kind) joined by MER_ALTERNATIVE in out
// (capacity bytes, cut to fit) and the kind found, or MER_STORE_NONE (out empty). Kind
// MER_STORE_ANY_BASE takes the word's first even kind.
typedef std::uint32_t (*mer_store_fn)(const char *word, std::uint32_t kind, char *out,
                                      std::size_t capacity, void *context);

struct mer_thes_analysis {
    std::uint32_t flags;           // lookup flags of the current analysis
    const mer_infl_record *record; // the current inflection record
    char word[64];                 // the looked-up word (lower case)
    mer_check_fn check;
    void *check_context;
    mer_store_fn store;
    void *store_context;
};

// Candidates of one analysis: at most three, the slot after the last one null.
constexpr std::size_t MER_THES_CANDIDATES = 3;

// The six hooks, in the order in which a thesaurus context holds them.
struct mer_thes_hooks {
    // Inflects a related word like the looked-up word: 1 when out holds it.
    int (*inflect)(const char *word, std::uint32_t entry_kind, char *out, std::size_t capacity,
                   std::uint32_t pos_code, const mer_infl_record *record, mer_thes_analysis *a);
    // Base candidates of a word: 1 when at least one was found. The candidates are written into
    // the word's buffer (capacity bytes) after the word; words[] and records[] get at most
    // MER_THES_CANDIDATES entries and a null after the last.
    int (*analyse)(char *word, std::size_t capacity, std::uint32_t flags, char **words,
                   const mer_infl_record **records, mer_thes_analysis *a);
    // 1 when a candidate (found as a headword with meanings) is to be dropped.
    int (*candidate_reject)(const mer_infl_record *record, int word_has_meanings,
                            mer_thes_analysis *a);
    // 1 when a meaning of a candidate's base is kept although its part of speech is not in the
    // record's mask.
    int (*meaning_accept)(const mer_infl_record *record, const char *base, std::uint32_t pos,
                          mer_thes_analysis *a);
    // The record that applies to meaning m (0-based) of part of speech pos, given where the
    // candidates' meanings start (bounds[0] the word's own count, bounds[j] the end of candidate
    // j's meanings) and the candidates' records; null for a meaning of the word itself.
    const mer_infl_record *(*meaning_record)(std::uint32_t m, std::uint32_t pos,
                                             const std::uint32_t bounds[4],
                                             const mer_infl_record *const records[3]);
    // The label of a meaning record; its text into text (capacity bytes), *extra its extra text.
    const char *(*label)(const char *word, const std::uint8_t *record, char *text,
                         std::size_t capacity, const char **extra);
};

// The hooks of a language, null when it has none.
const mer_thes_hooks *mer_thes_language_hooks(std::uint32_t language);

} // namespace quorlex
