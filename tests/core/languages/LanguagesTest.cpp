// Language numbers and locale names: the built-in table, and the registry's maps in a process
// of their own (the registry exists once per process). Nothing here depends on the order in
// which the tests run: each registers names that no other test uses.
#include <gtest/gtest.h>

#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "core/ProviderManager.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace quorlex;

namespace {

// The registry of this program loads its providers from folders of its own, which hold none.
class IsolatedFolders : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<test::TempDir>();
        setenv("XDG_DATA_DIRS", dir_->path().c_str(), 1);
        setenv("XDG_DATA_HOME", dir_->file("user").c_str(), 1);
    }
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<test::TempDir> dir_;
};
::testing::Environment *const g_folders = ::testing::AddGlobalTestEnvironment(new IsolatedFolders);

ProviderManager &Registry() { return *ProviderManager::GetInstance(); }

// The folder-name form of a number: the text handed out and the size returned, or "error".
std::pair<std::string, unsigned long> FolderName(LanguageIndex language) {
    char *text = nullptr;
    unsigned long size = LanguageIndexToLocaleName(language, &text);
    std::string name(text ? text : "(null)");
    delete[] text;
    return {name, size};
}

} // namespace

TEST(LanguageTable, NumbersAndNames) {
    struct Case {
        LanguageIndex number;
        const char *name;
    };
    const std::vector<Case> byNumber = {
        {0, "???"},  {1, "lang_neutral"},    {2, "en_US"}, {41, "de"},   {44, "de_DE@2006"},
        {51, "###"}, {221, "en_US+Medical"}, {222, "???"}, {255, "???"}, {65535, "???"},
    };
    for (const Case &c : byNumber) {
        SCOPED_TRACE(c.number);
        EXPECT_STREQ(LanguageIdToLocale(c.number), c.name);
    }
    const std::vector<Case> byName = {
        {51, "###"},  {41, "de"}, {0, "???"},   {2, "en_US"}, {221, "en_US+Medical"},
        {0, "xx_XX"}, {0, ""},    {0, "en_us"},
    };
    for (const Case &c : byName) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocaleToLanguageId(c.name), c.number);
    }
    // Every row but the placeholders names its own number: no name stands twice.
    for (unsigned i = 1; i < kLanguageTableSize; ++i) {
        if (i >= 51 && i <= 59)
            continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(LocaleToLanguageId(LanguageLocaleTable[i]), i);
    }

    const std::vector<std::pair<const char *, std::string>> bare = {
        {"en", "en_US"}, {"de", "de_DE"}, {"fr", "fr"}, {"", ""}};
    for (const auto &b : bare) {
        SCOPED_TRACE(b.first);
        EXPECT_EQ(BareLanguageToLocale(b.first), b.second);
    }
}

TEST(LanguageRegistry, RegisteringNames) {
    ProviderManager &pm = Registry();
    EXPECT_EQ(pm.GetLanguageIndex("lang_neutral"), 1);
    EXPECT_EQ(pm.GetLanguageName(1), "lang_neutral");

    // A table name is its table number whenever it is registered; names the table lacks get
    // the next run-time numbers in order.
    EXPECT_EQ(pm.RegisterLanguage("fr_FR"), 4);
    const LanguageIndex first = pm.RegisterLanguage("qa_AA");
    const LanguageIndex second = pm.RegisterLanguage("qa_BB");
    EXPECT_GE(first, kFirstRunTimeLanguage);
    EXPECT_EQ(second, first + 1);

    // Only missing names are registered from a list; known ones keep their numbers.
    pm.RegisterLanguageNames({"qa_BB", "qa_CC", "it_IT", "qa_CC"});
    const LanguageIndex third = pm.GetLanguageIndex("qa_CC");
    EXPECT_EQ(third, second + 1);

    struct Case {
        std::string name;
        LanguageIndex number;
    };
    for (const Case &c : std::vector<Case>{
             {"fr_FR", 4}, {"qa_AA", first}, {"qa_BB", second}, {"qa_CC", third}, {"it_IT", 6}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pm.GetLanguageIndex(c.name), c.number);
        EXPECT_EQ(pm.GetLanguageName(c.number), c.name);
        EXPECT_EQ(pm.NormalizeLanguageIndex(c.number), c.number) << "no alias";
    }
    EXPECT_EQ(pm.GetLanguageIndex("qa_ZZ"), 0) << "an unknown name is 0";
}

