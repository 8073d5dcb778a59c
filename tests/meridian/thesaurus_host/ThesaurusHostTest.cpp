// The thesaurus as a host reaches it, through the linguistic manager and LM_LinguisticService,
// over a small thesaurus that mkths compiles from sources the test writes: headwords, WordNet-
// style exception lists and a word list. Inflected forms reach their bases (a regular form
// beside a variant as well as the variant, a truly irregular form as before), related words
// are inflected like the looked-up word, and suggestions name headwords as a host shows them.
#include "IThesaurusWord.h"
#include "LM_LinguisticService.h"
#include "LinguisticManager.h"
#include "meridian/MeridianWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorlex::test {
namespace {

// Headwords in the style of mythes-en-us: lower-case headwords, terms as they are written.
const std::vector<std::string> kThesaurus = {
    "UTF-8",
    "'s gravenhage|1",
    "(noun)|The Hague|'s Gravenhage|Den Haag|city (generic term)",
    ".22|1",
    "(noun)|.22 caliber|.22-caliber|cartridge (generic term)",
    "brother|1",
    "(noun)|buddy|comrade|relative (generic term)",
    "buddy|1",
    "(noun)|brother|pal|chum",
    "cancel|1",
    "(verb)|call off|scrub",
    "child|1",
    "(noun)|kid|youngster",
    "die|1",
    "(verb)|perish|decease",
    "display|1",
    "(verb)|show|exhibit",
    "dy|1",
    "(noun)|dysprosium|element (generic term)",
    "go|1",
    "(verb)|move|travel",
    "kid|1",
    "(noun)|child|youngster",
    "learn|1",
    "(verb)|study|acquire (generic term)",
    "london|2",
    "(noun)|London|Greater London|British capital|national capital (generic term)",
    "(noun)|London|Jack London|writer (generic term)",
    "move|1",
    "(verb)|go|travel",
    "new york|1",
    "(noun)|New York|Big Apple|city (generic term)",
    "paris|2",
    "(noun)|Paris|City of Light|French capital|national capital (generic term)",
    "(noun)|Paris|Trojan prince (generic term)",
    "show|1",
    "(verb)|display|exhibit",
    "spell|1",
    "(verb)|write|spell out",
};

// WordNet's lists give variants beside regular forms ("brethren", "spelt", "cancelled",
// "shown") as well as truly irregular forms ("children", "went").
const std::vector<std::string> kNouns = {"brethren brother", "children child"};
const std::vector<std::string> kVerbs = {
    "cancelled cancel", "cancelling cancel", "dying die", "gone go",     "learnt learn",
    "shown show",       "spelt spell",       "went go",   "wrote write", "written write"};
// The words the thesaurus knows without meanings, so that the rules know which forms exist.
const std::vector<std::string> kWords = {
    "brothers", "brethren", "buddies",    "pals",      "chums",     "comrades",  "relatives",
    "kids",     "children", "youngsters", "spelled",   "spelt",     "wrote",     "written",
    "learned",  "learnt",   "studied",    "canceled",  "cancelled", "canceling", "cancelling",
    "showed",   "shown",    "displayed",  "exhibited", "died",      "dying",     "perished",
    "deceased", "moved",    "went",       "gone",      "traveled",  "travelled", "writes"};

class ThesaurusHostWorld : public MeridianWorld {
public:
    void Prepare() override {
        const std::string sources = root->file("sources");
        ASSERT_EQ(system(("mkdir -p " + Quoted(sources)).c_str()), 0);
        WriteLines(sources + "/th.dat", kThesaurus);
        WriteLines(sources + "/noun.exc", kNouns);
        WriteLines(sources + "/verb.exc", kVerbs);
        WriteLines(sources + "/words.txt", kWords);
        ASSERT_TRUE(RunTool(
            "mkths", "--phon " + Quoted(folder + "/usa.env") + " --no-idx --exceptions " +
                         Quoted(sources) + " --words " + Quoted(sources + "/words.txt") + " " +
                         Quoted(sources + "/th.dat") + " " + Quoted(folder + "/usa.ths")));
    }
};
const bool kWorld = (::testing::AddGlobalTestEnvironment(new ThesaurusHostWorld), true);

// A manager on the world's shared data root and its English service.
class ThesaurusHost : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_unique<LinguisticManager>(
            nullptr, LM_FileSpec(MeridianWorld::Get().shared.c_str()));
        english = manager->CreateLinguisticService(nullptr, "en_US");
        ASSERT_NE(english, nullptr);
    }
    void TearDown() override { manager->ReleaseLinguisticService(english); }

    // Each meaning as "label|text" with its synonyms; empty when the word is not found.
    struct Meaning {
        std::string label, synonyms;
    };
    std::vector<Meaning> Meanings(const std::u16string &text) {
        std::vector<Meaning> out;
        IThesaurusWord *word = english->QueryThesaurusWord(Units(text));
        if (!word)
            return out;
        for (ThesaurusMeaningIterator m = word->begin(); m != word->end(); ++m) {
            const ThesaurusMeaningStrings *strings = word->GetMeaning(m.index);
            Meaning meaning{Utf8(strings->second) + "|" + Utf8(strings->third), ""};
            std::vector<LM_UniString> related;
            word->GetRelatedWords(m, 0, related);
            for (const LM_UniString &r : related)
                meaning.synonyms += (meaning.synonyms.empty() ? "" : ", ") + Utf8(r);
            out.push_back(meaning);
        }
        english->ReleaseThesaurusWord(word);
        return out;
    }
    // The synonyms of the meaning labelled `label`; "(none)" when no meaning has the label.
    std::string Synonyms(const std::u16string &text, const std::string &label) {
        for (const Meaning &m : Meanings(text))
            if (m.label == label)
                return m.synonyms;
        return "(none)";
    }
    std::vector<std::string> Suggestions(const std::u16string &text) {
        std::vector<LM_UniString> list;
        english->GetThesaurusSuggestions(Units(text), list);
        std::vector<std::string> out;
        for (const LM_UniString &s : list)
            out.push_back(Utf8(s));
        return out;
    }

    std::unique_ptr<LinguisticManager> manager;
    LM_LinguisticService *english = nullptr;
};

