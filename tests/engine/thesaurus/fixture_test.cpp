// A small hand-made thesaurus source compiled by mkths, read back through every path of the
// reader: inline and indexed meaning lists, shared meanings and the own-headword drop, nibble
// counts above 15, coded texts, the three read modes, the reference cap, the English analysis
// and inflection over the compiled lexicon and store, and damaged files.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ThesaurusFixture.h"
#include "engine/base/status.h"
#include "engine/thesaurus/meaning_data.h"
#include "engine/thesaurus/pos_labels.h"

namespace quorlex::test {
namespace {

// Builds one small thesaurus in three ways and reads it back through the lookup calls. The suite's
// set-up runs mkths on Source() once per variant, giving an indexed, an inline and a capped file,
// and keeps the report of the first run. The tests open these files by name and compare the
// labels, texts and related words that Look returns. The last test patches single bytes of the
// indexed file, or cuts its end off, at places that Offsets works out. The three compiled files
// are shared by the tests, so altered bytes go to files of other names.
const std::string kLong(63, 'a');

// The source: "dog" and "domestic dog" share their first meaning; "hound" has 18 synonyms; the
// terms "canine" and "Canis familiaris" are entries without meanings between the headwords.
std::vector<std::string> Source() {
    // A headword line ends in its number of meanings, and that many meaning lines must follow it:
    // "dog|3" has three. Adding or removing a meaning here means changing that number, and most
    // expected lists and report counts below as well.
    return {
        "UTF-8",
        "dog|3",
        "(noun) a small domestic animal|domestic dog|Canis familiaris|canine (generic term)|dog",
        "(noun) a contemptible man|cad|bounder|blackguard|hound|heel|villain (generic term)",
        "(verb) go after with the intent to catch|chase|trail|tail|tag|pursue (generic "
        "term)|dog (related term)",
        "domestic dog|1",
        "(noun) a small domestic animal|dog|Canis familiaris|canine (generic term)",
        "cad|1",
        "(noun) a contemptible man|bounder|blackguard|hound|heel|villain (generic term)|good guy "
        "(antonym)",
        "hound|2",
        "(noun)|alpha|bravo|charlie|delta|echo|foxtrot|golf|hotel|india|juliet|kilo|lima|mike|"
        "november|oscar|papa|quebec|romeo",
        "(verb) go after with the intent to catch|chase|trail|tail|tag|pursue (generic term)",
        "sprint|1",
        "(verb) run very fast|race|run|dash (similar term)",
        "run|1",
        "(verb) move fast by using one's feet|hurry|dash (similar term)",
        "thing|1",
        "-|object|item",
        kLong + "|1",
        "(noun)|long",
    };
}

// The compiled files live in static members because they are made once for the suite. Tests may
// open them in any order but must not write to them.
class ThesaurusFile : public ::testing::Test {
protected:
    // The phonetics file comes first because its path goes into each mkths command. An ASSERT that
    // fails here returns at once, so the files after it are not made.
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        phon_ = new std::string(MakeEnglishPhonetics(*dir_));
        WriteLines(dir_->file("th.dat"), Source());
        // These are the only regular inflected forms listed for the related words. "dashing" and
        // "canines" are left out on purpose of the expectations below: a related word whose form
        // is not known must disappear from an inflected answer.
        WriteLines(dir_->file("words.txt"), {"racing", "running", "hurrying", "dogs", "chases",
                                             "trails", "tails", "tags", "pursues"});
        std::string mk = "mkdir -p '" + dir_->file("wn") + "'";
        ASSERT_EQ(std::system(mk.c_str()), 0);
        // An exception line is the irregular form followed by its base. "ran run" is what lets the
        // lookup of "ran" reach "run" further down. The option takes the directory, and the file
        // is found in it by its name.
        WriteLines(dir_->file("wn/verb.exc"), {"ran run", "running run", "sprang sprint"});
        const std::string common = "--phon " + *phon_ + " --exceptions " + dir_->file("wn") +
                                   " --words " + dir_->file("words.txt") + " " +
                                   dir_->file("th.dat") + " ";
        std::string out;
        ASSERT_EQ(RunMkths(common + dir_->file("indexed.ths"), &out), 0) << out;
        // Copied now because the next two runs are handed the same string. The counts checked
        // later are therefore those of the indexed file.
        report_ = new std::string(out);
        ASSERT_EQ(RunMkths("--inline " + common + dir_->file("inline.ths"), &out), 0) << out;
        // The cap of 3 is below the 18 synonyms of "hound" and the six terms of the second meaning
        // of "dog", so both must lose some.
        ASSERT_EQ(RunMkths("--kept-references 3 " + common + dir_->file("capped.ths"), &out), 0)
            << out;
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete phon_;
        delete report_;
    }
    static std::string File(const std::string &name) { return dir_->file(name); }
    static TempDir *dir_;
    static std::string *phon_, *report_;
};
TempDir *ThesaurusFile::dir_ = nullptr;
std::string *ThesaurusFile::phon_ = nullptr;
std::string *ThesaurusFile::report_ = nullptr;

using Lists = std::vector<std::vector<std::string>>;

TEST_F(ThesaurusFile, ReadsMeaningsLabelsTextsAndRelatedWords) {
    // One set of expectations serves both layouts, so a difference between indexed and inline
    // lists fails under the name of the file.
    for (const char *file : {"indexed.ths", "inline.ths"}) {
        SCOPED_TRACE(file);
        OpenThesaurus o(*phon_, File(file));
        ASSERT_NE(o.thes, nullptr) << o.status;
        const LookupText dog = Look(o.thes, "dog");
        ASSERT_EQ(dog.count, 3u);
        // All three meanings belong to the headword itself. For an inflected word such as "dogs"
        // this number is 0 although meanings are found.
        EXPECT_EQ(dog.own, 3u);
        EXPECT_EQ(dog.labels, (std::vector<std::string>{"noun", "noun", "verb"}));
        // The texts describe an inflection, such as "plural of dog", so they are empty when the
        // word looked up is itself the headword.
        EXPECT_EQ(dog.texts, (std::vector<std::string>{"", "", ""}));
        // Coded texts, the first two ending in a word of the code's word list.
        EXPECT_EQ(dog.extras,
                  (std::vector<std::string>{"a small domestic animal", "a contemptible man",
                                            "go after with the intent to catch"}));
        // The meaning lists its own headword, which is left out.
        EXPECT_EQ(dog.lists[0],
                  (Lists{{"domestic dog", "Canis familiaris"}, {"canine"}, {}, {}, {}}));
        EXPECT_EQ(
            dog.lists[1],
            (Lists{{"cad", "bounder", "blackguard", "hound", "heel"}, {"villain"}, {}, {}, {}}));
        // The source also gives "dog (related term)" here. It equals the headword and is dropped,
        // which leaves its list empty.
        EXPECT_EQ(dog.lists[2], (Lists{{"chase", "trail", "tail", "tag"}, {"pursue"}, {}, {}, {}}));
        const LookupText domestic = Look(o.thes, "domestic dog");
        ASSERT_EQ(domestic.count, 1u);
        // The own-headword drop depends on the word asked for: the meaning shared with "dog" now
        // shows "dog" and leaves out "domestic dog".
        EXPECT_EQ(domestic.lists[0], (Lists{{"dog", "Canis familiaris"}, {"canine"}, {}, {}, {}}));
        // A phrase and a word in other cases find their headwords.
        EXPECT_EQ(Look(o.thes, "Domestic Dog").count, 1u);
        const LookupText upper = Look(o.thes, "DOG");
        ASSERT_EQ(upper.count, 3u);
        // A related word stored in small letters takes the capitals of the query, while one stored
        // with a capital keeps its spelling.
        EXPECT_EQ(upper.lists[0][1], (std::vector<std::string>{"CANINE"}));
        EXPECT_EQ(upper.lists[0][0][1], "Canis familiaris"); // written as stored
        // Relation counts of 15 + 3.
        const LookupText hound = Look(o.thes, "hound");
        ASSERT_EQ(hound.count, 2u);
        ASSERT_EQ(hound.lists[0][0].size(), 18u);
        EXPECT_EQ(hound.lists[0][0].back(), "romeo");
        EXPECT_EQ(hound.extras[0], "");
        const LookupText cad = Look(o.thes, "cad");
        ASSERT_EQ(cad.count, 1u);
        // The five lists stand in a fixed order by relation: synonyms are at 0, generic terms at 1
        // and antonyms at 4.
        EXPECT_EQ(cad.lists[0][4], (std::vector<std::string>{"good guy"}));
        // No part of speech: the empty label.
        const LookupText thing = Look(o.thes, "thing");
        ASSERT_EQ(thing.count, 1u);
        EXPECT_EQ(thing.labels[0], "");
        // Terms are entries without meanings (their presence bits are clear).
        EXPECT_EQ(Look(o.thes, "canine").count, 0u);
        EXPECT_EQ(Look(o.thes, "Canis familiaris").count, 0u);
        EXPECT_EQ(Look(o.thes, "cat").count, 0u);
        EXPECT_EQ(Look(o.thes, "").count, 0u);
        // A word of 70 bytes is looked up as its first 63.
        EXPECT_EQ(Look(o.thes, kLong + "aaaaaaa").count, 1u);
    }
}

TEST_F(ThesaurusFile, IndexedListsShareMeaningsAndAgreeWithInlineLists) {
    // Besides the meaning of "dog" and "domestic dog", the verb meaning of "dog" matches that of
    // "hound" once its own headword is dropped, which makes two.
    EXPECT_NE(report_->find("(2 shared)"), std::string::npos) << *report_;
    // Both come from "dog": the last synonym of its first meaning and the related term of its
    // third.
    EXPECT_NE(report_->find("2 terms equal to their headword"), std::string::npos) << *report_;
    OpenThesaurus indexed(*phon_, File("indexed.ths"));
    OpenThesaurus in_line(*phon_, File("inline.ths"));
    ASSERT_NE(indexed.thes, nullptr);
    ASSERT_NE(in_line.thes, nullptr);
    EXPECT_TRUE(indexed.thes->indexed);
    EXPECT_FALSE(in_line.thes->indexed);
    EXPECT_TRUE(indexed.thes->coded);
    // The words cover headwords, a phrase, regular and irregular inflections, and "canine", which
    // has no meanings, so that equal empty answers are compared too.
    for (const char *w : {"dog", "domestic dog", "cad", "hound", "sprint", "run", "thing",
                          "sprinting", "dogs", "ran", "hounds", "canine"}) {
        SCOPED_TRACE(w);
        const LookupText a = Look(indexed.thes, w), b = Look(in_line.thes, w);
        EXPECT_EQ(a.count, b.count);
        EXPECT_EQ(a.labels, b.labels);
        EXPECT_EQ(a.texts, b.texts);
        EXPECT_EQ(a.extras, b.extras);
        EXPECT_EQ(a.lists, b.lists);
    }
}

TEST_F(ThesaurusFile, ThreeReadModesGiveOneRecord) {
    OpenThesaurus o(*phon_, File("indexed.ths"));
    ASSERT_NE(o.thes, nullptr);
    // An inflected word is used because its record also carries the kind of inflection and the
    // base, which the comparison below needs.
    ASSERT_EQ(mer_thes_lookup("sprinting", o.thes), 1u);
    for (std::uint32_t m = 0; m < 1; ++m) {
        std::uint8_t full[256], text[256], here[256];
        ASSERT_EQ(mer_thes_meaning_read(o.thes, m, full, sizeof full, MER_MEANING_FULL), 1);
        ASSERT_EQ(mer_thes_meaning_read(o.thes, m, text, sizeof text, MER_MEANING_TEXT), 1);
        // MER_MEANING_HERE reads from where the file stands, so the current meaning is set and
        // sought first. Without these two steps the read would depend on the call before it.
        o.thes->current = m;
        ASSERT_EQ(mer_thes_meaning_seek(o.thes), 1);
        ASSERT_EQ(mer_thes_meaning_read(o.thes, m, here, sizeof here, MER_MEANING_HERE), 1);
        // Part of speech + 1, the kind of the candidate, its base, the text.
        const std::vector<std::uint8_t> expected = {MER_POS_VERB + 1,
                                                    23,
                                                    's',
                                                    'p',
                                                    'r',
                                                    'i',
                                                    'n',
                                                    't',
                                                    0,
                                                    'r',
                                                    'u',
                                                    'n',
                                                    ' ',
                                                    'v',
                                                    'e',
                                                    'r',
                                                    'y',
                                                    ' ',
                                                    'f',
                                                    'a',
                                                    's',
                                                    't',
                                                    0};
        // The expected part is 23 bytes: 2 for the codes, 7 for "sprint" with its zero and 14 for
        // "run very fast" with its zero. Whatever a mode writes after them is not compared.
        for (const std::uint8_t *r : {full, text, here})
            EXPECT_EQ(std::vector<std::uint8_t>(r, r + expected.size()), expected);
        // A record that does not fit is written empty.
        EXPECT_EQ(mer_thes_meaning_read(o.thes, m, full, 6, MER_MEANING_TEXT), 0);
        // The buffer still held the earlier record, so a zero here shows that the failed read
        // cleared it.
        EXPECT_EQ(full[0], 0);
    }
}

TEST_F(ThesaurusFile, KeepsAtMostTheHeadersReferences) {
    OpenThesaurus o(*phon_, File("capped.ths"));
    ASSERT_NE(o.thes, nullptr);
    // The number given to mkths as --kept-references comes back from the header of the opened
    // file.
    EXPECT_EQ(o.thes->w[MER_THES_W_REFERENCES], 3);
    const LookupText hound = Look(o.thes, "hound");
    ASSERT_EQ(hound.count, 2u);
    EXPECT_EQ(hound.lists[0][0], (std::vector<std::string>{"alpha", "bravo", "charlie"}));
    const LookupText dog = Look(o.thes, "dog");
    ASSERT_EQ(dog.count, 3u);
    // The own headword does not use up the cap; the cap ends the later relations.
    EXPECT_EQ(dog.lists[0], (Lists{{"domestic dog", "Canis familiaris"}, {"canine"}, {}, {}, {}}));
    // The five synonyms alone exceed the cap: "cad", "bounder" and "blackguard" use up all 3, so
    // "hound" and "heel" go, and the generic term "villain" with them.
    EXPECT_EQ(dog.lists[1], (Lists{{"cad", "bounder", "blackguard"}, {}, {}, {}, {}}));
}

TEST_F(ThesaurusFile, InflectedWordsReachTheMeaningsOfTheirBases) {
    OpenThesaurus o(*phon_, File("indexed.ths"));
    ASSERT_NE(o.thes, nullptr);
    // A present participle: the related words are inflected, those without the form dropped.
    const LookupText sprinting = Look(o.thes, "sprinting");
    ASSERT_EQ(sprinting.count, 1u);
    EXPECT_EQ(sprinting.own, 0u);
    EXPECT_EQ(sprinting.labels[0], "verb");
    EXPECT_EQ(sprinting.texts[0], "present participle of sprint");
    EXPECT_EQ(sprinting.extras[0], "run very fast");
    // "race" and "run" become "racing" and "running", both in the word list. "dash" would need
    // "dashing", which is not there, so the list of similar terms is empty.
    EXPECT_EQ(sprinting.lists[0], (Lists{{"racing", "running"}, {}, {}, {}, {}}));
    // A plural: the noun meanings as plurals, the verb meaning in the third person.
    const LookupText dogs = Look(o.thes, "dogs");
    ASSERT_EQ(dogs.count, 3u);
    EXPECT_EQ(dogs.texts, (std::vector<std::string>{"plural of dog", "plural of dog",
                                                    "present 3rd person sing. of dog"}));
    // "domestic dogs" is built although only "dogs" is listed as a word. "Canis familiaris" has no
    // plural here and is dropped.
    EXPECT_EQ(dogs.lists[0][0], (std::vector<std::string>{"domestic dogs"}));
    EXPECT_EQ(dogs.lists[2][0], (std::vector<std::string>{"chases", "trails", "tails", "tags"}));
    EXPECT_EQ(dogs.lists[2][1], (std::vector<std::string>{"pursues"}));
    // The store: "ran" is the past and past participle of "run".
    const LookupText ran = Look(o.thes, "ran");
    // The one exception line serves two forms of the verb, yet the meaning is returned once, with
    // a text that names both.
    ASSERT_EQ(ran.count, 1u);
    EXPECT_EQ(ran.texts[0], "past/past participle of run");
    char out[64];
    EXPECT_EQ(mer_thes_store_lookup(&o.thes->store, "ran", MER_STORE_ANY_BASE, out, sizeof out),
              4u);
    EXPECT_STREQ(out, "run");
    EXPECT_EQ(mer_thes_store_lookup(&o.thes->store, "run", 1, out, sizeof out), 1u);
    EXPECT_STREQ(out, "ran");
    // The buffer held "ran" from the call before, so the empty string below shows that a form not
    // found clears it.
    EXPECT_EQ(mer_thes_store_lookup(&o.thes->store, "run", 3, out, sizeof out), MER_STORE_NONE);
    EXPECT_STREQ(out, "");
    // A word with meanings of its own keeps them first.
    const LookupText hounds = Look(o.thes, "hounds");
    // "hounds" is not a headword, so none of its meanings are its own; the two come from "hound",
    // one as a noun and one as a verb.
    EXPECT_EQ(hounds.own, 0u);
    EXPECT_EQ(hounds.count, 2u);
}

TEST_F(ThesaurusFile, RefusesBadArgumentsOfTheCalls) {
    OpenThesaurus o(*phon_, File("indexed.ths"));
    ASSERT_NE(o.thes, nullptr);
    ASSERT_EQ(mer_thes_lookup("dog", o.thes), 3u);
    // Meanings count from 1 and relations from 0. With three meanings and five relations, relation
    // 5, meaning 0 and meaning 4 are the first values outside each range.
    EXPECT_EQ(mer_thes_list(1, 5, o.thes), nullptr);
    EXPECT_EQ(mer_thes_list(0, 0, o.thes), nullptr);
    EXPECT_EQ(mer_thes_list(4, 0, o.thes), nullptr);
    // Filled beforehand, so that the checks prove the failed call sets the three pointers to null
    // and does not merely leave them alone.
    const char *label = "x", *text = "x", *extra = "x";
    EXPECT_EQ(mer_thes_meaning(0, &label, &text, &extra, o.thes), 0);
    EXPECT_EQ(label, nullptr);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(extra, nullptr);
    EXPECT_EQ(mer_thes_lookup(nullptr, o.thes), 0u);
    EXPECT_EQ(mer_thes_list(1, 0, o.thes), nullptr); // the failed lookup leaves no meanings
    EXPECT_EQ(mer_thes_lookup("dog", nullptr), 0u);
    mer_thesclose(nullptr);
    // Suggestions are headwords with meanings.
    char **s = mer_thes_suggest("doog", o.thes);
    ASSERT_NE(s, nullptr);
    bool dog = false;
    // The words are copied out before the lookups below use the same handle, so the loop does not
    // rely on the returned list outliving a later call.
    std::vector<std::string> got;
    for (; *s; ++s)
        got.push_back(*s);
    for (const std::string &w : got) {
        dog = dog || w == "dog";
        EXPECT_GT(mer_thes_lookup(w.c_str(), o.thes), 0u) << w;
    }
    EXPECT_TRUE(dog);
}

// The offsets of the thesaurus data and of its header size in a compiled file.
void Offsets(const std::vector<std::uint8_t> &f, const OpenThesaurus &o, std::size_t *data,
             std::size_t *header) {
    *data = std::size_t(o.thes->lex->first_block + o.thes->lex->nb) * 1024;
    // Two-byte numbers are stored low byte first: the bytes 0x22 0x00 give 34.
    auto u16 = [&](std::size_t at) { return std::size_t(f[at] | f[at + 1] << 8); };
    // The header follows the store, which has 16 fixed bytes and three parts whose sizes stand in
    // them. The last size is split into two halves, low one first. With sizes of 8 bytes, 10
    // two-byte entries and 100 bytes, the header is at d + 16 + 8 + 20 + 100 = d + 144.
    const std::size_t d = *data;
    *header = d + 16 + u16(d + 2) + 2 * u16(d + 8) + u16(d + 12) + (u16(d + 14) << 16);
}

TEST_F(ThesaurusFile, RefusesDamagedFilesWithTheirStatus) {
    const std::vector<std::uint8_t> good = ReadByteVector(File("indexed.ths"));
    std::size_t data, header;
    {
        OpenThesaurus o(*phon_, File("indexed.ths"));
        ASSERT_NE(o.thes, nullptr);
        Offsets(good, o, &data, &header);
    }
    // Guards the arithmetic of Offsets: at a wrong place the patches below would hit other bytes
    // and test something else.
    ASSERT_EQ(good[header], 34);
    // A plain main lexicon.
    WriteLines(File("plain.txt"), {"dog", "cat"});
    ASSERT_TRUE(
        RunTool("mklex", "--phon " + *phon_ + " " + File("plain.txt") + " " + File("plain.lex")));
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t status;
    };
    std::vector<Case> cases;
    cases.push_back({"plain lexicon", ReadByteVector(File("plain.lex")), ERR_TYPE});
    // Starts from the good bytes again for each call, so a case differs from a working file in one
    // byte only.
    auto with = [&](std::size_t at, std::uint8_t v) {
        std::vector<std::uint8_t> b = good;
        b[at] = v;
        return b;
    };
    cases.push_back({"morphology flag", with(261, good[261] | 0x08), ERR_TYPE});
    cases.push_back({"store format 2", with(data, 2), ERR_VERSION});
    // Past the 16 fixed bytes and the part sized at data + 2 lies a table of two-byte entries; 3
    // more is the high byte of the second one. Only the low byte of that size is read, so it must
    // stay below 256.
    cases.push_back(
        {"store bucket offset", with(data + 16 + good[data + 2] + 3, 0xFF), ERR_VERSION});
    // After the two-byte size come words of two bytes, so header + 2 + 24 is word 12. The first
    // word holds two things: the meanings kept per lookup in its low byte, changed for small.ths,
    // and the format bits in its high byte.
    cases.push_back({"header size 33", with(header, 33), ERR_VERSION});
    cases.push_back({"no format bits", with(header + 3, 0), ERR_VERSION});
    cases.push_back({"reference bits 0", with(header + 2 + 24, 0), ERR_VERSION});
    cases.push_back({"header bits 7", with(header + 2 + 26, 7), ERR_VERSION});
    cases.push_back({"an area past the data", with(header + 2 + 32 + 1, 0xFF), ERR_VERSION});
    // Meanings kept per lookup below what a headword has: the lookup stops at the capacity.
    WriteBytes(File("small.ths"), with(header + 2, 1));
    {
        OpenThesaurus o(*phon_, File("small.ths"));
        ASSERT_NE(o.thes, nullptr) << o.status;
        EXPECT_EQ(Look(o.thes, "dog").count, 1u);
        // The capacity also holds for meanings reached through a base: of the three for "dogs" the
        // first noun meaning remains.
        const LookupText dogs = Look(o.thes, "dogs");
        EXPECT_EQ(dogs.count, 1u);
        EXPECT_EQ(dogs.texts, (std::vector<std::string>{"plural of dog"}));
    }
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(header) + 10);
    cases.push_back({"cut in the header", cut, ERR_IO});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(File("bad.ths"), c.bytes);
        OpenThesaurus o(*phon_, File("bad.ths"));
        EXPECT_EQ(o.status, c.status);
        // A handle must come back exactly when the status is MER_OK. None of the cases expects
        // that status, so each must give null.
        EXPECT_EQ(o.thes != nullptr, c.status == MER_OK);
    }
}

} // namespace
} // namespace quorlex::test
