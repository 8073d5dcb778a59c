// The dictionary service's lists, the provider dictionaries' switches, and export to and
// opening of clam files.
#include "ServicesTestSupport.h"

#include "IDictionary.h"
#include "IDictionarySet.h"
#include "IWordList.h"
#include "core/FileSystem.h"
#include "core/UniCharPath.h"
#include "engine/wordlists/clam.h"
#include "meridian/MemoryBackstore.h"
#include "meridian/MerPageCache.h"
#include "meridian/MeridianDictionaryService.h"
#include "meridian/MeridianPhoneticData.h"
#include "meridian/MeridianUserDictionary.h"
#include "meridian/UniClamBackstore.h"
#include "userdict/UserDictionary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorlex::test {
namespace {

const bool kWorld = (::testing::AddGlobalTestEnvironment(new MeridianWorld), true);

boost::shared_ptr<MeridianDictionaryService> Service(unsigned short language) {
    return boost::dynamic_pointer_cast<MeridianDictionaryService>(
        Manager()->GetDictionaryService(Factory(), language));
}

// The stores of the search list, by what they are and which copy they belong to.
std::vector<std::string> Describe(MeridianDictionaryService &service,
                                  const std::vector<std::pair<IDictionary *, std::string>> &named) {
    std::vector<std::string> out;
    const MerSearchList &list = service.GetSearchList();
    std::size_t index = 0;
    for (MerDictionaryBase *item : list) {
        std::string text = index++ < list.GetFrontCount() ? "front " : "back ";
        for (const auto &n : named) {
            MeridianUserDictionary *copy = service.GetCopy(n.first);
            if (copy && item == copy->GetExcludedStore())
                text += n.second + " excluded";
            else if (copy && item == static_cast<MerDictionaryBase *>(copy->GetAddedStore()))
                text += n.second + " added";
        }
        out.push_back(text);
    }
    return out;
}

TEST(MeridianDictionaryService, ListsHoldTheActiveDictionariesCopies) {
    IDictionary *all = Manager()->CreateUserDictionary(U16(u"All"), 1);
    IDictionary *mine = Manager()->CreateUserDictionary(U16(u"Mine"), 2);
    IDictionary *off = Manager()->CreateUserDictionary(U16(u"Off"), 2);
    off->Deactivate();
    // The custom dictionary every set holds.
    IDictionary *custom = *Manager()->GetUserDictionarySet(2)->Begin();
    IDictionary *customAll = *Manager()->GetUserDictionarySet(1)->Begin();
    IDictionary *products = nullptr;
    for (auto it = Manager()->GetUserDictionarySet(1)->Begin();
         it != Manager()->GetUserDictionarySet(1)->End(); ++it) {
        if (Utf8((*it)->GetName()) == "Tavro Products")
            products = *it;
    }

    boost::shared_ptr<MeridianDictionaryService> english = Service(2);
    ASSERT_TRUE(english);
    EXPECT_NE(english->GetCopy(off), nullptr); // copied, but in no list
    const std::vector<std::pair<IDictionary *, std::string>> named = {
        {customAll, "custom-all"}, {all, "all"},   {products, "products"},
        {custom, "custom"},        {mine, "mine"}, {off, "off"}};
    // Excluded stores in front, the last attached first. No dictionary holds an added word
    // yet, and a copy makes the store of its added words with the first one.
    const std::vector<std::string> fronts = {"front mine excluded", "front custom excluded",
                                             "front all excluded", "front products excluded",
                                             "front custom-all excluded"};
    EXPECT_EQ(Describe(*english, named), fronts);
    EXPECT_TRUE(english->GetHyphenationLookupList().empty());
    // With their first words the added stores join, in attachment order, the dictionaries of
    // every language before the language's own (the product list, read-only, holds none).
    for (IDictionary *d : {mine, custom, all, customAll, off})
        d->GetAddedWords()->AddWord(LM_UniString("quorlexia"));
    std::vector<std::string> both = fronts;
    for (const char *added :
         {"back custom-all added", "back all added", "back custom added", "back mine added"})
        both.push_back(added);
    EXPECT_EQ(Describe(*english, named), both);
    EXPECT_EQ(english->GetHyphenationLookupList().size(), 4u);
    // The "lang_neutral" service's lists stay empty.
    EXPECT_TRUE(Service(1)->GetSearchList().empty());

    // Marked stale, the lists are rebuilt on their next use with what is active then.
    english->Reload();
    EXPECT_FALSE(english->IsLoaded());
    off->Activate();
    EXPECT_EQ(english->GetSearchList().size(), 11u);
    EXPECT_TRUE(english->IsLoaded());
    for (IDictionary *d : {all, mine, off})
        Manager()->DeleteUserDictionary(d);
    EXPECT_EQ(english->GetSearchList().size(), 5u);
    for (IDictionary *d : {custom, customAll})
        d->GetAddedWords()->RemoveWord(LM_UniString("quorlexia"));
}

TEST(MeridianDictionaryService, SwitchingAProviderLexiconRebuildsTheThreadsServices) {
    std::unique_ptr<SpellingService> service = Speller();
    EXPECT_TRUE(service->IsWord(LM_UniString("zebra")));
    IDictionarySet *set = Factory()->GetDictionarySet(0, 2);
    ASSERT_EQ(set->Size(), 2u); // the core lexicon, the main lexicon
    IDictionary *main = *std::next(set->Begin());
    main->Deactivate();
    // The core lexicon holds only words up to seven letters.
    EXPECT_FALSE(service->IsWord(LM_UniString("hyphenation")));
    EXPECT_TRUE(service->IsWord(LM_UniString("zebra")));
    main->Activate();
    EXPECT_TRUE(service->IsWord(LM_UniString("hyphenation")));
}

// The words of a clam file in order, as its engine reads them.
std::vector<std::string> ClamWords(const std::string &path) {
    std::vector<std::string> words;
    MeridianPhoneticData phonetic{FileURL(MeridianWorld::Get().folder + "/usa.env")};
    MerPageCache cache;
    std::uint32_t status = 0;
    const UniCharPath unicode{FileURL(path)};
    mer_clam *clam =
        mer_u_clamopen(unicode.get(), MER_CLAM_READONLY, cache.get(), phonetic.GetData(), &status);
    if (!clam)
        return words;
    char text[256];
    mer_clam_rewind(clam);
    while (mer_clam_next(text, sizeof text, clam))
        words.push_back(text);
    mer_clamclose(clam);
    return words;
}

TEST(MeridianExport, WritesTheAddedWordsAsAClam) {
    MeridianProvider *provider = MeridianWorld::Get().Provider();
    TempDir out;
    IDictionary *dictionary = Manager()->CreateUserDictionary(U16(u"Export"), 2);
    dictionary->GetAddedWords()->AddWord(LM_UniString("quorlexia"));
    dictionary->GetAddedWords()->AddWord(Units(u"ta\u0002ble"));
    dictionary->GetAddedWords()->AddWord(Units(std::u16string(30, u'\u0434')));
    UserDictionary::AddWordPair(dictionary, LM_UniString("teh"), LM_UniString("the"));

    // A path without an extension is named after the language.
    LM_FileSpec path(out.file("words").c_str());
    EXPECT_EQ(provider->ExportUserDictionaryFile(dictionary, path), 1u); // the Cyrillic word
    EXPECT_EQ(path.GetPath(), out.file("words-en_US.clam"));
    EXPECT_EQ(ClamWords(path.GetPath()), (std::vector<std::string>{"quorlexia",
                                                                   "ta\x04"
                                                                   "ble",
                                                                   "teh\bthe"}));
    // A path with an extension is written as it is, replacing the old file.
    LM_FileSpec named(out.file("words.clam").c_str());
    test::WriteText(out.file("words.clam"), "old");
    Factory()->ExportUserDictionary(dictionary, named);
    EXPECT_EQ(named.GetPath(), out.file("words.clam"));
    EXPECT_EQ(ClamWords(out.file("words.clam")).size(), 3u);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()),
                            std::filesystem::directory_iterator()),
              2);

    // An all-language dictionary is written with the English phonetic data.
    IDictionary *everywhere = Manager()->CreateUserDictionary(U16(u"ExportAll"), 1);
    everywhere->GetAddedWords()->AddWord(LM_UniString("zyxquor"));
    LM_FileSpec all(out.file("everything").c_str());
    Factory()->ExportUserDictionary(everywhere, all);
    EXPECT_EQ(all.GetPath(), out.file("everything-all.clam"));
    EXPECT_EQ(ClamWords(all.GetPath()), std::vector<std::string>{"zyxquor"});
    Manager()->DeleteUserDictionary(everywhere);
    Manager()->DeleteUserDictionary(dictionary);
}

