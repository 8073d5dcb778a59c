// The bundle-writing tool: description lines and templates become property files, refused
// descriptions write nothing, and a bundle is replaced whole or not at all.
#include <gtest/gtest.h>

#include "FixtureBundles.h"
#include "platform/PropertyListReader.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quorlex::platform;
using fixture::MakeBundle;

namespace {

// Runs mkbundle as a separate program and judges it by what it leaves on disk. Accepted
// descriptions are read back with ReadPropertyListFile and compared value by value, with this
// helper giving the keys in the dictionary's own order. For refusals, a listing of the temporary
// directory shows that neither a bundle nor any working files were left. A bundle that already
// exists must survive a run without --force unchanged.
std::vector<std::string> Keys(const PropertyDictionary &dictionary) {
    std::vector<std::string> keys;
    for (const PropertyEntry &entry : dictionary)
        keys.push_back(entry.key);
    return keys;
}

// Names only, files and folders alike, without going into subfolders. A directory iterator gives
// no fixed order, so the names are sorted to be comparable with a literal list.
std::vector<std::string> Entries(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Mkbundle, WritesDescriptionLinesAsAPropertyFileInTheirOrder) {
    quorlex::test::TempDir dir;
    const std::string lines = dir.file("lines.txt");
    // The lines cover the whole notation: a comment and a blank line to be skipped, a type after a
    // colon (text when there is none), a slash for a key inside a dictionary, and a key given
    // twice.
    quorlex::test::WriteLines(lines,
                              {
                                  "# a provider plug-in",
                                  "QVPlugInName = Lexhaus & Söhne <1>",
                                  "",
                                  "QVPlugInLanguages/SpellingService:array = en_US, de_DE@1901",
                                  "QVPlugInVersion:integer = -3",
                                  "QVPlugInBlockBased:boolean = true",
                                  "QVPlugInLanguages/HyphenationService:array =",
                                  "Weight:real = 1.5",
                                  "Empty:dict =",
                                  "QVPlugInName = Lexhaus",
                              });
    const std::string bundle = dir.file("Lexhaus.bundle");
    ASSERT_TRUE(MakeBundle({"--output", bundle, "--properties", lines, "--set",
                            "QVPlugInServices:array = SpellingService"}));
    PropertyDictionary info;
    ASSERT_EQ(ReadPropertyListFile(bundle + "/Contents/Info.plist", info),
              PropertyListStatus::Read);
    // Keys stand in the order of their first appearance. QVPlugInName stays in front although its
    // last value comes at the end, both paths through QVPlugInLanguages share one dictionary, and
    // the --set line follows those of the file.
    EXPECT_EQ(Keys(info), (std::vector<std::string>{"QVPlugInName", "QVPlugInLanguages",
                                                    "QVPlugInVersion", "QVPlugInBlockBased",
                                                    "Weight", "Empty", "QVPlugInServices"}));
    EXPECT_EQ(*info.GetString("QVPlugInName"), "Lexhaus"); // given again: the new value
    const PropertyDictionary *languages = info.GetDictionary("QVPlugInLanguages");
    // An ASSERT rather than an EXPECT, because the pointer is dereferenced next and a null must
    // end the test here.
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(Keys(*languages),
              (std::vector<std::string>{"SpellingService", "HyphenationService"}));
    const PropertyArray *spelling = languages->GetArray("SpellingService");
    ASSERT_NE(spelling, nullptr);
    // "en_US, de_DE@1901" is split at the comma, and the blank after it belongs to neither
    // element.
    ASSERT_EQ(spelling->Size(), 2u);
    EXPECT_EQ(*spelling->GetString(1), "de_DE@1901");
    // Nothing after the equals sign makes an array without elements, not one that holds an empty
    // text.
    EXPECT_TRUE(languages->GetArray("HyphenationService")->Empty());
    EXPECT_EQ(*info.GetInteger("QVPlugInVersion"), -3);
    EXPECT_EQ(*info.GetBoolean("QVPlugInBlockBased"), true);
    // The reader has no kind of its own for a real number; the entry is kept under its key as
    // Other.
    EXPECT_EQ(info.Find("Weight")->Kind(), PropertyKind::Other);
    EXPECT_TRUE(info.GetDictionary("Empty")->Empty());
    // No code was given, so the bundle holds none.
    EXPECT_EQ(Entries(bundle + "/Contents"), std::vector<std::string>{"Info.plist"});

    // Special characters are written so that they read back as they were given.
    ASSERT_TRUE(MakeBundle({"--output", bundle, "--force", "--set", "Name = Lexhaus & Söhne <1>"}));
    ASSERT_EQ(ReadPropertyListFile(bundle + "/Contents/Info.plist", info),
              PropertyListStatus::Read);
    // The first description had no key "Name", so this value can only come from the second file,
    // although info is used again.
    EXPECT_EQ(*info.GetString("Name"), "Lexhaus & Söhne <1>");
}

TEST(Mkbundle, FillsATemplateAndNamesTheCodeAfterIt) {
    quorlex::test::TempDir dir;
    const std::string templ = dir.file("Info.plist.in");
    // The values try the edges of the @NAME@ notation: a lone @, an @ just before a real
    // placeholder, and a placeholder that no --define fills.
    quorlex::test::WriteLines(templ, {
                                         "<plist version=\"1.0\"><dict>",
                                         "<key>CFBundleExecutable</key><string>@EXE@</string>",
                                         "<key>Locale</key><string>de_DE@1901</string>",
                                         "<key>Mail</key><string>a@b@NAME@</string>",
                                         "<key>Unknown</key><string>@OTHER@</string>",
                                         "</dict></plist>",
                                     });
    const std::string bundle = dir.file("Templated.bundle");
    ASSERT_TRUE(MakeBundle({"--output", bundle, "--template", templ, "--define", "EXE=Core",
                            "--define", "NAME=Lexhaus", "--module", QUORLEX_FIXTURE_MODULE}));
    PropertyDictionary info;
    ASSERT_EQ(ReadPropertyListFile(bundle + "/Contents/Info.plist", info),
              PropertyListStatus::Read);
    EXPECT_EQ(*info.GetString("CFBundleExecutable"), "Core");
    EXPECT_EQ(*info.GetString("Locale"), "de_DE@1901");
    // In "a@b@NAME@" the first two @ enclose "b", which is not defined. The second @ must still be
    // able to open a placeholder: taking "@b@" as a unit would leave "NAME@" unfilled.
    EXPECT_EQ(*info.GetString("Mail"), "a@bLexhaus");
    EXPECT_EQ(*info.GetString("Unknown"), "@OTHER@");
    // No --executable was given, so the file name Core.so comes from the filled template. A module
    // named differently from CFBundleExecutable would not be found by Bundle.
    EXPECT_TRUE(std::filesystem::is_regular_file(bundle + "/Contents/Linux/Core.so"));
}

TEST(Mkbundle, RefusesBadDescriptionsAndWritesNothingThen) {
    quorlex::test::TempDir dir;
    const std::string bundle = dir.file("Refused.bundle");
    const std::string templ = dir.file("t.plist");
    // This file stays in the directory throughout, so "nothing written" means a listing of exactly
    // t.plist.
    std::ofstream(templ) << "<plist><dict/></plist>";
    struct Case {
        const char *name;
        std::vector<std::string> args;
    };
    // Some cases are refused for a value that does not fit its type, such as 1.0 for an integer or
    // Yes for a boolean. Others fail on structure: "Table//Key" has an empty part, and "A/B" needs
    // A to be a dictionary after it was set to a text. The character 0x01 cannot stand in an XML
    // 1.0 document at all.
    const std::vector<Case> cases = {
        {"no =", {"--set", "QVPlugInName Lexhaus"}},
        {"not an integer", {"--set", "Version:integer = 1.0"}},
        {"not a boolean", {"--set", "Update:boolean = Yes"}},
        {"a dictionary with a value", {"--set", "Table:dict = x"}},
        {"an unknown type", {"--set", "Table:list = x"}},
        {"an empty key", {"--set", "Table//Key = x"}},
        {"a path through a text", {"--set", "A = x", "--set", "A/B = y"}},
        {"a control character", {"--set", std::string("A = a\x01")}},
        {"a template and lines", {"--template", templ, "--set", "A = x"}},
        {"a missing template", {"--template", dir.file("missing.plist")}},
        {"a code name with a folder", {"--executable", "a/b", "--module", QUORLEX_FIXTURE_MODULE}},
        {"an unknown option", {"--frobnicate"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--output", bundle};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_FALSE(MakeBundle(args));
        // Lists the parent directory and not just the bundle's path, so that working files left
        // beside it would show as well. It is checked after every case, which ties a leftover to
        // the case that made it.
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"t.plist"});
    }
    // The description is good in both of these; what is refused is an output folder without an
    // extension, and then a call without any output.
    EXPECT_FALSE(MakeBundle({"--output", dir.file("NoExtension"), "--set", "A = x"}));
    EXPECT_FALSE(MakeBundle({"--set", "A = x"}));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"t.plist"});
}

