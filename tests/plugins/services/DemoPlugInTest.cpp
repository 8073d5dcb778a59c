// The demonstration plug-in over Debian's Hunspell and libhyphen (plugins/hunspell-demo), loaded
// from its bundle as any outside plug-in: real words checked, corrected and hyphenated through a
// plug-in provider, with the user's words in front. Skipped when the plug-in was not built.
#include "ServicesTestSupport.h"

#include "HyphenService.h"
#include "IHyphenWord.h"
#include "ISpellCheckedWord.h"
#include "SpellingService.h"

using namespace plugin_test;
using namespace quorlex;

namespace {

#if defined(QUORLEX_DEMO_PLUGIN_FOLDER)
PlugInProvider *DemoProvider() {
    static std::list<IProvider *> *scanned = [] {
        auto *list = new std::list<IProvider *>;
        PlugInManager::GetInstance()->LoadPlugIns(*list, FileURL(QUORLEX_DEMO_PLUGIN_FOLDER),
                                                  false);
        return list;
    }();
    return scanned->size() == 1 ? dynamic_cast<PlugInProvider *>(scanned->front()) : nullptr;
}
#endif

TEST(DemoPlugIn, ChecksCorrectsAndHyphenatesEnglish) {
#if !defined(QUORLEX_DEMO_PLUGIN_FOLDER)
    GTEST_SKIP() << "the demonstration plug-in was not built";
#else
    PlugInProvider *provider = DemoProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(Utf8(provider->GetName()), "Hunspell Demo");
    std::unique_ptr<SpellingService> speller(
        provider->CreateSpellingService("en_US", kDictUseMainAndUser));
    ASSERT_NE(speller, nullptr);
    for (const char *word : {"receive", "separate", "government's", "The"})
        EXPECT_TRUE(speller->IsWord(Uni(word))) << word;
    for (const char *word : {"recieve", "seperate", "quorlexian"})
        EXPECT_FALSE(speller->IsWord(Uni(word))) << word;
    ISpellCheckedWord *proposals = speller->GetSuggestions(Uni("recieve"));
    ASSERT_NE(proposals, nullptr);
    ASSERT_GT(proposals->size(), 0u);
    EXPECT_EQ(Utf8(*proposals->begin()), "receive");
    proposals->Release();

    // The user's words come first, from the compiled-in plug-in.
    TempUserDictionary user(kEnglish);
    user.Add("quorlexian");
    user.Exclude("separate");
    EXPECT_TRUE(speller->IsWord(Uni("quorlexian")));
    EXPECT_FALSE(speller->IsWord(Uni("separate")));

    // An option switched in the plug-in's provider object applies to its checkers.
    EXPECT_FALSE(speller->IsWord(Uni("NASAQX")));
    provider->EnableCapability(kQVPCapabilityIgnoreWordsAllUppercase);
    EXPECT_TRUE(speller->IsWord(Uni("NASAQX")));
    provider->DisableCapability(kQVPCapabilityIgnoreWordsAllUppercase);

    std::unique_ptr<HyphenService> hyphenator(
        provider->CreateHyphenationService("en_US", kDictUseMainAndUser));
    ASSERT_NE(hyphenator, nullptr);
    IHyphenWord *word = hyphenator->Hyphenate(Uni("responsibility"));
    LM_UniString prefix, suffix;
    ASSERT_GT(word->GetPointCount(), 2u);
    EXPECT_TRUE(word->CutWord(word->begin(), prefix, suffix));
    EXPECT_EQ(Utf8(prefix) + Utf8(suffix), "responsibility");
    word->Release();
#endif
}

} // namespace
