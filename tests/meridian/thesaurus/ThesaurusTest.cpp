// The thesaurus service through the provider's factory, over a thesaurus that mkths compiles
// from a few entries of Debian's mythes-en-us: meanings and related words as the engine gives
// them, the one lookup the engine holds shared by several words, suggestions.
#include "../services/ServicesTestSupport.h"

#include "IThesaurusWord.h"
#include "ThesaurusService.h"
#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/thesaurus/thesaurus.h"
#include "meridian/MerNativeText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace quorlex::test {
namespace {

// Before the tests run, a few entries of the system's thesaurus are copied out and compiled into
// usa.ths, next to the usa.env that the compiler reads. The tests then set the service's answers
// against those of Reference, which opens the same files directly through the engine, so the
// expected meanings need not be written down here. The two sides count differently: a word object
// numbers its meanings from 0, the engine from 1. One engine context holds one lookup at a time,
// which is why several words are also read in turn.
const char kThesaurus[] = "/usr/share/mythes/th_en_US_v2.dat";
// The match is on the whole text before the bar, so "go" does not bring in "going". The tests rely
// on "zebra" being absent and on "happy" being there to be suggested.
const std::set<std::string> kHeadwords = {"happy", "city", "house", "big",  "small",
                                          "run",   "fast", "quick", "glad", "go"};

// The entries of the headwords, in the file's order, with its encoding line.
bool WriteSubset(const std::string &out) {
    std::ifstream in(kThesaurus);
    std::ofstream dat(out);
    std::string line;
    // A file that is missing or empty ends here, and the false return makes Prepare fail.
    if (!std::getline(in, line))
        return false;
    dat << line << "\n";
    while (std::getline(in, line)) {
        const std::string::size_type bar = line.find('|');
        // Skips what cannot be a headword line. An empty line has no bar, so line[0] is not looked
        // at for it.
        if (bar == std::string::npos || line[0] == '(' || line[0] == '-')
            continue;
        // A line "happy|4" gives 4, the number of meaning lines that follow. Both values are taken
        // now because the inner loop overwrites the line.
        const int count = std::atoi(line.c_str() + bar + 1);
        const bool keep = kHeadwords.count(line.substr(0, bar)) != 0;
        if (keep)
            dat << line << "\n";
        // The meaning lines of an unwanted entry have to be read past as well, so that the outer
        // loop resumes at the next headword. Testing the count first avoids swallowing that
        // headword.
        for (int i = 0; i < count && std::getline(in, line); ++i) {
            if (keep)
                dat << line << "\n";
        }
    }
    return true;
}

class ThesaurusWorld : public MeridianWorld {
public:
    // The subset must be complete before mkths reads it; WriteSubset's stream is closed when it
    // returns. A failed assertion leaves this method at once, so the tool is not run on a subset
    // that could not be made.
    void Prepare() override {
        ASSERT_TRUE(WriteSubset(root->file("subset.dat")));
        ASSERT_TRUE(RunTool("mkths", "--phon " + Quoted(folder + "/usa.env") +
                                         " --no-idx --exceptions /usr/share/wordnet " +
                                         Quoted(root->file("subset.dat")) + " " +
                                         Quoted(folder + "/usa.ths")));
    }
};
const bool kWorld = (::testing::AddGlobalTestEnvironment(new ThesaurusWorld), true);

std::unique_ptr<ThesaurusService> Thesaurus(unsigned short language = 2) {
    return std::unique_ptr<ThesaurusService>(Factory()->CreateThesaurusService(language, 2));
}

// The engine's own answers for a word, from a thesaurus context of the test's.
struct Reference {
    // A cache of the test's own keeps its lookups apart from the service's.
    mer_cache *cache = mer_cache_create(5, 10);
    mer_phon *phon = nullptr;
    mer_thes *thes = nullptr;
    Reference() {
        std::uint32_t status = 0;
        // The phonetic data comes first because opening the thesaurus takes it as an argument.
        phon = mer_phon_alloc((MeridianWorld::Get().folder + "/usa.env").c_str(), 0, &status);
        thes = mer_thesopen((MeridianWorld::Get().folder + "/usa.ths").c_str(), 0, cache, phon,
                            &status);
    }
    ~Reference() {
        // The thesaurus was opened on the other two, so it is closed before they are freed.
        mer_thesclose(thes);
        mer_phon_free(phon);
        mer_cache_free(cache);
    }
    // A null from the engine becomes an empty string, so a missing part still compares equal to
    // the empty string in a meaning record.
    std::string Text(const char *t) {
        if (!t)
            return std::string();
        LM_UniString out;
        MerNativeText(1).ToUniString(t, out);
        return Utf8(out);
    }
    // "extra|label|text" of each meaning.
    std::vector<std::string> Meanings(const std::string &word) {
        std::vector<std::string> out;
        const std::uint32_t n = mer_thes_lookup(word.c_str(), thes);
        // The engine's meanings run from 1 to n inclusive. Each call reads from the lookup just
        // made in this context.
        for (std::uint32_t i = 1; i <= n; ++i) {
            const char *label, *text, *extra;
            mer_thes_meaning(i, &label, &text, &extra, thes);
            // The engine hands out label, text, extra, but the string starts with extra, to line
            // up with the first, second and third strings that Meaning joins.
            out.push_back(Text(extra) + "|" + Text(label) + "|" + Text(text));
        }
        return out;
    }
    std::vector<std::string> Related(const std::string &word, std::uint32_t i, std::uint32_t k) {
        std::vector<std::string> out;
        // The word is looked up again on each call, since the context may hold another word by
        // now.
        mer_thes_lookup(word.c_str(), thes);
        // The list ends with a null entry, and a null list counts as empty. Here i starts at 1 and
        // k at 0.
        for (char **e = mer_thes_list(i, k, thes); e && *e; ++e)
            out.push_back(Text(*e));
        return out;
    }
};

std::string Meaning(IThesaurusWord *word, unsigned short index) {
    const ThesaurusMeaningStrings *m = word->GetMeaning(index);
    return Utf8(m->first) + "|" + Utf8(m->second) + "|" + Utf8(m->third);
}

// The iterator is built by hand from the word and a position counted from 0, so a test can ask for
// any meaning without stepping there.
std::vector<std::string> Related(IThesaurusWord *word, unsigned index, unsigned short relation) {
    std::vector<LM_UniString> list;
    word->GetRelatedWords(ThesaurusMeaningIterator{word, index}, relation, list);
    std::vector<std::string> out;
    for (const LM_UniString &w : list)
        out.push_back(Utf8(w));
    return out;
}

TEST(MeridianThesaurus, MeaningsAndRelatedWordsAreTheEngines) {
    std::unique_ptr<ThesaurusService> service = Thesaurus();
    ASSERT_TRUE(service);
    Reference reference;
    for (const char *headword : {"happy", "city", "house"}) {
        SCOPED_TRACE(headword);
        const std::vector<std::string> expected = reference.Meanings(headword);
        IThesaurusWord *word = service->LookUp(LM_UniString(headword));
        ASSERT_NE(word, nullptr);
        ASSERT_EQ(word->GetMeaningCount(), expected.size());
        // Without this, two empty answers would agree and the loop would check nothing.
        ASSERT_FALSE(expected.empty());
        for (unsigned short i = 0; i < word->GetMeaningCount(); ++i) {
            EXPECT_EQ(Meaning(word, i), expected[i]);
            for (unsigned short k = 0; k < 5; ++k)
                EXPECT_EQ(Related(word, i, k), reference.Related(headword, i + 1, k));
        }
        // The end position gives three empty strings; relation 5 has no words.
        EXPECT_EQ(Meaning(word, word->GetMeaningCount()), "||");
        EXPECT_TRUE(Related(word, 0, 5).empty());
        EXPECT_EQ(word->end().index, word->GetMeaningCount());
        delete word;
    }
    // An absent word gives null, while the 64-letter word below throws, so callers have to handle
    // both.
    EXPECT_EQ(service->LookUp(LM_UniString("zebra")), nullptr);
    EXPECT_THROW(service->LookUp(LM_UniString(std::string(64, 'a'))), LM_exception);
}

TEST(MeridianThesaurus, EachWordKeepsItsOwnMeaningsWhenUsedInTurn) {
    std::unique_ptr<ThesaurusService> service = Thesaurus();
    Reference reference;
    std::unique_ptr<IThesaurusWord> happy(service->LookUp(LM_UniString("happy")));
    std::unique_ptr<IThesaurusWord> city(service->LookUp(LM_UniString("city")));
    ASSERT_TRUE(happy && city);
    // "city" was looked up last, so reading "happy" now makes the service return to the earlier
    // word, and the next line switches back.
    EXPECT_EQ(Meaning(happy.get(), 0), reference.Meanings("happy")[0]);
    EXPECT_EQ(Meaning(city.get(), 0), reference.Meanings("city")[0]);
    EXPECT_EQ(Related(happy.get(), 0, 0), reference.Related("happy", 1, 0));
    // The record of an index asked twice is the same and keeps its strings.
    ThesaurusMeaningStrings *first = happy->GetMeaning(1);
    const std::string text = Utf8(first->third);
    EXPECT_EQ(happy->GetMeaning(1), first);
    EXPECT_EQ(Utf8(first->third), text);
    // After a suggestion run, a word is looked up again.
    std::vector<LM_UniString> suggestions;
    // The misspelling sends the engine off on other work between two reads of "city".
    service->GetSuggestions(LM_UniString("hapy"), suggestions);
    EXPECT_FALSE(suggestions.empty());
    EXPECT_EQ(Utf8(suggestions.front()), "happy");
    EXPECT_EQ(Meaning(city.get(), 1), reference.Meanings("city")[1]);
    // A word the host keeps after its service went answers nothing.
    service.reset();
    // Meaning 2 of "happy" has not been asked for before, so no record kept from an earlier call
    // could answer.
    EXPECT_EQ(Meaning(happy.get(), 2), "||");
    EXPECT_TRUE(Related(happy.get(), 0, 0).empty());
}

TEST(MeridianThesaurus, ALanguageWithoutAThesaurusHasNoService) {
    try {
        // Creation itself has to throw, or FAIL is reached. The try block is used because the
        // error code is checked too, which EXPECT_THROW alone would not do.
        Thesaurus(4);
        FAIL();
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), -202);
    }
}

} // namespace
} // namespace quorlex::test
