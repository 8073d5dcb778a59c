// The suffixes that may follow a number, per language, in the order they are tried; the first
// entry whose suffix and trailing digits match decides. Texts are in code page 1 (0x8A is
// e grave, 0x84 a diaeresis, 0x86 a ring).
#include "engine/text/word_tests_tables.h"

#include "engine/base/languages.h"

namespace quorlex::wordtests {

namespace {

constexpr uint8_t A = kSuffixAccept, O = kSuffixOrdinal, R = kSuffixReject;

const SuffixEntry kEnglish[] = {
    {O, "13", "th"},      {R, "13", "rd"}, {O, "12", "th"}, {R, "12", "nd"}, {O, "11", "th"},
    {R, "11", "st"},      {O, "3", "rd"},  {R, "3", "th"},  {O, "2", "nd"},  {R, "2", "th"},
    {O, "1", "st"},       {R, "1", "th"},  {A, "", "K"},    {A, "", "M"},    {A, "", "G"},
    {A, "", "KB"},        {A, "", "MB"},   {A, "", "GB"},   {A, "", "CR"},   {O, "", "th"},
    {0, nullptr, nullptr}};

const SuffixEntry kGerman[] = {{A, "", "DM"}, {0, nullptr, nullptr}};

// "1er" and "1\x8Are" belong to the number 1 alone: 21, 31 and 11 take "e" like every other
// number ("21e"), and "21er" is no ordinal.
const SuffixEntry kFrench[] = {{O, "1",
                                "\x8Ar"
                                "e",
                                true},
                               {O, "1", "er", true},
                               {R, "1", "e", true},
                               {A, "", "F"},
                               {O, "", "e"},
                               {0, nullptr, nullptr}};

const SuffixEntry kSpanish[] = {{O, "", "a."}, {O, "", "o."}, {0, nullptr, nullptr}};

const SuffixEntry kItalian[] = {{O, "", "a."}, {O, "", "i."}, {O, "", "o."}, {0, nullptr, nullptr}};

const SuffixEntry kSwedish[] = {
    {O, "11", ":e"}, {R, "11", ":a"}, {O, "12", ":e"}, {R, "12", ":a"}, {O, "1", ":a"},
    {R, "1", ":e"},  {O, "2", ":a"},  {R, "2", ":e"},  {O, "", ":e"},   {0, nullptr, nullptr}};

const SuffixEntry kDanish[] = {{O, "", "-\x86rig"}, {O, "", "-\x86rige"}, {0, nullptr, nullptr}};

const SuffixEntry kFinnish[] = {
    {A, "", "DM"},   {A, "", "K"},       {A, "", "FIM"},       {A, "", "F"},      {O, "", ":no"},
    {O, "", ":ssa"}, {O, "", ":ss\x84"}, {O, "", ":en"},       {O, "", ":\x84n"}, {O, "", ":n"},
    {O, "", ":lle"}, {O, "", ":sta"},    {O, "", ":st\x84"},   {O, "", ":na"},    {O, "", ":n\x84"},
    {O, "", ":lta"}, {O, "", ":ll\x84"}, {0, nullptr, nullptr}};

} // namespace

const SuffixEntry *suffix_entries(uint32_t language) {
    switch (language) {
    case MER_ENGLISH:
    case MER_BRITISH:
    case MER_CANADIAN_ENGLISH:
        return kEnglish;
    case MER_GERMAN:
    case MER_DUTCH:
    case MER_SWISS_GERMAN:
        return kGerman;
    case MER_FRENCH:
    case MER_CANADIAN_FRENCH:
        return kFrench;
    case MER_SPANISH:
    case MER_CATALAN:
        return kSpanish;
    case MER_ITALIAN:
        return kItalian;
    case MER_SWEDISH:
        return kSwedish;
    case MER_DANISH:
        return kDanish;
    case MER_FINNISH:
        return kFinnish;
    default:
        return nullptr;
    }
}

} // namespace quorlex::wordtests
