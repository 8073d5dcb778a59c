// mkths refuses malformed sources with the file, the line and a non-zero exit, never leaves a
// half-written file behind, checks the thesaurus against its index, and reports what it cut.

#include <gtest/gtest.h>

#include <dirent.h>
#include <set>
#include <string>
#include <vector>

#include "ThesaurusFixture.h"

namespace quorlex::test {
namespace {

// Runs mkths on small sources in temporary directories and checks its exit code, its message and
// the files it leaves. The first test feeds it a table of bad inputs, one directory per case, with
// an older output in place that must survive. The second compiles a source that breaks several
// limits at once, compares the report with what was dropped, then opens the result and looks its
// words up. Files returns the names in a directory as a set, without those that begin with a dot,
// so a leftover shows up as an extra name; a directory that cannot be opened gives an empty set.
std::set<std::string> Files(const std::string &dir) {
    std::set<std::string> out;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                out.insert(e->d_name);
        closedir(d);
    }
    return out;
}

TEST(Mkths, RefusesMalformedSourcesWithTheirLine) {
    TempDir dir;
    const std::string phon = MakeEnglishPhonetics(dir);
    struct Case {
        std::string name;
        std::vector<std::string> dat, idx, exc;
        std::string where; // "file:line:" in the message
    };
    const std::vector<Case> cases = {
        {"unknown encoding", {"KOI8-R", "dog|1", "(noun)|hound"}, {}, {}, "th.dat:1:"},
        {"headword without count", {"UTF-8", "dog", "(noun)|hound"}, {}, {}, "th.dat:2:"},
        {"count not a number", {"UTF-8", "dog|one", "(noun)|hound"}, {}, {}, "th.dat:2:"},
        {"meanings missing", {"UTF-8", "dog|2", "(noun)|hound"}, {}, {}, "th.dat:4:"},
        {"unknown part of speech", {"UTF-8", "dog|1", "(nounn)|hound"}, {}, {}, "th.dat:3:"},
        {"no part of speech", {"UTF-8", "dog|1", "hound|cur"}, {}, {}, "th.dat:3:"},
        {"meaning without terms",
         {"UTF-8", "cat|1", "(noun)|x", "dog|1", "(noun)"},
         {},
         {},
         "th.dat:5:"},
        {"empty term", {"UTF-8", "dog|1", "(noun)|hound||cur"}, {}, {}, "th.dat:3:"},
        {"not UTF-8", {"UTF-8", "dog|1", "(noun)|h\xFFund"}, {}, {}, "th.dat:3:"},
        {"index count",
         {"UTF-8", "dog|1", "(noun)|hound"},
         {"UTF-8", "2", "dog|6"},
         {},
         "th.idx:2:"},
        {"index offset",
         {"UTF-8", "dog|1", "(noun)|hound"},
         {"UTF-8", "1", "dog|7"},
         {},
         "th.idx:3:"},
        {"exception line",
         {"UTF-8", "dog|1", "(noun)|hound"},
         {},
         {"went go", "gone"},
         "verb.exc:2:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work;
        WriteLines(work.file("th.dat"), c.dat);
        // No option names the index; mkths finds it beside the source by its name, so writing the
        // file is enough to have it checked.
        if (!c.idx.empty())
            WriteLines(work.file("th.idx"), c.idx);
        std::string args = "--phon " + phon + " ";
        if (!c.exc.empty()) {
            WriteLines(work.file("verb.exc"), c.exc);
            args += "--exceptions " + work.path() + " ";
        }
        // An older output stays as it was.
        WriteLines(work.file("out.ths"), {"old"});
        std::string out;
        EXPECT_EQ(RunMkths(args + work.file("th.dat") + " " + work.file("out.ths"), &out), 1);
        EXPECT_NE(out.find(c.where), std::string::npos) << out;
        EXPECT_EQ(ReadBytes(work.file("out.ths")), "old\n");
        // Just the inputs of the case and the old output may remain.
        std::set<std::string> expected = {"th.dat", "out.ths"};
        if (!c.idx.empty())
            expected.insert("th.idx");
        if (!c.exc.empty())
            expected.insert("verb.exc");
        EXPECT_EQ(Files(work.path()), expected);
    }
}

TEST(Mkths, WritesTheFileAndReportsWhatItCut) {
    TempDir dir;
    const std::string phon = MakeEnglishPhonetics(dir);
    // One byte over the limit of 63, so the term is dropped and counted in the report.
    const std::string longword(64, 'x');
    const std::vector<std::string> dat = {"UTF-8",
                                          "dog|3",
                                          "(noun)|hound|" + longword + "|dog",
                                          "(noun)|cur",
                                          "(verb)|chase",
                                          "cat|1",
                                          "(noun)|feline|кот"};
    WriteLines(dir.file("th.dat"), dat);
    // Adds up the five lines before "cat|1", with one byte for each newline: 6 + 6 + 82 + 11 + 13
    // = 118.
    std::size_t cat = 0;
    for (std::size_t i = 0; i < 5; ++i)
        cat += dat[i].size() + 1;
    WriteLines(dir.file("th.idx"), {"UTF-8", "2", "dog|6", "cat|" + std::to_string(cat)});
    std::string out;
    ASSERT_EQ(RunMkths("--max-meanings 2 --phon " + phon + " " + dir.file("th.dat") + " " +
                           dir.file("out.ths"),
                       &out),
              0)
        << out;
    // The long term, the Cyrillic one, "dog" under its own headword and the third meaning of "dog"
    // account for one count each.
    for (const char *cut :
         {"1 terms over 63 bytes", "1 terms and 0 headwords the code page lacks",
          "1 terms equal to their headword", "1 meanings beyond the maximum of 2"})
        EXPECT_NE(out.find(cut), std::string::npos) << cut << "\n" << out;
    // The phonetics file is in the list because it was made in this same directory.
    EXPECT_EQ(Files(dir.path()), (std::set<std::string>{"en.phon", "th.dat", "th.idx", "out.ths"}));
    OpenThesaurus o(phon, dir.file("out.ths"));
    ASSERT_NE(o.thes, nullptr) << o.status;
    EXPECT_EQ(o.thes->max_meanings, 2u);
    const LookupText dog = Look(o.thes, "dog");
    // The verb meaning came third and fell to --max-meanings 2.
    ASSERT_EQ(dog.count, 2u);
    EXPECT_EQ(dog.lists[0][0], (std::vector<std::string>{"hound"}));
    EXPECT_EQ(Look(o.thes, "cat").lists[0][0], (std::vector<std::string>{"feline"}));
    EXPECT_FALSE(o.thes->coded); // no meaning has a text
    // Usage errors.
    EXPECT_EQ(RunMkths("--phon " + phon + " " + dir.file("th.dat"), &out), 2);
    EXPECT_EQ(RunMkths("--max-meanings 0 --phon " + phon + " a b", &out), 1);
    EXPECT_EQ(RunMkths("--help", &out), 0);
    EXPECT_NE(out.find("usage: mkths"), std::string::npos);
}

} // namespace
} // namespace quorlex::test
