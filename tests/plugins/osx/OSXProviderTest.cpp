// The operating system's provider over the scripted framework (fixtures/ScriptedOrthovane.cpp):
// its language table, lists and dictionaries, its spelling services and what they pass to the
// framework and make of its answers. The framework is loaded once per process, so this
// program has the complete framework to itself.

#include "IDictionary.h"
#include "IDictionarySet.h"
#include "ISpellCheckedWord.h"
#include "LM_DictUseType.h"
#include "LM_FileSpecifier.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "SpellingService.h"
#include "core/ErrorCodes.h"
#include "core/ProviderManager.h"
#include "core/ServiceTypes.h"
#include "plugin-api/PlugInCapabilities.h"
#include "plugins/osx/OSXBuildinDictionaryService.h"
#include "plugins/osx/OSXBuildinLinguisticServiceProvider.h"
#include "plugins/osx/OSXBuildinSpellingService.h"
#include "plugins/osx/OSXLinguisticServiceLangaugeTable.h"
#include "plugins/osx/OSXTestSupport.h"
#include "plugins/osx/SpellCheckFramework.h"
#include "userdict/UserDictionarySet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quorlex::test {
namespace {

#ifdef QUORLEX_OSX_FRAMEWORKS

// The length comes from the reference itself, so no terminator is needed and a code of length zero
// gives empty text. The reference is followed unchecked, so it must not be null, not even for a
// language the table lacks.
std::u16string CodeText(OrthovaneStringRef code) {
    return std::u16string(reinterpret_cast<const char16_t *>(code->characters),
                          std::size_t(code->length));
}

// A null list and an empty one both come back as an empty vector. A test that cares about the
// difference has to check the pointer itself.
std::vector<std::u16string> Texts(ISpellCheckedWord *list) {
    std::vector<std::u16string> texts;
    if (list)
        for (auto it = list->begin(); it != list->end(); ++it)
            texts.push_back(Text(*it));
    return texts;
}

// Reads the count kept by the loaded framework module, so it covers the whole process and not just
// the current test. The value is -1 when the counter can't be reached.
int Initializations() {
    return ScriptedCounter(QUORLEX_OSX_FRAMEWORKS, "ScriptedInitializationCount");
}
// Holds the start index of the latest check, so it must be read right after the call it is meant
// to judge.
int LastStart() { return ScriptedCounter(QUORLEX_OSX_FRAMEWORKS, "ScriptedLastStart"); }
int Overlaps() { return ScriptedCounter(QUORLEX_OSX_FRAMEWORKS, "ScriptedOverlaps"); }

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new OSXTestEnvironment(QUORLEX_OSX_FRAMEWORKS));

// Adds nothing of its own. The base registers the provider's languages before each test, which the
// lookups by locale name depend on.
class OSXProviderTest : public OSXServiceTest {};

// Checks the table from both sides: single lookups for ten known languages and two it lacks, then
// the whole list with its order.
TEST_F(OSXProviderTest, TableGivesTheCheckersCodesOfTenLanguages) {
    struct Case {
        unsigned short language;
        const char *locale;
        // Empty for a language the table lacks. Both expectations below derive from it: for da_DK,
        // HasLanguage must be false and the code must have length zero.
        std::u16string code;
    };
    const std::vector<Case> cases = {
        {kEnglishUS, "en_US", u"en"},    {kGermanDE, "de_DE", u"de"},
        {kFrenchFR, "fr_FR", u"fr"},     {kSpanishES, "es_ES", u"es"},
        {kItalianIT, "it_IT", u"it"},    {kEnglishGB, "en_GB", u"en_GB"},
        {kSwedishSE, "sv_SE", u"sv"},    {kDutchNL, "nl_NL", u"nl"},
        {kPortuguesePT, "pt_PT", u"pt"}, {kPortugueseBR, "pt_BR", u"pt_BR"},
        {kDanishDK, "da_DK", u""},       {kLanguageNeutral, "lang_neutral", u""},
    };
    OSXLinguisticServiceLangaugeTable *table = OSXLinguisticServiceLangaugeTable::GetInstance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // The neutral entry is left out of the number-to-locale check; its locale text serves here
        // just to label the trace.
        if (c.language != kLanguageNeutral) {
            EXPECT_STREQ(LanguageIdToLocale(c.language), c.locale);
        }
        EXPECT_EQ(table->HasLanguage(c.language), !c.code.empty());
        EXPECT_EQ(CodeText(table->GetLanguageCode(c.language)), c.code);
    }
    // The 99 is a marker that shows AppendLanguages adds behind what the vector holds. Had it
    // replaced the contents, the erase below would drop en_US and the comparison would fail.
    std::vector<unsigned short> languages = {99};
    table->AppendLanguages(languages);
    languages.erase(languages.begin());
    EXPECT_EQ(languages, kProviderLanguages);
}

