#pragma once
// The spelling options that the library reads and switches through a plug-in's provider
// object, by the names the contract fixes. Constant data: safe from any thread.

enum : unsigned short {
    // No option has this id: a name that is not an option's.
    kQVPCapabilityNone = 0,
    kQVPCapabilityIgnoreSingleCharacterWords = 1,
    kQVPCapabilityIgnoreWordsAllUppercase = 2,
    kQVPCapabilityIgnoreWordsWithNumbers = 3,
    kQVPCapabilityIgnoreRomanNumerals = 4,
    kQVPCapabilityCaseSensitiveSpellCheck = 5,
    kQVPCapabilityIgnoreNumbers = 6,
    kQVPCapabilityFindRepeatedWords = 7,
    kQVPCapabilityArabicStrictFinalYeh = 8,
    kQVPCapabilityArabicStrictAleefHamza = 9,
    kQVPCapabilityFindUncapitalizedStartOfSentence = 10,
    // One past the last option's id.
    kQVPCapabilityEnd = 11,
};

struct QVPCapability {
    unsigned short id;
    const char *name;
};

// Every option, in id order; the property names of IQVPProvider.
inline constexpr QVPCapability kQVPCapabilities[] = {
    {kQVPCapabilityIgnoreSingleCharacterWords, "IgnoreSingleCharacterWords"},
    {kQVPCapabilityIgnoreWordsAllUppercase, "IgnoreWordsAllUppercase"},
    {kQVPCapabilityIgnoreWordsWithNumbers, "IgnoreWordsWithNumbers"},
    {kQVPCapabilityIgnoreRomanNumerals, "IgnoreRomanNumerals"},
    {kQVPCapabilityCaseSensitiveSpellCheck, "CaseSensitiveSpellCheck"},
    {kQVPCapabilityIgnoreNumbers, "IgnoreNumbers"},
    {kQVPCapabilityFindRepeatedWords, "FindRepeatedWords"},
    {kQVPCapabilityArabicStrictFinalYeh, "ArabicStrictFinalYeh"},
    {kQVPCapabilityArabicStrictAleefHamza, "ArabicStrictAleefHamza"},
    {kQVPCapabilityFindUncapitalizedStartOfSentence, "FindUncapitalizedStartOfSentence"},
};
