// Spelling through a plug-in provider, with the user's dictionaries in front: the foreign case
// (the compiled-in plug-in's user dictionaries, asked through subordinate services) and the own
// case (the plug-in's own user-dictionary objects).
#include "ServicesTestSupport.h"

#include "ISpellCheckedWord.h"
#include "plugins/PlugInWordSpellingService.h"

using namespace plugin_test;
using namespace quorlex;
using fakeplugin::Call;
using fakeplugin::Kind;

namespace {

std::unique_ptr<PlugInWordSpellingService> Speller(PlugInProvider *provider, const char *locale,
                                                   unsigned short mode) {
    SpellingService *service = provider->CreateSpellingService(locale, mode);
    auto *plugIn = dynamic_cast<PlugInWordSpellingService *>(service);
    EXPECT_NE(plugIn, nullptr);
    return std::unique_ptr<PlugInWordSpellingService>(plugIn);
}

std::vector<std::string> Suggestions(SpellingService &service, const std::string &word,
                                     bool *none = nullptr) {
    ISpellCheckedWord *list = service.GetSuggestions(Uni(word));
    if (none)
        *none = list == nullptr;
    std::vector<std::string> out;
    if (list) {
        out = Utf8(std::vector<LM_UniString>(list->begin(), list->end()));
        list->Release();
    }
    return out;
}

TEST(PlugInSpelling, AsksExcludedWordsThenThePlugInThenAddedWords) {
    KeptProvider p = ListedProvider("ForeignSpeller");
    p.script->Reset();
    p.script->accepted = {u"hello", u"teh"};
    p.script->statuses = {{u"hello", 0}, {u"twice", 2}};
    TempUserDictionary user(kEnglish);
    user.Add("quorlexian");
    user.Exclude("teh");
    std::unique_ptr<PlugInWordSpellingService> speller =
        Speller(p.provider, "en_US", kDictUseMainAndUser);
    ASSERT_TRUE(speller->IsForeign());
    ASSERT_NE(speller->GetAddedWordsService(), nullptr);
    ASSERT_NE(speller->GetExcludedWordsService(), nullptr);
    // The plug-in's own checker gets neither a usage nor user dictionaries.
    EXPECT_TRUE(p.script->checkerUsages.empty());
    EXPECT_EQ(p.script->Calls(Call::CheckerSearchPath), 0u);

    struct Case {
        std::string word;
        bool accepted;
        unsigned status;
        unsigned plugInCalls; // IsWord calls the word makes at the plug-in
    };
    const std::vector<Case> cases = {
        {"hello", true, 0, 1},
        // Excluded by the user although the plug-in knows it; the status says so.
        {"teh", false, kSpellingStatusNotFound, 0},
        {"quorlexian", true, 0, 1},
        {"twice", false, 2, 1}, // the plug-in's verdict stands
        {"zzzz", false, kSpellingStatusNotFound, 1},
        {"---", true, 0, 0}, // non-word units only
        {"", true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const unsigned before = p.script->Calls(Call::IsWord);
        EXPECT_EQ(speller->IsWord(Uni(c.word)), c.accepted);
        EXPECT_EQ(speller->GetStatus(), c.status);
        EXPECT_EQ(p.script->Calls(Call::IsWord) - before, c.plugInCalls);
    }

    // Words added while the service lives take part at once.
    user.Add("zzzz");
    EXPECT_TRUE(speller->IsWord(Uni("zzzz")));
}

TEST(PlugInSpelling, TheUsageDecidesWhoIsAsked) {
    KeptProvider p = ListedProvider("UsageSpeller");
    p.script->Reset();
    p.script->accepted = {u"plugin", u"excluded"};
    TempUserDictionary user(kEnglish);
    user.Add("added");
    user.Exclude("excluded");
    struct Case {
        unsigned short usage;
        std::vector<std::pair<std::string, bool>> words;
        bool plugInAsked;
    };
    const std::vector<Case> cases = {
        // Only the plug-in: the user's words count neither way.
        {kDictUseMainOnly, {{"plugin", true}, {"excluded", true}, {"added", false}}, true},
        // Only the user's words: the plug-in is never asked.
        {kDictUseUserOnly, {{"plugin", false}, {"excluded", false}, {"added", true}}, false},
        {kDictUseMainAndUser, {{"plugin", true}, {"excluded", false}, {"added", true}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.usage);
        std::unique_ptr<PlugInWordSpellingService> speller = Speller(p.provider, "en_US", c.usage);
        const unsigned before =
            p.script->Calls(Call::IsWord) + p.script->Calls(Call::GetSuggestionList);
        for (const auto &word : c.words) {
            SCOPED_TRACE(word.first);
            EXPECT_EQ(speller->IsWord(Uni(word.first)), word.second);
            // The status follows the answer on every path.
            EXPECT_EQ(speller->GetStatus(), word.second ? 0u : kSpellingStatusNotFound);
        }
        Suggestions(*speller, "plugin");
        const unsigned after =
            p.script->Calls(Call::IsWord) + p.script->Calls(Call::GetSuggestionList);
        EXPECT_EQ(after != before, c.plugInAsked);
    }
    // Switching the usage later changes the service, not the plug-in's checker.
    std::unique_ptr<PlugInWordSpellingService> speller =
        Speller(p.provider, "en_US", kDictUseMainAndUser);
    speller->SetDictionaryUsage(kDictUseMainOnly);
    EXPECT_TRUE(speller->IsWord(Uni("excluded")));
    EXPECT_TRUE(p.script->checkerUsages.empty());
}

TEST(PlugInSpelling, PutsTheUsersCorrectionsFirst) {
    KeptProvider p = ListedProvider("SuggestingSpeller");
    p.script->Reset();
    p.script->suggestions[u"teh"] = {u"teh", u"the", u"ten"};
    // The "lang_neutral" dictionaries come first, then those of the language.
    TempUserDictionary everyLanguage(kLanguageNeutral);
    TempUserDictionary english(kEnglish);
    everyLanguage.Pair("teh", "the");
    english.Pair("teh", "tea");
    std::unique_ptr<PlugInWordSpellingService> speller =
        Speller(p.provider, "en_US", kDictUseMainAndUser);
    EXPECT_EQ(Suggestions(*speller, "teh"), (std::vector<std::string>{"the", "tea", "ten"}));

    // A failing plug-in still leaves the user's own corrections; with none, no list at all.
    p.script->failures[Call::GetSuggestionList] = E_FAIL;
    bool none = false;
    EXPECT_EQ(Suggestions(*speller, "teh", &none), (std::vector<std::string>{"the", "tea"}));
    EXPECT_FALSE(none);
    Suggestions(*speller, "qqq", &none);
    EXPECT_TRUE(none);

    // Without user words to fall back on, a failing plug-in gives no list.
    std::unique_ptr<PlugInWordSpellingService> plain =
        Speller(p.provider, "en_US", kDictUseMainOnly);
    Suggestions(*plain, "teh", &none);
    EXPECT_TRUE(none);
    p.script->failures.clear();
    EXPECT_EQ(Suggestions(*plain, "teh"), (std::vector<std::string>{"the", "ten"}));
    EXPECT_EQ(p.script->Live(Kind::StringEnumerator), 0);
}

TEST(PlugInSpelling, HandsItsOwnUserDictionariesToThePlugIn) {
    KeptProvider p = ListedProvider("OwnSpeller");
    p.script->Reset();
    p.script->statuses = {{u"twice", 2}};
    p.script->isWordFalse = {u"maybe"};
    TempUserDictionary user(kEnglish);
    user.Add("quorlexian");
    user.Exclude("excluded");
    std::unique_ptr<PlugInWordSpellingService> speller =
        Speller(p.provider, "en_US", kDictUseMainAndUser);
    EXPECT_FALSE(speller->IsForeign());
    EXPECT_EQ(p.script->checkerUsages, std::vector<LM_DictUseType>{kDictUseMainAndUser});
    // One object per active dictionary and list: "lang_neutral" ones first, and the
    // temporary dictionary last.
    const std::size_t lists = p.script->checkerAdded.size();
    EXPECT_GE(lists, 3u);
    EXPECT_EQ(p.script->checkerExcluded.size(), lists);
    const auto &record = p.script->dictionaries[p.script->checkerAdded.back() - 1];
    EXPECT_EQ(record.words, std::set<std::u16string>{u"quorlexian"});
    EXPECT_EQ(record.locale, "en_US");

    EXPECT_TRUE(speller->IsWord(Uni("quorlexian")));
    EXPECT_FALSE(speller->IsWord(Uni("excluded")));
    EXPECT_FALSE(speller->IsWord(Uni("twice")));
    EXPECT_EQ(speller->GetStatus(), 2u);
    // Only S_OK makes the plug-in's answer count.
    EXPECT_FALSE(speller->IsWord(Uni("maybe")));
    EXPECT_EQ(speller->GetStatus(), kSpellingStatusNotFound);

    // A new dictionary of the language reaches the checker at once.
    const unsigned searchPaths = p.script->Calls(Call::CheckerSearchPath);
    {
        TempUserDictionary more(kEnglish);
        EXPECT_EQ(p.script->Calls(Call::CheckerSearchPath), searchPaths + 1);
        EXPECT_EQ(p.script->checkerAdded.size(), lists + 1);
    }
    // And one of every language too, through the "lang_neutral" service.
    {
        TempUserDictionary everyLanguage(kLanguageNeutral);
        EXPECT_EQ(p.script->checkerAdded.size(), lists + 1);
    }
    EXPECT_EQ(p.script->checkerAdded.size(), lists);
    speller->SetDictionaryUsage(kDictUseMainOnly);
    EXPECT_EQ(p.script->checkerUsages.back(), kDictUseMainOnly);
    EXPECT_FALSE(speller->IsWord(Uni("quorlexian")));
}

TEST(PlugInSpelling, GivesBackEveryReferenceItTook) {
    KeptProvider p = ListedProvider("CountedSpeller");
    p.script->Reset();
    const int checkers = p.script->Live(Kind::SpellChecker);
    {
        std::unique_ptr<PlugInWordSpellingService> speller =
            Speller(p.provider, "de_DE", kDictUseMainAndUser);
        EXPECT_EQ(p.script->Live(Kind::SpellChecker), checkers + 1);
        speller->SetContext(1);
        EXPECT_EQ(p.script->Calls(Call::SetContext), 1u);
    }
    EXPECT_EQ(p.script->Live(Kind::SpellChecker), checkers);
    // A checker that refuses the usage at creation is given back as well.
    p.script->failures[Call::CheckerUsage] = E_FAIL;
    EXPECT_THROW(Speller(p.provider, "de_DE", kDictUseMainAndUser), LM_exception);
    EXPECT_EQ(p.script->Live(Kind::SpellChecker), checkers);
}

} // namespace
