// Bundles: the three steps (the folder, the property file, the code) each on its own, where
// the code is found, and code loaded once, at its first need.
#include <gtest/gtest.h>

#include "FixtureBundles.h"
#include "platform/Bundle.h"
#include "platform/PlugIn.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace quorlex::platform;
using fixture::MakeBundle;
using fixture::MakeFixtureBundle;

namespace {

typedef int (*CountFunction)();

// Looks up the fixture's exported function by name and calls it. Some callers never call
// LoadExecutable first, so the lookup itself has to load the code. A failed lookup gives -1, which
// can't be mistaken for the count of 1 the tests expect. The cast is unchecked, so CountFunction
// must match the exported function's signature.
int LoadCount(Bundle &bundle) {
    auto count = reinterpret_cast<CountFunction>(bundle.FunctionPointerForName("FixtureLoadCount"));
    return count ? count() : -1;
}

TEST(Bundle, OpensTheFolderReadsThePropertyFileAndLoadsTheCodeAsSeparateSteps) {
    quorlex::test::TempDir dir;
    const std::string complete = dir.file("Complete.bundle");
    ASSERT_TRUE(MakeFixtureBundle(complete, {"QVPlugInName = Complete"}));
    const std::string noPropertyFile = dir.file("NoPropertyFile.bundle");
    ASSERT_TRUE(MakeBundle(
        {"--output", noPropertyFile, "--no-property-file", "--module", QUORLEX_FIXTURE_MODULE}));
    const std::string folderAsPropertyFile = dir.file("FolderAsPropertyFile.bundle");
    ASSERT_TRUE(MakeBundle({"--output", folderAsPropertyFile, "--no-property-file", "--module",
                            QUORLEX_FIXTURE_MODULE}));
    // A folder at the property file's path makes the path exist but not read as a file, which must
    // be told apart from a missing one: Unreadable, not Missing.
    ASSERT_EQ(mkdir((folderAsPropertyFile + "/Contents/Info.plist").c_str(), 0755), 0);
    const std::string broken = dir.file("Broken.bundle");
    ASSERT_TRUE(
        MakeBundle({"--output", broken, "--no-property-file", "--module", QUORLEX_FIXTURE_MODULE}));
    // The unclosed tags and the key without a value make this Malformed. The temporary stream
    // closes at the end of the statement, so the text is on disk before NotLoadable.bundle takes
    // this same file as its module below.
    std::ofstream(broken + "/Contents/Info.plist") << "<plist><dict><key>a</key>";
    const std::string noCode = dir.file("NoCode.bundle");
    // The property file is sound but names an executable that no --module supplies, so reading
    // succeeds and only the load fails.
    ASSERT_TRUE(MakeBundle({"--output", noCode, "--set", "CFBundleExecutable = Missing"}));
    const std::string notLoadable = dir.file("NotLoadable.bundle");
    ASSERT_TRUE(MakeBundle({"--output", notLoadable, "--set", "QVPlugInName = NotLoadable",
                            "--module", broken + "/Contents/Info.plist"}));
    std::ofstream(dir.file("file.bundle")) << "not a folder";

    // In the table, plugIn is true exactly where propertyFile is Read, while loads varies
    // independently: a bundle with a broken property file still loads its code, and one without
    // code still makes a plug-in.
    struct Case {
        const char *name;
        std::string path;
        bool opens;
        PropertyListStatus propertyFile;
        bool plugIn;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"complete", complete, true, PropertyListStatus::Read, true, true},
        {"no property file", noPropertyFile, true, PropertyListStatus::Missing, false, true},
        {"a folder as property file", folderAsPropertyFile, true, PropertyListStatus::Unreadable,
         false, true},
        {"a broken property file", broken, true, PropertyListStatus::Malformed, false, true},
        {"no code", noCode, true, PropertyListStatus::Read, true, false},
        {"code that is no module", notLoadable, true, PropertyListStatus::Read, true, false},
        {"a file, not a folder", dir.file("file.bundle"), false, PropertyListStatus::Missing, false,
         false},
        {"no folder", dir.file("Missing.bundle"), false, PropertyListStatus::Missing, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Bundle> bundle = Bundle::Open(c.path);
        ASSERT_EQ(bundle != nullptr, c.opens);
        // Create is expected to succeed even for the rows whose code is missing or is no module,
        // so it may depend on the property file but not on a successful load.
        EXPECT_EQ(PlugIn::Create(c.path) != nullptr, c.plugIn);
        // Rows that don't open end here, so their propertyFile and loads values are never
        // compared.
        if (!bundle)
            continue;
        EXPECT_EQ(bundle->PropertyFileStatus(), c.propertyFile);
        // Anything but a complete read leaves the dictionary empty; the malformed file must not
        // leave a partial set of entries behind.
        EXPECT_EQ(bundle->InfoDictionary().Empty(), c.propertyFile != PropertyListStatus::Read);
        EXPECT_FALSE(bundle->IsExecutableLoaded()); // nothing loads before it is needed
        EXPECT_EQ(bundle->LoadExecutable(), c.loads);
        EXPECT_EQ(bundle->IsExecutableLoaded(), c.loads);
        EXPECT_EQ(bundle->LoadError().empty(), c.loads);
        // Lookups come after the checks of the unloaded state, because asking for a function would
        // load the code and spoil them.
        EXPECT_EQ(bundle->FunctionPointerForName("FixtureFactory") != nullptr, c.loads);
        EXPECT_EQ(bundle->FunctionPointerForName("NoSuchFunction"), nullptr);
        // The C library's, which the code depends on, is not the bundle's.
        EXPECT_EQ(bundle->FunctionPointerForName("abort"), nullptr);
    }
}

TEST(Bundle, LoadsItsCodeOnceHoweverOftenAndByWhomeverAsked) {
    quorlex::test::TempDir dir;
    const std::string path = dir.file("Once.bundle");
    ASSERT_TRUE(MakeFixtureBundle(path, {}));
    std::shared_ptr<Bundle> first = Bundle::Open(path);
    // The trailing slash is another spelling of the same folder; Folder() must drop it, and both
    // objects must end up with the same loaded code.
    std::shared_ptr<Bundle> second = Bundle::Open(path + "/");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->Folder(), path);

