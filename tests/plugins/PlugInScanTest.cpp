// Scanning a plug-in folder: which bundles are listed, in which order, the second provider of a
// "Wordhoard" bundle, and update plug-ins linked to their bases or dropped.
#include <gtest/gtest.h>

#include "LanguageLocaleTable.h"
#include "PlugInTestEnvironment.h"
#include "PlugInTestSupport.h"
#include "core/ProviderManager.h"
#include "platform/Uuid.h"
#include "plugins/PlugInManager.h"
#include "plugins/PlugInProvider.h"
#include "support/FakeProvider.h"

#include <filesystem>
#include <fstream>
#include <memory>

using namespace plugin_test;
using namespace quorlex;

namespace {

const LanguageIndex kEnglish = LocaleToLanguageId("en_US");
const LanguageIndex kGerman = LocaleToLanguageId("de_DE");
const LanguageIndex kFrench = LocaleToLanguageId("fr_FR");
typedef std::vector<unsigned short> Numbers;

std::string TypeId(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "5A0E0F00-0000-4000-8000-%012X", n);
    return text;
}

std::vector<std::string> PlugInLines(const std::string &name,
                                     const std::vector<std::string> &more = {}) {
    std::vector<std::string> lines = {
        "QVPlugInName = " + name,
        "QVPlugInVersion = 1",
        "QVPlugInServices:array = SpellingService",
        "QVPlugInLanguages/SpellingService:array = en_US",
        "QVPlugInCapabilities:array = IgnoreNumbers",
    };
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

std::vector<std::string> NamesOf(const std::list<IProvider *> &providers) {
    std::vector<std::string> names;
    for (IProvider *p : providers)
        names.push_back(Utf8(p->GetName()));
    return names;
}

// A base folder with its plug-in folders; the providers a scan lists are deleted with it.
class PlugInScan : public ::testing::Test {
protected:
    void SetUp() override {
        base = dir.path() + "/Host";
        folder = base + "/Providers/Plugins2";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        for (IProvider *p : listed)
            delete p;
    }
    void Add(const std::string &entry, int type, const std::vector<std::string> &lines,
             const std::string &into = "") {
        std::vector<std::string> all = FakeTypeLines(TypeId(type));
        all.insert(all.end(), lines.begin(), lines.end());
        ASSERT_TRUE(MakeFakeBundle((into.empty() ? folder : into) + "/" + entry, all));
    }
    void Scan(const std::string &from, bool extended = false) {
        PlugInManager::GetInstance()->LoadPlugIns(listed, FileURL(from), extended);
    }

    quorlex::test::TempDir dir;
    std::string base;
    std::string folder;
    std::list<IProvider *> listed;
};

TEST_F(PlugInScan, ListsBundlesInNameOrderAndSkipsWhatIsNoPlugIn) {
    Add("B.bundle", 2, PlugInLines("Bravo"));
    Add("A.bundle", 1, PlugInLines("Alpha"));
    Add("C.bundle", 3, {"QVPlugInVersion = 1"}); // no name: not loaded
    // Hidden entries are not looked at, nor are files or folders that are no bundles.
    Add(".Hidden.bundle", 4, PlugInLines("Hidden"));
    std::ofstream(folder + "/.DS_Store") << "x";
    std::ofstream(folder + "/notes.txt") << "x";
    std::filesystem::create_directories(folder + "/Empty.bundle/Contents");
    Scan(base);
    EXPECT_EQ(NamesOf(listed), (std::vector<std::string>{"Alpha", "Bravo"}));
    auto *alpha = dynamic_cast<PlugInProvider *>(listed.front());
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetBundle().GetPath(), folder + "/A.bundle");
    EXPECT_EQ(alpha->GetLanguageList(kServiceTypeSpelling), Numbers{kEnglish});
}

TEST_F(PlugInScan, KeepsTheFirstOfOneClassIdentifier) {
    // Already listed before the scan, as the built-in providers are.
    quorlex::test::FakeProvider *builtIn = new quorlex::test::FakeProvider("Built-in");
    builtIn->SetClassID(platform::Uuid::Parse(TypeId(9))->Bytes());
    listed.push_back(builtIn);
    Add("1.bundle", 1, PlugInLines("First"));
    Add("2.bundle", 1, PlugInLines("Second"));
    Add("3.bundle", 9, PlugInLines("Clash"));
    // An update plug-in with a listed identifier is refused too: its base never learns of it.
    Add("4.bundle", 1, PlugInLines("Patch", {"QVPlugInUpdate = Yes", "QVPlugInBaseName = First"}));
    Scan(base);
    EXPECT_EQ(NamesOf(listed), (std::vector<std::string>{"Built-in", "First"}));
    std::list<IProvider *> updates;
    listed.back()->AppendUpdateProviders(updates);
    EXPECT_TRUE(updates.empty());
}