TEST(LanguageRegistry, UnregisteredNumbersFail) {
    ProviderManager &pm = Registry();
    // es_ES (5) is registered by no test of this program.
    for (LanguageIndex number :
         {LanguageIndex(5), LanguageIndex(0), LanguageIndex(230), LanguageIndex(65000)}) {
        SCOPED_TRACE(number);
        for (int call = 0; call < 3; ++call) {
            try {
                if (call == 0)
                    pm.GetLanguageName(number);
                else if (call == 1)
                    pm.NormalizeLanguageIndex(number);
                else
                    LanguageIndexToLocaleName(number, nullptr);
                ADD_FAILURE() << "no exception from call " << call;
            } catch (const LM_exception &e) {
                EXPECT_EQ(e.ErrorCode(), -201);
                EXPECT_STREQ(e.what(), "Language Not Found");
            }
        }
    }
    EXPECT_EQ(pm.NormalizeLanguageIndex(1), 1);
    std::string name;
    EXPECT_FALSE(pm.LookupLanguageName(5, name));
}

TEST(LanguageRegistry, FolderNames) {
    ProviderManager &pm = Registry();
    for (const char *name : {"de_CH@1901", "en_US+Medical", "de", "sv_SE", "qf_QF@x"})
        pm.RegisterLanguage(name);
    struct Case {
        LanguageIndex number;
        std::string text;
        unsigned long size;
    };
    const std::vector<Case> cases = {
        {1, "all", 5},      {47, "de_CH", 11}, // the variant is cut, the size is the full name's
        {221, "en_US", 14},                    // so is a "+" part
        {41, "de_DE", 6},                      // a bare language widens to its locale
        {8, "sv_SE", 6},    {pm.GetLanguageIndex("qf_QF@x"), "qf_QF", 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FolderName(c.number), std::make_pair(c.text, c.size));
        EXPECT_EQ(LanguageIndexToLocaleName(c.number, nullptr), c.number == 41 ? 3u : c.size)
            << "without a buffer only the name's size";
    }
}

TEST(LanguageRegistry, AliasesFromTheSeedTables) {
    ProviderManager &pm = Registry();
    // The seeding step: the built-in provider offers de_DE, de_DE@2006, nl_NL and nl_NL@2005,
    // with the 2006 German and the 2005 Dutch rules installed, and pt_BR with an empty variant.
    pm.SetLanguageTables({{3, "de_DE"},
                          {44, "de_DE@2006"},
                          {11, "nl_NL"},
                          {46, "nl_NL@2005"},
                          {13, "pt_BR"},
                          {42, "de_DE@1901"},
                          {221, "en_US+Medical"}},
                         {{"de_DE", 3},
                          {"de_DE@2006", 44},
                          {"nl_NL", 11},
                          {"nl_NL@2005", 46},
                          {"pt_BR", 13},
                          {"de_DE@1901", 42},
                          {"en_US+Medical", 221}},
                         {{"de_DE", {"2006", 44}}, {"nl_NL", {"2005", 46}}, {"pt_BR", {"", 13}}});
    struct Case {
        std::string name, canonical;
    };
    for (const Case &c : std::vector<Case>{{"de_DE", "de_DE@2006"},
                                           {"nl_NL", "nl_NL@2005"},
                                           {"de_DE@1901", "de_DE@1901"},
                                           {"en_US+Medical", "en_US+Medical"},
                                           {"pt_BR", "pt_BR"},
                                           {"fr_FR", "fr_FR"},
                                           {"lang_neutral", "lang_neutral"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pm.CanonicalLanguageName(c.name), c.canonical);
    }
    struct Number {
        LanguageIndex number, normal;
    };
    for (const Number &n : std::vector<Number>{{3, 44}, {11, 46}, {44, 44}, {42, 42}, {1, 1}}) {
        SCOPED_TRACE(n.number);
        EXPECT_EQ(pm.NormalizeLanguageIndex(n.number), n.normal);
    }
    // Run-time numbers go on from where they were: a seed does not restart them.
    const LanguageIndex next = pm.RegisterLanguage("qs_SS");
    EXPECT_GE(next, kFirstRunTimeLanguage);
    EXPECT_EQ(pm.GetLanguageName(next), "qs_SS");
}

TEST(LanguageRegistry, ConcurrentRegistrationHandsOutDistinctNumbers) {
    ProviderManager &pm = Registry();
    const int kThreads = 6, kNames = 50;
    std::vector<std::vector<LanguageIndex>> numbers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kNames; ++i) {
                numbers[t].push_back(
                    pm.RegisterLanguage("qt_" + std::to_string(t) + "_" + std::to_string(i)));
                pm.GetLanguageIndex("qt_0_0");
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    std::set<LanguageIndex> all;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kNames; ++i) {
            SCOPED_TRACE("qt_" + std::to_string(t) + "_" + std::to_string(i));
            EXPECT_GE(numbers[t][i], kFirstRunTimeLanguage);
            EXPECT_EQ(pm.GetLanguageName(numbers[t][i]),
                      "qt_" + std::to_string(t) + "_" + std::to_string(i));
            all.insert(numbers[t][i]);
        }
    }
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kNames));
}