TEST(MeridianExport, WordsOutsideTheCodePageAreLeftOutAndCounted) {
    // An English clam holds words of its code page only: a short Cyrillic or CJK word, or one
    // with a single such character, is skipped and counted like an over-long word, and the
    // others are written.
    MeridianProvider *provider = MeridianWorld::Get().Provider();
    struct Case {
        const char *name;
        std::vector<std::u16string> words;
        unsigned long skipped;
        std::vector<std::string> written; // as the engine reads them (code page 1)
    };
    const std::vector<Case> cases = {
        {"Cyrillic", {u"quorlexia", u"\u0434\u043e\u043c"}, 1, {"quorlexia"}},
        {"CJK", {u"\u4e2d\u6587", u"quorlexia", u"zyxquor"}, 1, {"quorlexia", "zyxquor"}},
        {"one character", {u"caf\u00e9", u"ca\u0444e"}, 1, {"caf\x82"}}, // e acute: byte 0x82
        {"only such words", {u"\u0434\u0430", u"\u65e5\u672c"}, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir out;
        const LM_UniString name(std::string("ExportCodePage ") + c.name);
        IDictionary *dictionary = Manager()->CreateUserDictionary(name.c_str(), 2);
        ASSERT_NE(dictionary, nullptr);
        for (const std::u16string &word : c.words)
            dictionary->GetAddedWords()->AddWord(Units(word));
        // A pair with such a character in either word is left out too.
        UserDictionary::AddWordPair(dictionary, LM_UniString("teh"), Units(u"\u0442he"));
        UserDictionary::AddWordPair(dictionary, Units(u"\u0442eh"), LM_UniString("the"));
        LM_FileSpec path(out.file("words.clam").c_str());
        unsigned long skipped = 0;
        EXPECT_NO_THROW(skipped = provider->ExportUserDictionaryFile(dictionary, path));
        EXPECT_EQ(skipped, c.skipped + 2);
        EXPECT_EQ(ClamWords(out.file("words.clam")), c.written);
        Manager()->DeleteUserDictionary(dictionary);
    }
}

TEST(MeridianExport, AFailedWriteKeepsTheOldFileAndReportsIt) {
    TempDir out;
    IDictionary *dictionary = Manager()->CreateUserDictionary(U16(u"ExportFailing"), 2);
    dictionary->GetAddedWords()->AddWord(LM_UniString("quorlexia"));
    LM_FileSpec missing(out.file("none/words.clam").c_str());
    EXPECT_THROW(Factory()->ExportUserDictionary(dictionary, missing), LM_exception);
    EXPECT_FALSE(FileExists(FileURL(out.file("none"))));
    // A folder named like the file cannot be replaced: the rename fails, nothing is lost.
    std::filesystem::create_directories(out.file("taken.clam/inside"));
    LM_FileSpec taken(out.file("taken.clam").c_str());
    try {
        Factory()->ExportUserDictionary(dictionary, taken);
        FAIL();
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), -4);
    }
    EXPECT_TRUE(FileExists(FileURL(out.file("taken.clam/inside"))));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()),
                            std::filesystem::directory_iterator()),
              1);
    Manager()->DeleteUserDictionary(dictionary);
}