TEST_F(OSXProviderTest, DescribesItselfAsASpellingOnlyProvider) {
    OSXBuildinLinguisticServiceProvider *provider = Provider();
    EXPECT_EQ(provider->GetName().compare(LM_UniString("Mac OS X")), 0);
    // The identifier is compared as sixteen raw bytes, so their order counts as well as their
    // values.
    const CFUUIDBytes id = provider->GetClassID();
    const unsigned char expected[16] = {0x0F, 0x82, 0x35, 0xD3, 0xDB, 0x3F, 0x45, 0x86,
                                        0x97, 0x8A, 0xAA, 0x85, 0x10, 0xAF, 0x26, 0xFF};
    EXPECT_EQ(std::memcmp(&id, expected, 16), 0);
    std::vector<unsigned short> types;
    provider->GetServiceTypes(types);
    EXPECT_EQ(types, std::vector<unsigned short>{kServiceTypeSpelling});
    // The same languages for every type, however often asked.
    for (int round = 0; round < 3; ++round)
        for (unsigned short type = 0; type < kServiceTypeCount; ++type) {
            SCOPED_TRACE(type);
            // The list does not depend on the type: hyphenation gets all ten languages too,
            // although spelling is the one service offered. A listed language is therefore no
            // proof that a service of that type can be made.
            EXPECT_EQ(provider->GetLanguageList(type), kProviderLanguages);
            std::vector<unsigned short> copy;
            provider->GetLanguages(copy, type);
            EXPECT_EQ(copy, kProviderLanguages);
        }
    // The count is the first number past the valid types. It must give an empty list, not an
    // exception.
    EXPECT_TRUE(provider->GetLanguageList(kServiceTypeCount).empty());

    // Enabling is accepted without an exception and has no effect, so a caller has to ask again to
    // learn whether an option took hold.
    provider->EnableCapability(kQVPCapabilityIgnoreSingleCharacterWords);
    EXPECT_FALSE(provider->IsCapabilityEnabled(kQVPCapabilityIgnoreSingleCharacterWords));
    EXPECT_TRUE(provider->GetCapabilitySet().empty());
    EXPECT_FALSE(provider->IsDefaultProvider());
    EXPECT_FALSE(provider->IsBlockBased());
    // The entry put in beforehand shows that the call neither clears the vector nor adds to it.
    std::vector<std::string> names = {"kept"};
    provider->GetLanguageNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    EXPECT_TRUE(provider->GetDeclaredLanguageList(kUserDictionaryForSpelling).empty());
    std::list<IProvider *> updates;
    provider->AppendUpdateProviders(updates);
    EXPECT_TRUE(updates.empty());
    LM_FileSpec path;
    // Opening a user dictionary answers with null, unlike the service requests in the next test,
    // which throw.
    EXPECT_EQ(provider->OpenUserDictionary(path, LM_UniString("x"), "en_US"), nullptr);
}

