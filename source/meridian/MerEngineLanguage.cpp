/*
 * Maps library language numbers to engine languages and back through bounds-checked tables. The
 * two directions are not inverses: library number 3 becomes MER_GERMAN, which comes back as 44.
 */
#include "meridian/MerEngineLanguage.h"

#include "engine/base/languages.h"

namespace quorlex {

std::uint32_t MerLanguageToEngine(unsigned short language) {
    return language < kMerEngineLanguageTableSize ? MerEngineLanguageTable[language]
                                                  : MER_LANG_NONE;
}

std::uint32_t MerEngineLanguageOrZero(unsigned short language) {
    // Tested before the lookup because the table holds MER_LANG_NONE for the neutral language.
    return language == kLanguageNeutral ? MER_ENGLISH : MerLanguageToEngine(language);
}

unsigned short EngineLanguageToId(int engineLanguage) {
    if (engineLanguage < 0 || engineLanguage >= static_cast<int>(kMerLanguageIdTableSize))
        return kLanguageUnknown;
    return MerLanguageIdTable[engineLanguage];
}

std::uint32_t MerEngineLanguage(LanguageIndex language) {
    const std::uint32_t engine = MerEngineLanguageOrZero(language);
    return engine != MER_LANG_NONE ? engine : MER_ENGLISH;
}

} // namespace quorlex