TEST_F(PlugInScan, LeavesTheBuiltInNamesToTheSharedRoot) {
    Add("M.bundle", 1, PlugInLines("Meridian"));
    Add("S.bundle", 2, PlugInLines("Scriptwell"));
    Add("W.bundle", 3, PlugInLines("meridian")); // another name: letter case counts
    ProviderManager *registry = ProviderManager::GetInstance();
    const FileURL root = registry->GetRootFolder();
    Scan(base);
    EXPECT_EQ(NamesOf(listed), std::vector<std::string>{"meridian"});
    for (IProvider *p : listed)
        delete p;
    listed.clear();

    // A base whose path differs from the root's only in letter case is the root.
    std::string upper = base;
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    registry->SetRootFolder(FileURL(upper));
    Scan(base);
    registry->SetRootFolder(root);
    EXPECT_EQ(NamesOf(listed), (std::vector<std::string>{"Meridian", "Scriptwell", "meridian"}));
}

TEST_F(PlugInScan, AWordhoardBundleAlsoGivesTheUserDictionaryOnlyProvider) {
    Add("A.bundle", 1, PlugInLines("Alpha"));
    Add("W.bundle", 2, PlugInLines("Wordhoard"));
    Add("Z.bundle", 3, PlugInLines("Zulu"));
    Scan(base);
    EXPECT_EQ(NamesOf(listed),
              (std::vector<std::string>{"Alpha", "Wordhoard", "User Dictionary Only", "Zulu"}));
    auto it = std::next(listed.begin());
    IProvider *wordhoard = *it;
    IProvider *userDictionaryOnly = *std::next(it);
    EXPECT_TRUE(wordhoard->GetClassID() == userDictionaryOnly->GetClassID());
    EXPECT_NE(wordhoard, userDictionaryOnly);
    EXPECT_EQ(userDictionaryOnly->GetLanguageList(kServiceTypeSpelling), Numbers{kEnglish});
}

TEST_F(PlugInScan, LinksUpdatesToTheirBasesOfTheSameScan) {
    Add("Base.bundle", 1,
        PlugInLines("Base", {"QVPlugInLanguages/SpellingService:array = "
                             "en_US, de_DE"}));
    Add("Fix.bundle", 2,
        {"QVPlugInName = Fix", "QVPlugInVersion = 1", "QVPlugInUpdate = YES",
         "QVPlugInBaseName = Base", "QVPlugInServices:array = SpellingService, ThesaurusService",
         "QVPlugInLanguages/SpellingService:array = fr_FR",
         "QVPlugInLanguages/ThesaurusService:array = de_DE", "QVPlugInCapabilities:array ="});
    Add("Orphan.bundle", 3,
        PlugInLines("Orphan", {"QVPlugInUpdate = yes", "QVPlugInBaseName = Nowhere"}));
    // A base in another scan does not count.
    const std::string other = dir.path() + "/Other";
    Add("Late.bundle", 4, PlugInLines("Late", {"QVPlugInUpdate = yes", "QVPlugInBaseName = Base"}),
        other + "/Providers/Plugins2");
    Scan(base);
    Scan(other);
    // Updates are listed nowhere; a linked one is reported by its base.
    EXPECT_EQ(NamesOf(listed), std::vector<std::string>{"Base"});
    std::list<IProvider *> updates;
    listed.front()->AppendUpdateProviders(updates);
    ASSERT_EQ(NamesOf(updates), std::vector<std::string>{"Fix"});
    auto *fix = dynamic_cast<PlugInProvider *>(updates.front());
    EXPECT_EQ(fix->GetBasePlugIn(), listed.front());
    EXPECT_EQ(fix->GetServiceTypeList(), (Numbers{kServiceTypeSpelling, kServiceTypeThesaurus}));
    EXPECT_EQ(fix->GetLanguageList(kServiceTypeSpelling), (Numbers{kEnglish, kGerman, kFrench}));
    // The thesaurus only the update offers has the update's languages.
    EXPECT_EQ(fix->GetLanguageList(kServiceTypeThesaurus), Numbers{kGerman});

    // The manager keeps every update, so a linked one lives as long as its base.
    std::vector<std::string> kept;
    for (PlugInProvider *p : PlugInManager::GetInstance()->GetUpdatePlugIns())
        kept.push_back(Utf8(p->GetName()));
    EXPECT_NE(std::find(kept.begin(), kept.end(), "Orphan"), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), "Late"), kept.end());
    for (PlugInProvider *p : PlugInManager::GetInstance()->GetUpdatePlugIns()) {
        if (Utf8(p->GetName()) != "Fix") {
            EXPECT_EQ(p->GetBasePlugIn(), nullptr);
        }
    }
}