std::string Folded(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), ::tolower);
    return s;
}

TEST_F(ThesaurusHost, InflectedFormsReachTheirBases) {
    struct Case {
        std::u16string word;
        std::string label; // "label|text" of a meaning reached through the base
    };
    const std::vector<Case> cases = {
        // Regular forms of bases whose exception lists give a variant beside them.
        {u"brothers", "noun|plural of brother"},
        {u"spelled", "verb|past/past participle of spell"},
        {u"learned", "verb|past/past participle of learn"},
        {u"canceled", "verb|past/past participle of cancel"},
        {u"canceling", "verb|present participle of cancel"},
        // A verb whose one listed form is its past participle keeps its regular past.
        {u"showed", "verb|past/past participle of show"},
        {u"shown", "verb|past participle of show"},
        // The variants themselves, and truly irregular forms, as before.
        {u"brethren", "noun|plural of brother"},
        {u"spelt", "verb|past/past participle of spell"},
        {u"cancelled", "verb|past/past participle of cancel"},
        {u"cancelling", "verb|present participle of cancel"},
        {u"went", "verb|past of go"},
        {u"children", "noun|plural of child"},
        {u"kids", "noun|plural of kid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(Units(c.word)));
        const std::vector<Meaning> meanings = Meanings(c.word);
        EXPECT_TRUE(std::any_of(meanings.begin(), meanings.end(), [&](const Meaning &m) {
            return m.label == c.label;
        })) << (meanings.empty() ? "no meanings" : meanings[0].label);
    }
    // A regular form of a base whose form of that kind is truly irregular is none of it.
    EXPECT_TRUE(Meanings(u"goed").empty());
    EXPECT_TRUE(Meanings(u"childs").empty());
}

TEST_F(ThesaurusHost, DiedReachesDieThoughDyIsAHeadword) {
    EXPECT_EQ(Synonyms(u"dy", "noun|"), "dysprosium");
    EXPECT_EQ(Synonyms(u"died", "verb|past/past participle of die"), "perished, deceased");
    EXPECT_EQ(Synonyms(u"dying", "verb|present participle of die"), "");
}

TEST_F(ThesaurusHost, RelatedWordsTakeTheRegularFormBesideAVariant) {
    struct Case {
        std::u16string word;
        std::string label, synonyms;
    };
    const std::vector<Case> cases = {
        {u"buddies", "noun|plural of buddy", "brothers, pals, chums"},
        {u"displayed", "verb|past/past participle of display", "showed, exhibited"},
        {u"spelt", "verb|past/past participle of spell", "wrote/written, spelled out"},
        // A truly irregular form is still the related word's form.
        {u"kids", "noun|plural of kid", "children, youngsters"},
        {u"moved", "verb|past/past participle of move", "went/gone, traveled or travelled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(Units(c.word)));
        EXPECT_EQ(Synonyms(c.word, c.label), c.synonyms);
    }
}

TEST_F(ThesaurusHost, NoSuggestionsForAWordWithoutLetters) {
    const std::vector<std::u16string> words = {u"\xD800", u"\x4E2D", u"\x0001", u"'",
                                               u" ",      u"''",     u"."};
    for (const std::u16string &word : words) {
        SCOPED_TRACE(Utf8(Units(word)));
        EXPECT_EQ(Suggestions(word), std::vector<std::string>());
    }
    // Nor is a string without letters (".22") a suggestion for a word that has some: words
    // without consonants ("hey") share their spelling group with such strings.
    for (const std::u16string word : {u"hey", u"oh", u"hi"}) {
        SCOPED_TRACE(Utf8(Units(word)));
        for (const std::string &s : Suggestions(word))
            EXPECT_TRUE(std::any_of(s.begin(), s.end(), ::isalpha)) << s;
    }
}

TEST_F(ThesaurusHost, SuggestionsAreHeadwordsAsTheyAreWrittenAndEachOnce) {
    struct Case {
        std::u16string word;
        std::string first;
    };
    const std::vector<Case> cases = {
        // Headwords written with capitals in every meaning are given so.
        {u"londn", "London"},
        {u"pariss", "Paris"},
        {u"Londn", "London"},
        // Others keep the case of the user's word.
        {u"brotherr", "brother"},
        {u"Brotherr", "Brother"},
        // Phrases and words with capitals are corrected as the words they are spelled like.
        {u"new yrok", "New York"},
        {u"'s gravenhag", "'s Gravenhage"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(Units(c.word)));
        const std::vector<std::string> got = Suggestions(c.word);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], c.first);
        // No word twice, in any case.
        std::set<std::string> folded;
        for (const std::string &s : got)
            folded.insert(Folded(s));
        EXPECT_EQ(folded.size(), got.size());
    }
}

} // namespace
} // namespace quorlex::test
