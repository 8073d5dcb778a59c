// A host's plug-in folder holding every kind of broken or hostile bundle at once, used through
// the linguistic manager alone: the host lists every provider, asks each for its options and
// checks and corrects a word with each, and survives. Bundles that cannot be trusted are left
// out or fail with the library's exception, each saying why; the well-formed ones work.
#include <gtest/gtest.h>

#include "../PlugInTestEnvironment.h"
#include "../PlugInTestSupport.h"

#include "IServiceFactory.h"
#include "ISpellCheckedWord.h"
#include "LM_LinguisticService.h"
#include "LM_exception.h"
#include "LinguisticManager.h"
#include "core/ErrorCodes.h"
#include "plugins/PlugInManager.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace plugin_test;
using namespace quorlex;

namespace {

std::string HostFolder() { return g_dataFolders.Path() + "/host"; }
std::string PlugInFolder() { return HostFolder() + "/Providers/Plugins2"; }

std::string TypeId(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "5A0E0F00-0000-4000-8000-%012X", 0x300 + n);
    return text;
}

const std::string kFactory = "5A0E0F00-0000-4000-8000-0000000000F1";

// The lines of a plug-in that spells English, with its own factory function name.
std::vector<std::string> Lines(int type, const std::string &name,
                               const std::string &function = fakeplugin::kFactoryFunction,
                               const std::string &locales = "en_US") {
    return {"CFPlugInFactories/" + kFactory + " = " + function,
            "CFPlugInTypes/" + TypeId(type) + ":array = " + kFactory,
            "QVPlugInName = " + name,
            "QVPlugInVersion = 1",
            "QVPlugInServices:array = SpellingService, HyphenationService",
            "QVPlugInLanguages/SpellingService:array = " + locales,
            "QVPlugInLanguages/HyphenationService:array = en_US",
            "QVPlugInCapabilities:array = IgnoreNumbers"};
}

std::string Bundle(const std::string &entry) { return PlugInFolder() + "/" + entry; }

void Make(const std::string &entry, const std::vector<std::string> &lines) {
    ASSERT_TRUE(MakeFakeBundle(Bundle(entry), lines));
}

// Rewrites a bundle's property file.
void Rewrite(const std::string &entry, const std::function<std::string(std::string)> &change) {
    const std::string file = Bundle(entry) + "/Contents/Info.plist";
    const std::string text = quorlex::test::ReadBytes(file);
    ASSERT_FALSE(text.empty());
    quorlex::test::WriteBytes(file, change(text));
}

fakeplugin::Script &ScriptOfEntry(const std::string &entry) {
    fakeplugin::Script *script = ScriptOf(Bundle(entry));
    EXPECT_NE(script, nullptr) << entry;
    static fakeplugin::Script none;
    return script ? *script : none;
}

// The folder is made, and the scripts of the bundles set, before the registry loads.
class HostileFolder : public ::testing::Environment {
public:
    void SetUp() override {
        std::filesystem::create_directories(PlugInFolder());
        Make("Good.bundle", Lines(1, "Good"));
        ScriptOfEntry("Good.bundle").accepted = {u"word"};
        ScriptOfEntry("Good.bundle").suggestions[u"wrod"] = {u"word"};
        // Factories that name the C library's functions.
        Make("Abort.bundle", Lines(2, "Abort", "abort"));
        Make("Exit.bundle", Lines(3, "Exit", "exit"));
        // "all" is no language: it names the folder of every language's user words.
        Make("All.bundle", Lines(4, "All", fakeplugin::kFactoryFunction, "all, en_US, all@1901"));
        ScriptOfEntry("All.bundle").accepted = {u"word"};
        // A folder name that is no UTF-8.
        Make("Caf\xE9.bundle", Lines(5, "Latin"));
        ScriptOfEntry("Caf\xE9.bundle").accepted = {u"word"};
        // Property files the reader refuses.
        Make("Doctype.bundle", Lines(6, "Doctype"));
        Rewrite("Doctype.bundle", [](std::string text) {
            const std::size_t root = text.find("<plist");
            return text.insert(root, "<!DOCTYPE plist [<!ELEMENT plist ANY>]>\n");
        });
        Make("NoRoot.bundle", Lines(7, "NoRoot"));
        Rewrite("NoRoot.bundle", [](std::string text) {
            const std::size_t open = text.find("<plist");
            text.erase(open, text.find('>', open) + 1 - open);
            text.erase(text.find("</plist>"), 8);
            return text;
        });
        Make("Trailing.bundle", Lines(8, "Trailing"));
        Rewrite("Trailing.bundle", [](std::string text) { return text + "garbage"; });
        Make("Nested.bundle", Lines(9, "Nested"));
        Rewrite("Nested.bundle", [](std::string text) {
            std::string deep;
            for (int i = 0; i < 40000; ++i)
                deep += "<array a=\"/>\">";
            for (int i = 0; i < 40000; ++i)
                deep += "</array>";
            const std::size_t end = text.rfind("</dict>");
            return text.insert(end, "<key>Deep</key>" + deep);
        });
        // Plug-ins that throw from every operation, never end an enumeration, decline to make
        // their object, or have no class identifier (two of them, neither the other's repeat).
        Make("Throwing.bundle", Lines(10, "Throwing"));
        for (int call = 0; call < static_cast<int>(fakeplugin::Call::Count); ++call)
            ScriptOfEntry("Throwing.bundle").throws.insert(static_cast<fakeplugin::Call>(call));
        Make("Endless.bundle", Lines(11, "Endless"));
        ScriptOfEntry("Endless.bundle").endlessEnumerators = true;
        Make("Declining.bundle", Lines(12, "Declining"));
        ScriptOfEntry("Declining.bundle").factoryDeclines = true;
        std::vector<std::string> noTypes = Lines(13, "NoTypes");
        noTypes.erase(noTypes.begin() + 1);
        Make("NoTypes.bundle", noTypes);
        std::vector<std::string> nullType = Lines(14, "NullType");
        nullType[1] = "CFPlugInTypes/00000000-0000-0000-0000-000000000000:array = " + kFactory;
        Make("NullType.bundle", nullType);
    }
};

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new HostileFolder);

