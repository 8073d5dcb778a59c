/*
 * Constant tables carry language numbers in both directions, and a bounds check ahead of each
 * table read turns a number outside the table into 0.
 */
#include "meridian/MerEngineLanguage.h"

namespace quorlex {

std::uint32_t MerLanguageToEngine(unsigned short language) {
    return language < kMerEngineLanguageTableSize ? MerEngineLanguageTable[language] : 0;
}

std::uint32_t MerEngineLanguageOrZero(unsigned short language) {
    return language == kLanguageNeutral ? 1 : MerLanguageToEngine(language);
}

unsigned short EngineLanguageToId(int engineLanguage) {
    // The way back is not an exact inverse: library 3 gives engine 2, which returns as 44.
    if (engineLanguage < 0 || engineLanguage >= static_cast<int>(kMerLanguageIdTableSize))
        return 0;
    return MerLanguageIdTable[engineLanguage];
}

std::uint32_t MerEngineLanguage(LanguageIndex language) {
    const std::uint32_t engine = MerEngineLanguageOrZero(language);
    return engine ? engine : 1;
}

} // namespace quorlex