// Two refusals are kept apart: kErrorServiceNotOffered for a kind of service the provider lacks,
// and kErrorNotAvailable for a language it can't spell.
TEST_F(OSXProviderTest, RefusesOtherServicesAndLanguages) {
    OSXBuildinLinguisticServiceProvider *provider = Provider();
    struct Case {
        const char *what;
        // Each request is stored as a callable so that the loop can run it inside its own try
        // block. Results are dropped, since each call is expected to throw before it returns one.
        std::function<void()> call;
        short code;
    };
    // Each case is wrong in one respect. Hyphenation is asked for in en_US, which the provider
    // has, so the service must be the reason; spelling is asked for in da_DK, so the language must
    // be.
    const std::vector<Case> cases = {
        {"hyphenation by number",
         [&] { provider->CreateHyphenationService(kEnglishUS, kDictUseMainAndUser); },
         kErrorServiceNotOffered},
        {"hyphenation by locale",
         [&] { provider->CreateHyphenationService("en_US", kDictUseMainAndUser); },
         kErrorServiceNotOffered},
        {"thesaurus", [&] { provider->CreateThesaurusService(kEnglishUS, kDictUseMainAndUser); },
         kErrorServiceNotOffered},
        {"hyphenation set",
         [&] { provider->GetDictionarySet(kServiceTypeHyphenation, kEnglishUS); },
         kErrorServiceNotOffered},
        {"set of da_DK", [&] { provider->GetDictionarySet(kServiceTypeSpelling, kDanishDK); },
         kErrorNotAvailable},
        {"spelling in da_DK",
         [&] { provider->CreateSpellingService(kDanishDK, kDictUseMainAndUser); },
         kErrorNotAvailable},
        {"spelling in lang_neutral",
         [&] { provider->CreateSpellingService(kLanguageNeutral, kDictUseMainAndUser); },
         kErrorNotAvailable},
        {"an unregistered locale",
         [&] { provider->CreateSpellingService("xx_XX", kDictUseMainAndUser); },
         kErrorNotAvailable},
        {"a set list with da_DK",
         [&] {
             // The valid language comes first on purpose: one unknown language fails the whole
             // request, and no partial list is returned.
             provider->GetDictionarySetList(kServiceTypeSpelling, {kEnglishUS, kDanishDK});
         },
         kErrorNotAvailable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const LM_exception &e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
        }
    }
}

TEST_F(OSXProviderTest, KeepsOneReadOnlySystemDictionaryPerLanguage) {
    OSXBuildinLinguisticServiceProvider *provider = Provider();
    IDictionarySet *set = provider->GetDictionarySet(kServiceTypeSpelling, kEnglishUS);
    ASSERT_NE(set, nullptr);
    // Asking again must give the same object, since callers hold and compare these pointers. The
    // test doesn't delete the set, which stays with the provider.
    EXPECT_EQ(provider->GetDictionarySet(kServiceTypeSpelling, kEnglishUS), set);
    EXPECT_EQ(set->GetLanguage(), kEnglishUS);
    // An assertion that stops the test, because the next line dereferences the first element.
    ASSERT_EQ(set->Size(), 1u);
    IDictionary *dictionary = *set->Begin();
    EXPECT_EQ(dictionary->GetName().compare(LM_UniString("unknown")), 0);
    EXPECT_STREQ(dictionary->GetPath(), "");
    EXPECT_EQ(dictionary->GetLanguage(), kEnglishUS);
    EXPECT_EQ(dictionary->GetDictionaryType(), 0);
    EXPECT_EQ(dictionary->GetDictionarySubtype(), 1);
    EXPECT_TRUE(dictionary->IsActive());
    EXPECT_TRUE(dictionary->IsReadOnly());
    EXPECT_EQ(dictionary->GetAddedWords(), nullptr);
    EXPECT_EQ(dictionary->GetExcludedWords(), nullptr);
    // Activating what is already active is accepted quietly, whereas deactivating must throw and
    // leave the dictionary active.
    dictionary->Activate();
    try {
        dictionary->Deactivate();
        ADD_FAILURE() << "the system dictionary was switched off";
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), kErrorIllegalClosure);
    }
    EXPECT_TRUE(dictionary->IsActive());

    // The result follows the request position by position, repeats included: de, en, de gives
    // three entries, of which the first and third are the same set and the second is the one
    // fetched above.
    const std::vector<IDictionarySet *> list =
        provider->GetDictionarySetList(kServiceTypeSpelling, {kGermanDE, kEnglishUS, kGermanDE});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetLanguage(), kGermanDE);
    EXPECT_EQ(list[1], set);
    EXPECT_EQ(list[2], list[0]);
}