// What the host met with a provider: its options, a checked word, suggestions.
std::string Use(LinguisticManager &manager, IProvider *provider) {
    std::string met;
    auto attempt = [&](const char *what, const std::function<std::string()> &step) {
        try {
            met += std::string(what) + ": " + step() + "; ";
        } catch (const LM_exception &e) {
            met += std::string(what) + ": " + std::to_string(e.ErrorCode()) + "; ";
        }
    };
    attempt("options", [&] {
        std::set<unsigned short> options;
        provider->GetCapabilities(options);
        return std::to_string(options.size());
    });
    LM_LinguisticService *service = nullptr;
    attempt("service", [&] {
        service = manager.CreateLinguisticService(provider, "en_US");
        return std::string(service ? "made" : "none");
    });
    if (service) {
        attempt("word",
                [&] { return std::string(service->IsWord(LM_UniString("word")) ? "yes" : "no"); });
        attempt("suggestions", [&] {
            ISpellCheckedWord *list = service->GetSuggestions(LM_UniString("wrod"));
            const std::string count = list ? std::to_string(list->size()) : std::string("none");
            service->ReleaseSpellCheckedWord(list);
            return count;
        });
        manager.ReleaseLinguisticService(service);
    }
    return met;
}

TEST(HostilePlugInFolder, AHostListsEveryProviderAndChecksAWordWithEachAndSurvives) {
    const NoExitWhileAlive noExit;
    SystemLogLines::Take();
    LinguisticManager manager(nullptr, LM_FileSpec(g_dataFolders.Root().c_str()),
                              LM_FileSpec(HostFolder().c_str()));
    std::map<std::string, std::string> met;
    for (IProvider *provider : manager.GetProviderList()) {
        const std::string name = Utf8(provider->GetName());
        if (name == "Good" || name == "Abort" || name == "Exit" || name == "All" ||
            name == "Latin" || name == "Throwing" || name == "Endless" || name == "Declining" ||
            name == "Doctype" || name == "NoRoot" || name == "Trailing" || name == "Nested" ||
            name == "NoTypes" || name == "NullType")
            met[name] = Use(manager, provider);
    }
    const std::string refused = std::to_string(kErrorPlugInCall);
    const std::map<std::string, std::string> expected = {
        {"Good", "options: 1; service: made; word: yes; suggestions: 1; "},
        {"All", "options: 1; service: made; word: yes; suggestions: 0; "},
        {"Latin", "options: 1; service: made; word: yes; suggestions: 0; "},
        // Listed, but no provider object comes of them: every need of it fails.
        {"Abort", "options: " + refused + "; service: -201; "},
        {"Exit", "options: " + refused + "; service: -201; "},
        {"Declining", "options: " + refused + "; service: -201; "},
        {"Throwing", "options: " + refused + "; service: -201; "},
        // Made, but its suggestions never end.
        {"Endless", "options: 1; service: made; word: no; suggestions: " + refused + "; "},
    };
    EXPECT_EQ(met, expected);

    // "all" is no language of the plug-in's.
    for (IProvider *provider : manager.GetProviderList()) {
        if (Utf8(provider->GetName()) == "All") {
            std::vector<std::string> locales;
            dynamic_cast<IServiceFactory *>(provider)->GetLanguageNames(locales);
            EXPECT_EQ(locales, (std::vector<std::string>{"en_US", "en_US"}));
        }
    }

    // Each bundle left out says why, and so does each that failed to load, once.
    std::map<std::string, std::string> reasons;
    for (const PlugInRefusal &refusal : PlugInManager::GetInstance()->GetRefusals()) {
        const std::string &path = refusal.bundle.GetPath();
        reasons[path.substr(path.rfind('/') + 1)] = refusal.reason;
    }
    const std::string malformed =
        "the property file is no well-formed property list with a dictionary on top";
    EXPECT_EQ(reasons, (std::map<std::string, std::string>{
                           {"Doctype.bundle", malformed},
                           {"NoRoot.bundle", malformed},
                           {"Trailing.bundle", malformed},
                           {"Nested.bundle", malformed},
                           {"NoTypes.bundle",
                            "no class identifier: CFPlugInTypes is missing or no dictionary"},
                           {"NullType.bundle", "no class identifier: the first type of "
                                               "CFPlugInTypes is the null identifier"},
                       }));
    std::vector<std::string> notLoaded;
    for (const std::string &line : SystemLogLines::Take()) {
        const std::size_t slash = line.rfind('/', line.find(" not loaded: "));
        notLoaded.push_back(line.substr(slash + 1, line.find(" not loaded: ") - slash - 1));
    }
    std::sort(notLoaded.begin(), notLoaded.end());
    EXPECT_EQ(notLoaded, (std::vector<std::string>{
                             "Abort.bundle", "Declining.bundle", "Doctype.bundle", "Exit.bundle",
                             "Nested.bundle", "NoRoot.bundle", "NoTypes.bundle", "NullType.bundle",
                             "Throwing.bundle", "Trailing.bundle"}));
}

} // namespace
