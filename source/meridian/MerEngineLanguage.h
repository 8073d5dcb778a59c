#pragma once
// Between the library's language numbers (LanguageIndex) and the engine's own numbering of its
// 39 languages, and the few library numbers the built-in provider treats specially.
//
// Concurrency: constant tables and pure functions; any thread at any time.

#include "LanguageLocaleTable.h"

#include <cstdint>

namespace quorlex {

// Library numbers the provider names.
constexpr LanguageIndex kMerLanguageEnglishUS = 2;         // "en_US"
constexpr LanguageIndex kMerLanguageGermanDE = 3;          // "de_DE"
constexpr LanguageIndex kMerLanguageGermanReform1901 = 41; // "de"
constexpr LanguageIndex kMerLanguageGermanDE2006 = 44;     // "de_DE@2006", the engine's German

constexpr unsigned kMerEngineLanguageTableSize = 51;
constexpr unsigned kMerLanguageIdTableSize = 40;

// The engine language of each LanguageIndex 0 to 50 (0 where there is none).
extern const std::uint32_t MerEngineLanguageTable[kMerEngineLanguageTableSize];
// The LanguageIndex of each engine language 0 to 39.
extern const unsigned short MerLanguageIdTable[kMerLanguageIdTableSize];

// The table's engine language; 0 for 51 and above.
std::uint32_t MerLanguageToEngine(unsigned short language);
// MER_ENGLISH for "lang_neutral", else MerLanguageToEngine (MER_LANG_NONE stays).
std::uint32_t MerEngineLanguageOrZero(unsigned short language);
// The table's LanguageIndex; 0 for a negative number or one above 39.
unsigned short EngineLanguageToId(int engineLanguage);
// MerEngineLanguageOrZero with MER_LANG_NONE turned into MER_ENGLISH: an unknown language is
// handled as English.
std::uint32_t MerEngineLanguage(LanguageIndex language);

} // namespace quorlex
