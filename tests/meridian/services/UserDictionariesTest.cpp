// User dictionaries through the real dictionary manager: their words reach the engine-side
// copies and the search path, and leave them again; a pair's correction is offered first; an
// all-language dictionary that goes leaves no store behind in any language's lists.
#include "ServicesTestSupport.h"

#include "IDictionary.h"
#include "IWordList.h"
#include "engine/wordlists/unidict.h"
#include "meridian/MeridianDictionaryService.h"
#include "meridian/MeridianUserDictionary.h"
#include "meridian/UniClamBackstore.h"
#include "userdict/UserDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorlex::test {
namespace {

const bool kWorld = (::testing::AddGlobalTestEnvironment(new MeridianWorld), true);

TEST(MeridianUserDictionaries, AddedAndExcludedWordsTakePartAtOnce) {
    std::unique_ptr<SpellingService> service = Speller();
    EXPECT_FALSE(service->IsWord(LM_UniString("quorlexia")));
    IDictionary *dictionary = Manager()->CreateUserDictionary(U16(u"Test"), 2);
    ASSERT_NE(dictionary, nullptr);
    dictionary->GetAddedWords()->AddWord(LM_UniString("quorlexia"));
    EXPECT_TRUE(service->IsWord(LM_UniString("quorlexia")));
    EXPECT_EQ(service->GetStatus(), 0u);

    dictionary->GetExcludedWords()->AddWord(LM_UniString("house"));
    EXPECT_FALSE(service->IsWord(LM_UniString("house")));
    dictionary->GetExcludedWords()->RemoveWord(LM_UniString("house"));
    EXPECT_TRUE(service->IsWord(LM_UniString("house")));

    dictionary->GetAddedWords()->RemoveWord(LM_UniString("quorlexia"));
    EXPECT_FALSE(service->IsWord(LM_UniString("quorlexia")));

    // Switched off, the dictionary's words no longer count; on again, they do.
    dictionary->GetAddedWords()->AddWord(LM_UniString("quorlexia"));
    dictionary->Deactivate();
    EXPECT_FALSE(service->IsWord(LM_UniString("quorlexia")));
    dictionary->Activate();
    EXPECT_TRUE(service->IsWord(LM_UniString("quorlexia")));
    Manager()->DeleteUserDictionary(dictionary);
    EXPECT_FALSE(service->IsWord(LM_UniString("quorlexia")));
}

// The entries of the language clam of a user dictionary's English copy.
std::vector<std::u16string> CopyEntries(IDictionary *dictionary) {
    auto service = boost::dynamic_pointer_cast<MeridianDictionaryService>(
        Manager()->GetDictionaryService(Factory(), 2));
    MeridianUserDictionary *copy = service ? service->GetCopy(dictionary) : nullptr;
    if (!copy)
        return {};
    return UnidictEntries(static_cast<UniClamBackstore *>(copy->GetAddedStore())->GetUnidict(), 1);
}

TEST(MeridianUserDictionaries, PairsAndHyphenatedEntriesReachTheCopyAndLeaveIt) {
    std::unique_ptr<SpellingService> service = Speller();
    IDictionary *dictionary = Manager()->CreateUserDictionary(U16(u"Pairs"), 2);
    service->IsWord(LM_UniString("house")); // the copy is made when the lists are rebuilt
    UserDictionary::AddWordPair(dictionary, LM_UniString("quorlx"), LM_UniString("quorum"));
    dictionary->GetAddedWords()->AddWord(Units(u"ta\u0002ble"));
    EXPECT_EQ(CopyEntries(dictionary),
              (std::vector<std::u16string>{u"quorlx\u0008quorum", u"ta\u0004ble"}));
    // A pair's misspelling is no word.
    EXPECT_FALSE(service->IsWord(LM_UniString("quorlx")));
    // Removed as the word list holds them, both entries go.
    dictionary->GetAddedWords()->RemoveWord(Units(u"quorlx\u0001quorum"));
    dictionary->GetAddedWords()->RemoveWord(Units(u"ta\u0002ble"));
    EXPECT_TRUE(CopyEntries(dictionary).empty());
    Manager()->DeleteUserDictionary(dictionary);
}

TEST(MeridianUserDictionaries, APairsCorrectionComesFirstOnceAndGoesWithThePair) {
    std::unique_ptr<SpellingService> service = Speller();
    IDictionary *dictionary = Manager()->CreateUserDictionary(U16(u"Pairs"), 2);
    service->IsWord(LM_UniString("house")); // the copy is made when the lists are rebuilt
    struct Case {
        std::u16string misspelling;
        std::u16string correction; // offered first, in the case it was given
        bool inCodePage;           // both words fit the code page: kept in the language clam
    };
    const Case cases[] = {
        {u"teh", u"the", true}, // the lexicon offers "the" too: it appears once
        {u"parsi", u"Paris", true},
        {u"zebr", u"zebr\u0105", false},
        {u"z\u0119bra", u"zebra", false},
    };
    for (const Case &c : cases) {
        const std::string misspelling = Utf8(Units(c.misspelling));
        const std::string correction = Utf8(Units(c.correction));
        SCOPED_TRACE(misspelling);
        const std::vector<std::string> before = Suggestions(*service, misspelling);
        UserDictionary::AddWordPair(dictionary, Units(c.misspelling), Units(c.correction));
        const std::vector<std::u16string> copied = CopyEntries(dictionary);
        EXPECT_EQ(
            std::count(copied.begin(), copied.end(), c.misspelling + u"\u0008" + c.correction),
            c.inCodePage ? 1 : 0);
        const std::vector<std::string> suggestions = Suggestions(*service, misspelling);
        ASSERT_FALSE(suggestions.empty());
        EXPECT_EQ(suggestions.front(), correction);
        EXPECT_EQ(std::count(suggestions.begin(), suggestions.end(), correction), 1);
        // Removed as the word list holds it, the pair leaves the suggestions as they were.
        dictionary->GetAddedWords()->RemoveWord(Units(c.misspelling + u"\u0001" + c.correction));
        EXPECT_EQ(Suggestions(*service, misspelling), before);
    }
    Manager()->DeleteUserDictionary(dictionary);
}

TEST(MeridianUserDictionaries, ADeletedAllLanguageDictionaryLeavesNoStoreBehind) {
    IDictionary *everywhere = Manager()->CreateUserDictionary(U16(u"Everywhere"), 1);
    everywhere->GetAddedWords()->AddWord(LM_UniString("zzyzxia"));
    {
        std::unique_ptr<SpellingService> service = Speller();
        EXPECT_TRUE(service->IsWord(LM_UniString("zzyzxia")));
    }
    // The English dictionary service stays cached without listeners; the deletion tells only
    // the "lang_neutral" services, but the copy goes from every list before its stores go.
    Manager()->DeleteUserDictionary(everywhere);
    std::unique_ptr<SpellingService> later = Speller();
    EXPECT_FALSE(later->IsWord(LM_UniString("zzyzxia")));
    EXPECT_TRUE(later->IsWord(LM_UniString("house")));
}

TEST(MeridianUserDictionaries, ListenersRebuildWhenAnAllLanguageDictionaryComesAndGoes) {
    std::unique_ptr<SpellingService> service = Speller();
    IDictionary *everywhere = Manager()->CreateUserDictionary(U16(u"Everywhere"), 1);
    everywhere->GetAddedWords()->AddWord(LM_UniString("zzyzxia"));
    EXPECT_TRUE(service->IsWord(LM_UniString("zzyzxia")));
    Manager()->DeleteUserDictionary(everywhere);
    EXPECT_FALSE(service->IsWord(LM_UniString("zzyzxia")));
}

TEST(MeridianUserDictionaries, ATemporaryDictionaryIsCopiedInMemory) {
    std::unique_ptr<SpellingService> service = Speller();
    IDictionary *temporary = Manager()->CreateUserDictionary(2);
    temporary->GetAddedWords()->AddWord(LM_UniString("quorlexia"));
    EXPECT_TRUE(service->IsWord(LM_UniString("quorlexia")));
    temporary->GetExcludedWords()->AddWord(LM_UniString("table"));
    EXPECT_FALSE(service->IsWord(LM_UniString("table")));
    Manager()->DeleteUserDictionary(temporary);
    EXPECT_TRUE(service->IsWord(LM_UniString("table")));
}

} // namespace
} // namespace quorlex::test
