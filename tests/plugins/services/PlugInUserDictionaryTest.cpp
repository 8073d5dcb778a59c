// The plug-in copies of user dictionaries: which dictionaries get copies, long word lists
// handed over whole, failures undone, and scratch files cleaned up.
#include "ServicesTestSupport.h"

#include "core/ErrorCodes.h"
#include "plugins/PlugInDictionaryService.h"
#include "plugins/PlugInUserDictionary.h"
#include "support/ServiceTestSupport.h"

using namespace plugin_test;
using namespace quorlex;
using fakeplugin::Call;
using fakeplugin::Kind;
using quorlex::test::Thrown;
using quorlex::test::ThrownBy;

namespace {

// A word-list kind that is neither the added nor the excluded words.
constexpr unsigned kNoWordList = kExcludedWordList + 1;

boost::shared_ptr<PlugInDictionaryService> ServiceOf(PlugInProvider *provider, const char *locale) {
    return boost::dynamic_pointer_cast<PlugInDictionaryService>(
        DictionaryManager::GetInstance()->GetDictionaryServiceForLocale(provider, locale));
}

std::vector<LM_UniString> ManyWords(std::size_t count) {
    std::vector<LM_UniString> words;
    for (std::size_t i = 0; i < count; ++i) {
        std::string word = "w";
        for (std::size_t n = i; n > 0; n /= 26)
            word += static_cast<char>('a' + n % 26);
        word += "z";
        words.push_back(Uni(word));
    }
    return words;
}

TEST(PlugInUserDictionaries, HandALongListToThePlugInWhole) {
    KeptProvider p = ListedProvider("LongLists");
    p.script->Reset();
    const std::vector<LM_UniString> words = ManyWords(40000);
    // Added to a dictionary whose copy exists: one bulk change.
    TempUserDictionary english(kEnglish);
    boost::shared_ptr<PlugInDictionaryService> service = ServiceOf(p.provider, "en_US");
    ASSERT_TRUE(service);
    english.get()->GetAddedWords()->AddWords(words);
    // Copied when a copy is made: the dictionary's whole list.
    TempUserDictionary everyLanguage(kLanguageNeutral);
    everyLanguage.get()->GetAddedWords()->AddWords(words);
    ASSERT_TRUE(ServiceOf(p.provider, "fr_FR"));

    std::size_t whole = 0;
    for (const fakeplugin::DictionaryRecord &record : p.script->dictionaries) {
        if (record.words.size() != words.size())
            continue;
        ++whole;
        SCOPED_TRACE(record.serial);
        // Never a count that a signed 16-bit value cannot hold, never 0.
        EXPECT_EQ(record.addWordsCounts, (std::vector<int>{32767, 7233}));
    }
    // The English copy, fed in bulk, and the "lang_neutral" copy the French service made
    // (the English service learns of "lang_neutral" dictionaries at its next load).
    EXPECT_EQ(whole, 2u);
}

TEST(PlugInUserDictionaries, CopyActiveDictionariesOnlyAndLeaveOutTheProductNames) {
    KeptProvider own = ListedProvider("Copies");
    // The second provider of the "Wordhoard" bundle, which shares its plug-in.
    KeptProvider only = ListedProvider("User Dictionary Only", "Wordhoard");
    KeptProvider wordhoard = ListedProvider("Wordhoard");
    TempUserDictionary inactive(kGerman);
    inactive.get()->Deactivate();
    inactive.Add("unseen");
    boost::shared_ptr<PlugInDictionaryService> normal = ServiceOf(own.provider, "de_DE");
    boost::shared_ptr<PlugInDictionaryService> userOnly = ServiceOf(only.provider, "de_DE");
    boost::shared_ptr<PlugInDictionaryService> sameBundle = ServiceOf(wordhoard.provider, "de_DE");
    ASSERT_TRUE(normal && userOnly && sameBundle);
    // "Tavro Products" of the "lang_neutral" set is left out for "User Dictionary Only" only.
    EXPECT_EQ(sameBundle->GetAddedDictionaries().size(),
              userOnly->GetAddedDictionaries().size() + 1);
    EXPECT_EQ(normal->GetAddedDictionaries().size(), sameBundle->GetAddedDictionaries().size());
    EXPECT_EQ(normal->GetExcludedDictionaries().size(), normal->GetAddedDictionaries().size());
    EXPECT_EQ(normal->CopyCount(), normal->GetAddedDictionaries().size());
    auto holdsUnseen = [&] {
        for (const fakeplugin::DictionaryRecord &record : own.script->dictionaries) {
            if (record.alive && record.words.count(u"unseen"))
                return true;
        }
        return false;
    };
    // An inactive dictionary has no copy and costs the plug-in nothing.
    EXPECT_FALSE(holdsUnseen());
    // Activated, it gets its copy with its words.
    const std::size_t before = normal->CopyCount();
    inactive.get()->Activate();
    EXPECT_EQ(normal->CopyCount(), before + 1);
    EXPECT_TRUE(holdsUnseen());
    // Deactivated, its objects leave the lists; the copy stays until the dictionary goes.
    inactive.get()->Deactivate();
    EXPECT_EQ(normal->GetAddedDictionaries().size(), before);
    EXPECT_EQ(normal->CopyCount(), before + 1);
    delete new TempUserDictionary(kGerman);
    EXPECT_EQ(normal->CopyCount(), before + 1);
}

TEST(PlugInUserDictionaries, UndoOnlyTheCopyThatFailed) {
    KeptProvider p = ListedProvider("FailingCopies");
    p.script->Reset();
    // Two copies succeed (two objects each), the third fails at its first object.
    p.script->succeedTimes[Call::DictionaryInitialize] = 4;
    boost::shared_ptr<PlugInDictionaryService> service = ServiceOf(p.provider, "en_US");
    ASSERT_TRUE(service);
    EXPECT_EQ(service->CopyCount(), 2u);
    EXPECT_EQ(service->GetAddedDictionaries().size(), 2u);
    EXPECT_EQ(service->GetExcludedDictionaries().size(), 2u);
    // The failed copy's objects are gone, and so is its scratch file.
    ASSERT_GE(p.script->dictionaries.size(), 5u);
    const fakeplugin::DictionaryRecord &failed = p.script->dictionaries[4];
    EXPECT_FALSE(failed.alive);
    EXPECT_FALSE(p.script->dictionaries[5].alive);
    EXPECT_FALSE(failed.path.empty());
    EXPECT_FALSE(std::filesystem::exists(failed.path));
    // The copies that stayed keep their scratch files.
    EXPECT_TRUE(std::filesystem::exists(p.script->dictionaries[0].path));

    // The next load makes the rest.
    p.script->succeedTimes.clear();
    service->Reload();
    EXPECT_GT(service->CopyCount(), 2u);
    EXPECT_EQ(service->GetAddedDictionaries().size(), service->CopyCount());
}

TEST(PlugInUserDictionaries, TurnPlugInFailuresIntoTheirCodes) {
    KeptProvider p = ListedProvider("FailingDictionary");
    p.script->Reset();
    boost::shared_ptr<PlugInDictionaryService> service = ServiceOf(p.provider, "de_DE");
    ASSERT_TRUE(service);
    IQVPProvider *plugin = p.provider->GetPlugInInterface();
    auto object = [&] {
        void *made = nullptr;
        EXPECT_EQ(plugin->QueryInterface(IID_IQVPUserDictionary, &made), S_OK);
        return boost::intrusive_ptr<IQVPUserDictionary>(static_cast<IQVPUserDictionary *>(made),
                                                        false);
    };
    const std::string locale = "de_DE";
    const std::size_t first = p.script->dictionaries.size();
    boost::intrusive_ptr<IQVPUserDictionary> added = object();
    boost::intrusive_ptr<IQVPUserDictionary> excluded = object();
    PlugInUserDictionary copy(service.get(), added, excluded, &locale);
    copy.Open(FileURL(), false);
    // Each object was given a scratch file of its own in the process's temporary folder.
    const std::string addedFile = p.script->dictionaries[first].path;
    EXPECT_NE(addedFile, p.script->dictionaries[first + 1].path);
    EXPECT_TRUE(std::filesystem::exists(addedFile));
    EXPECT_EQ(p.script->dictionaries[first].locale, "de_DE");
    struct Case {
        const char *name;
        Call failing;
        std::function<void()> operation;
        Thrown thrown;
    };
    const std::vector<Case> cases = {
        {"AddWords",
         Call::AddWords,
         [&] { copy.AddWords({Uni("a")}, kAddedWordList); },
         {kErrorPlugInUserDictionary, "AddWords"}},
        {"AddWord",
         Call::AddWord,
         [&] { copy.AddWord(Uni("a"), kExcludedWordList); },
         {kErrorPlugInUserDictionary, "AddWord"}},
        {"EraseWord",
         Call::EraseWord,
         [&] { copy.RemoveWord(Uni("a"), kAddedWordList); },
         {kErrorPlugInUserDictionary, "EraseWord"}},
        {"EraseAllWords",
         Call::EraseAllWords,
         [&] { copy.Clear(kAddedWordList); },
         {kErrorPlugInUserDictionary, "EraseAllWords"}},
        {"AddWordPair",
         Call::AddWordPair,
         [&] { copy.AddWordPair(Uni("a"), Uni("b")); },
         {kErrorPlugInUserDictionary, "InsertWordPair"}},
        {"a kind that is no list",
         Call::Count,
         [&] { copy.AddWord(Uni("a"), kNoWordList); },
         {kErrorPlugInUserDictionary, "Wrong Wordlist"}},
        // Nothing to hand over: the kind is not even looked at.
        {"no words", Call::Count, [&] { copy.AddWords({}, kNoWordList); }, {0, "no exception"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p.script->failures.clear();
        if (c.failing != Call::Count)
            p.script->failures[c.failing] = E_FAIL;
        EXPECT_EQ(ThrownBy(c.operation), c.thrown);
    }
    p.script->failures.clear();
    // A pair always goes to the added words' object; words by kind.
    copy.AddWordPair(Uni("teh"), Uni("the"));
    copy.AddWord(Uni("gone"), kExcludedWordList);
    EXPECT_EQ(p.script->dictionaries[first].words, std::set<std::u16string>{u"teh\x01the"});
    EXPECT_EQ(p.script->dictionaries[first + 1].words, std::set<std::u16string>{u"gone"});

    // A failing first Initialize: the one file named is removed, no other.
    p.script->failures[Call::DictionaryInitialize] = E_FAIL;
    std::string named;
    {
        boost::intrusive_ptr<IQVPUserDictionary> failingAdded = object();
        boost::intrusive_ptr<IQVPUserDictionary> failingExcluded = object();
        PlugInUserDictionary failing(service.get(), failingAdded, failingExcluded, &locale);
        EXPECT_EQ(ThrownBy([&] { failing.Open(FileURL(), false); }),
                  (Thrown{kErrorPlugInUserDictionary, "Open"}));
        // The added words' object was asked first; the excluded words' file was never named.
        named = p.script->dictionaries[p.script->dictionaries.size() - 2].path;
        EXPECT_TRUE(p.script->dictionaries.back().path.empty());
        EXPECT_TRUE(std::filesystem::exists(named));
    }
    EXPECT_FALSE(std::filesystem::exists(named));
}

} // namespace