// In the order of this file, no earlier test asks for the pt_BR set, so the threads here compete
// to create it.
TEST_F(OSXProviderTest, ThreadsAskingFirstForALanguageGetOneSet) {
    OSXBuildinLinguisticServiceProvider *provider = Provider();
    // Sized before the threads start and never grown, so each thread can write its own element
    // without a lock. The elements are read after the joins.
    std::vector<IDictionarySet *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back(
            [&, i] { seen[i] = provider->GetDictionarySet(kServiceTypeSpelling, kPortugueseBR); });
    for (std::thread &thread : threads)
        thread.join();
    for (IDictionarySet *set : seen)
        EXPECT_EQ(set, seen[0]);
    // A single dictionary shows that the competing threads did not each add one to the shared set.
    EXPECT_EQ(seen[0]->Size(), 1u);
}

// The user set decides the language, and the presence of a neutral set decides whether the
// provider's own set is used at all.
TEST_F(OSXProviderTest, DictionaryServiceTakesTheProviderSetOnlyWithANeutralSet) {
    OSXBuildinLinguisticServiceProvider *provider = Provider();
    IDictionarySet *user =
        provider->GetDictionarySet(kServiceTypeSpelling, kFrenchFR); // stands in for a user set
    IDictionarySet *neutral = provider->GetDictionarySet(kServiceTypeSpelling, kSpanishES);
    auto alone = boost::dynamic_pointer_cast<OSXBuildinDictionaryService>(
        provider->CreateDictionaryService(user, nullptr));
    ASSERT_TRUE(alone);
    // The language was not passed in; it comes from the user set.
    EXPECT_EQ(alone->GetLanguage(), kFrenchFR);
    EXPECT_EQ(alone->GetProvider(), provider);
    EXPECT_EQ(alone->GetProviderSet(), nullptr);
    auto both = boost::dynamic_pointer_cast<OSXBuildinDictionaryService>(
        provider->CreateDictionaryService(user, neutral));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->GetUserSet(), user);
    EXPECT_EQ(both->GetNeutralSet(), neutral);
    // The provider's set is that of the user set's language, French, and not that of the Spanish
    // set passed as neutral.
    EXPECT_EQ(both->GetProviderSet(), provider->GetDictionarySet(kServiceTypeSpelling, kFrenchFR));
    both->Reload();
}

// Making a spelling service also leaves a dictionary service in the manager's cache, found by
// provider and language. The lookup has to run on the thread that made the service.
TEST_F(OSXProviderTest, ServiceMakesTheThreadsDictionaryServiceOfItsLanguage) {
    OSXBuildinLinguisticServiceProvider *provider = Provider();
    std::unique_ptr<SpellingService> service = Service(kDutchNL);
    ASSERT_NE(service, nullptr);
    DictionaryManager *manager = DictionaryManager::GetInstance();
    auto dictionaries = boost::dynamic_pointer_cast<OSXBuildinDictionaryService>(
        manager->FindCachedDictionaryService(provider, kDutchNL));
    ASSERT_TRUE(dictionaries);
    EXPECT_EQ(dictionaries->GetLanguage(), kDutchNL);
    EXPECT_EQ(dictionaries->GetUserSet(), manager->GetUserDictionarySet(kDutchNL));
    EXPECT_EQ(dictionaries->GetNeutralSet(), manager->GetUserDictionarySet(kLanguageNeutral));
    EXPECT_EQ(dictionaries->GetProviderSet(),
              provider->GetDictionarySet(kServiceTypeSpelling, kDutchNL));
    // A second service of the language on this thread shares it.
    std::unique_ptr<SpellingService> second = Service(kDutchNL);
    // The first dictionary service is still held here, so its address can't have been reused.
    // Equal pointers therefore mean that the second spelling service did not replace it.
    EXPECT_EQ(manager->FindCachedDictionaryService(provider, kDutchNL), dictionaries);
}

