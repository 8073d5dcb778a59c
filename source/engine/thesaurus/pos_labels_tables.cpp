// The part-of-speech labels of thesaurus meanings (8-bit texts in code page 1).
#include "engine/thesaurus/pos_labels.h"

#include "engine/base/languages.h"

namespace quorlex {

namespace {

// One column of labels: indexes 0 to 12.
using Labels = const char *const[13];

// English and British.
Labels kEnglish = {"adj",  "adj",  "adv",  "conj", "interj", "noun", "noun",
                   "noun", "prep", "pron", "verb", "verb",   "verb"};
// German and Swiss German ("Pr\x84p": a with diaeresis).
Labels kGerman = {"Adj",   "Adj",     "Adv",  "Konj", "Interj", "Subst", "Subst",
                  "Subst", "Pr\x84p", "Pron", "Vb",   "Vb",     "Vb"};
// French and Canadian French ("pr\x82p": e with acute).
Labels kFrench = {"adj", "adj",     "adv",  "conj", "interj", "n", "n",
                  "n",   "pr\x82p", "pron", "vb",   "vb",     "vb"};
Labels kSpanish = {"adj", "adj",  "adv",  "conj", "interj", "n", "n",
                   "n",   "prep", "pron", "vb",   "vb",     "vb"};
Labels kItalian = {"a", "a", "avv", "cong", "intz", "s", "s", "s", "prep", "pron", "v", "v", "v"};
// Adjectives and adverbs share one label here, so indexes 0, 1 and 2 give the same text and the
// label alone does not tell them apart.
Labels kSwedish = {"adj/adv", "adj/adv", "adj/adv", "konj", "interj", "subst", "subst",
                   "subst",   "prep",    "pron",    "verb", "verb",   "verb"};
// Danish ("pr\x91p./pron.": ae ligature).
Labels kDanish = {"adj./adv.", "adj./adv.",      "adj./adv.",      "conj.", "interj.", "sb.", "sb.",
                  "sb.",       "pr\x91p./pron.", "pr\x91p./pron.", "vb.",   "vb.",     "vb."};
Labels kNorwegian = {"adj/adv", "adj/adv", "adj/adv", "conj", "interj", "subst", "subst",
                     "subst",   "prep",    "pron",    "verb", "verb",   "verb"};
Labels kDutch = {"bn.", "bn.", "bw.",  "vw.", "tw.", "zn.", "zn.",
                 "zn.", "vz.", "vnw.", "ww.", "ww.", "ww."};
Labels kFinnish = {"a.", "a.",    "adv.",  "konj.", "interj.", "s.", "s.",
                   "s.", "prep.", "pron.", "v.",    "v.",      "v."};

// The result points at the first of 13 labels and carries no length, so the caller has to bound
// the index itself. Null stands for a language without a table here; regional variants that share
// their labels share a table.
const char *const *column(std::uint32_t language) {
    switch (language) {
    case MER_ENGLISH:
    case MER_BRITISH:
        return kEnglish;
    case MER_GERMAN:
    case MER_SWISS_GERMAN:
        return kGerman;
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
        return kNorwegian;
    case MER_DUTCH:
        return kDutch;
    case MER_FINNISH:
        return kFinnish;
    default:
        return nullptr;
    }
}

} // namespace

// Index 7 gives 5 and index 11 gives 10, but names (6) and fixed verbs (12) fall to 14 with the
// rest and so stay out of the noun and verb groups. The default also takes values outside the
// tables, such as MER_POS_COUNT.
std::uint32_t mer_thes_pos_code(std::uint32_t pos) {
    switch (pos) {
    case MER_POS_NOUN:
    case MER_POS_NOUN_OWN_PLURAL:
        return MER_POS_CODE_NOUN;
    case MER_POS_VERB:
    case MER_POS_VERB_OWN_PAST:
        return MER_POS_CODE_VERB;
    default:
        return MER_POS_CODE_OTHER;
    }
}

const char *mer_thes_pos_label(std::uint32_t language, std::uint32_t pos) {
    // This test comes before the language is looked at, so MER_POS_COUNT, the answer for an
    // unreadable meaning, gives null in every language and stays distinct from an empty label.
    if (pos > MER_POS_NONE)
        return nullptr;
    const char *const *labels = column(language);
    // Index 13 has to be answered here: the tables end at index 12, so labels[13] would read past
    // them.
    if (pos == MER_POS_NONE || !labels)
        return "";
    return labels[pos];
}

} // namespace quorlex