// The refusals recorded since the last call, as (entry name, reason), in order.
std::vector<std::pair<std::string, std::string>> NewRefusals(std::size_t &seen) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::vector<PlugInRefusal> all = PlugInManager::GetInstance()->GetRefusals();
    for (std::size_t i = seen; i < all.size(); ++i) {
        const std::string &path = all[i].bundle.GetPath();
        out.emplace_back(path.substr(path.rfind('/') + 1), all[i].reason);
    }
    seen = all.size();
    return out;
}

TEST_F(PlugInScan, SaysWhyEachBundleItLeavesOutIsNotLoaded) {
    std::size_t seen = PlugInManager::GetInstance()->GetRefusals().size();
    SystemLogLines::Take();
    quorlex::test::FakeProvider *builtIn = new quorlex::test::FakeProvider("Built-in");
    builtIn->SetClassID(platform::Uuid::Parse(TypeId(9))->Bytes());
    listed.push_back(builtIn);
    Add("A.bundle", 1, PlugInLines("Alpha"));
    Add("B.bundle", 1, PlugInLines("Bravo"));
    Add("C.bundle", 9, PlugInLines("Charlie"));
    Add("D.bundle", 2, PlugInLines("Meridian"));
    Add("E.bundle", 3, {"QVPlugInVersion = 1"});
    Add("F.bundle", 4, PlugInLines("Fix", {"QVPlugInUpdate = Yes", "QVPlugInBaseName = Gone"}));
    // Two plug-ins without a usable class identifier: neither passes for the other's repeat.
    ASSERT_TRUE(MakeFakeBundle(folder + "/G.bundle", PlugInLines("Golf")));
    ASSERT_TRUE(MakeFakeBundle(
        folder + "/H.bundle", PlugInLines("Hotel", {"CFPlugInTypes/not-an-identifier:array = x"})));
    ASSERT_TRUE(MakeFakeBundle(folder + "/I.bundle", {}, true));
    std::ofstream(folder + "/notes.txt") << "x";
    Scan(base);
    EXPECT_EQ(NamesOf(listed), (std::vector<std::string>{"Built-in", "Alpha"}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"B.bundle", "its class identifier " + TypeId(1) + " is already that of \"Alpha\""},
        {"C.bundle", "its class identifier " + TypeId(9) + " is already that of \"Built-in\""},
        {"D.bundle", "the name \"Meridian\" is kept for the plug-ins of the shared data folder"},
        {"E.bundle", "it names no provider (no QVPlugInName)"},
        {"G.bundle", "no class identifier: CFPlugInTypes is missing or no dictionary"},
        {"H.bundle", "no class identifier: the first type of CFPlugInTypes, "
                     "\"not-an-identifier\", is no identifier"},
        {"I.bundle", "the property file is missing"},
        {"notes.txt", "there is no bundle folder at " + folder + "/notes.txt"},
        {"F.bundle", "it updates \"Gone\", which is no plug-in of the same folder"},
    };
    EXPECT_EQ(NewRefusals(seen), expected);
    // One line in the system log for each, naming the bundle and the reason.
    const std::vector<std::string> lines = SystemLogLines::Take();
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(lines[i], "Error: plug-in " + folder + "/" + expected[i].first +
                                " not loaded: " + expected[i].second);
    }
}

TEST_F(PlugInScan, LoadsABundleWhoseFolderNameIsNoUTF8) {
    // "Caf\xE9.bundle": the Latin-1 byte of "é", which is no UTF-8.
    const std::string entry = "Caf\xE9.bundle";
    Add(entry, 1, PlugInLines("Latin"));
    Scan(base);
    ASSERT_EQ(NamesOf(listed), std::vector<std::string>{"Latin"});
    auto *latin = dynamic_cast<PlugInProvider *>(listed.front());
    ASSERT_NE(latin, nullptr);
    EXPECT_EQ(latin->GetBundle().GetPath(), folder + "/" + entry);
    // The path reaches the loader as the bytes the folder holds: the plug-in's code loads and
    // makes its provider object.
    EXPECT_NE(latin->GetPlugInInterface(), nullptr);
    fakeplugin::Script *script = ScriptOf(folder + "/" + entry);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Live(fakeplugin::Kind::Provider), 1);
}

TEST_F(PlugInScan, ReadsTheExtendedFolderOnlyWhenAsked) {
    Add("A.bundle", 1, PlugInLines("Plain"));
    Add("E.bundle", 2, PlugInLines("Extended"), base + "/Providers/ExtendedPlugins2");
    Scan(base, true);
    EXPECT_EQ(NamesOf(listed), std::vector<std::string>{"Extended"});
    // No folder: nothing, and no error; no base at all: no folder.
    Scan(dir.path() + "/Nowhere");
    Scan("");
    EXPECT_EQ(listed.size(), 1u);
}

} // namespace