TEST_F(OSXProviderTest, ChecksWordsInTheServicesLanguageFromIndexZero) {
    struct Case {
        unsigned short language;
        std::u16string word;
        bool correct;
    };
    // "color" and "colour" swap their answers between en_US and en_GB, so a service that passes
    // the wrong language code is caught in both directions. The empty word counts as correct.
    const std::vector<Case> cases = {
        {kEnglishUS, u"color", true},
        {kEnglishUS, u"colour", false},
        {kEnglishGB, u"colour", true},
        {kEnglishGB, u"color", false},
        {kGermanDE, u"Haus", true},
        {kGermanDE, u"Stra\u00DFe", true},
        {kEnglishUS, u"range-at-3", false},
        {kEnglishUS, u"", true},
        {kPortuguesePT, u"casa", true},
        // The scripted framework refuses "sv": every word is then wrong.
        {kSwedishSE, u"hello", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word.begin(), c.word.end()) + " in " +
                     LanguageIdToLocale(c.language));
        std::unique_ptr<SpellingService> service = Service(c.language);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->GetLanguage(), c.language);
        EXPECT_EQ(service->IsWord(Word(c.word)), c.correct);
        // Read before CheckWord runs, so the index belongs to the IsWord call above.
        EXPECT_EQ(LastStart(), 0);
        // Starts as true so that the false expected below must have been written by CheckWord.
        bool reset = true;
        EXPECT_EQ(service->CheckWord(Word(c.word), &reset), c.correct);
        EXPECT_FALSE(reset);
        // The status is 1 after correct and wrong words alike, so it says nothing about the word.
        EXPECT_EQ(service->GetStatus(), 1u);
    }
}

TEST_F(OSXProviderTest, ServiceByLocaleUsesTheRegisteredNumber) {
    // The usage mode does not decide whether a service is made: even user-only mode gives one in
    // the right language.
    for (unsigned short mode : {kDictUseMainOnly, kDictUseUserOnly, kDictUseMainAndUser}) {
        std::unique_ptr<SpellingService> swedish(Provider()->CreateSpellingService("sv_SE", mode));
        ASSERT_NE(swedish, nullptr);
        EXPECT_EQ(swedish->GetLanguage(), kSwedishSE);
    }
    std::unique_ptr<SpellingService> brazilian(
        Provider()->CreateSpellingService("pt_BR", kDictUseMainOnly));
    ASSERT_NE(brazilian, nullptr);
    // For the word "language" the scripted framework answers with the code it was given, which
    // shows that pt_BR, and not plain pt, arrived there.
    std::unique_ptr<ISpellCheckedWord> code(brazilian->GetSuggestions(Word(u"language")));
    EXPECT_EQ(Texts(code.get()), std::vector<std::u16string>{u"pt_BR"});
}

TEST_F(OSXProviderTest, SuggestionsComeInTheFrameworksOrderEachOnceAndFitTheBuffer) {
    struct Case {
        std::u16string word;
        std::vector<std::u16string> suggestions;
    };
    // A suggestion holds at most 2047 UTF-16 units, as the "long" case shows. Here a cut at 2047
    // would leave half a surrogate pair at the end, so the text stops one unit earlier, at 2046.
    const std::u16string pairCut = std::u16string(2046, u'a'); // the pair is not split
    const std::vector<Case> cases = {
        {u"dupes", {u"alpha", u"beta", u"gamma"}},
        {u"long",
         {std::u16string(2047, u'x'), std::u16string(2047, u'y'), std::u16string(2047, u'z')}},
        {u"pair", {pairCut}},
        {u"hous", {u"houss"}},
        {u"language", {u"en"}},
    };
    std::unique_ptr<SpellingService> service = Service(kEnglishUS);
    ASSERT_NE(service, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word.begin(), c.word.end()));
        std::unique_ptr<ISpellCheckedWord> list(service->GetSuggestions(Word(c.word)));
        // Checked separately because Texts turns a null list into an empty vector.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Texts(list.get()), c.suggestions);
        EXPECT_EQ(list->size(), c.suggestions.size());
    }
    // No guesses, an empty array or only an empty guess: no list at all.
    for (const std::u16string word : {u"none", u"zero", u"blank"}) {
        SCOPED_TRACE(std::string(word.begin(), word.end()));
        // The answer is null and not an empty list, so callers must test the pointer before using
        // it.
        EXPECT_EQ(service->GetSuggestions(Word(word)), nullptr);
    }
    // A language the framework refuses still asks for guesses.
    std::unique_ptr<SpellingService> swedish = Service(kSwedishSE);
    std::unique_ptr<ISpellCheckedWord> guesses(swedish->GetSuggestions(Word(u"hous")));
    EXPECT_EQ(Texts(guesses.get()), std::vector<std::u16string>{u"houss"});
}

