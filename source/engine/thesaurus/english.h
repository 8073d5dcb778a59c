// English inflection for the thesaurus (English, British and Canadian English): the 23
// inflection records and the kind texts, and the six hooks that lead an inflected word such as
// "running", "mice" or "looked up" to the headwords of its base forms, label the meanings
// reached that way ("past of go") and inflect their related words like the looked-up word.
// Every form the rules propose is tested with the analysis context's lexicon check, and
// irregular forms come from its store lookup, so the rules run over any word list and store.
// The tables are constant and the hooks keep nothing between calls: any number of threads may
// run them, each with its own analysis context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/thesaurus/analysis.h"
#include "engine/thesaurus/pos_labels.h"

namespace quorlex {

// Rule classes of the inflection records.
constexpr std::uint8_t MER_EN_CLASS_S = 0;    // plural and third person "s"
constexpr std::uint8_t MER_EN_CLASS_LY = 1;   // adverbs in "ly"
constexpr std::uint8_t MER_EN_CLASS_NESS = 2; // nouns in "ness"
constexpr std::uint8_t MER_EN_CLASS_VERB = 3; // "ing", "ed", "er", "est"
constexpr std::uint8_t MER_EN_CLASS_MENT = 4; // "ment", "ments"
constexpr std::uint8_t MER_EN_CLASS_ABLE = 5; // "able", "ible"
constexpr std::uint8_t MER_EN_CLASS_MEN = 6;  // "men" from "man"
constexpr std::uint8_t MER_EN_CLASS_A = 7;    // "a" from "um"
constexpr std::uint8_t MER_EN_CLASS_I = 8;    // "i" from "us"
constexpr std::uint8_t MER_EN_CLASS_X = 9;    // "x" after "u"
constexpr std::uint8_t MER_EN_CLASS_BE = 10;  // "are", "am"

// Inflection kinds. An odd kind names an inflection; in the irregular-form store an odd kind
// on a base gives its form of that kind, the next even kind on an inflected word its base.
constexpr std::uint8_t MER_EN_NO_ANALYSIS = 0; // a word that is neither analysed nor produced
constexpr std::uint8_t MER_EN_PAST_BOTH = 1;   // past and past participle alike
constexpr std::uint8_t MER_EN_PAST = 3;
constexpr std::uint8_t MER_EN_PAST_PARTICIPLE = 5;
constexpr std::uint8_t MER_EN_PLURAL = 7;
constexpr std::uint8_t MER_EN_ADJECTIVE = 9; // "able", "ible"
constexpr std::uint8_t MER_EN_COMPARATIVE = 11;
constexpr std::uint8_t MER_EN_SUPERLATIVE = 13;
constexpr std::uint8_t MER_EN_NOUN_MENT = 15;
constexpr std::uint8_t MER_EN_ADVERB = 17;
constexpr std::uint8_t MER_EN_NOUN_NESS = 19;
constexpr std::uint8_t MER_EN_THIRD_PERSON = 21;
constexpr std::uint8_t MER_EN_PRESENT_PARTICIPLE = 23;
constexpr std::uint8_t MER_EN_OWN_PAST = 25;   // the past of a sense with past forms of its own
constexpr std::uint8_t MER_EN_OWN_PLURAL = 27; // the plural of a sense with a plural of its own
constexpr std::uint8_t MER_EN_BE_ARE = 29;
constexpr std::uint8_t MER_EN_BE_AM = 31;

constexpr std::size_t MER_EN_RECORDS = 23;
extern const mer_infl_record mer_en_record_table[MER_EN_RECORDS];

// The record of kind k - 1 for an even kind k that the store reports; null when none.
const mer_infl_record *mer_en_record_by_kind(std::uint32_t k);
// The text of a kind ("past", "plural", ...), "" for kinds without one.
const char *mer_en_kind_text(std::uint32_t kind);

// The six hooks (analysis.h says what each does).
int mer_en_inflect(const char *word, std::uint32_t entry_kind, char *out, std::size_t capacity,
                   std::uint32_t pos_code, const mer_infl_record *record, mer_thes_analysis *a);
int mer_en_analyse(char *word, std::size_t capacity, std::uint32_t flags, char **words,
                   const mer_infl_record **records, mer_thes_analysis *a);
int mer_en_candidate_reject(const mer_infl_record *record, int word_has_meanings,
                            mer_thes_analysis *a);
int mer_en_meaning_accept(const mer_infl_record *record, const char *base, std::uint32_t pos,
                          mer_thes_analysis *a);
const mer_infl_record *mer_en_meaning_record(std::uint32_t m, std::uint32_t pos,
                                             const std::uint32_t bounds[4],
                                             const mer_infl_record *const records[3]);
const char *mer_en_label(const char *word, const std::uint8_t *record, char *text,
                         std::size_t capacity, const char **extra);

extern const mer_thes_hooks mer_en_hooks;

} // namespace quorlex
