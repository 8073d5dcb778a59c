// End to end on Debian's English thesaurus (mythes-en-us) and WordNet's exception lists
// (wordnet-base), compiled by mkths: for a sample of headwords the meanings, labels and
// related words read back are the source's, inflected words reach their bases, and the file
// read in place through a map answers as the same bytes read by blocks from a memory stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ThesaurusFixture.h"

namespace quorlex::test {
namespace {

const char kDat[] = "/usr/share/mythes/th_en_US_v2.dat";
const char kWordNet[] = "/usr/share/wordnet";
const char kWords[] = "/usr/share/dict/american-english";

bool Exists(const char *path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// One meaning as the test's own parser reads it from the source text, independent of mkths, so
// that an error in the compiler cannot hide in the expected values.
struct SourceMeaning {
    std::string pos;
    std::vector<std::vector<std::string>> lists; // by relation
};
struct SourceHeadword {
    std::string word;
    std::vector<SourceMeaning> meanings;
};

// Every n-th headword of the source, with its meanings as the reader should give them: terms of
// more than 63 bytes and terms equal to the headword left out.
std::vector<SourceHeadword> Sample(std::size_t every) {
    std::ifstream in(kDat);
    std::string line;
    // The first line of the file is no headword and is passed over.
    std::getline(in, line);
    std::vector<SourceHeadword> out;
    const std::pair<const char *, int> tags[] = {
        {" (generic term)", 1}, {" (similar term)", 2}, {" (related term)", 3}, {" (antonym)", 4}};
    for (std::size_t n = 0; std::getline(in, line); ++n) {
        // A headword line holds the word and its number of meanings, as in "go|3". The last bar
        // splits it, and the count tells how many of the following lines belong to the word.
        const std::size_t bar = line.rfind('|');
        SourceHeadword h;
        h.word = line.substr(0, bar);
        const int count = std::stoi(line.substr(bar + 1));
        for (int m = 0; m < count; ++m) {
            std::getline(in, line);
            SourceMeaning meaning;
            meaning.lists.resize(5);
            std::size_t start = 0;
            for (bool first = true;; first = false) {
                const std::size_t end = line.find('|', start);
                std::string field =
                    line.substr(start, end == std::string::npos ? end : end - start);
                if (first) {
                    // The first field is the part of speech in parentheses: "(noun)" has six
                    // characters, and the four from index 1 give "noun".
                    meaning.pos = field.substr(1, field.size() - 2);
                } else {
                    // A term without a known tag stays in relation 0. "tree (generic term)" loses
                    // its tag and goes to relation 1 as "tree".
                    int relation = 0;
                    for (const auto &[tag, r] : tags) {
                        const std::string t = tag;
                        if (field.size() > t.size() &&
                            field.compare(field.size() - t.size(), t.size(), t) == 0) {
                            field.erase(field.size() - t.size());
                            relation = r;
                            break;
                        }
                    }
                    // The tag is gone by now, so the length limit and the comparison with the
                    // headword see the bare term.
                    if (field.size() <= 63 && field != h.word)
                        meaning.lists[relation].push_back(field);
                }
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            h.meanings.push_back(meaning);
        }
        // The meanings of a headword that is not taken are parsed too, because the stream has to
        // stand at the next headword line. With a step of 97 the headwords 0, 97, 194 and so on
        // are taken, except those longer than 63 bytes.
        if (n % every == 0 && h.word.size() <= 63)
            out.push_back(h);
    }
    return out;
}

class DebianThesaurus : public ::testing::Test {
protected:
    // Compiling the whole thesaurus is done once and shared by the tests of the suite. If a source
    // is not installed nothing is built, and SetUp then skips each test before it touches the null
    // pointers.
    static void SetUpTestSuite() {
        if (!Exists(kDat) || !Exists(kWordNet) || !Exists(kWords))
            return;
        dir_ = new TempDir();
        phon_ = new std::string(MakeEnglishPhonetics(*dir_));
        std::string out;
        ok_ = RunMkths("--phon " + *phon_ + " --exceptions " + kWordNet + " --words " + kWords +
                           " " + kDat + " " + dir_->file("en.ths"),
                       &out) == 0;
        // What mkths printed is shown only when it fails; ok_ carries the failure on to each test.
        EXPECT_TRUE(ok_) << out;
    }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so this also holds when nothing was built.
        delete dir_;
        delete phon_;
    }
    void SetUp() override {
        if (!Exists(kDat) || !Exists(kWordNet) || !Exists(kWords))
            GTEST_SKIP() << "mythes-en-us, wordnet-base or wamerican is not installed";
        // A fatal failure in SetUp keeps the test body from running, so no test opens a thesaurus
        // that was not compiled.
        ASSERT_TRUE(ok_);
    }
    static TempDir *dir_;
    static std::string *phon_;
    static bool ok_;
};
TempDir *DebianThesaurus::dir_ = nullptr;
std::string *DebianThesaurus::phon_ = nullptr;
bool DebianThesaurus::ok_ = false;

TEST_F(DebianThesaurus, ReadsBackTheSourcesMeanings) {
    OpenThesaurus o(*phon_, dir_->file("en.ths"));
    ASSERT_NE(o.thes, nullptr) << o.status;
    const std::vector<SourceHeadword> sample = Sample(97);
    // A minimum size keeps the test from passing on a sample that is empty or nearly so.
    ASSERT_GT(sample.size(), 1000u);
    std::size_t meanings = 0;
    for (const SourceHeadword &h : sample) {
        SCOPED_TRACE(h.word);
        const LookupText got = Look(o.thes, h.word);
        // Own meanings come first in a lookup, so index i below matches the i-th meaning of the
        // source. A different count ends the test before the vectors are indexed.
        ASSERT_EQ(got.own, h.meanings.size());
        for (std::size_t i = 0; i < h.meanings.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(got.labels[i], h.meanings[i].pos);
            // The text names an inflection, such as "plural of city"; a headword's own meaning has
            // none.
            EXPECT_EQ(got.texts[i], "");
            EXPECT_EQ(got.lists[i], h.meanings[i].lists);
            ++meanings;
        }
    }
    EXPECT_GT(meanings, 1500u);
}

TEST_F(DebianThesaurus, InflectedWordsReachTheirBases) {
    OpenThesaurus o(*phon_, dir_->file("en.ths"));
    ASSERT_NE(o.thes, nullptr) << o.status;
    struct Case {
        std::string word, label, text;
    };
    const std::vector<Case> cases = {
        {"went", "verb", "past of go"},
        {"bought", "verb", "past/past participle of buy"},
        {"cities", "noun", "plural of city"},
        {"mice", "noun", "plural of mouse"},
        {"running", "verb", "present participle of run"},
        {"happier", "adj", "comparative of happy"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const LookupText got = Look(o.thes, c.word);
        // The word's own meanings take the indexes 0 to own - 1, so got.own is the index of the
        // first meaning reached through a base. It exists only if count is greater than own.
        ASSERT_GT(got.count, got.own);
        EXPECT_EQ(got.labels[got.own], c.label);
        EXPECT_EQ(got.texts[got.own], c.text);
    }
    // The related words of "cities" are plurals.
    const LookupText cities = Look(o.thes, "cities");
    ASSERT_GE(cities.count, 1u);
    // The first index is the meaning and the second the relation, here the untagged terms. A
    // phrase takes the plural on its last word.
    EXPECT_EQ(cities.lists[0][0], (std::vector<std::string>{"metropolises", "urban centers"}));
    // Words that are no inflection are not analysed.
    EXPECT_EQ(Look(o.thes, "glass").own, Look(o.thes, "glass").count);
}

TEST_F(DebianThesaurus, RegularFormsBesideAVariantReachTheirBases) {
    OpenThesaurus o(*phon_, dir_->file("en.ths"));
    ASSERT_NE(o.thes, nullptr) << o.status;
    struct Case {
        std::string word, meaning; // "label|text" of a meaning reached through the base
    };
    const std::vector<Case> cases = {
        // Regular plurals of bases that WordNet gives a variant plural.
        {"brothers", "noun|plural of brother"},
        {"bandits", "noun|plural of bandit"},
        {"aquariums", "noun|plural of aquarium"},
        {"formulas", "noun|plural of formula"},
        {"antennas", "noun|plural of antenna"},
        // Regular pasts beside variants, American single-l forms beside British double-l ones.
        {"spelled", "verb|past/past participle of spell"},
        {"leaned", "verb|past/past participle of lean"},
        {"learned", "verb|past/past participle of learn"},
        {"burned", "verb|past/past participle of burn"},
        {"dreamed", "verb|past/past participle of dream"},
        {"canceled", "verb|past/past participle of cancel"},
        {"traveling", "verb|present participle of travel"},
        // Verbs whose one listed form is their past participle keep their regular past.
        {"showed", "verb|past/past participle of show"},
        {"sewed", "verb|past/past participle of sew"},
        {"proved", "verb|past/past participle of prove"},
        {"swelled", "verb|past/past participle of swell"},
        {"shown", "verb|past participle of show"},
        {"sewn", "verb|past participle of sew"},
        {"mown", "verb|past participle of mow"},
        {"proven", "verb|past participle of prove"},
        {"swollen", "verb|past participle of swell"},
        // "dy" is a headword too.
        {"died", "verb|past/past participle of die"},
        // The variants and the truly irregular forms as before.
        {"brethren", "noun|plural of brother"},
        {"spelt", "verb|past/past participle of spell"},
        {"cancelled", "verb|past/past participle of cancel"},
        {"mice", "noun|plural of mouse"},
        {"went", "verb|past of go"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const LookupText got = Look(o.thes, c.word);
        std::vector<std::string> meanings;
        for (std::size_t i = got.own; i < got.count; ++i)
            meanings.push_back(got.labels[i] + "|" + got.texts[i]);
        EXPECT_NE(std::find(meanings.begin(), meanings.end(), c.meaning), meanings.end())
            << (meanings.empty() ? "no meanings through a base" : meanings[0]);
    }
    // Related words take the base's regular form, not the variant.
    const LookupText buddies = Look(o.thes, "buddies");
    ASSERT_GT(buddies.count, buddies.own);
    const std::vector<std::string> &synonyms = buddies.lists[buddies.own][0];
    EXPECT_NE(std::find(synonyms.begin(), synonyms.end(), "brothers"), synonyms.end());
    EXPECT_EQ(std::find(synonyms.begin(), synonyms.end(), "brethren"), synonyms.end());
    // A truly irregular form still is one: "youngsters" gives "children".
    const LookupText youngsters = Look(o.thes, "youngsters");
    ASSERT_GT(youngsters.count, youngsters.own);
    const std::vector<std::string> &young = youngsters.lists[youngsters.own][0];
    EXPECT_NE(std::find(young.begin(), young.end(), "children"), young.end());
}

std::vector<std::string> Suggest(mer_thes *t, const std::string &word) {
    std::vector<std::string> out;
    for (char **s = mer_thes_suggest(word.c_str(), t); s && *s; ++s)
        out.push_back(*s);
    return out;
}

TEST_F(DebianThesaurus, SuggestionsNameHeadwordsOnceAsTheyAreWritten) {
    OpenThesaurus o(*phon_, dir_->file("en.ths"));
    ASSERT_NE(o.thes, nullptr) << o.status;
    // Words without letters: marks, blanks, characters the code page lacks (as escapes).
    for (const std::string word : {"'", " ", "''", "\x01", "\x1D\xE2\x9C"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(Suggest(o.thes, word), std::vector<std::string>());
    }
    // Nor is a string without letters (".22") a suggestion for a word that has some.
    for (const std::string word : {"hey", "hi", "oh"}) {
        SCOPED_TRACE(word);
        for (const std::string &s : Suggest(o.thes, word))
            EXPECT_TRUE(std::any_of(s.begin(), s.end(), ::isalpha)) << s;
    }
    struct Case {
        std::string word, first;
    };
    const std::vector<Case> cases = {
        {"londn", "London"},
        {"pariss", "Paris"},
        {"hapy", "happy"},
        {"Hapy", "Happy"},
        {"chna", "china"},
        {"Chna", "China"},
        // Phrases are corrected as the words they are spelled like.
        {"new yrok", "New York"},
        {"abraham lincon", "Abraham Lincoln"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const std::vector<std::string> got = Suggest(o.thes, c.word);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], c.first);
        std::set<std::string> seen;
        for (std::string s : got) {
            std::transform(s.begin(), s.end(), s.begin(), ::tolower);
            EXPECT_TRUE(seen.insert(s).second) << s << " twice";
        }
    }
}

TEST_F(DebianThesaurus, MapAndBlockReadsGiveTheSameAnswers) {
    OpenThesaurus mapped(*phon_, dir_->file("en.ths"));
    ASSERT_NE(mapped.thes, nullptr) << mapped.status;
    // If the file were not mapped, the test would compare block reads with block reads.
    ASSERT_NE(mapped.thes->mapped.data, nullptr);
    // The memory stream reads from this vector's own buffer, so the vector must stay unchanged and
    // alive until the thesaurus over it is closed.
    std::vector<std::uint8_t> bytes = ReadByteVector(dir_->file("en.ths"));
    mer_phon *phon = mer_phon_alloc(phon_->c_str(), 0, nullptr);
    mer_cache *cache = mer_cache_create(5, 10);
    std::uint32_t status = 0;
    mer_thes *blocks =
        mer_thes_open_stream(fmemopen(bytes.data(), bytes.size(), "rb"), 0, cache, phon, &status);
    ASSERT_NE(blocks, nullptr) << status;
    // A memory stream has no file descriptor that could be mapped, so this thesaurus reads by
    // blocks.
    EXPECT_EQ(blocks->mapped.data, nullptr);
    std::size_t meanings = 0;
    for (const SourceHeadword &h : Sample(23)) {
        // The headword, and forms that the analysis takes to their bases.
        for (const std::string &word : {h.word, h.word + "s", h.word + "ed"}) {
            SCOPED_TRACE(word);
            const LookupText a = Look(mapped.thes, word), b = Look(blocks, word);
            // Added endings often make no real word, as in "gos"; then both sides have to agree on
            // finding nothing.
            ASSERT_EQ(a.count, b.count);
            EXPECT_EQ(a.own, b.own);
            EXPECT_EQ(a.labels, b.labels);
            EXPECT_EQ(a.texts, b.texts);
            EXPECT_EQ(a.extras, b.extras);
            EXPECT_EQ(a.lists, b.lists);
            meanings += a.count;
        }
    }
    EXPECT_GT(meanings, 5000u);
    mer_thesclose(blocks);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

TEST_F(DebianThesaurus, StoreFilterTurnsNoStoredWordAway) {
    OpenThesaurus o(*phon_, dir_->file("en.ths"));
    ASSERT_NE(o.thes, nullptr) << o.status;
    ASSERT_NE(o.thes->store.filter, nullptr);
    // A shallow copy: it shares the data of the open store and differs only in its filter, so it
    // may not outlive o.
    mer_thes_store unfiltered = o.thes->store;
    unfiltered.filter = nullptr;
    // Every word of the exception lists (forms and bases), and a few that are none, under every
    // kind: the same answer with and without the filter.
    std::size_t found = 0;
    for (const char *part : {"noun", "verb", "adj", "adv"}) {
        std::ifstream in(std::string(kWordNet) + "/" + part + ".exc");
        for (std::string form, base; in >> form >> base;) {
            SCOPED_TRACE(form);
            for (const std::string &word : {form, base, form + "x"})
                for (std::uint32_t kind = 0; kind <= 32; ++kind) {
                    // The loop runs over the kinds 0 to 31, and its last step, 32, stands for the
                    // search for any base.
                    const std::uint32_t k = kind == 32 ? MER_STORE_ANY_BASE : kind;
                    char a[64], b[64];
                    const std::uint32_t got =
                        mer_thes_store_lookup(&o.thes->store, word.c_str(), k, a, sizeof a);
                    ASSERT_EQ(got,
                              mer_thes_store_lookup(&unfiltered, word.c_str(), k, b, sizeof b));
                    // The output is compared after a miss as well, so both lookups must leave the
                    // same string then.
                    ASSERT_STREQ(a, b);
                    found += got != MER_STORE_NONE;
                }
            // A line can name more than one base. The rest of it is dropped, or a second base
            // would be read as the next form and shift the pairs that follow.
            in.ignore(1 << 20, '\n');
        }
    }
    // Two lookups that both find nothing also agree, so a minimum of hits shows that stored words
    // were really compared.
    EXPECT_GT(found, 5000u);
}

} // namespace
} // namespace quorlex::test
