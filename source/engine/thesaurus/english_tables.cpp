// The English inflection records and the texts of the inflection kinds.
#include "engine/thesaurus/english.h"

namespace quorlex {

// Row order matters: the suffix search takes the first row whose suffix ends the word.
const mer_infl_record mer_en_record_table[MER_EN_RECORDS] = {
    {"ness", 4, MER_EN_CLASS_NESS, 0x0003, MER_EN_NOUN_NESS},         // 0
    {"ment", 4, MER_EN_CLASS_MENT, 0x0C00, MER_EN_NOUN_MENT},         // 1
    {"able", 4, MER_EN_CLASS_ABLE, 0x0C00, MER_EN_ADJECTIVE},         // 2
    {"ible", 4, MER_EN_CLASS_ABLE, 0x0C00, MER_EN_ADJECTIVE},         // 3
    {"ments", 5, MER_EN_CLASS_MENT, 0x0C00, MER_EN_NOUN_MENT},        // 4
    {"s", 1, MER_EN_CLASS_S, 0x0C20, MER_EN_PLURAL},                  // 5
    {"s", 1, MER_EN_CLASS_S, 0x0020, MER_EN_PLURAL},                  // 6
    {"s", 1, MER_EN_CLASS_S, 0x0080, MER_EN_OWN_PLURAL},              // 7
    {"s", 1, MER_EN_CLASS_S, 0x0C00, MER_EN_THIRD_PERSON},            // 8
    {"a", 1, MER_EN_CLASS_A, 0x0020, MER_EN_PLURAL},                  // 9
    {"men", 3, MER_EN_CLASS_MEN, 0x0020, MER_EN_PLURAL},              // 10
    {"i", 1, MER_EN_CLASS_I, 0x0020, MER_EN_PLURAL},                  // 11
    {"x", 1, MER_EN_CLASS_X, 0x0020, MER_EN_PLURAL},                  // 12
    {"ly", 2, MER_EN_CLASS_LY, 0x0003, MER_EN_ADVERB},                // 13
    {"ing", 3, MER_EN_CLASS_VERB, 0x0C00, MER_EN_PRESENT_PARTICIPLE}, // 14
    {"ed", 2, MER_EN_CLASS_VERB, 0x0400, MER_EN_PAST_BOTH},           // 15
    {"ed", 2, MER_EN_CLASS_VERB, 0x0800, MER_EN_OWN_PAST},            // 16
    {"ed", 2, MER_EN_CLASS_VERB, 0x0400, MER_EN_PAST},                // 17
    {"ed", 2, MER_EN_CLASS_VERB, 0x0400, MER_EN_PAST_PARTICIPLE},     // 18
    {"er", 2, MER_EN_CLASS_VERB, 0x0001, MER_EN_COMPARATIVE},         // 19
    {"est", 3, MER_EN_CLASS_VERB, 0x0001, MER_EN_SUPERLATIVE},        // 20
    {"are", 3, MER_EN_CLASS_BE, 0x0400, MER_EN_BE_ARE},               // 21
    {"am", 2, MER_EN_CLASS_BE, 0x0400, MER_EN_BE_AM},                 // 22
};

namespace {

// Kind texts, each in a slot of 33 bytes.
constexpr int kKindTexts = 32;
// The index is the kind's number, so rows cannot be moved or left out, and numbers without a text
// hold an empty one. The longest text, "plural or second person singular", has 32 letters and
// spaces and fills its slot exactly with the terminator; a longer one needs a wider slot.
const char kKindText[kKindTexts][33] = {
    "",                                 // 0
    "past/past participle",             // 1
    "",                                 // 2
    "past",                             // 3
    "",                                 // 4
    "past participle",                  // 5
    "",                                 // 6
    "plural",                           // 7
    "",                                 // 8
    "adjective",                        // 9
    "verb",                             // 10
    "comparative",                      // 11
    "",                                 // 12
    "superlative",                      // 13
    "",                                 // 14
    "noun",                             // 15
    "verb",                             // 16
    "adverb",                           // 17
    "adjective",                        // 18
    "noun",                             // 19
    "adjective",                        // 20
    "present 3rd person sing.",         // 21
    "",                                 // 22
    "present participle",               // 23
    "",                                 // 24
    "past/past participle",             // 25
    "",                                 // 26
    "plural",                           // 27
    "",                                 // 28
    "plural or second person singular", // 29
    "",                                 // 30
    "first person singular",            // 31
};

} // namespace

// A number beyond the table gives an empty text, not null, so mer_en_label can copy the result
// without a test.
const char *mer_en_kind_text(std::uint32_t kind) {
    return kind < kKindTexts ? kKindText[kind] : "";
}

// k is a kind plus one, which leaves 0 free to mean no record. The result points into the constant
// table and must not be freed.
const mer_infl_record *mer_en_record_by_kind(std::uint32_t k) {
    // This row needs its own test because the scan below starts at row 1.
    if (k == MER_EN_NOUN_NESS + 1)
        return &mer_en_record_table[0];
    // Rows 5 and 6 both carry the plural kind. The scan would stop at row 5, whose mask 0x0C20 has
    // more bits than the 0x0020 of row 6, so row 6 is named outright. Its number must follow if
    // rows are moved.
    if (k == MER_EN_PLURAL + 1)
        return &mer_en_record_table[6];
    // This has to come before the scan, where k - 1 would wrap round for 0.
    if (k == 0)
        return nullptr;
    // The first row of a kind wins: the adjective kind gives the "able" row 2 and not the "ible"
    // row 3, and the "ment" kind gives row 1 and not the "ments" row 4.
    for (std::size_t i = 1; i < MER_EN_RECORDS; ++i)
        if (mer_en_record_table[i].kind == k - 1)
            return &mer_en_record_table[i];
    return nullptr;
}

} // namespace quorlex