TEST_F(OSXProviderTest, ServiceCapabilitiesAndOptionsChangeNothing) {
    std::unique_ptr<SpellingService> service = Service(kEnglishUS);
    ASSERT_NE(service, nullptr);
    // The setters are accepted but leave no trace: the capability still reads as off, and a known
    // word is still correct.
    service->EnableCapability(kQVPCapabilityIgnoreWordsWithNumbers);
    service->SetCaseSensitive(true);
    service->SetDictionaryUsage(kDictUseMainOnly);
    service->SetContext(1);
    EXPECT_FALSE(service->IsCapabilityEnabled(kQVPCapabilityIgnoreWordsWithNumbers));
    EXPECT_TRUE(service->IsWord(Word(u"hello")));
    service->DisableCapability(kQVPCapabilityIgnoreWordsWithNumbers);
    EXPECT_FALSE(service->IsCapabilityEnabled(kQVPCapabilityIgnoreWordsWithNumbers));
}

// The threads share one loaded framework while working in different languages. If one thread's
// language could slip in between another's choice of language and its check, "color" would be
// judged as en_GB and counted as wrong.
TEST_F(OSXProviderTest, ThreadsInDifferentLanguagesNeverCheckInEachOthers) {
    const int before = Overlaps();
    struct Work {
        unsigned short language;
        std::u16string word; // accepted in its own language only
    };
    // Two threads use en_US, so the run mixes threads of the same language with threads of others.
    const std::vector<Work> work = {{kEnglishUS, u"color"},
                                    {kEnglishGB, u"colour"},
                                    {kGermanDE, u"Haus"},
                                    {kEnglishUS, u"mixed"}};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (const Work &w : work)
        threads.emplace_back([&, w] {
            // Made inside the thread, because the dictionary service behind it belongs to the
            // thread that creates it.
            std::unique_ptr<SpellingService> service(
                Provider()->CreateSpellingService(w.language, kDictUseMainAndUser));
            for (int i = 0; i < 500; ++i) {
                // Each round tests two paths, the check and the suggestions, so a thread can add
                // up to 1000 to the counter in its 500 rounds.
                if (!service->IsWord(Word(w.word)))
                    ++wrong;
                std::unique_ptr<ISpellCheckedWord> code(service->GetSuggestions(Word(u"language")));
                const std::u16string expected = CodeText(
                    OSXLinguisticServiceLangaugeTable::GetInstance()->GetLanguageCode(w.language));
                if (Texts(code.get()) != std::vector<std::u16string>{expected})
                    ++wrong;
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // Compared with the value read at the start, so the test judges just what its own threads
    // added.
    EXPECT_EQ(Overlaps(), before);
}

TEST_F(OSXProviderTest, LoadsTheFrameworkOnceForEveryService) {
    // Three services are made here so that the test also means something when run alone.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<SpellingService> service = Service(kEnglishUS);
        ASSERT_NE(service, nullptr);
    }
    EXPECT_TRUE(Provider()->IsFrameworkChecked());
    // An absolute count, not a difference: services made by earlier tests in this process are
    // included, and the total must still be one.
    EXPECT_EQ(Initializations(), 1);
    const SpellCheckFrameworkFunctions *functions = GetSpellCheckFrameworkFunctions();
    ASSERT_NE(functions, nullptr);
    EXPECT_TRUE(functions->IsComplete());
}

#else

// A plain TEST, since the fixture class exists just in the other branch. The skip keeps the suite
// visible in the results when no framework folder was configured.
TEST(OSXProviderTest, NeedsTheScriptedFramework) { GTEST_SKIP() << "built without the tools"; }

#endif

} // namespace
} // namespace quorlex::test
