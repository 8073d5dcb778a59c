// Hyphenation through the provider's factory: the patterns of Debian's hyph_en_US.dic, forms a
// user stored first, the old-orthography service, and the result objects' cuts.
#include "ServicesTestSupport.h"

#include "IDictionary.h"
#include "IWordList.h"
#include "meridian/MeridianHyphenService.h"

#include <gtest/gtest.h>

namespace quorlex::test {
namespace {

// Each test gets a service from Hyphenator and compares its break points, either as a marked
// string from Hyphens or as the halves that CutWord gives. The tests that store forms put them in
// a dictionary of the manager while the service is already alive, so they also show that changes
// reach an existing service. They delete that dictionary again, since a form left behind could
// change the breaks seen by other tests. The initializer runs before main, which registers the
// world in time; the comma expression only supplies the bool.
const bool kWorld = (::testing::AddGlobalTestEnvironment(new MeridianWorld), true);

TEST(MeridianHyphenation, PatternsBreakWordsOnTheirCore) {
    std::unique_ptr<HyphenService> service = Hyphenator();
    ASSERT_TRUE(service);
    struct Case {
        const char *word;
        const char *hyphenated;
    };
    // A "-" follows the unit at a point's position: "hy-phen-ation" stands for positions 1 and 5.
    // The possessive ending leaves the break of "computer" where it was, and a word without
    // letters has no points.
    const Case cases[] = {
        {"hyphenation", "hy-phen-ation"},
        {"computer", "com-puter"},
        {"computer's", "com-puter's"},
        {"cat", "cat"},
        {"...", "..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const Hyphenated h = Hyphens(*service, LM_UniString(c.word));
        EXPECT_EQ(h.text, c.hyphenated);
        EXPECT_FALSE(h.fromUser);
    }
    std::vector<HyphenPoint> points;
    // A word of 64 letters is refused with an exception, not answered with an empty list.
    EXPECT_THROW(service->GetHyphenationPoints(LM_UniString(std::string(64, 'a')), points),
                 LM_exception);
}

TEST(MeridianHyphenation, ResultsCutTheWordAtTheirPoints) {
    std::unique_ptr<HyphenService> service = Hyphenator();
    IHyphenWord *word = service->Hyphenate(LM_UniString("hyphenation"));
    // This must stop the test on failure, because std::next below needs a first point to step
    // over.
    ASSERT_EQ(word->GetPointCount(), 2u);
    LM_UniString prefix, suffix;
    EXPECT_TRUE(word->CutWord(word->begin(), prefix, suffix));
    EXPECT_EQ(Utf8(prefix), "hy");
    EXPECT_EQ(Utf8(suffix), "phenation");
    // The second point is at position 5, and the prefix runs from the start of the word, not from
    // the previous break: "hyphen", not "phen".
    EXPECT_TRUE(word->CutWord(std::next(word->begin()), prefix, suffix));
    EXPECT_EQ(Utf8(prefix), "hyphen");
    // The end iterator is no point, so there is nothing to cut and the call returns false.
    EXPECT_FALSE(word->CutWord(word->end(), prefix, suffix));
    word->Release();
    // Even a word without points gives a result object, which has to be released like the others.
    IHyphenWord *none = service->Hyphenate(LM_UniString("..."));
    EXPECT_EQ(none->GetPointCount(), 0u);
    none->Release();
}

TEST(MeridianHyphenation, AUsersFormComesFirstAndAStoredMarkForbidsBreaks) {
    std::unique_ptr<HyphenService> service = Hyphenator();
    IDictionary *dictionary = Manager()->CreateUserDictionary(U16(u"Hyphens"), 2);
    dictionary->GetAddedWords()->AddWord(Units(u"compu\u0002ter"));
    // With no letter before the mark the form yields no point, yet it still counts as found and
    // keeps the patterns from giving "hy-phen-ation".
    dictionary->GetAddedWords()->AddWord(Units(u"\u0002hyphenation"));
    Hyphenated h = Hyphens(*service, LM_UniString("computer"));
    // The stored form replaces the pattern's break after "com"; the two are not merged.
    EXPECT_EQ(h.text, "compu-ter");
    EXPECT_TRUE(h.fromUser);
    EXPECT_EQ(Hyphens(*service, LM_UniString("hyphenation")).text, "hyphenation");
    IHyphenWord *word = service->Hyphenate(LM_UniString("computer"));
    ASSERT_EQ(word->GetPointCount(), 1u);
    EXPECT_TRUE(word->begin()->flag);
    word->Release();

    // The patterns only, or the user's forms only.
    service->SetDictionaryUsage(0);
    EXPECT_EQ(Hyphens(*service, LM_UniString("computer")).text, "com-puter");
    service->SetDictionaryUsage(1);
    EXPECT_EQ(Hyphens(*service, LM_UniString("computer")).text, "compu-ter");
    EXPECT_EQ(Hyphens(*service, LM_UniString("hyphenation")).text, "hyphenation");
    // Only the whole word matches a stored form: "computer" does not serve "computers", and with
    // the patterns out of use no break is left.
    EXPECT_EQ(Hyphens(*service, LM_UniString("computers")).text, "computers");
    service->SetDictionaryUsage(2);

    // Removed, the user's form goes and the patterns hyphenate again.
    dictionary->GetAddedWords()->RemoveWord(Units(u"compu\u0002ter"));
    h = Hyphens(*service, LM_UniString("computer"));
    EXPECT_EQ(h.text, "com-puter");
    EXPECT_FALSE(h.fromUser);
    // The form of "hyphenation" is still stored here and goes with its dictionary.
    Manager()->DeleteUserDictionary(dictionary);
    EXPECT_EQ(Hyphens(*service, LM_UniString("hyphenation")).text, "hy-phen-ation");
}

TEST(MeridianHyphenation, FormsOfEveryLanguageAndWordsOutsideTheCodePage) {
    std::unique_ptr<HyphenService> service = Hyphenator();
    // Made after the service: the lookup list is rebuilt on its next use.
    IDictionary *everywhere = Manager()->CreateUserDictionary(U16(u"Everywhere"), 1);
    everywhere->GetAddedWords()->AddWord(Units(u"quor\u0003lex"));
    everywhere->GetAddedWords()->AddWord(Units(u"\u0434\u043e\u0002\u043c\u0438\u043a"));
    Hyphenated h = Hyphens(*service, LM_UniString("quorlex"));
    EXPECT_EQ(h.text, "quor-lex");
    EXPECT_TRUE(h.fromUser);
    std::vector<HyphenPoint> points;
    service->GetHyphenationPoints(LM_UniString("quorlex"), points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].kind, 1); // mark 3 is the second kind

    // A word the code page cannot hold is cut in its UTF-16 text.
    const LM_UniString cyrillic = Units(u"\u0434\u043e\u043c\u0438\u043a");
    // The mark follows the second letter, so the point is at position 1, counted in UTF-16 units
    // and not in UTF-8 bytes.
    EXPECT_EQ(Hyphens(*service, cyrillic).text, Utf8(Units(u"\u0434\u043e-\u043c\u0438\u043a")));
    IHyphenWord *word = service->Hyphenate(cyrillic);
    ASSERT_EQ(word->GetPointCount(), 1u);
    LM_UniString prefix, suffix;
    EXPECT_TRUE(word->CutWord(word->begin(), prefix, suffix));
    EXPECT_EQ(prefix.compare(Units(u"\u0434\u043e")), 0);
    EXPECT_EQ(suffix.compare(Units(u"\u043c\u0438\u043a")), 0);
    word->Release();
    // The next word without a stored form is cut by the engine again.
    IHyphenWord *plain = service->Hyphenate(LM_UniString("computer"));
    // The same service has just cut a stored form, so a cut still tied to that word would show
    // here.
    EXPECT_TRUE(plain->CutWord(plain->begin(), prefix, suffix));
    EXPECT_EQ(Utf8(prefix), "com");
    plain->Release();
    Manager()->DeleteUserDictionary(everywhere);
    EXPECT_EQ(Hyphens(*service, LM_UniString("quorlex")).text, "quor-lex"); // the patterns'
}

TEST(MeridianHyphenation, OldOrthographyLocalesGetTheirOwnService) {
    std::unique_ptr<HyphenService> current = Hyphenator("en_US");
    EXPECT_EQ(dynamic_cast<MeridianHyphenKKService *>(current.get()), nullptr);
    // An unknown language number throws; the caller does not get a null service.
    EXPECT_THROW(Factory()->CreateHyphenationService(999, 2), LM_exception);
}

} // namespace
} // namespace quorlex::test
