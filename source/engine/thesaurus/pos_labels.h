// Part-of-speech labels of thesaurus meanings, by language: the texts shown for the
// part-of-speech indexes 0 to 12 of a meaning (8-bit texts in code page 1). The groups of
// indexes are adjectives 0-1, adverbs 2, conjunctions 3, interjections 4, nouns 5-7,
// prepositions 8, pronouns 9 and verbs 10-12; docs/formats.md says what each index of a group
// stands for. Constant tables; any thread may read them.
#pragma once

#include <cstdint>

namespace quorlex {

// Part-of-speech indexes with a meaning of their own.
constexpr std::uint32_t MER_POS_ADJECTIVE = 0;       // an adjective that takes -er and -est
constexpr std::uint32_t MER_POS_ADJECTIVE_OTHER = 1; // an adjective without comparison
constexpr std::uint32_t MER_POS_ADVERB = 2;
constexpr std::uint32_t MER_POS_CONJUNCTION = 3;
constexpr std::uint32_t MER_POS_INTERJECTION = 4;
constexpr std::uint32_t MER_POS_NOUN = 5;
constexpr std::uint32_t MER_POS_PROPER_NOUN = 6;     // a name: never inflected
constexpr std::uint32_t MER_POS_NOUN_OWN_PLURAL = 7; // a sense with a plural of its own
constexpr std::uint32_t MER_POS_PREPOSITION = 8;
constexpr std::uint32_t MER_POS_PRONOUN = 9;
constexpr std::uint32_t MER_POS_VERB = 10;
constexpr std::uint32_t MER_POS_VERB_OWN_PAST = 11; // a sense with past forms of its own
constexpr std::uint32_t MER_POS_VERB_FIXED = 12;    // a verb that is never inflected
constexpr std::uint32_t MER_POS_NONE = 13;          // no part of speech: the empty label
constexpr std::uint32_t MER_POS_COUNT = 14;

// Part-of-speech codes, the groups by which related words are inflected: nouns, verbs, others.
constexpr std::uint32_t MER_POS_CODE_NOUN = 5;
constexpr std::uint32_t MER_POS_CODE_VERB = 10;
constexpr std::uint32_t MER_POS_CODE_OTHER = 14;
// The code of a part-of-speech index: 5 for indexes 5 and 7, 10 for 10 and 11, else 14.
std::uint32_t mer_thes_pos_code(std::uint32_t pos);

// The label of part-of-speech index `pos` in a language: the table's text for 0 to 12, the
// empty text for 13 and for languages without labels, null above 13.
const char *mer_thes_pos_label(std::uint32_t language, std::uint32_t pos);

} // namespace quorlex
