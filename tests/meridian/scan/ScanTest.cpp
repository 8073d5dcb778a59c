// The dictionary-folder scan: the file-name grammar, the file kinds, the languages offered per
// service, the files' own folders and links that are not followed. Each test scans a tree of
// zero-byte files with a provider of its own; the process-wide tables are left to the
// instance tests.
#include "IDictionary.h"
#include "IDictionarySet.h"
#include "ScanFixture.h"
#include "core/ServiceTypes.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MeridianLanguageFiles.h"
#include "meridian/MeridianProvider.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quorlex {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Scans small trees of empty files and checks which language numbers, file lists and dictionary
// sets the provider derives from the names and folders alone. The fixture makes the provider on
// first use, so a test lays out its files first, and one that changes the tree drops the provider
// before it asks again. Languages and Names turn the provider's answers into plain vectors, which
// are compared whole, order included. The later tests compare pointers instead, to show that sets
// and scan results are kept and shared.
class ScanTest : public test::ScanFixture {
protected:
    std::vector<unsigned short> Languages(unsigned short type) {
        std::vector<unsigned short> out;
        Provider().GetLanguages(out, type);
        return out;
    }
    std::vector<std::string> Names(unsigned short language, unsigned kind) {
        std::vector<std::string> names;
        // A language without any files gives null here and an empty list to the caller, the same
        // as a language that lacks this kind.
        if (const MeridianLanguageFiles *files = Provider().GetLanguageFiles(language)) {
            for (const MeridianFile &file : files->GetFiles(kind))
                names.push_back(file.GetName());
        }
        return names;
    }
};

typedef std::vector<unsigned short> Numbers;

TEST_F(ScanTest, TheDictionaryFolderLiesBelowTheRootsProviders) {
    EXPECT_EQ(Provider().GetFolder().GetPath(), Folder());
    EXPECT_TRUE(Languages(0).empty()); // a missing folder offers nothing
}

