// mkths refuses malformed sources with the file, the line and a non-zero exit, never leaves a
// half-written file behind, checks the thesaurus against its index, and reports what it cut.

#include <gtest/gtest.h>

#include <dirent.h>
#include <set>
#include <string>
#include <vector>

#include "ThesaurusFixture.h"
#include "engine/thesaurus/english.h"

namespace quorlex::test {
namespace {

// Collects the entry names of a directory for comparison as a set, so the order in which readdir
// returns them does not matter. Names that begin with a dot are skipped, which drops "." and "..".
// A directory that cannot be opened gives an empty set, which differs from the non-empty sets the
// tests expect.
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

// Each case plants one error in otherwise small sources and runs mkths over a directory of its
// own. The refusal is checked by exit code, by the position in the message, and by what is in the
// directory afterwards.
TEST(Mkths, RefusesMalformedSourcesWithTheirLine) {
    TempDir dir;
    const std::string phon = MakeEnglishPhonetics(dir);
    struct Case {
        std::string name;
        // Each vector holds the lines of one source file. An empty idx or exc means that the file
        // is not written at all.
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
        // Control characters: byte 16 joins alternatives and byte 8 the parts of a pair in
        // the engine's words; U+0080-U+009F stand for escapes.
        {"byte 16 in a term", {"UTF-8", "dog|1", "(noun)|ho\x10und"}, {}, {}, "th.dat:3:"},
        {"byte 8 in a term",
         {"UTF-8", "dog|1",
          "(noun)|hound|\x08"
          "cur"},
         {},
         {},
         "th.dat:3:"},
        {"byte 1 in a headword", {"UTF-8", "d\x01og|1", "(noun)|hound"}, {}, {}, "th.dat:2:"},
        {"a tab in a text", {"UTF-8", "dog|1", "(noun) a\tdog|hound"}, {}, {}, "th.dat:3:"},
        {"U+0085 in a term", {"UTF-8", "dog|1", "(noun)|ho\xC2\x85und"}, {}, {}, "th.dat:3:"},
        {"byte 16 in an exception",
         {"UTF-8", "dog|1", "(noun)|hound"},
         {},
         {"went go", "ga\x10ve give"},
         "verb.exc:2:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The phonetics file stays in the outer directory, so this one holds only the files of the
        // current case and its listing can be compared exactly.
        TempDir work;
        WriteLines(work.file("th.dat"), c.dat);
        // The index is not named on the command line: mkths finds th.idx beside th.dat by itself,
        // as the two index cases show.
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
        // A refused source exits with 1, while a command line without an output path exits with 2
        // in the next test. The exact value tells a rejected source from a wrong call.
        EXPECT_EQ(RunMkths(args + work.file("th.dat") + " " + work.file("out.ths"), &out), 1);
        EXPECT_NE(out.find(c.where), std::string::npos) << out;
        EXPECT_EQ(ReadBytes(work.file("out.ths")), "old\n");
        // The sets must be equal, so a temporary file left behind by the failed run fails the test
        // just as a missing source would.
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
    const std::string longword(64, 'x');
    // Every limit is hit by its own item: the 64-byte term is one byte over 63, "dog" repeats its
    // headword, "(verb)|chase" is the third meaning where two are allowed, the Cyrillic term is
    // not in the code page, and the last headword has 70 bytes.
    const std::vector<std::string> dat = {"UTF-8",
                                          "dog|3",
                                          "(noun)|hound|" + longword + "|dog",
                                          "(noun)|cur",
                                          "(verb)|chase",
                                          "cat|1",
                                          "(noun)|feline|кот",
                                          std::string(70, 'y') + "|1",
                                          "(noun)|long"};
    WriteLines(dir.file("th.dat"), dat);
    // The index needs the byte offset of each headword line, so the sizes of the lines before it
    // are added up, plus one for each newline. "cat" follows five lines of 6, 6, 82, 11 and 13
    // bytes and starts at 118. Computing the offsets keeps the index right when a source line is
    // edited.
    std::size_t cat = 0, yyy = 0;
    for (std::size_t i = 0; i < 5; ++i)
        cat += dat[i].size() + 1;
    for (std::size_t i = 0; i < 7; ++i)
        yyy += dat[i].size() + 1;
    // The index describes the source and not the output, so it counts three headwords and lists
    // the overlong one, although that one is cut.
    WriteLines(dir.file("th.idx"), {"UTF-8", "3", "dog|6", "cat|" + std::to_string(cat),
                                    std::string(70, 'y') + "|" + std::to_string(yyy)});
    std::string out;
    ASSERT_EQ(RunMkths("--max-meanings 2 --phon " + phon + " " + dir.file("th.dat") + " " +
                           dir.file("out.ths"),
                       &out),
              0)
        << out;
    for (const char *cut :
         {"1 terms over 63 bytes", "1 headwords over 63 bytes",
          "1 terms and 0 headwords the code page lacks", "1 terms equal to their headword",
          "1 meanings beyond the maximum of 2"})
        EXPECT_NE(out.find(cut), std::string::npos) << cut << "\n" << out;
    // Here the phonetics file was made in the same directory, so en.phon belongs to the expected
    // listing.
    EXPECT_EQ(Files(dir.path()), (std::set<std::string>{"en.phon", "th.dat", "th.idx", "out.ths"}));
    OpenThesaurus o(phon, dir.file("out.ths"));
    ASSERT_NE(o.thes, nullptr) << o.status;
    // The limit given on the command line is stored in the compiled file and read back on opening.
    EXPECT_EQ(o.thes->max_meanings, 2u);
    const LookupText dog = Look(o.thes, "dog");
    ASSERT_EQ(dog.count, 2u);
    // The first index is the meaning and the second the relation, where 0 holds the terms without
    // a relation tag. Only "hound" is left of the three terms in the source.
    EXPECT_EQ(dog.lists[0][0], (std::vector<std::string>{"hound"}));
    EXPECT_EQ(Look(o.thes, "cat").lists[0][0], (std::vector<std::string>{"feline"}));
    EXPECT_FALSE(o.thes->coded); // no meaning has a text
    // Usage errors.
    EXPECT_EQ(RunMkths("--phon " + phon + " " + dir.file("th.dat"), &out), 2);
    // Both paths are given here, so the call is complete and the exit code is 1, not the 2 of the
    // call above that lacks the output path.
    EXPECT_EQ(RunMkths("--max-meanings 0 --phon " + phon + " a b", &out), 1);
    EXPECT_EQ(RunMkths("--help", &out), 0);
    EXPECT_NE(out.find("usage: mkths"), std::string::npos);
}

TEST(Mkths, RefusesAControlCharacterInTheWordList) {
    TempDir dir;
    const std::string phon = MakeEnglishPhonetics(dir);
    WriteLines(dir.file("th.dat"), {"UTF-8", "dog|1", "(noun)|hound"});
    WriteLines(dir.file("words.txt"), {"dogs", "ho\x10unds"});
    std::string out;
    EXPECT_EQ(RunMkths("--phon " + phon + " --words " + dir.file("words.txt") + " " +
                           dir.file("th.dat") + " " + dir.file("out.ths"),
                       &out),
              1);
    EXPECT_NE(out.find("words.txt:2:"), std::string::npos) << out;
}

// The store holds a base's truly irregular forms: a listed form beside which the rules make a
// regular one leads to its base only, and the base keeps its regular form.
TEST(Mkths, StoresOnlyTrulyIrregularFormsOfABase) {
    TempDir dir;
    const std::string phon = MakeEnglishPhonetics(dir);
    // "mouse" gets a verb sense on purpose, since that decides how "mouses" in the word list is
    // understood. "child", "go", "spell" and "cancel" are no headwords, yet the cases below expect
    // their forms in the store.
    WriteLines(dir.file("th.dat"),
               {"UTF-8", "brother|1", "(noun)|sibling", "mouse|2", "(noun)|rodent", "(verb)|hunt",
                "show|1", "(verb)|display", "lie|1", "(verb)|recline"});
    WriteLines(dir.file("noun.exc"), {"brethren brother", "children child", "mice mouse"});
    WriteLines(dir.file("verb.exc"), {"cancelled cancel", "gone go", "lain lie", "lay lie",
                                      "shown show", "spelt spell", "went go"});
    // These words decide which listed forms count as variants. "brothers", "canceled", "spelled"
    // and "lied" show that the rules make a real word for the base. "childs" and "goed" are left
    // out, so "children" and "went" stay truly irregular.
    WriteLines(dir.file("words.txt"),
               {"brothers", "mouses", "canceled", "cancelled", "showed", "spelled", "lied"});
    std::string out;
    // No index is written for this source, hence --no-idx. The exception directory holds only a
    // noun and a verb list, and the run must still succeed.
    ASSERT_EQ(RunMkths("--phon " + phon + " --no-idx --exceptions " + dir.path() + " --words " +
                           dir.file("words.txt") + " " + dir.file("th.dat") + " " +
                           dir.file("out.ths"),
                       &out),
              0)
        << out;
    // The four are "brethren", "cancelled", "spelt" and "lay". "shown" and "lain" are not among
    // them: they stand beside a regular past but remain the participles of their bases.
    EXPECT_NE(out.find("(4 variants beside a regular form)"), std::string::npos) << out;
    OpenThesaurus o(phon, dir.file("out.ths"));
    ASSERT_NE(o.thes, nullptr) << o.status;
    struct Case {
        std::string word;
        // A kind as named leads from a base to its form, and the same kind plus 1 leads from the
        // form back to the base. With MER_EN_PAST "go" gives "went"; "lay" gives "lie" with
        // MER_EN_PAST + 1.
        std::uint32_t kind;
        std::string expected; // "(none)" when the store has nothing
    };
    // Both directions are asked because they can differ: "brethren" must find "brother", while
    // "brother" must find no plural. If the store gave one, the variant would displace the regular
    // "brothers" when related words are inflected.
    const std::vector<Case> cases = {
        // A variant beside a regular form leads to its base; the base has no form of the kind.
        {"brethren", MER_EN_PLURAL + 1, "brother"},
        {"brother", MER_EN_PLURAL, "(none)"},
        {"spelt", MER_EN_PAST + 1, "spell"},
        {"spelt", MER_EN_PAST_PARTICIPLE + 1, "spell"},
        {"spell", MER_EN_PAST_BOTH, "(none)"},
        {"cancelled", MER_EN_PAST + 1, "cancel"},
        {"cancel", MER_EN_PAST_BOTH, "(none)"},
        // A participle beside a regular past is the base's participle, and no past.
        {"shown", MER_EN_PAST_PARTICIPLE + 1, "show"},
        {"shown", MER_EN_PAST + 1, "(none)"},
        {"show", MER_EN_PAST_PARTICIPLE, "shown"},
        {"show", MER_EN_PAST_BOTH, "(none)"},
        {"lain", MER_EN_PAST_PARTICIPLE + 1, "lie"},
        {"lay", MER_EN_PAST + 1, "lie"},
        {"lay", MER_EN_PAST_PARTICIPLE + 1, "(none)"},
        {"lie", MER_EN_PAST_PARTICIPLE, "lain"},
        {"lie", MER_EN_PAST, "(none)"},
        // Truly irregular forms: the rules make no word ("childs", "goed").
        {"child", MER_EN_PLURAL, "children"},
        {"children", MER_EN_PLURAL + 1, "child"},
        {"go", MER_EN_PAST, "went"},
        {"go", MER_EN_PAST_PARTICIPLE, "gone"},
        // The "s" form of a base with a verb sense may be its third person only.
        {"mouse", MER_EN_PLURAL, "mice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word + " " + std::to_string(c.kind));
        char got[64];
        const std::uint32_t kind =
            mer_thes_store_lookup(&o.thes->store, c.word.c_str(), c.kind, got, sizeof got);
        // The buffer is read only when a kind was found, so a miss is reported as "(none)" and not
        // as whatever the buffer holds.
        EXPECT_EQ(kind == MER_STORE_NONE ? "(none)" : std::string(got), c.expected);
    }
}

} // namespace
} // namespace quorlex::test
