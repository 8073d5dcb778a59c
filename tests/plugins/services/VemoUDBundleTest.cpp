// The compiled-in user-dictionary plug-in built a second time as a real bundle, found in a
// plug-in folder and loaded through its type library and factory function as outside plug-ins
// are: its spelling, suggestions and hyphenation come from the user's dictionaries (its own).
#include "ServicesTestSupport.h"

#include "IHyphenWord.h"
#include "ISpellCheckedWord.h"
#include "plugins/PlugInHyphenationService2.h"
#include "plugins/PlugInWordSpellingService.h"

using namespace plugin_test;
using namespace quorlex;

namespace {

// Scanned once and kept: the dictionary manager caches services by provider.
PlugInProvider *BundleProvider() {
    static std::list<IProvider *> *scanned = [] {
        auto *list = new std::list<IProvider *>;
        PlugInManager::GetInstance()->LoadPlugIns(*list, FileURL(QUORLEX_VEMOUD_ROOT), false);
        return list;
    }();
    return scanned->size() == 1 ? dynamic_cast<PlugInProvider *>(scanned->front()) : nullptr;
}

TEST(VemoUDBundle, ServesTheUsersWordsFromItsOwnBundle) {
    PlugInProvider *provider = BundleProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(Utf8(provider->GetName()), "VemoUD Bundle");
    // Reached through its bundle, not by the direct call of the compiled-in plug-in.
    EXPECT_FALSE(provider->GetClassID() == CLSID_VemoUDPlugin);
    EXPECT_TRUE(provider->GetClassID() == CLSID_SampleProvider);
    EXPECT_EQ(provider->FindDictionaryServiceProvider("en_US", kUserDictionaryForSpelling),
              provider);

    TempUserDictionary everyLanguage(kLanguageNeutral);
    TempUserDictionary english(kEnglish);
    everyLanguage.Add("quorlex");
    english.Add("Zwie\x02"
                "back");
    english.Pair("quorelx", "quorlex");
    english.Exclude("quorlex");

    std::unique_ptr<SpellingService> speller(
        provider->CreateSpellingService("en_US", kDictUseMainAndUser));
    ASSERT_NE(speller, nullptr);
    auto *plugInSpeller = dynamic_cast<PlugInWordSpellingService *>(speller.get());
    ASSERT_NE(plugInSpeller, nullptr);
    EXPECT_FALSE(plugInSpeller->IsForeign());
    // Excluded in the English dictionary, so not accepted although every language adds it.
    EXPECT_FALSE(speller->IsWord(Uni("quorlex")));
    EXPECT_FALSE(speller->IsWord(Uni("elsewhere")));
    english.Add("elsewhere");
    EXPECT_TRUE(speller->IsWord(Uni("elsewhere")));
    EXPECT_EQ(speller->GetStatus(), 0u);
    ISpellCheckedWord *suggestions = speller->GetSuggestions(Uni("quorelx"));
    ASSERT_NE(suggestions, nullptr);
    ASSERT_EQ(suggestions->size(), 1u);
    EXPECT_EQ(Utf8(*suggestions->begin()), "quorlex");
    suggestions->Release();

    std::unique_ptr<HyphenService> hyphenator(
        provider->CreateHyphenationService("en_US", kDictUseMainAndUser));
    ASSERT_NE(hyphenator, nullptr);
    IHyphenWord *word = hyphenator->Hyphenate(Uni("Zwieback"));
    ASSERT_EQ(word->GetPointCount(), 1u);
    EXPECT_EQ(word->begin()->position, 3);
    LM_UniString prefix, suffix;
    // A point the plug-in found: the plug-in cuts, in its plug-in strings.
    EXPECT_FALSE(word->begin()->flag);
    EXPECT_TRUE(word->CutWord(word->begin(), prefix, suffix));
    EXPECT_EQ(Utf8(prefix), "Zwie");
    EXPECT_EQ(Utf8(suffix), "back");
    word->Release();
}

} // namespace