TEST(Mkbundle, ReplacesOnlyABundleAndOnlyWhenAsked) {
    quorlex::test::TempDir dir;
    const std::string bundle = dir.file("Kept.bundle");
    ASSERT_TRUE(MakeBundle({"--output", bundle, "--set", "Version = 1"}));
    EXPECT_FALSE(MakeBundle({"--output", bundle, "--set", "Version = 2"}));
    PropertyDictionary info;
    // The exit status alone would not show a bundle that was changed before the refusal, so the
    // old value is read back.
    ASSERT_EQ(ReadPropertyListFile(bundle + "/Contents/Info.plist", info),
              PropertyListStatus::Read);
    EXPECT_EQ(*info.GetString("Version"), "1");

    ASSERT_TRUE(MakeBundle({"--output", bundle, "--force", "--set", "Version = 3"}));
    ASSERT_EQ(ReadPropertyListFile(bundle + "/Contents/Info.plist", info),
              PropertyListStatus::Read);
    EXPECT_EQ(*info.GetString("Version"), "3");

    // A folder that is no bundle is never replaced, even when asked.
    const std::string other = dir.file("Documents.folder");
    std::filesystem::create_directory(other);
    std::ofstream(other + "/letter.txt") << "keep me";
    EXPECT_FALSE(MakeBundle({"--output", other, "--force", "--set", "A = x"}));
    EXPECT_EQ(Entries(other), std::vector<std::string>{"letter.txt"});
    // Nothing of the work is left beside the bundles.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"Documents.folder", "Kept.bundle"}));
}

TEST(Mkbundle, ExplainsItself) { EXPECT_TRUE(quorlex::test::RunTool("mkbundle", "--help")); }

} // namespace
