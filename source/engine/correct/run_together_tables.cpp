// The one-letter words of the languages, for the run-together split.
#include <cstdint>

#include "engine/base/languages.h"
#include "engine/correct/run_together.h"

namespace quorlex {

namespace {

// Maps a language number to the single letters that may stand as a part of a split word. Two
// switches choose among constant zero-terminated lists, one for ordinary words and one for those
// allowed only with variant forms. The splitter lowers the part and compares it with each entry as
// a code-page byte, so entries must be lower case and an accented letter needs an entry of its
// own.
const std::uint16_t kNone[] = {0};
const std::uint16_t kEnglish[] = {'a', 0};
// Kept apart from the ordinary list, so that a lone i becomes a part only when the verification
// flags include MER_VERIFY_VARIANTS.
const std::uint16_t kEnglishVariant[] = {'i', 0};
const std::uint16_t kFrench[] = {'a', 'y', 0x00E0, 0};
const std::uint16_t kSpanish[] = {'a', 'e', 'o', 'u', 'y', 0};
const std::uint16_t kItalian[] = {'a', 'e', 'i', 'o', 0x00E8, 0};
// There is no plain a here, so in Swedish a lone a is not taken as a part, while 0x00E5 (å) is.
const std::uint16_t kSwedish[] = {'i', 0x00E0, 0x00E5, 0x00F6, 0};
const std::uint16_t kDanish[] = {'a', 'i', 0};
const std::uint16_t kNorwegian[] = {'i', 0x00E5, 0};
const std::uint16_t kDutch[] = {'a', 'e', 'o', 'u', 0x00E0, 0};
const std::uint16_t kPortuguese[] = {'a', 'e', 'o', 0x00E9, 0x00E0, 0};
const std::uint16_t kCatalan[] = {'a', 'i', 'o', 'u', 0};
// Prepositions, conjunctions and particles written as one letter.
const std::uint16_t kRussian[] = {0x0430, 0x0432, 0x0438, 0x043A, 0x043E,
                                  0x0441, 0x0443, 0x044F, 0};
const std::uint16_t kUkrainian[] = {0x0430, 0x0432, 0x0437, 0x0456, 0x0439,
                                    0x043E, 0x0443, 0x044F, 0};
const std::uint16_t kCzechSlovak[] = {'a', 'i', 'k', 'o', 's', 'u', 'v', 'z', 0};
const std::uint16_t kPolish[] = {'a', 'i', 'o', 'u', 'w', 'z', 0};
const std::uint16_t kRomanian[] = {'a', 'e', 'o', 0x0219, 0};
const std::uint16_t kGreek[] = {0x03B1, 0x03B7, 0x03BF, 0};
const std::uint16_t kTurkish[] = {'o', 0};
const std::uint16_t kHungarian[] = {'a', 's', 0x00E9, 0};

} // namespace

const std::uint16_t *mer_one_letter_words(std::uint32_t language) {
    switch (language) {
    case MER_ENGLISH:
    case MER_BRITISH:
    case MER_CANADIAN_ENGLISH:
        return kEnglish;
    case MER_FRENCH:
    case MER_CANADIAN_FRENCH:
        return kFrench;
    case MER_SPANISH:
        return kSpanish;
    case MER_ITALIAN:
        return kItalian;
    case MER_SWEDISH:
        return kSwedish;
    case MER_DANISH:
        return kDanish;
    case MER_NORWEGIAN:
    case MER_NYNORSK:
        return kNorwegian;
    case MER_DUTCH:
        return kDutch;
    case MER_PORTUGUESE:
    case MER_BRAZILIAN:
        return kPortuguese;
    case MER_CATALAN:
        return kCatalan;
    case MER_RUSSIAN:
        return kRussian;
    case MER_UKRAINIAN:
        return kUkrainian;
    case MER_CZECH:
    case MER_SLOVAK:
        return kCzechSlovak;
    case MER_POLISH:
        return kPolish;
    case MER_ROMANIAN:
        return kRomanian;
    case MER_GREEK:
        return kGreek;
    case MER_TURKISH:
        return kTurkish;
    case MER_HUNGARIAN:
        return kHungarian;
    // Languages without a list get one that holds just the terminator, not null, because in_list
    // reads the first entry without a null test.
    default:
        return kNone;
    }
}

// Outside the three English variants the list is empty, so the variants flag adds no one-letter
// parts there.
const std::uint16_t *mer_one_letter_variant_words(std::uint32_t language) {
    switch (language) {
    case MER_ENGLISH:
    case MER_BRITISH:
    case MER_CANADIAN_ENGLISH:
        return kEnglishVariant;
    default:
        return kNone;
    }
}

} // namespace quorlex
