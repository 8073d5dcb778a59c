// A dictionary folder whose English phonetic data (usa.env) is damaged, beside working German
// dictionaries: German spelling, hyphenation and user dictionaries (of German and of every
// language) work through the linguistic manager, and every English request fails with an
// error that names the damaged file.
#include "IDictionary.h"
#include "IHyphenWord.h"
#include "IWordList.h"
#include "LM_LinguisticService.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "LinguisticManager.h"
#include "SpellingService.h"
#include "meridian/MeridianWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace quorlex::test {
namespace {

// Damages the folder before the tests use it: Prepare replaces usa.env with 300 'x' characters and
// leaves the German files as they are.
class DamagedEnglishWorld : public MeridianWorld {
public:
    DamagedEnglishWorld() : MeridianWorld(true) {}
    // Bytes that are no phonetic data: the engine's type check refuses them.
    void Prepare() override { WriteText(folder + "/usa.env", std::string(300, 'x')); }
};
// The initialiser runs before main, so the environment is registered before googletest starts the
// tests. googletest takes ownership of the object, which must not be deleted here. The comma
// expression just gives the constant a value to be initialised with.
const bool kWorld = (::testing::AddGlobalTestEnvironment(new DamagedEnglishWorld), true);

// Each test makes its own manager, so services and user dictionaries made through one are not
// shared with the next test through that manager.
std::unique_ptr<LinguisticManager> Manager() {
    return std::make_unique<LinguisticManager>(nullptr,
                                               LM_FileSpec(MeridianWorld::Get().shared.c_str()));
}

// The code and message of what the call throws; (0, "") when it throws nothing.
std::pair<short, std::string> Thrown(const std::function<void()> &call) {
    try {
        call();
    } catch (const LM_exception &e) {
        return {e.ErrorCode(), e.what()};
    }
    return {0, ""};
}

// Builds the text the phonetic data's own exception carries, with the full path of the file. The
// expectations below use it alone and also embedded in the manager's longer message.
std::string EnglishPhonetic() {
    return "phon: " + MeridianWorld::Get().folder + "/usa.env: product type error";
}

TEST(DamagedEnglish, GermanStillWorks) {
    auto manager = Manager();
    for (const char *locale : {"de_DE", "de_DE@2006"}) {
        SCOPED_TRACE(locale);
        // Set inside the lambda, so it stays null if the call throws. Comparing the whole pair,
        // not just the code, puts the error text into the test output when creation fails.
        LM_LinguisticService *german = nullptr;
        ASSERT_EQ(Thrown([&] { german = manager->CreateLinguisticService(nullptr, locale); }),
                  std::make_pair(short(0), std::string()));
        ASSERT_NE(german, nullptr);
        EXPECT_TRUE(german->IsWord(Units(u"Stra\u00dfe")));
        EXPECT_FALSE(german->IsWord(LM_UniString("Strasse")));
        IHyphenWord *hyphenated = german->Hyphenate(LM_UniString("Donaudampfschifffahrt"));
        ASSERT_NE(hyphenated, nullptr);
        EXPECT_GT(hyphenated->GetPointCount(), 0u);
        // Released in reverse order of creation: the hyphenated word goes back to the service that
        // made it while that service still exists, then the service goes back to its manager.
        german->ReleaseHyphenWord(hyphenated);
        manager->ReleaseLinguisticService(german);
    }
}

TEST(DamagedEnglish, UserDictionariesOfGermanAndOfEveryLanguageReachGerman) {
    auto manager = Manager();
    // The service is made before the dictionaries, so the checks below show that words added later
    // reach a service already in use.
    LM_LinguisticService *german = manager->CreateLinguisticService(nullptr, "de_DE");
    ASSERT_NE(german, nullptr);
    // One dictionary is for language 44 and the other for every language. Both must reach the
    // German service even though the English data, which the second one also covers, can't be
    // loaded.
    IDictionary *own = manager->CreateUserDictionary(LM_UniString("Eigen"), 44, true);
    IDictionary *every =
        manager->CreateUserDictionary(LM_UniString("Alle"), kLanguageNeutral, true);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(every, nullptr);
    own->GetAddedWords()->AddWord(LM_UniString("Quorlexie"));
    every->GetAddedWords()->AddWord(LM_UniString("Zyxquorian"));
    EXPECT_TRUE(german->IsWord(LM_UniString("Quorlexie")));
    EXPECT_TRUE(german->IsWord(LM_UniString("Zyxquorian")));
    // "Haus" is a word of the main lexicon, so its refusal shows that an exclusion in a user
    // dictionary outranks the lexicon. Taking the exclusion back makes the word correct again
    // without a new service.
    every->GetExcludedWords()->AddWord(LM_UniString("Haus"));
    EXPECT_FALSE(german->IsWord(LM_UniString("Haus")));
    every->GetExcludedWords()->RemoveWord(LM_UniString("Haus"));
    EXPECT_TRUE(german->IsWord(LM_UniString("Haus")));
    manager->DeleteUserDictionary(own);
    manager->DeleteUserDictionary(every);
    manager->ReleaseLinguisticService(german);
}

// The manager gathers the failure of each kind of service into one error with code -201. Spelling
// and hyphenation both stop at the phonetic data with -300, while the thesaurus fails for a
// separate reason, that the folder has none for en_US. Asked directly, the provider throws the
// plain -300 error without that wrapping.
TEST(DamagedEnglish, EnglishRequestsNameTheDamagedFile) {
    auto manager = Manager();
    const std::string phon = EnglishPhonetic();
    const std::string folder = MeridianWorld::Get().folder;
    EXPECT_EQ(
        Thrown([&] { manager->CreateLinguisticService(nullptr, "en_US"); }),
        std::make_pair(short(-201), "No spelling, hyphenation or thesaurus service for en_US from "
                                    "Meridian (spelling: error -300 (" +
                                        phon + "); hyphenation: error -300 (" + phon +
                                        "); thesaurus: error -202 (No thesaurus for en_US in the "
                                        "Meridian dictionary folder " +
                                        folder + "))"));
    // Straight from the provider: the phonetic data's own failure.
    EXPECT_EQ(Thrown([&] { delete MeridianWorld::Get().Provider()->CreateSpellingService(2, 2); }),
              std::make_pair(short(-300), phon));
}

} // namespace
} // namespace quorlex::test
