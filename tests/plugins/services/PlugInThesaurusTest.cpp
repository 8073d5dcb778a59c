// Thesaurus look-ups through a plug-in provider: the plug-in's meanings copied, every string and
// array it delivers freed once (the sanitizer build checks), and the word's views of them.
#include "ServicesTestSupport.h"

#include "IThesaurusWord.h"
#include "core/ErrorCodes.h"
#include "plugins/PlugInThesaurusService.h"
#include "support/ServiceTestSupport.h"

using namespace plugin_test;
using namespace quorlex;
using fakeplugin::Call;
using fakeplugin::Kind;
using quorlex::test::Thrown;
using quorlex::test::ThrownBy;

namespace {

// The pointer is not checked for null, so GetMeaning has to return a usable object even for an
// index past the end.
std::vector<std::string> Texts(const ThesaurusMeaningStrings *strings) {
    return {Utf8(strings->first), Utf8(strings->second), Utf8(strings->third)};
}

TEST(PlugInThesaurus, CopiesTheMeaningsThePlugInDelivers) {
    KeptProvider p = ListedProvider("Thesaurus");
    p.script->Reset();
    // Each meaning has three texts and then groups of a kind with its words. The first has kind 0
    // twice and an empty kind 1, which the look-ups below tell apart.
    p.script->meanings[u"bright"] = {
        {u"shining", u"adj", u"", {{0, {u"luminous", u"radiant"}}, {1, {}}, {0, {u"vivid"}}}},
        {u"clever", u"adj", u"x", {{2, {u"smart"}}}},
        {u"cheerful", u"", u"", {}},
    };
    std::unique_ptr<ThesaurusService> service(
        p.provider->CreateThesaurusService(kEnglish, kDictUseMainAndUser));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(p.script->thesaurusLocales, std::vector<std::string>{"en_US"});

    // The caller owns the word and ends it with delete, not with a Release as for the spelling and
    // hyphenation words.
    IThesaurusWord *word = service->LookUp(Uni("bright"));
    ASSERT_NE(word, nullptr);
    // Three meanings delivered as two, then one with the end.
    EXPECT_EQ(p.script->Calls(Call::Lookup), 1u);
    EXPECT_EQ(word->GetMeaningCount(), 3u);
    EXPECT_EQ(Texts(word->GetMeaning(0)), (std::vector<std::string>{"shining", "adj", ""}));
    EXPECT_EQ(Texts(word->GetMeaning(2)), (std::vector<std::string>{"cheerful", "", ""}));
    // Valid indexes are 0 to 2; index 3 gives three empty texts instead of null.
    EXPECT_EQ(Texts(word->GetMeaning(3)), (std::vector<std::string>{"", "", ""}));
    // Filled beforehand to show that GetRelatedWords replaces the contents and does not append:
    // "stale" is gone and only "vivid" is left.
    std::vector<LM_UniString> related{Uni("stale")};
    ThesaurusMeaningIterator first = word->begin();
    // The last group of the kind asked for.
    word->GetRelatedWords(first, 0, related);
    EXPECT_EQ(Utf8(related), std::vector<std::string>{"vivid"});
    word->GetRelatedWords(first, 1, related);
    EXPECT_TRUE(related.empty());
    word->GetRelatedWords(first, 4, related);
    EXPECT_TRUE(related.empty());
    // Moves on to "clever". Its "smart" also refills the vector, so the look-up at end() below has
    // something to clear.
    word->GetRelatedWords(++first, 2, related);
    EXPECT_EQ(Utf8(related), std::vector<std::string>{"smart"});
    word->GetRelatedWords(word->end(), 0, related);
    EXPECT_TRUE(related.empty());
    delete word;
    EXPECT_EQ(p.script->Live(Kind::EntryEnumerator), 0);

    EXPECT_EQ(service->LookUp(Uni("unknown")), nullptr);
    p.script->failures[Call::Lookup] = E_FAIL;
    // A failure code from the plug-in's Lookup reads like an unknown word, null with no exception;
    // a failing Initialize, further down, does throw.
    EXPECT_EQ(service->LookUp(Uni("bright")), nullptr);
    std::vector<LM_UniString> suggestions{Uni("old")};
    service->GetSuggestions(Uni("bright"), suggestions);
    EXPECT_TRUE(suggestions.empty());

    // Counted while the service still lives, so one less is expected both after the reset and
    // after the failed creation, which must give back the thesaurus it had obtained.
    const int thesauri = p.script->Live(Kind::Thesaurus);
    service.reset();
    EXPECT_EQ(p.script->Live(Kind::Thesaurus), thesauri - 1);
    p.script->failures[Call::ThesaurusInitialize] = E_FAIL;
    EXPECT_EQ(
        ThrownBy([&] { delete p.provider->CreateThesaurusService(kEnglish, kDictUseMainAndUser); }),
        (Thrown{kErrorPlugInCall, "PlugInThesaurus"}));
    EXPECT_EQ(p.script->Live(Kind::Thesaurus), thesauri - 1);
}

} // namespace
