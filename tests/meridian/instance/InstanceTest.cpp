// The process's provider instance over one dictionary tree: made once whatever the number of
// threads asking, its process-wide language tables, the alias rule and what the registry takes
// from them. The tables are filled once per process, so this tree has a program of its own.
#include "IProvider.h"
#include "core/ProviderManager.h"
#include "meridian/MeridianProvider.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace quorlex {
namespace {

namespace fs = std::filesystem;

// Lays out one dictionary tree before the first test, points the registry at it and checks what
// the process-wide instance and the registry make of it. The tree's root is held in g_root, which
// the environment fills before the tests and deletes after them. The expected numbers follow from
// the names of six empty files and from one English phonetic file. The last test ends the
// registry, so it has to hand the root folder to the new one before it asks for an instance again.
test::TempDir *g_root = nullptr;

class Tree : public ::testing::Environment {
public:
    void SetUp() override {
        g_root = new test::TempDir;
        const std::string folder = g_root->path() + "/Providers/Meridian/11.00";
        for (const char *name :
             {"usa.lex", "usa37.hyp", "NC-L3S4PNTX/grm1996x.lex", "NC-L3S4PNTX/grm2006x.lex",
              "NC-L3S4R8PNTX/grm190120060101.hyp", "NC-L3S4R8PNTX/sgr190120060101.hyp"}) {
            const fs::path path = fs::path(folder) / name;
            fs::create_directories(path.parent_path());
            test::WriteText(path.string(), "");
        }
        // A failed assertion leaves SetUp at once, so the registry would then never be given its
        // root folder.
        ASSERT_TRUE(test::BuildEnglishPhonetic(folder + "/usa.env"));
        ProviderManager::GetInstance()->SetRootFolder(FileURL(g_root->path()));
    }
    void TearDown() override {
        // The registry goes first, so that its providers end while their dictionary folder still
        // exists.
        ProviderManager::Reset();
        delete g_root;
    }
};
// Runs during static initialization, before the tests start. GoogleTest takes ownership of the
// Tree, and the comma expression only gives the constant a value.
const bool kTreeRegistered = (::testing::AddGlobalTestEnvironment(new Tree), true);

TEST(MeridianInstance, ThreadsAskingAtOnceGetTheOneInstance) {
    std::vector<MeridianProvider *> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value and each thread writes its own element of a vector that never
    // grows, so the writes need no lock.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = MeridianProvider::GetInstance(); });
    for (std::thread &t : threads)
        t.join();
    // Without this check eight null answers would pass as equal.
    ASSERT_NE(seen[0], nullptr);
    for (MeridianProvider *p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(MeridianProvider::GetInstance()->GetFolder().GetPath(),
              g_root->path() + "/Providers/Meridian/11.00");
}

TEST(MeridianInstance, TablesHoldTheSpellingLanguagesAndTheGreatestVariant) {
    const std::map<unsigned short, std::string> names = MeridianProvider::InitLanguageTables();
    // The whole map is compared: the two 1901 hyphenation files add no entry, so neither
    // de_DE@1901 nor de_CH has a number here.
    EXPECT_EQ(names, (std::map<unsigned short, std::string>{
                         {2, "en_US"}, {3, "de_DE"}, {43, "de_DE@1996"}, {44, "de_DE@2006"}}));
    EXPECT_EQ(MeridianProvider::GetLocaleToIdTable().at("de_DE@1996"), 43);
    const LanguageAliasTable &aliases = MeridianProvider::GetLanguageAliasTable();
    ASSERT_EQ(aliases.count("de_DE"), 1u);
    // 1996 and 2006 were found first; the 1901 hyphenation found later leaves 2006.
    EXPECT_EQ(aliases.at("de_DE").variant, "2006");
    EXPECT_EQ(aliases.at("de_DE").number, 44);
    EXPECT_EQ(aliases.at("de_CH").variant, "1901");
}

TEST(MeridianInstance, ResolveLanguagePrefersTheSpellingNumbers) {
    MeridianProvider *p = MeridianProvider::GetInstance();
    ASSERT_NE(p, nullptr);
    // Zero means unknown. fr_FR has no file, and de_DE@1901 has only a hyphenation file. de_CH
    // also has only hyphenation, yet it resolves to 47.
    const std::pair<const char *, unsigned short> cases[] = {
        {"en_US", 2},  {"de_DE", 3},        {"de_DE@1996", 43}, {"de_DE@2006", 44},
        {"de_CH", 47}, {"lang_neutral", 1}, {"fr_FR", 0},       {"de_DE@1901", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(p->ResolveLanguage(c.first), c.second);
    }
}

TEST(MeridianInstance, TheRegistryListsTheProviderWithItsLanguages) {
    ProviderManager *registry = ProviderManager::GetInstance();
    bool listed = false;
    for (IProvider *provider : registry->GetProviders())
        listed = listed || provider == MeridianProvider::GetInstance();
    EXPECT_TRUE(listed);
    EXPECT_EQ(registry->GetLanguageIndex("de_DE@1996"), 43);
    // Plain German, 3, is carried over its alias to the greatest spelling variant, 2006, which is
    // number 44.
    EXPECT_EQ(registry->NormalizeLanguageIndex(3), 44);
    EXPECT_TRUE(MeridianProvider::GetInstance()->IsDefaultProvider());
    const auto spelling = registry->GetLanguageIndexList(0);
    EXPECT_EQ(spelling.count(2), 1u);
    EXPECT_EQ(spelling.count(43), 1u);
}

TEST(MeridianInstance, AfterTheRegistryEndsANewInstanceIsMade) {
    MeridianProvider::GetInstance();
    ProviderManager::Reset(); // deletes the providers it listed
    ProviderManager::GetInstance()->SetRootFolder(FileURL(g_root->path()));
    MeridianProvider *again = MeridianProvider::GetInstance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ResolveLanguage("de_DE@1996"), 43);
    MeridianProvider::ResetInstance();
    // Only presence is checked, because a new instance may lie at the address of the old one.
    EXPECT_NE(MeridianProvider::GetInstance(), nullptr);
}

} // namespace
} // namespace quorlex