    // Several threads ask for the code of one bundle at once.
    std::vector<std::thread> threads;
    // Elements are char rather than bool because std::vector<bool> packs its elements into shared
    // words, and threads writing neighbouring ones would race. Separate chars may be written at
    // once.
    std::vector<char> loaded(8, 0);
    // The index is captured by value since the loop goes on changing it; the rest is by reference,
    // which holds because the threads are joined before anything leaves scope.
    for (std::size_t i = 0; i < loaded.size(); ++i)
        threads.emplace_back([&, i] { loaded[i] = first->LoadExecutable(); });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(loaded, std::vector<char>(loaded.size(), 1));
    EXPECT_TRUE(second->LoadExecutable());
    EXPECT_EQ(LoadCount(*first), 1);
    EXPECT_EQ(LoadCount(*second), 1);
    // Equal addresses show that both objects reach one copy of the code, not two copies that each
    // count 1.
    EXPECT_EQ(first->FunctionPointerForName("FixtureLoadCount"),
              second->FunctionPointerForName("FixtureLoadCount"));

    // The code stays when its bundles go: a function taken from it may still be called.
    const auto count =
        reinterpret_cast<CountFunction>(first->FunctionPointerForName("FixtureLoadCount"));
    first.reset();
    second.reset();
    EXPECT_EQ(count(), 1);
    // A new Bundle after the others are gone must find the code still loaded: a second load would
    // show as a count other than 1.
    std::shared_ptr<Bundle> later = Bundle::Open(path);
    EXPECT_EQ(LoadCount(*later), 1);
}

