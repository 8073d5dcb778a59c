// The English hooks as pure tables: the analysis, the inflection and the labels over a word set
// and an irregular-form store given by each case, so that every rule is seen on its own.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/thesaurus/english.h"

namespace quorlex::test {
namespace {

// A row of the record table by its index. The tests compare records by address, so an equal record
// in another row would not pass.
const mer_infl_record *Row(std::size_t i) { return &mer_en_record_table[i]; }

// A word set and a store: (word, kind) -> words joined by byte 16.
struct Lexicon {
    // The words that count as existing; the match is exact, including case.
    std::set<std::string> words;
    // In the cases below even kinds lead from a form to its base and odd kinds from a base to its
    // form: ("went", 4) gives "go" and ("go", 3) gives "went". Kind 0 marks a form that is no
    // word.
    std::map<std::pair<std::string, std::uint32_t>, std::string> store;

    // Stands in for the dictionary check; the context is the Lexicon itself, and the number passed
    // with the word plays no part.
    static int Check(const char *word, std::uint32_t, void *context) {
        return static_cast<Lexicon *>(context)->words.count(word) ? 1 : 0;
    }
    // Stands in for the irregular-form store. It returns the kind under which the word was found
    // and writes the joined words to out.
    static std::uint32_t Store(const char *word, std::uint32_t kind, char *out,
                               std::size_t capacity, void *context) {
        auto *l = static_cast<Lexicon *>(context);
        std::vector<std::uint32_t> kinds;
        if (kind == MER_STORE_ANY_BASE) {
            // A search for any base tries the even kinds upwards from 2 to 254 and kind 0 last,
            // and the first hit wins. With "bought" stored under 4 and 6 it returns 4.
            for (std::uint32_t k = 2; k < 255; k += 2)
                kinds.push_back(k);
            kinds.push_back(0);
        } else {
            kinds.push_back(kind);
        }
        for (std::uint32_t k : kinds) {
            const auto it = l->store.find({word, k});
            // An entry needs room for its NUL too, so "went" fits a capacity of 5 but not of 4.
            // One that does not fit is treated as not found.
            if (it != l->store.end() && it->second.size() < capacity) {
                std::strcpy(out, it->second.c_str());
                return k;
            }
        }
        // A miss leaves an empty string, so a caller never reads an unset buffer.
        out[0] = 0;
        return MER_STORE_NONE;
    }
    // The result points back to this Lexicon, which must therefore outlive it. The looked-up word
    // is needed by the analysis and the filters; Inflect leaves it empty.
    mer_thes_analysis Analysis(const std::string &looked = "") {
        mer_thes_analysis a{};
        a.check = Check;
        a.check_context = this;
        a.store = Store;
        a.store_context = this;
        std::snprintf(a.word, sizeof a.word, "%s", looked.c_str());
        return a;
    }
};

// "a" byte 16 "b" for alternatives.
std::string Alt(const std::string &a, const std::string &b) { return a + '\x10' + b; }

// A base and the record that tells how the looked-up word is formed from it.
struct Candidate {
    std::string word;
    const mer_infl_record *record;
};

// Copies the candidates out of the local buffer before it goes away; a false return gives an empty
// result.
std::vector<Candidate> Analyse(Lexicon &l, const std::string &word) {
    mer_thes_analysis a = l.Analysis(word);
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s", word.c_str());
    // The list ends with a null pointer, so there is one place more than the greatest number of
    // candidates.
    char *words[MER_THES_CANDIDATES + 1];
    const mer_infl_record *records[MER_THES_CANDIDATES + 1];
    std::vector<Candidate> out;
    if (mer_en_analyse(buf, sizeof buf, 1, words, records, &a))
        for (std::size_t i = 0; words[i]; ++i)
            out.push_back({words[i], records[i]});
    return out;
}

TEST(EnglishAnalysis, FindsTheBasesOfInflectedWords) {
    struct Case {
        std::string word;
        std::set<std::string> words;
        std::map<std::pair<std::string, std::uint32_t>, std::string> store;
        std::vector<Candidate> expected;
    };
    const std::vector<Case> cases = {
        // The store: past, and past and past participle alike.
        {"went", {"go"}, {{{"went", 4}, "go"}, {{"go", 3}, "went"}}, {{"go", Row(17)}}},
        {"bought", {"buy"}, {{{"bought", 4}, "buy"}, {{"bought", 6}, "buy"}}, {{"buy", Row(15)}}},
        // A regular form of a base whose past is irregular is no form of it.
        {"goed", {"go"}, {{{"go", 3}, "went"}}, {}},
        {"glass", {"glass", "glas"}, {}, {}},
        {"cities", {"city"}, {}, {{"city", Row(5)}}},
        {"wolves", {"wolf"}, {}, {{"wolf", Row(5)}}},
        {"knives", {"knife"}, {}, {{"knife", Row(5)}}},
        {"indices", {"index"}, {}, {{"index", Row(5)}}},
        // The doubled form exists: the base ends in "e".
        {"hoped", {"hope", "hop", "hopping"}, {}, {{"hope", Row(15)}}},
        {"hoped", {"hope", "hop"}, {}, {{"hope", Row(15)}, {"hop", Row(15)}}},
        {"happier", {"happy", "happiest"}, {}, {{"happy", Row(19)}}},
        {"happier", {"happy"}, {}, {}},
        {"dying", {"die"}, {}, {{"die", Row(14)}}},
        // Both bases of an "ied" form when both are words: the meanings decide between them.
        {"died", {"dy", "die"}, {}, {{"dy", Row(15)}, {"die", Row(15)}}},
        {"tried", {"try"}, {}, {{"try", Row(15)}}},
        {"running", {"run"}, {}, {{"run", Row(14)}}},
        {"happily", {"happy"}, {}, {{"happy", Row(13)}}},
        {"basically", {"basic", "basical"}, {}, {{"basical", Row(13)}, {"basic", Row(13)}}},
        {"women", {"woman"}, {}, {{"woman", Row(10)}}},
        {"are", {"be"}, {}, {{"be", Row(21)}}},
        {"admissible", {"admit"}, {}, {{"admit", Row(3)}}},
        {"movements", {"movement", "move"}, {}, {{"movement", Row(5)}, {"move", Row(4)}}},
        // A base with an irregular plural: the word in "s" is the verb in the third person.
        {"mouses", {"mouse"}, {{{"mouse", 7}, "mice"}}, {{"mouse", Row(8)}}},
        // Kind 0: neither analysed nor produced.
        {"gas", {"ga"}, {{{"gas", 0}, "gas"}}, {}},
        // Phrases: a verb form first, a plural last, or the store's phrase.
        {"looked up", {"look"}, {}, {{"look up", Row(15)}}},
        {"looks up", {"look"}, {}, {{"look up", Row(8)}}},
        {"fire engines", {"engine"}, {}, {{"fire engine", Row(6)}}},
        {"allowed for", {}, {{{"allowed for", 4}, "allow for"}}, {{"allow for", Row(17)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word + " over " + std::to_string(c.words.size()) + " words");
        Lexicon l{c.words, c.store};
        const auto got = Analyse(l, c.word);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].word, c.expected[i].word);
            EXPECT_EQ(got[i].record, c.expected[i].record);
        }
    }
}

TEST(EnglishAnalysis, WritesNoCandidateBeyondTheBuffer) {
    Lexicon l{{"hope", "hop"}, {}};
    mer_thes_analysis a = l.Analysis("hoped");
    char *words[MER_THES_CANDIDATES + 1];
    const mer_infl_record *records[MER_THES_CANDIDATES + 1];
    // Room for the word and one candidate only.
    char buf[12] = "hoped";
    // A guard byte just behind the 11 bytes that the call is told about. "hoped" with its NUL
    // takes 6 of them and "hope" with its NUL the other 5, so the second candidate, "hop", no
    // longer fits.
    buf[11] = '#';
    ASSERT_EQ(mer_en_analyse(buf, 11, 1, words, records, &a), 1);
    EXPECT_STREQ(words[0], "hope");
    // The candidate that did not fit is left out, and the list still ends with a null pointer.
    EXPECT_EQ(words[1], nullptr);
    EXPECT_EQ(buf[11], '#');
    // No room for any candidate.
    char small[6] = "hoped";
    // The word alone fills the 6 bytes. The call then reports no candidate, and the list is empty
    // but still terminated.
    EXPECT_EQ(mer_en_analyse(small, sizeof small, 1, words, records, &a), 0);
    EXPECT_EQ(words[0], nullptr);
}

// Turns a refusal into the text "(none)", so that a case can expect it like any other result.
std::string Inflect(Lexicon &l, const std::string &word, const mer_infl_record *record,
                    std::uint32_t code) {
    mer_thes_analysis a = l.Analysis();
    char out[256];
    if (!mer_en_inflect(word.c_str(), 1, out, sizeof out, code, record, &a))
        return "(none)";
    return out;
}

TEST(EnglishInflection, InflectsRelatedWordsLikeTheLookedUpWord) {
    struct Case {
        std::string word;
        const mer_infl_record *record;
        std::uint32_t code;
        std::set<std::string> words;
        std::map<std::pair<std::string, std::uint32_t>, std::string> store;
        std::string expected;
    };
    // The word set decides between the spellings, and the order of trying shows where several
    // exist. "city" over both "citys" and "cities" gives only "citys", since the plain "s" comes
    // first and is enough, while "index" and "travel" give both spellings joined by byte 16. A
    // slash joins different forms, as in "went/gone". "bigger" is not in its word set: the
    // presence of "biggest" is what allows it.
    const std::vector<Case> cases = {
        {"sprint", Row(14), MER_POS_CODE_VERB, {"sprinting"}, {}, "sprinting"},
        // The doubled consonant is tried first.
        {"stop", Row(14), MER_POS_CODE_VERB, {"stopping", "stoping"}, {}, "stopping"},
        {"panic", Row(14), MER_POS_CODE_VERB, {"panicking"}, {}, "panicking"},
        {"travel",
         Row(14),
         MER_POS_CODE_VERB,
         {"traveling", "travelling"},
         {},
         Alt("traveling", "travelling")},
        {"travel", Row(14), MER_POS_CODE_VERB, {"traveling"}, {}, "traveling"},
        {"hope", Row(15), MER_POS_CODE_VERB, {"hoped"}, {}, "hoped"},
        {"die", Row(14), MER_POS_CODE_VERB, {"dying"}, {}, "dying"},
        {"go", Row(17), MER_POS_CODE_VERB, {}, {{{"go", 3}, "went"}}, "went"},
        // Kind 1 from the past and the past participle.
        {"go",
         Row(15),
         MER_POS_CODE_VERB,
         {},
         {{{"go", 3}, "went"}, {{"go", 5}, "gone"}},
         "went/gone"},
        {"city", Row(5), MER_POS_CODE_NOUN, {"citys", "cities"}, {}, "citys"},
        {"city", Row(5), MER_POS_CODE_NOUN, {"cities"}, {}, "cities"},
        {"wolf", Row(5), MER_POS_CODE_NOUN, {"wolves"}, {}, "wolves"},
        {"index", Row(5), MER_POS_CODE_NOUN, {"indexes", "indices"}, {}, Alt("indexes", "indices")},
        {"analysis", Row(5), MER_POS_CODE_NOUN, {"analyses"}, {}, "analyses"},
        {"Chinese", Row(5), MER_POS_CODE_NOUN, {}, {}, "Chinese"},
        {"mouse", Row(5), MER_POS_CODE_NOUN, {"mouses"}, {{{"mouse", 7}, "mice"}}, "mice"},
        {"happy", Row(13), MER_POS_CODE_OTHER, {"happily"}, {}, "happily"},
        {"able", Row(13), MER_POS_CODE_OTHER, {"ably"}, {}, "ably"},
        {"happy", Row(0), MER_POS_CODE_OTHER, {"happiness"}, {}, "happiness"},
        {"big", Row(19), MER_POS_CODE_OTHER, {"biggest"}, {}, "bigger"},
        {"happy", Row(19), MER_POS_CODE_OTHER, {"happiest"}, {}, "happier"},
        // The comparative of a word without "er" and "est" forms.
        {"abstract", Row(19), MER_POS_CODE_OTHER, {}, {}, "more abstract"},
        {"abstract", Row(20), MER_POS_CODE_OTHER, {}, {}, "most abstract"},
        {"admit", Row(2), MER_POS_CODE_VERB, {"admissible"}, {}, "admissible"},
        {"judge", Row(1), MER_POS_CODE_VERB, {"judgment"}, {}, "judgment"},
        {"be", Row(21), MER_POS_CODE_VERB, {}, {}, "be"},
        // Phrases: the verb's first word, the noun's last word, the store's phrase.
        {"take off", Row(17), MER_POS_CODE_VERB, {}, {{{"take", 3}, "took"}}, "took off"},
        {"take off", Row(5), MER_POS_CODE_NOUN, {"offs"}, {}, "take offs"},
        {"take off", Row(5), MER_POS_CODE_OTHER, {"offs"}, {}, "(none)"},
        {"take off", Row(14), MER_POS_CODE_VERB, {"taking"}, {}, "taking off"},
        {"take off", Row(13), MER_POS_CODE_VERB, {}, {}, "(none)"},
        {"look up", Row(15), MER_POS_CODE_VERB, {}, {{{"look up", 1}, "looked up"}}, "looked up"},
        // A form that the store marks as no word is no form.
        {"ga", Row(5), MER_POS_CODE_NOUN, {"gas"}, {{{"gas", 0}, "gas"}}, "(none)"},
        // A word that cannot be inflected is dropped.
        {"locomote", Row(15), MER_POS_CODE_VERB, {}, {}, "(none)"},
    };
    for (const Case &c : cases) {
        // Both pointers lie in the same table, so their difference is the row number.
        SCOPED_TRACE(c.word + " by row " + std::to_string(c.record - Row(0)));
        Lexicon l{c.words, c.store};
        EXPECT_EQ(Inflect(l, c.word, c.record, c.code), c.expected);
    }
}

TEST(EnglishRecords, RecordsByKindAndByMeaning) {
    // Rows are not ordered by kind: kind 20 is row 0, kind 2 is row 15 and kind 4 is row 17. A
    // kind must therefore be looked up and not used as an index.
    EXPECT_EQ(mer_en_record_by_kind(20), Row(0));
    EXPECT_EQ(mer_en_record_by_kind(8), Row(6));
    EXPECT_EQ(mer_en_record_by_kind(4), Row(17));
    EXPECT_EQ(mer_en_record_by_kind(2), Row(15));
    EXPECT_EQ(mer_en_record_by_kind(26), Row(16));
    // Kind 0 and a kind beyond the table, 34, have no record.
    EXPECT_EQ(mer_en_record_by_kind(0), nullptr);
    EXPECT_EQ(mer_en_record_by_kind(34), nullptr);
    EXPECT_STREQ(mer_en_kind_text(29), "plural or second person singular");
    // A kind without a text gives an empty string and not null.
    EXPECT_STREQ(mer_en_kind_text(2), "");

    // Two own meanings, then two of candidate 0 and one of candidate 1.
    const std::uint32_t bounds[4] = {2, 4, 5, 5};
    // Each bound is the index just past a group, counted from 0: the indexes 0 and 1 are the
    // word's own meanings, 2 and 3 belong to candidate 0 with row 5, and 4 belongs to candidate 1
    // with row 15. Own meanings and indexes past the last group have no record.
    const mer_infl_record *records[3] = {Row(5), Row(15), nullptr};
    EXPECT_EQ(mer_en_meaning_record(1, MER_POS_NOUN, bounds, records), nullptr);
    EXPECT_EQ(mer_en_meaning_record(2, MER_POS_NOUN, bounds, records), Row(5));
    // The candidate's record is adapted to the meaning's part of speech. Row 5 is a noun plural in
    // "s"; for a verb meaning of the same base that ending is the third person, row 8.
    EXPECT_EQ(mer_en_meaning_record(3, MER_POS_VERB, bounds, records), Row(8));
    EXPECT_EQ(mer_en_meaning_record(3, MER_POS_NOUN_OWN_PLURAL, bounds, records), Row(7));
    // A verb meaning with a past of its own turns row 15 into row 16; the plain verb below keeps
    // row 15.
    EXPECT_EQ(mer_en_meaning_record(4, MER_POS_VERB_OWN_PAST, bounds, records), Row(16));
    EXPECT_EQ(mer_en_meaning_record(4, MER_POS_VERB, bounds, records), Row(15));
    EXPECT_EQ(mer_en_meaning_record(5, MER_POS_VERB, bounds, records), nullptr);
}

TEST(EnglishFilters, CandidatesAndMeaningsAWordKeeps) {
    // Kind 27 holds the separate plural of one sense: "brother" leads to "brethren". No word set
    // is needed here.
    Lexicon l{{}, {{{"brother", 27}, "brethren"}}};
    mer_thes_analysis a = l.Analysis("brothers");
    // A word with meanings of its own keeps only inflections, not derivations.
    EXPECT_EQ(mer_en_candidate_reject(Row(5), 1, &a), 0);
    EXPECT_EQ(mer_en_candidate_reject(Row(13), 1, &a), 1);
    EXPECT_EQ(mer_en_candidate_reject(Row(13), 0, &a), 0);
    // A candidate without a record is turned away.
    EXPECT_EQ(mer_en_candidate_reject(nullptr, 1, &a), 1);
    // A sense with a plural of its own is reached only through that plural.
    EXPECT_EQ(mer_en_meaning_accept(Row(5), "brother", MER_POS_NOUN_OWN_PLURAL, &a), 0);
    // The same base and meaning as before, with only the looked-up word changed to the stored
    // plural.
    mer_thes_analysis b = l.Analysis("brethren");
    EXPECT_EQ(mer_en_meaning_accept(Row(5), "brother", MER_POS_NOUN_OWN_PLURAL, &b), 1);
    // The store has an entry of kind 27 for "brother" only, so "sister" has no stored plural that
    // the looked-up word would have to match.
    EXPECT_EQ(mer_en_meaning_accept(Row(5), "sister", MER_POS_NOUN_OWN_PLURAL, &a), 1);
    EXPECT_EQ(mer_en_meaning_accept(Row(5), "brother", MER_POS_NOUN, &a), 0);
}

// A meaning record: part of speech + 1, kind, base and NUL when the kind is not 0, text, NUL.
std::vector<std::uint8_t> Record(std::uint32_t pos, std::uint8_t kind, const std::string &base,
                                 const std::string &text) {
    // For kind 7, base "dog" and text "x" the bytes are the part of speech plus 1, 7, "dog", 0,
    // "x", 0.
    std::vector<std::uint8_t> r = {static_cast<std::uint8_t>(pos + 1), kind};
    // The kind byte alone tells a reader whether a base stands before the text, so kind 0 must not
    // write even an empty one.
    if (kind) {
        r.insert(r.end(), base.begin(), base.end());
        r.push_back(0);
    }
    r.insert(r.end(), text.begin(), text.end());
    r.push_back(0);
    return r;
}

TEST(EnglishLabels, LabelsAndTextsOfMeanings) {
    struct Case {
        std::string word;
        std::vector<std::uint8_t> record;
        std::string label, text, extra;
    };
    // The same kind reads differently by part of speech: 7 is "plural of dog" for a noun and
    // "present 3rd person sing. of dog" for a verb. A base equal to the word is not repeated, so
    // "sheep" gives just "plural". Kind 19 makes a noun from an adjective: the label becomes
    // "noun", the adjective moves into the text, and the spaces around that text are part of the
    // result.
    const std::vector<Case> cases = {
        {"dogs", Record(MER_POS_NOUN, 7, "dog", "a domestic animal"), "noun", "plural of dog",
         "a domestic animal"},
        {"dogs", Record(MER_POS_VERB, 7, "dog", ""), "verb", "present 3rd person sing. of dog", ""},
        {"sheep", Record(MER_POS_NOUN, 7, "sheep", ""), "noun", "plural", ""},
        {"went", Record(MER_POS_VERB, 3, "go", ""), "verb", "past of go", ""},
        {"dog", Record(MER_POS_NOUN, 0, "", "a domestic animal"), "noun", "", "a domestic animal"},
        {"happiness", Record(MER_POS_ADJECTIVE, 19, "happy", ""), "noun", " of happy, (adj) ", ""},
        {"happier", Record(MER_POS_ADJECTIVE, 11, "happy", ""), "adj", "comparative of happy", ""},
        {"thing", Record(MER_POS_NONE, 0, "", "x"), "", "", "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word + " " + c.label);
        char text[256];
        const char *extra = nullptr;
        const char *label =
            mer_en_label(c.word.c_str(), c.record.data(), text, sizeof text, &extra);
        // Comparing a null pointer with a std::string is undefined, so a missing label must end
        // the test here.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(extra, c.extra);
    }
    // An index above 13 has no label.
    char text[64];
    const char *extra;
    // The stored byte is 15, one more than the index. The null result differs from the empty label
    // that MER_POS_NONE gives above.
    EXPECT_EQ(mer_en_label("x", Record(14, 0, "", "").data(), text, sizeof text, &extra), nullptr);
}

} // namespace
} // namespace quorlex::test
