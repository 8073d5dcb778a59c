#pragma once
// The spelling options (CapabilityId) the built-in provider supports, and the parser check
// bits each one switches.
//
// Concurrency: constants.

#include <cstdint>

namespace quorlex {

constexpr unsigned short kCapabilityIgnoreSingleCharacterWords = 1;
constexpr unsigned short kCapabilityIgnoreWordsAllUppercase = 2;
constexpr unsigned short kCapabilityIgnoreWordsWithNumbers = 3;
constexpr unsigned short kCapabilityIgnoreRomanNumerals = 4;
constexpr unsigned short kCapabilityCaseSensitiveSpellCheck = 5;
constexpr unsigned short kCapabilityIgnoreNumbers = 6;
constexpr unsigned short kCapabilityFindRepeatedWords = 7;
constexpr unsigned short kCapabilityArabicStrictFinalYeh = 8;
constexpr unsigned short kCapabilityArabicStrictAleefHamza = 9;
constexpr unsigned short kCapabilityFindUncapitalizedStartOfSentence = 10;
// The option without a name: words of digits with an ordinal ending.
constexpr unsigned short kCapabilityIgnoreNumberSuffixes = 23;

} // namespace quorlex