TEST(Bundle, FindsTheCodeThePropertyFileNamesInsideTheBundleOnly) {
    quorlex::test::TempDir dir;
    const std::string folder = dir.file("Lexhaus.bundle");
    const std::string inside = folder + "/Contents/Linux/";
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        std::string path;
    };
    // Only an absent key falls back to the folder's name. A key that is present but unusable, such
    // as an empty text or an integer, gives an empty path instead. Any name with a slash is
    // refused too, even "Linux/Lexhaus", which would not leave the bundle.
    const std::vector<Case> cases = {
        {"named", {"CFBundleExecutable = LexhausCore"}, inside + "LexhausCore.so"},
        {"not named: the folder's name", {"QVPlugInName = Lexhaus"}, inside + "Lexhaus.so"},
        {"a name with a folder", {"CFBundleExecutable = Linux/Lexhaus"}, ""},
        {"a way out of the bundle", {"CFBundleExecutable = ../../../Lexhaus"}, ""},
        {"the parent folder", {"CFBundleExecutable = .."}, ""},
        {"empty", {"CFBundleExecutable ="}, ""},
        {"too long", {"CFBundleExecutable = " + std::string(256, 'x')}, ""},
        {"not a text", {"CFBundleExecutable:integer = 7"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row rewrites the same folder, hence --force, so Open must read the property file as
        // it stands now and not answer from an earlier row.
        std::vector<std::string> args = {"--output", folder, "--force"};
        for (const std::string &line : c.lines) {
            args.push_back("--set");
            args.push_back(line);
        }
        ASSERT_TRUE(MakeBundle(args));
        std::shared_ptr<Bundle> bundle = Bundle::Open(folder);
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->ExecutablePath(), c.path);
        // Only refused names are tried for loading; the other rows check just the path, as no
        // module was put into the bundle.
        if (c.path.empty()) {
            EXPECT_FALSE(bundle->LoadExecutable());
        }
    }
}

TEST(Bundle, ServesFrameworksOfBothLayouts) {
    quorlex::test::TempDir dir;
    // The layout of plug-ins: Contents/Linux/<exe>.so, named by the property file.
    const std::string layered = dir.file("Orthovane.framework");
    ASSERT_TRUE(MakeBundle({"--output", layered, "--module", QUORLEX_FIXTURE_MODULE, "--executable",
                            "Orthovane", "--set", "CFBundleIdentifier = org.quorlex.orthovane"}));
    // A framework without a property file whose code stands at the top, named after it.
    const std::string flat = dir.file("Tallyweave.framework");
    ASSERT_TRUE(std::filesystem::create_directory(flat));
    // The copy has no .so suffix and no Contents folder around it, so the search has to try the
    // framework's bare name at the top.
    std::filesystem::copy_file(QUORLEX_FIXTURE_MODULE, flat + "/Tallyweave");

    struct Case {
        std::string folder;
        std::string code;
        std::string identifier;
    };
    const std::vector<Case> cases = {
        {layered, layered + "/Contents/Linux/Orthovane.so", "org.quorlex.orthovane"},
        {flat, flat + "/Tallyweave", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        std::shared_ptr<Bundle> bundle = Bundle::Open(c.folder);
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->ExecutablePath(), c.code);
        EXPECT_EQ(bundle->Identifier(), c.identifier);
        // The path is built from the folder alone: the flat framework has no Contents folder, yet
        // gets the same answer.
        EXPECT_EQ(bundle->PrivateFrameworksFolder(), c.folder + "/Contents/Frameworks");
        // Each framework holds its own file of the fixture module, so each is loaded separately
        // and counts 1 for itself.
        EXPECT_EQ(LoadCount(*bundle), 1);
    }
}

TEST(Bundle, TheBundleMadeByTheBuildFromATemplate) {
    // This bundle comes from the build rather than from MakeBundle, so the test depends on the
    // build having made it at the path in the macro.
    std::shared_ptr<Bundle> bundle = Bundle::Open(QUORLEX_FIXTURE_BUNDLE);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Identifier(), "org.quorlex.test.fixture");
    EXPECT_EQ(bundle->ExecutablePath(),
              std::string(QUORLEX_FIXTURE_BUNDLE) + "/Contents/Linux/FixtureModule.so");
    EXPECT_TRUE(bundle->LoadExecutable());
}

} // namespace
