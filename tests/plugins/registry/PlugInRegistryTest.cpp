// Plug-in providers in the registry: plug-ins of the host's folder and of the shared data root
// listed in priority order, "User Dictionary Only" given every language and put last, the
// extended plug-ins added once, the compiled-in plug-in's provider, and services used from end
// to end through the library's service objects.
#include <gtest/gtest.h>

#include "../PlugInTestEnvironment.h"
#include "../PlugInTestSupport.h"

#include "ISpellingService.h"
#include "ITokenizer.h"
#include "LanguageLocaleTable.h"
#include "core/LinguisticServiceImp.h"
#include "core/ProviderManager.h"
#include "plugins/PlugInManager.h"
#include "plugins/PlugInProvider.h"
#include "support/ServiceTestSupport.h"

#include <filesystem>

using namespace plugin_test;
using namespace quorlex;

namespace {

const LanguageIndex kEnglish = LocaleToLanguageId("en_US");
const LanguageIndex kGerman = LocaleToLanguageId("de_DE");

// Asks for the path at each call, so nothing here reads it while global objects are still being
// constructed.
std::string HostFolder() { return g_dataFolders.Path() + "/host"; }

// Writes one fake plug-in bundle. The type number decides its class identifier, so two bundles
// given the same number claim to be the same plug-in. A bundle that cannot be written fails an
// expectation, but the setup goes on.
void MakeBundle(const std::string &folder, const std::string &entry, int type,
                const std::string &name, const std::vector<std::string> &services) {
    char typeId[40];
    // The last group is 0x200 plus the type in twelve hexadecimal digits: type 3 ends in
    // 000000000203. The identifier has 36 characters, which fit the buffer with their terminating
    // zero.
    std::snprintf(typeId, sizeof typeId, "5A0E0F00-0000-4000-8000-%012X", 0x200 + type);
    std::vector<std::string> lines = FakeTypeLines(typeId);
    lines.push_back("QVPlugInName = " + name);
    lines.push_back("QVPlugInVersion = 1");
    lines.insert(lines.end(), services.begin(), services.end());
    lines.push_back("QVPlugInCapabilities:array = IgnoreNumbers");
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(MakeFakeBundle(folder + "/" + entry, lines));
}

const std::vector<std::string> kEnglishSpelling = {
    "QVPlugInServices:array = SpellingService", "QVPlugInLanguages/SpellingService:array = en_US"};
// Dutch appears only under hyphenation, which lets a test below trace that language back to these
// bundles.
const std::vector<std::string> kGermanEverything = {
    "QVPlugInServices:array = SpellingService, HyphenationService, UserDictionaryService",
    "QVPlugInLanguages/SpellingService:array = de_DE",
    "QVPlugInLanguages/HyphenationService:array = de_DE, nl_NL",
    "QVPlugInLanguages/UserDictionaryService:array = de_DE"};

// The folders and their bundles exist before the registry loads.
class RegistryEnvironment : public ::testing::Environment {
public:
    // Runs once before the first test, and the registry made here then serves all of them: no test
    // resets it, so they share its state.
    void SetUp() override {
        const std::string root = g_dataFolders.Root() + "/Providers/Plugins2";
        const std::string host = HostFolder() + "/Providers/Plugins2";
        MakeBundle(host, "Host.bundle", 1, "Host Speller", kEnglishSpelling);
        // Only the shared data root may hold a plug-in of a built-in provider's name.
        MakeBundle(host, "S.bundle", 2, "Scriptwell", kEnglishSpelling);
        // Offers English like the host's plug-in, so the choice between the two depends on their
        // place in the list alone.
        MakeBundle(root, "A.bundle", 3, "Alpha", kEnglishSpelling);
        // Has the same name as the host's S.bundle but offers German instead of English, which
        // tells a test which of the two was taken.
        MakeBundle(root, "S.bundle", 4, "Scriptwell", kGermanEverything);
        MakeBundle(root, "W.bundle", 5, "Wordhoard", kGermanEverything);
        // The host's plug-in keeps its class identifier; the root's copy is refused.
        MakeBundle(root, "X.bundle", 1, "Host Speller Copy", kEnglishSpelling);
        // A folder of its own: its plug-in joins the providers only when the extended ones are
        // asked for.
        MakeBundle(g_dataFolders.Root() + "/Providers/ExtendedPlugins2", "E.bundle", 6, "Extended",
                   kEnglishSpelling);
        // Comes last, when all bundles are on disk, because the registry finds its plug-ins by
        // looking into these folders.
        ProviderManager::GetInstance()->SetPlugInFolder(FileURL(HostFolder()));
    }
    void TearDown() override {
        // The library's termination order: the registry deletes its providers, then the
        // plug-in manager the update plug-ins it kept.
        ProviderManager::Reset();
        PlugInManager::ResetInstance();
    }
};

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new RegistryEnvironment);

