// German through the provider's factory, on dictionaries our tools build from Debian's
// wngerman and hyphen-de with our German phonetic rules: checks, compounds, suggestions,
// hyphenation, the old-orthography service, and user words that stay in their language.
#include "../services/ServicesTestSupport.h"

#include "IDictionary.h"
#include "IWordList.h"
#include "meridian/MeridianHyphenService.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorlex::test {
namespace {

// The German files, and copies of them as the 1901 orthography, which gives the provider a
// locale of the old-orthography hyphenation.
class GermanWorld : public MeridianWorld {
public:
    GermanWorld() : MeridianWorld(true) {}
    void Prepare() override {
        namespace fs = std::filesystem;
        fs::create_directories(folder + "/NC-L3S4PNTX");
        fs::copy_file(folder + "/grm.lex", folder + "/NC-L3S4PNTX/grm1901x.lex");
        fs::copy_file(folder + "/grm.env", folder + "/NC-L3S4PNTX/grm1901x.env");
        fs::copy_file(folder + "/grm.hyp", folder + "/NC-L3S4PNTX/grm1901x.hyp");
    }
};
const bool kWorld = (::testing::AddGlobalTestEnvironment(new GermanWorld), true);

// "de_DE@2006", the language of German files of pattern 0.
constexpr unsigned short kGerman = 44;

TEST(MeridianGerman, ChecksCompoundsAndSuggests) {
    std::unique_ptr<SpellingService> service = Speller(kGerman);
    ASSERT_TRUE(service);
    struct Case {
        const char16_t *word;
        bool correct;
    };
    const Case cases[] = {
        {u"Stra\u00dfe", true}, {u"Strasse", false},        {u"sch\u00f6n", true},
        {u"Fahrad", false},     {u"Fahrrad", true},         {u"Donaudampfschifffahrt", true},
        {u"Hauss", false},      {u"\u00fcbermorgen", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(Units(c.word)));
        EXPECT_EQ(service->IsWord(Units(c.word)), c.correct);
    }
    EXPECT_TRUE(Contains(Suggestions(*service, "Fahrad"), "Fahrrad"));
    EXPECT_TRUE(Contains(Suggestions(*service, "Deutsh"), "Deutsch"));
    EXPECT_TRUE(Contains(Suggestions(*service, "Strasse"), Utf8(Units(u"Stra\u00dfe"))));
    // Without compounds, a compound the lexicon lacks is unknown.
    MeridianWorld::Get().Provider()->DisableCompoundWords(kGerman);
    std::unique_ptr<SpellingService> plain = Speller(kGerman);
    EXPECT_FALSE(plain->IsWord(LM_UniString("Donaudampfschifffahrt")));
    MeridianWorld::Get().Provider()->EnableCompoundWords(kGerman);
}

TEST(MeridianGerman, HyphenatesWithTheGermanPatterns) {
    std::unique_ptr<HyphenService> service = Hyphenator("de_DE@2006");
    ASSERT_TRUE(service);
    EXPECT_EQ(dynamic_cast<MeridianHyphenKKService *>(service.get()), nullptr);
    EXPECT_EQ(Hyphens(*service, LM_UniString("Donaudampfschifffahrt")).text,
              "Do-nau-dampf-schiff-fahrt");
    std::unique_ptr<HyphenService> old = Hyphenator("de_DE@1901");
    ASSERT_TRUE(old);
    EXPECT_NE(dynamic_cast<MeridianHyphenKKService *>(old.get()), nullptr);
    EXPECT_EQ(Hyphens(*old, LM_UniString("Donaudampfschifffahrt")).text,
              "Do-nau-dampf-schiff-fahrt");
}

TEST(MeridianGerman, UserWordsStayInTheirLanguage) {
    std::unique_ptr<SpellingService> german = Speller(kGerman);
    std::unique_ptr<SpellingService> english = Speller(2);
    IDictionary *dictionary =
        DictionaryManager::GetInstance()->CreateUserDictionary(U16(u"Mine"), kGerman);
    dictionary->GetAddedWords()->AddWord(LM_UniString("Quorlexie"));
    EXPECT_TRUE(german->IsWord(LM_UniString("Quorlexie")));
    EXPECT_FALSE(english->IsWord(LM_UniString("Quorlexie")));
    // A dictionary of every language reaches both.
    IDictionary *everywhere =
        DictionaryManager::GetInstance()->CreateUserDictionary(U16(u"All"), 1);
    everywhere->GetAddedWords()->AddWord(LM_UniString("Zyxquor"));
    EXPECT_TRUE(german->IsWord(LM_UniString("Zyxquor")));
    EXPECT_TRUE(english->IsWord(LM_UniString("Zyxquor")));
    DictionaryManager::GetInstance()->DeleteUserDictionary(everywhere);
    DictionaryManager::GetInstance()->DeleteUserDictionary(dictionary);
    EXPECT_FALSE(german->IsWord(LM_UniString("Zyxquor")));
}

} // namespace
} // namespace quorlex::test