TEST_F(ScanTest, FileNamesMakeLanguagesAndKinds) {
    struct Case {
        const char *name;
        std::vector<std::string> files;
        // The service asked: 0 is spelling, 1 hyphenation, 2 thesaurus and 3 user dictionaries.
        unsigned short type;
        Numbers languages;
    };
    // Each row gives the exact list, in ascending order. In the row with every kind, grm.clx
    // brings 3 and 44 and swd.hsp brings 8, while the .hyp, .ths and .env files add nothing to
    // spelling. A variant in a pattern folder brings its base too, so grm1996a.lex gives 3 and 43,
    // but the 20050401 release of 1901 gives 41 alone.
    const Case cases[] = {
        {"main lexicon by code", {"usa.lex"}, 0, {2}},
        {"code in capitals", {"USA03.lex"}, 0, {2}},
        {"extension in capitals", {"usa.LEX"}, 0, {}},
        {"no extension", {"usa"}, 0, {}},
        {"unknown extension", {"usa.txt", "usa.lex~"}, 0, {}},
        {"two-character stem", {"us.lex"}, 0, {}},
        {"unknown code", {"xyz.lex"}, 0, {}},
        {"every kind", {"grm.clx", "frn.hyp", "itl.ths", "spn.env", "swd.hsp"}, 0, {3, 8, 44}},
        {"hyphenation", {"frn.hyp"}, 1, {4}},
        {"thesaurus", {"itl.ths"}, 2, {6}},
        {"user dictionaries answer the spelling list", {"grm.lex", "frn.env"}, 3, {3, 44}},
        {"German of pattern 0 is the engine's German", {"grm.lex"}, 0, {3, 44}},
        {"an FCA file alone offers nothing", {"usa.fca"}, 0, {}},
        {"orthography variant and its base", {"NC-L3S4PNTX/grm1996a.lex"}, 0, {3, 43}},
        {"a variant the table lacks drops the file", {"NC-L3S4PNTX/spn1996a.lex"}, 0, {}},
        {"Brazilian orthography", {"NC-L3S4PNTX/brzORTHx.lex"}, 0, {13, 50}},
        {"Dutch 1995", {"NC-L3S4PNTX/dut1995x.hyp"}, 1, {11, 45}},
        {"German 1901 of the 2005 release is de", {"NC-L3S4R8PNTX/grm190120050401.hyp"}, 1, {41}},
        {"German 1901 of another release", {"NC-L3S4R8PNTX/grm190120060101.hyp"}, 1, {3, 42}},
        {"pattern 1 needs seven characters", {"NC-L3S4PNTX/grm199.lex"}, 0, {}},
        {"pattern 0 folder, any depth", {"NC-L3PNTX/a/b/usa.lex"}, 0, {2}},
        {"other folders are not read", {"Other/usa.lex"}, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old tree and the old provider both go before the new files are laid out, otherwise a
        // case could be answered from the files of the one before. On the first round the folder
        // does not exist yet, which remove_all accepts.
        fs::remove_all(Folder());
        provider.reset();
        Touch(c.files);
        EXPECT_EQ(Languages(c.type), c.languages);
    }
}

TEST_F(ScanTest, AnFcaFileIsKeptWithItsLanguage) {
    Touch({"usa.fca", "usa.hyp"});
    // Kind 7 is the .fca file. It is listed for language 2, but that language is offered for
    // hyphenation only, because of usa.hyp.
    EXPECT_EQ(Names(2, 7), (std::vector<std::string>{"usa.fca"}));
    EXPECT_EQ(Languages(1), Numbers{2});
    EXPECT_TRUE(Languages(0).empty());
}

TEST_F(ScanTest, TheEnglishHyphenationFileOfChoiceComesFirst) {
    Touch({"usa01.hyp", "usa37.hyp", "usa99.hyp"});
    // Kind 3 is hyphenation. usa37.hyp moves to the front although usa01.hyp sorts before it, and
    // the others stay in name order.
    EXPECT_EQ(Names(2, 3), (std::vector<std::string>{"usa37.hyp", "usa01.hyp", "usa99.hyp"}));
    provider.reset();
    fs::remove_all(Folder());
    Touch({"usa01.hyp", "USA37.hyp"});
    EXPECT_EQ(Names(2, 3), (std::vector<std::string>{"USA37.hyp", "usa01.hyp"}));
    EXPECT_TRUE(IsPreferredHyphenationFile("Usa37.HYP", 3, 2));
    // The same file name is no preference for language 6, so the rule depends on the language as
    // well as the name.
    EXPECT_FALSE(IsPreferredHyphenationFile("usa37.hyp", 3, 6));
}

TEST_F(ScanTest, EachFileKeepsTheFolderItWasFoundIn) {
    Touch({"NC-L3PNTX/usa.clx", "usa.lex"});
    const MeridianLanguageFiles *files = Provider().GetLanguageFiles(2);
    ASSERT_NE(files, nullptr);
    // Kind 1 holds the .clx files and kind 2 the .lex files.
    const std::vector<MeridianFile> cores = files->GetFiles(1);
    const std::vector<MeridianFile> mains = files->GetFiles(2);
    ASSERT_EQ(cores.size(), 1u);
    ASSERT_EQ(mains.size(), 1u);
    EXPECT_EQ(cores[0].GetPath().GetPath(), Folder() + "/NC-L3PNTX/usa.clx");
    EXPECT_EQ(mains[0].GetPath().GetPath(), Folder() + "/usa.lex");
    // The language has one folder of its own, here the pattern folder, although usa.lex lies above
    // it. A file's location must therefore be taken from the file and not built from this folder.
    EXPECT_EQ(files->GetFolder().GetPath(), Folder() + "/NC-L3PNTX");
}

TEST_F(ScanTest, LinksToFoldersAreNotFollowed) {
    Touch({"NC-L3PNTX/usa.lex"});
    // A loop inside a pattern folder and a linked pattern folder.
    fs::create_directory_symlink(Folder() + "/NC-L3PNTX", Folder() + "/NC-L3PNTX/loop");
    fs::create_directories(root.file("elsewhere"));
    test::WriteText(root.file("elsewhere/frn.lex"), "");
    // The link bears a valid pattern folder name, so following it would add French, 4, to the
    // spelling list.
    fs::create_directory_symlink(root.file("elsewhere"), Folder() + "/NC-L3S4PNTX");
    // A link to a file is read like the file.
    test::WriteText(root.file("grm.hyp"), "");
    fs::create_symlink(root.file("grm.hyp"), Folder() + "/grm.hyp");
    EXPECT_EQ(Languages(0), Numbers{2});
    // The linked grm.hyp counts as German hyphenation, under both 3 and 44.
    EXPECT_EQ(Languages(1), (Numbers{3, 44}));
}

TEST_F(ScanTest, DictionarySetsAreCachedPerTypeAndLanguage) {
    Touch({"usa.clx", "frn.hyp"});
    IDictionarySet *set = Provider().GetDictionarySet(0, 2);
    ASSERT_NE(set, nullptr);
    // The second request must give the same object, not an equal one.
    EXPECT_EQ(Provider().GetDictionarySet(0, 2), set);
    EXPECT_EQ(set->GetLanguage(), 2);
    EXPECT_EQ(Provider().GetDictionarySet(0, 4), nullptr); // hyphenation only
    EXPECT_NE(Provider().GetDictionarySet(1, 4), nullptr);
    EXPECT_EQ(Provider().GetDictionarySet(3, 2), nullptr); // no phonetic data
    // The list keeps one place for each language asked, with null for the unknown 999, so a caller
    // can match answers to requests by position.
    const std::vector<IDictionarySet *> list = Provider().GetDictionarySetList(0, {2, 999});
    EXPECT_EQ(list, (std::vector<IDictionarySet *>{set, nullptr}));
    std::vector<IDictionarySet *> out;
    Provider().GetDictionarySets(0, {2}, out);
    EXPECT_EQ(out, std::vector<IDictionarySet *>{set});
}

TEST_F(ScanTest, ThreadsAskingAtOnceShareTheOneScan) {
    Touch({"usa.lex", "frn.hyp", "NC-L3S4PNTX/grm1996a.lex"});
    // Made before the threads start, because the fixture's lazy creation takes no lock.
    MeridianProvider &provider = Provider();
    const auto answers = test::AskAtOnce(8, [&provider] {
        // The address of the list and the pointer to the files are returned, so equal answers mean
        // shared results and not merely equal contents.
        return std::make_pair(&provider.GetLanguageList(kServiceTypeSpelling),
                              provider.GetLanguageFiles(kMerLanguageEnglishUS));
    });
    // usa.lex gives US English, and grm1996a.lex gives German and its variant 43. frn.hyp appears
    // only in the hyphenation list checked at the end.
    EXPECT_EQ(*answers.front().first, (Numbers{kMerLanguageEnglishUS, kMerLanguageGermanDE, 43}));
    EXPECT_NE(answers.front().second, nullptr);
    for (std::size_t t = 1; t < answers.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(answers[t], answers.front());
    }
    EXPECT_EQ(Languages(kServiceTypeHyphenation), Numbers{4});
}

} // namespace
} // namespace quorlex