TEST(MeridianExport, AnExportedClamOpensAsAUserDictionary) {
    TempDir out;
    IDictionary *dictionary = Manager()->CreateUserDictionary(U16(u"ExportOpen"), 2);
    dictionary->GetAddedWords()->AddWord(LM_UniString("quorlexia"));
    dictionary->GetAddedWords()->AddWord(Units(u"ta\u0002ble"));
    LM_FileSpec path(out.file("words-usa.clam").c_str());
    Factory()->ExportUserDictionary(dictionary, path);
    Manager()->DeleteUserDictionary(dictionary);

    // For "lang_neutral", the three characters before ".clam" name the language.
    IDictionary *opened =
        Factory()->OpenUserDictionary(path, LM_UniString("Opened"), "lang_neutral");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetLanguage(), 2);
    EXPECT_TRUE(opened->IsReadOnly());
    std::vector<std::string> words;
    for (auto it = opened->GetAddedWords()->Begin(); it != opened->GetAddedWords()->End(); ++it)
        words.push_back(Utf8(*it));
    EXPECT_EQ(words, (std::vector<std::string>{"quorlexia", "ta\x02"
                                                            "ble"}));
    // Registered, its words take part in spelling.
    std::unique_ptr<SpellingService> service = Speller();
    Manager()->RegisterOpenedUserDictionary(opened);
    EXPECT_TRUE(service->IsWord(LM_UniString("quorlexia")));
    Manager()->CloseUserDictionary(opened);
    EXPECT_FALSE(service->IsWord(LM_UniString("quorlexia")));

    IDictionary *other = Factory()->OpenUserDictionary(LM_FileSpec(out.file("x.clam").c_str()),
                                                       LM_UniString("Other"), "lang_neutral");
    EXPECT_EQ(other->GetLanguage(), 1);
    delete other;
}

} // namespace
} // namespace quorlex::test
