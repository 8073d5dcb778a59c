// Fixed tables of the Portuguese and Brazilian enclitic lookup, in code page 1 (0xA0 is a
// with acute, 0xA1 i with acute, 0xC2 a with tilde).
#include "engine/lexicon/morphology_tables.h"

#include <cstring>

namespace quorlex {

const char *const mer_pt_forms[MER_PT_FORM_COUNT] = {
    "-a",
    "-lha",
    "-la-ia",
    "-lo-ia",
    "-las-ia",
    "-los-ia",
    "-la",
    "-no-la",
    "-vo-la",
    "-ma",
    "-na",
    "-ta",
    "-lhe",
    "-se-lhe",
    "-me",
    "-se-me",
    "-se",
    "-te",
    "-se-te",
    "-la-ei",
    "-lo-ei",
    "-las-ei",
    "-los-ei",
    "-la-iam",
    "-lo-iam",
    "-las-iam",
    "-los-iam",
    "-o",
    "-lho",
    "-lo",
    "-no-lo",
    "-vo-lo",
    "-mo",
    "-no",
    "-to",
    "-la-\xC2o",
    "-lo-\xC2o",
    "-las-\xC2o",
    "-los-\xC2o",
    "-as",
    "-lhas",
    "-la-ias",
    "-lo-ias",
    "-las-ias",
    "-los-ias",
    "-las",
    "-no-las",
    "-vo-las",
    "-mas",
    "-nas",
    "-tas",
    "-lhes",
    "-se-lhes",
    "-os",
    "-lhos",
    "-los",
    "-no-los",
    "-vo-los",
    "-mos",
    "-la-\xA1"
    "amos",
    "-lo-\xA1"
    "amos",
    "-las-\xA1"
    "amos",
    "-los-\xA1"
    "amos",
    "-la-emos",
    "-lo-emos",
    "-las-emos",
    "-los-emos",
    "-nos",
    "-se-nos",
    "-tos",
    "-vos",
    "-la-\xA0s",
    "-lo-\xA0s",
    "-las-\xA0s",
    "-los-\xA0s",
    "-la-\xA0",
    "-lo-\xA0",
    "-las-\xA0",
    "-los-\xA0",
};

const char *const mer_pt_combined[MER_PT_COMBINED_COUNT] = {
    "-ia",       "-ei",    "-iam",  "-\xC2o", "-ias",
    "-\241amos", // octal, so the escape cannot swallow the letters after it
    "-emos",     "-\xA0s", "-\xA0",
};

namespace {
// Verb classes of our Portuguese and Brazilian lexicons and the pronouns they take (the first
// pronoun of a form decides): 3 every pronoun, 4 only the reflexive and indirect ones (me,
// te, se, lhe, lhes, nos, vos), 5 only the direct ones (o, a, os, as and their lo, no forms).
// Every other class takes none.
const char *const kIndirect[] = {"me",  "te",  "se",  "lhe",  "lhes", "nos",  "vos",
                                 "mo",  "ma",  "mos", "mas",  "to",   "ta",   "tos",
                                 "tas", "lho", "lha", "lhos", "lhas", nullptr};
const char *const kDirect[] = {"o",   "a",  "os", "as",  "lo",  "la",   "los",
                               "las", "no", "na", "nos", "nas", nullptr};

bool first_pronoun_in(const char *form, const char *const *list) {
    const char *p = form + 1; // after the hyphen
    const char *end = std::strchr(p, '-');
    const std::size_t len = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
    for (; *list; ++list)
        if (std::strlen(*list) == len && std::strncmp(*list, p, len) == 0)
            return true;
    return false;
}
} // namespace

int mer_pt_class_allows(std::uint32_t word_class, std::uint32_t form) {
    if (form >= MER_PT_FORM_COUNT)
        return 0;
    switch (word_class & 127) {
    case 3:
        return 1;
    case 4:
        return first_pronoun_in(mer_pt_forms[form], kIndirect) ? 1 : 0;
    case 5:
        return first_pronoun_in(mer_pt_forms[form], kDirect) ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace quorlex