std::vector<std::string> Names(const std::list<IProvider *> &providers) {
    std::vector<std::string> names;
    for (IProvider *p : providers)
        names.push_back(Utf8(p->GetName()));
    return names;
}

// Gives the first provider of that name, or null if none is listed. The registry owns the result,
// so it is valid only until the registry is reset.
IProvider *Named(const std::string &name) {
    for (IProvider *p : ProviderManager::GetInstance()->GetProviders()) {
        if (Utf8(p->GetName()) == name)
            return p;
    }
    return nullptr;
}

TEST(PlugInRegistry, ListsThePlugInsInPriorityOrder) {
    // The priority names first, then the host's plug-ins before the root's, then "User
    // Dictionary Only".
    EXPECT_EQ(Names(ProviderManager::GetInstance()->GetProviders()),
              (std::vector<std::string>{"Wordhoard", "Scriptwell", "Host Speller", "Alpha",
                                        "User Dictionary Only"}));
    IProvider *scriptwell = Named("Scriptwell");
    ASSERT_NE(scriptwell, nullptr);
    // German alone proves that this is the shared root's bundle, since the refused one in the
    // host's folder offers English.
    EXPECT_EQ(scriptwell->GetLanguageList(kServiceTypeSpelling),
              std::vector<unsigned short>{kGerman});
}

TEST(PlugInRegistry, GivesUserDictionaryOnlyEveryLanguageOfTheOthers) {
    IProvider *userDictionaryOnly = Named("User Dictionary Only");
    ASSERT_NE(userDictionaryOnly, nullptr);
    const LanguageIndex dutch = LocaleToLanguageId("nl_NL");
    // Searches the list of one service type only, so a language offered for hyphenation does not
    // count for spelling.
    auto has = [&](unsigned short type, LanguageIndex language) {
        const std::vector<unsigned short> &list = userDictionaryOnly->GetLanguageList(type);
        return std::find(list.begin(), list.end(), language) != list.end();
    };
    EXPECT_TRUE(has(kServiceTypeSpelling, kEnglish));
    EXPECT_TRUE(has(kServiceTypeSpelling, kGerman));
    // No bundle offers Dutch for spelling, so this language can only have come from the
    // hyphenation lists of Scriptwell and Wordhoard.
    EXPECT_TRUE(has(kServiceTypeHyphenation, dutch));
    EXPECT_TRUE(has(kServiceTypeUserDictionary, kGerman));
    // The Wordhoard bundle itself is unchanged.
    EXPECT_EQ(Named("Wordhoard")->GetLanguageList(kServiceTypeSpelling),
              std::vector<unsigned short>{kGerman});
}

TEST(PlugInRegistry, PicksDefaultProvidersAmongThePlugIns) {
    ProviderManager *registry = ProviderManager::GetInstance();
    // Wordhoard and Scriptwell both spell German, and the earlier one in the list is chosen. For
    // English, Host Speller comes before Alpha in the same way.
    EXPECT_EQ(registry->GetDefaultProvider("de_DE", kServiceTypeSpelling), Named("Wordhoard"));
    EXPECT_EQ(registry->GetDefaultProvider("en_US", kServiceTypeSpelling), Named("Host Speller"));
    // The flag goes with the choice: Alpha offers English too but stands behind Host Speller and
    // is no default.
    EXPECT_TRUE(Named("Host Speller")->IsDefaultProvider());
    EXPECT_FALSE(Named("Alpha")->IsDefaultProvider());
}

