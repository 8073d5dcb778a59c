// The English hooks that filter and label the meanings that a thesaurus lookup reaches
// through a base candidate, and the hook table the thesaurus installs for English.
#include <cstring>

#include "engine/base/languages.h"
#include "engine/base/strings.h"
#include "engine/thesaurus/english.h"
#include "engine/thesaurus/english_forms.h"
#include "engine/thesaurus/pos_labels.h"

namespace quorlex {

using english::each_alternative;
using english::Form;
using english::Rules;

// Nonzero drops the candidate. The test of word_has_meanings comes before the test of record, so a
// candidate without a record is kept for a word without meanings and dropped for a word that has
// some.
int mer_en_candidate_reject(const mer_infl_record *record, int word_has_meanings,
                            mer_thes_analysis *a) {
    (void)a;
    if (!word_has_meanings)
        return 0;
    // A word with meanings of its own keeps only its inflections; the derivations in "able",
    // "ment", "ly" and "ness" serve words without meanings.
    if (!record)
        return 1;
    // The cases list what to keep, so a kind added to the record table is rejected for words with
    // meanings until it is named here.
    switch (record->kind) {
    case MER_EN_PAST_BOTH:
    case MER_EN_PAST:
    case MER_EN_PAST_PARTICIPLE:
    case MER_EN_PLURAL:
    case MER_EN_COMPARATIVE:
    case MER_EN_SUPERLATIVE:
    case MER_EN_THIRD_PERSON:
    case MER_EN_PRESENT_PARTICIPLE:
    case MER_EN_OWN_PAST:
    case MER_EN_OWN_PLURAL:
    case MER_EN_BE_ARE:
    case MER_EN_BE_AM:
        return 0;
    default:
        return 1;
    }
}

// Gives 1 only for the two pairings picked out below, where the part of speech has stored forms of
// its own but the record is the ordinary plural or past. Even then the looked-up word must be one
// of those forms, unless the store holds none for the base.
int mer_en_meaning_accept(const mer_infl_record *record, const char *base, std::uint32_t pos,
                          mer_thes_analysis *a) {
    if (!record || !base || !a)
        return 0;
    std::uint32_t own;
    if (pos == MER_POS_NOUN_OWN_PLURAL && record->kind == MER_EN_PLURAL)
        own = MER_EN_OWN_PLURAL;
    else if (pos == MER_POS_VERB_OWN_PAST && record->kind == MER_EN_PAST_BOTH)
        own = MER_EN_OWN_PAST;
    else
        return 0;
    // A sense with forms of its own is reached only through one of those forms.
    const Rules r{a};
    Form form;
    if (r.store(base, own, form) == MER_STORE_NONE)
        return 1;
    // The alternatives are slices without a terminator, so length and bytes are both compared; a
    // word that is merely the start of an alternative does not match.
    const std::size_t n = std::strlen(a->word);
    bool listed = false;
    each_alternative(form.s, [&](const char *t, std::size_t len, char) {
        listed = listed || (len == n && std::memcmp(t, a->word, n) == 0);
    });
    return listed;
}

// Range j - 1 runs from bounds[j - 1] up to, but not including, bounds[j], and its meanings share
// records[j - 1]. With bounds {0, 3, 3, 7}, meaning 3 steps over the empty second range and takes
// records[2], while meaning 7 lies past the end and gets null.
const mer_infl_record *mer_en_meaning_record(std::uint32_t m, std::uint32_t pos,
                                             const std::uint32_t bounds[4],
                                             const mer_infl_record *const records[3]) {
    if (!bounds || !records || m < bounds[0])
        return nullptr;
    std::size_t j = 1;
    while (j <= 3 && bounds[j] <= m)
        ++j;
    if (j > 3)
        return nullptr;
    const mer_infl_record *r = records[j - 1];
    if (!r)
        return nullptr;
    // The suffix alone cannot tell these cases apart, so the part of speech replaces the shared
    // row by the exact one. The rows are named by position, so reordering mer_en_record_table
    // means changing 16, 7 and 8 here.
    if (pos == MER_POS_VERB_OWN_PAST && r->kind == MER_EN_PAST_BOTH)
        return &mer_en_record_table[16];
    if (pos == MER_POS_NOUN_OWN_PLURAL && r->kind == MER_EN_PLURAL)
        return &mer_en_record_table[7];
    if ((pos == MER_POS_VERB || pos == MER_POS_VERB_OWN_PAST) && r->kind == MER_EN_PLURAL)
        return &mer_en_record_table[8];
    return r;
}

// The record here is a byte string: the part of speech plus one, the kind, the base with its
// terminator, then the meaning's text. extra points into it, so the record must outlive its use.
const char *mer_en_label(const char *word, const std::uint8_t *record, char *text,
                         std::size_t capacity, const char **extra) {
    static const char kEmpty[] = "";
    if (extra)
        *extra = kEmpty;
    if (text && capacity)
        text[0] = 0;
    if (!record || !text || capacity == 0)
        return nullptr;
    // A stored 0 becomes MER_POS_COUNT instead of wrapping round to a huge number.
    const std::uint32_t pos = record[0] ? record[0] - 1u : MER_POS_COUNT;
    const std::uint32_t k = record[1];
    const char *label = mer_thes_pos_label(MER_ENGLISH, pos);
    const char *base = reinterpret_cast<const char *>(record + 2);
    if (k == 0) {
        if (extra)
            *extra = base; // the meaning's own text follows the kind directly
        return label;
    }
    if (extra)
        *extra = base + std::strlen(base) + 1;
    mer_text_writer w{text, capacity};
    auto put = [&](const char *s) {
        for (; *s; ++s)
            w.put(static_cast<std::uint8_t>(*s));
    };
    const bool adjective = pos == MER_POS_ADJECTIVE || pos == MER_POS_ADJECTIVE_OTHER;
    const bool noun = pos == MER_POS_NOUN || pos == MER_POS_NOUN_OWN_PLURAL;
    const bool verb = pos == MER_POS_VERB || pos == MER_POS_VERB_OWN_PAST;
    // pos belongs to the base's meaning. A kind that does not fit it shows that the word changed
    // its part of speech, so the kind's text becomes the returned label.
    if ((adjective && k != MER_EN_COMPARATIVE && k != MER_EN_SUPERLATIVE) ||
        (noun && k != MER_EN_PLURAL && k != MER_EN_OWN_PLURAL) ||
        (verb && (k == MER_EN_ADJECTIVE || k == MER_EN_NOUN_MENT))) {
        // A derivation: "noun" with " of happy, (adj) ".
        put(" of ");
        put(base);
        put(", (");
        put(label ? label : "unknown part of speech ");
        put(") ");
        w.finish();
        return mer_en_kind_text(k);
    }
    put(k == MER_EN_PLURAL && verb ? mer_en_kind_text(MER_EN_THIRD_PERSON) : mer_en_kind_text(k));
    // A plural spelled like its base, such as "Chinese", is labelled "plural" alone.
    if (!((k == MER_EN_PLURAL || k == MER_EN_OWN_PLURAL) && word && std::strcmp(word, base) == 0)) {
        put(" of ");
        put(base);
    }
    w.finish();
    return label;
}

// The entries are matched to the fields of mer_thes_hooks by position.
const mer_thes_hooks mer_en_hooks = {
    mer_en_inflect,        mer_en_analyse,        mer_en_candidate_reject,
    mer_en_meaning_accept, mer_en_meaning_record, mer_en_label,
};

} // namespace quorlex
