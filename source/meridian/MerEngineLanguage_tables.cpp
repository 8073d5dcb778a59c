// The two tables between library language numbers and engine language numbers.
#include "meridian/MerEngineLanguage.h"

#include "engine/base/languages.h"

namespace quorlex {

const std::uint32_t MerEngineLanguageTable[kMerEngineLanguageTableSize] = {
    // 0 unknown, 1 "lang_neutral"
    MER_LANG_NONE,
    MER_LANG_NONE,
    // 2 "en_US" to 40 "vi_VN": the number minus 1
    MER_ENGLISH,
    MER_GERMAN,
    MER_FRENCH,
    MER_SPANISH,
    MER_ITALIAN,
    MER_BRITISH,
    MER_SWEDISH,
    MER_DANISH,
    MER_NORWEGIAN,
    MER_DUTCH,
    MER_PORTUGUESE,
    MER_BRAZILIAN,
    MER_CANADIAN_FRENCH,
    MER_SWISS_GERMAN,
    MER_NYNORSK,
    MER_FINNISH,
    MER_CATALAN,
    MER_RUSSIAN,
    MER_UKRAINIAN,
    MER_BULGARIAN,
    MER_SERBIAN,
    MER_CZECH,
    MER_POLISH,
    MER_ROMANIAN,
    MER_GREEK,
    MER_TURKISH,
    MER_ICELANDIC,
    MER_HUNGARIAN,
    MER_CANADIAN_ENGLISH,
    MER_SLOVAK,
    MER_ARABIC,
    MER_CROATIAN,
    MER_ESTONIAN,
    MER_HEBREW,
    MER_LATVIAN,
    MER_LITHUANIAN,
    MER_SLOVENIAN,
    MER_THAI,
    MER_VIETNAMESE,
    // 41 "de", 42 "de_DE@1901", 43 "de_DE@1996", 44 "de_DE@2006"
    MER_GERMAN,
    MER_GERMAN,
    MER_GERMAN,
    MER_GERMAN,
    // 45 "nl_NL@1995", 46 "nl_NL@2005"
    MER_DUTCH,
    MER_DUTCH,
    // 47 "de_CH@1901", 48 "de_CH@1996", 49 "de_CH@2006"
    MER_SWISS_GERMAN,
    MER_SWISS_GERMAN,
    MER_SWISS_GERMAN,
    // 50 "pt_BR@ORTH"
    MER_BRAZILIAN,
};

const unsigned short MerLanguageIdTable[kMerLanguageIdTableSize] = {
    1,  2,  44, 4,  5,  6,  7,  8,  9,  10, // engine 0 to 9 (2 German: "de_DE@2006")
    46, 12, 13, 14, 49, 16, 17, 18, 19, 20, // engine 10 Dutch: "nl_NL@2005", 14: "de_CH@2006"
    21, 22, 23, 24, 25, 26, 27, 28, 29, 30, // engine 20 to 29
    31, 32, 33, 34, 35, 36, 37, 38, 39, 40, // engine 30 to 39
};

} // namespace quorlex