TEST(PlugInRegistry, BuildsTheCompiledInPlugInsProviderOnce) {
    ProviderManager *registry = ProviderManager::GetInstance();
    IServiceFactory *compiledIn = registry->GetUserDictionaryPlugInProvider();
    ASSERT_NE(compiledIn, nullptr);
    // A second request must give the same object, not build another provider.
    EXPECT_EQ(registry->GetUserDictionaryPlugInProvider(), compiledIn);
    EXPECT_EQ(Utf8(compiledIn->GetName()), "VemoUDPlugin");
    EXPECT_TRUE(compiledIn->GetClassID() == CLSID_VemoUDPlugin);
    EXPECT_EQ(compiledIn->GetServiceTypeList(),
              (std::vector<unsigned short>{kServiceTypeSpelling, kServiceTypeHyphenation,
                                           kServiceTypeUserDictionary}));
    EXPECT_EQ(compiledIn->GetLanguageList(kServiceTypeSpelling),
              std::vector<unsigned short>{kLanguageNeutral});
    // For user dictionaries the general list is empty, although the service type is offered; the
    // languages stand in the declared lists, which are kept by purpose and reached through
    // PlugInProvider.
    EXPECT_TRUE(compiledIn->GetLanguageList(kServiceTypeUserDictionary).empty());
    auto *plugIn = dynamic_cast<PlugInProvider *>(compiledIn);
    ASSERT_NE(plugIn, nullptr);
    // The neutral language is expected twice: the declared list keeps repeated entries.
    EXPECT_EQ(plugIn->GetDeclaredLanguageList(kUserDictionaryForSpelling),
              (std::vector<unsigned short>{kLanguageNeutral, kLanguageNeutral}));
    EXPECT_EQ(plugIn->GetDeclaredLanguageList(kUserDictionaryForHyphenation),
              std::vector<unsigned short>{kLanguageNeutral});
    // This provider is reached only through its own getter and must not turn up among the listed
    // ones.
    const std::list<IProvider *> listed = registry->GetProviders();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), compiledIn), listed.end());
}

TEST(PlugInRegistry, ChecksTextThroughThePlugIn) {
    IProvider *speller = Named("Host Speller");
    ASSERT_NE(speller, nullptr);
    fakeplugin::Script *script = ScriptOf(HostFolder() + "/Providers/Plugins2/Host.bundle");
    ASSERT_NE(script, nullptr);
    // Replaces the words the fake plug-in accepts; everything else counts as misspelled. The
    // capital in "The" matters for the text below.
    script->accepted = {u"The", u"fox", u"jumps"};

    LinguisticServiceImp service(speller, kEnglish, "en_US", kDictUseMainAndUser);
    EXPECT_TRUE(service.IsWord(Uni("fox")));
    EXPECT_FALSE(service.IsWord(Uni("foxx")));

    // The object is given back through Release and not deleted, hence the custom deleter.
    std::unique_ptr<ISpellingService, void (*)(ISpellingService *)> text(
        ISpellingService::createInstance(speller, "en_US"),
        [](ISpellingService *s) { s->Release(); });
    ASSERT_TRUE(text);
    quorlex::test::TokenizedText tokens("en_US", "The fox jumpz, the foxx jumps");
    std::vector<TokenRange> misspelled;
    text->CheckText(tokens.get(), misspelled);
    std::vector<std::string> words;
    for (const TokenRange &range : misspelled)
        words.push_back(tokens.TextOf(range));
    // The lower-case "the" is reported because only "The" was accepted. The comma is not reported,
    // and the ranges come in text order.
    EXPECT_EQ(words, (std::vector<std::string>{"jumpz", "the", "foxx"}));
}

// Depends on the registry not having been asked for extended plug-ins before, as the first
// expectation shows. A test that makes this call earlier in the same process could upset it.
TEST(PlugInRegistry, AddsTheExtendedPlugInsOnce) {
    ProviderManager *registry = ProviderManager::GetInstance();
    EXPECT_EQ(Named("Extended"), nullptr);
    const std::list<IProvider *> extended = registry->GetProvidersWithExtendedPlugIns();
    // The extended plug-in goes behind the root's ordinary one, while "User Dictionary Only" stays
    // last.
    EXPECT_EQ(Names(extended),
              (std::vector<std::string>{"Wordhoard", "Scriptwell", "Host Speller", "Alpha",
                                        "Extended", "User Dictionary Only"}));
    // Asking again must not load the folder a second time, so the count stays at six.
    EXPECT_EQ(registry->GetProvidersWithExtendedPlugIns().size(), extended.size());
}

} // namespace
