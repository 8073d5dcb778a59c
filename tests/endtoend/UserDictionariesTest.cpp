// User dictionaries end to end, through the linguistic manager alone, with the built-in
// provider over English and German dictionaries our tools build from Debian's data: a word
// added to a user dictionary is accepted by the spelling service of that language and of no
// other (a dictionary of every language reaches both); an excluded word is refused although
// the lexicon knows it; a user's hyphenation wins over the patterns; a pair's correction comes
// first among the suggestions.
#include "IDictionary.h"
#include "IHyphenWord.h"
#include "ISpellCheckedWord.h"
#include "IWordList.h"
#include "LM_LinguisticService.h"
#include "LanguageLocaleTable.h"
#include "LinguisticManager.h"
#include "meridian/MeridianWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quorlex::test {
namespace {

const bool kWorld = (::testing::AddGlobalTestEnvironment(new MeridianWorld(true)), true);

const unsigned short kAllLanguages = kLanguageNeutral;

// A manager on the world's shared data root with a service for each of the two languages.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_unique<LinguisticManager>(
            nullptr, LM_FileSpec(MeridianWorld::Get().shared.c_str()));
        english = manager->CreateLinguisticService(nullptr, "en_US");
        german = manager->CreateLinguisticService(nullptr, "de_DE");
        ASSERT_NE(english, nullptr);
        ASSERT_NE(german, nullptr);
    }
    void TearDown() override {
        manager->ReleaseLinguisticService(english);
        manager->ReleaseLinguisticService(german);
    }

    IDictionary *Dictionary(const char *name, unsigned short language) {
        IDictionary *dictionary = manager->CreateUserDictionary(LM_UniString(name), language, true);
        EXPECT_NE(dictionary, nullptr);
        return dictionary;
    }

    std::vector<std::string> Suggestions(LM_LinguisticService *service, const char *word) {
        ISpellCheckedWord *list = service->GetSuggestions(LM_UniString(word));
        std::vector<std::string> out;
        for (const LM_UniString &suggestion : *list)
            out.push_back(Utf8(suggestion));
        service->ReleaseSpellCheckedWord(list);
        return out;
    }

    // The word with "-" at each break, and whether the breaks came from a user dictionary.
    std::pair<std::string, bool> Hyphens(LM_LinguisticService *service, const char *text) {
        const LM_UniString word(text);
        IHyphenWord *result = service->Hyphenate(word);
        std::string marked;
        bool fromUser = false;
        auto point = result->begin();
        for (std::size_t i = 0; i < word.length(); ++i) {
            marked += text[i];
            if (point != result->end() && point->position == int(i)) {
                marked += '-';
                fromUser = fromUser || point->flag;
                ++point;
            }
        }
        service->ReleaseHyphenWord(result);
        return {marked, fromUser};
    }

    static bool Holds(const std::vector<std::string> &list, const char *word) {
        return std::find(list.begin(), list.end(), word) != list.end();
    }

    std::unique_ptr<LinguisticManager> manager;
    LM_LinguisticService *english = nullptr;
    LM_LinguisticService *german = nullptr;
};

TEST_F(EndToEnd, AnAddedWordCountsInItsLanguageOnly) {
    const struct {
        const char *name;
        const char *locale;
        const char *word;
        bool english, german;
    } cases[] = {
        {"English words", "en_US", "quorlexia", true, false},
        {"German words", "de_DE", "Quorlexie", false, true},
        {"Words of every language", "lang_neutral", "quorlexum", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LM_UniString word(c.word);
        EXPECT_FALSE(english->IsWord(word));
        EXPECT_FALSE(german->IsWord(word));
        const unsigned short language =
            std::string(c.locale) == "lang_neutral" ? kAllLanguages : LocaleToLanguageId(c.locale);
        IDictionary *dictionary = Dictionary(c.name, language);
        dictionary->GetAddedWords()->AddWord(word);
        EXPECT_EQ(english->IsWord(word), c.english);
        EXPECT_EQ(german->IsWord(word), c.german);
        dictionary->GetAddedWords()->RemoveWord(word);
        EXPECT_FALSE(english->IsWord(word));
        EXPECT_FALSE(german->IsWord(word));
        manager->DeleteUserDictionary(dictionary);
    }
}

TEST_F(EndToEnd, AnExcludedWordIsRefusedThoughTheLexiconKnowsIt) {
    const LM_UniString house("house");
    ASSERT_TRUE(english->IsWord(house));
    IDictionary *dictionary = Dictionary("Exclusions", LocaleToLanguageId("en_US"));
    dictionary->GetExcludedWords()->AddWord(house);
    EXPECT_FALSE(english->IsWord(house));
    EXPECT_TRUE(english->IsWord(LM_UniString("garden")));
    dictionary->GetExcludedWords()->RemoveWord(house);
    EXPECT_TRUE(english->IsWord(house));
    manager->DeleteUserDictionary(dictionary);
}

TEST_F(EndToEnd, AUsersHyphenationWinsOverThePatterns) {
    EXPECT_EQ(Hyphens(english, "computer"), std::make_pair(std::string("com-puter"), false));
    IDictionary *dictionary = Dictionary("Hyphens", LocaleToLanguageId("en_US"));
    const unsigned short form[] = {'c', 'o', 'm', 'p', 'u', 2, 't', 'e', 'r', 0};
    dictionary->GetAddedWords()->AddWord(LM_UniString(form));
    EXPECT_EQ(Hyphens(english, "computer"), std::make_pair(std::string("compu-ter"), true));
    dictionary->GetAddedWords()->RemoveWord(LM_UniString(form));
    EXPECT_EQ(Hyphens(english, "computer"), std::make_pair(std::string("com-puter"), false));
    manager->DeleteUserDictionary(dictionary);
}

TEST_F(EndToEnd, APairsCorrectionComesFirstAmongTheSuggestions) {
    // "zebra" sounds nothing like "teh": only the pair can bring it in.
    ASSERT_FALSE(Holds(Suggestions(english, "teh"), "zebra"));
    IDictionary *dictionary = Dictionary("Pairs", LocaleToLanguageId("en_US"));
    manager->AddWordPair(dictionary, LM_UniString("teh"), LM_UniString("zebra"));
    EXPECT_FALSE(english->IsWord(LM_UniString("teh")));
    const std::vector<std::string> suggestions = Suggestions(english, "teh");
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), "zebra");
    EXPECT_EQ(std::count(suggestions.begin(), suggestions.end(), "zebra"), 1);
    manager->DeleteUserDictionary(dictionary);
    EXPECT_FALSE(Holds(Suggestions(english, "teh"), "zebra"));
}

} // namespace
} // namespace quorlex::test
