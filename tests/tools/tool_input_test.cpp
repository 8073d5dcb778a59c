// The dictionary tools against bad input: a file that is not UTF-8 or not text at all, an empty
// list, a line far too long to be a word, an output folder that is missing. Each must fail with
// exit status 1 and one readable line that names the file (and the line where one is at fault),
// and leave no output behind.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

using namespace quorlex::test;

namespace {

struct ToolRun {
    int status = -1; // the tool's exit status
    std::string output;
};

// Gathers both output streams in one string. The capture file lives in a folder of its own, so it
// never appears among the files the test inspects, and it is read before that folder is removed on
// return.
ToolRun RunCaptured(const std::string &tool, const std::string &args) {
    TempDir dir;
    const std::string out = dir.file("out.txt");
    const std::string cmd = "'" + ToolPath(tool) + "' " + args + " > '" + out + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    ToolRun r;
    // std::system gives a wait status, not an exit code. A run ended by a signal becomes -1 here,
    // or 128 plus the signal number if the shell reports it, so a crash is not mistaken for the
    // expected 1.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(out);
    std::ostringstream s;
    s << in.rdbuf();
    r.output = s.str();
    return r;
}

// One line of printable text (UTF-8 above 0x7F is allowed, control bytes are not).
bool OneReadableLine(const std::string &text) {
    // The final line feed is required here and left out of the loop below. A line feed earlier in
    // the text counts as a control byte there, so "a\nb\n" is refused as two lines.
    if (text.empty() || text.back() != '\n')
        return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F)
            return false;
    return true;
}

} // namespace

// Builds the bad inputs in one folder, lists a tool call for each fault, then puts every call
// through the same checks.
TEST(ToolInput, BadInputFailsWithOneReadableLine) {
    TempDir dir;
    // Quotes a path for the shell; the path itself must hold no single quote.
    const auto q = [](const std::string &p) { return "'" + p + "'"; };
    // A rules file from the source tree, used where the output folder is meant to be the only
    // fault.
    const std::string rules = std::string(QUORLEX_SOURCE_DIR) + "/tools/mkphon/english.rules";
    // The bytes 0xFF and 0xFE never occur in UTF-8. They stand on the second line, so the message
    // must say 2.
    WriteBytes(dir.file("text-bad.txt"), "a fine line\nthen \xff\xfe bytes\n");
    // The length is given because the data holds null bytes, at which a plain literal would end.
    // The literal is split since the E would otherwise be read as a further hex digit of \x7f.
    WriteBytes(dir.file("binary.txt"), std::string("\x7f"
                                                   "ELF\x02\x01\x01\0\0\0",
                                                   10));
    WriteBytes(dir.file("empty.txt"), "");
    WriteBytes(dir.file("blank.txt"), "\n\n\n");
    // 1 << 20 is 1048576, the byte count expected in the message; the line feed is not counted.
    WriteBytes(dir.file("long.txt"), std::string(1 << 20, 'a') + "\n");
    WriteBytes(dir.file("words-bad.txt"), "apple\npear\nqu\xe9nce\n");
    // Holds several control bytes; the message must name the first, \x01.
    WriteBytes(dir.file("value-binary.txt"), "apple\tx\x01\x02\x7f\n");
    // One word of 21 letters, above the 15 that the expected message gives as the limit, so no
    // word remains.
    WriteBytes(dir.file("only-long-words.txt"), "abcdefghijklmnopqrstu\n");
    WriteBytes(dir.file("words.txt"), "apple\npear\n");
    WriteBytes(dir.file("rules-bad.txt"), "version 2\nlanguage English\nletters abc\xe4\xf6\xfc\n");
    WriteBytes(dir.file("rules-no-letters.txt"), "version 2\nlanguage English\n");
    // The first line has both control bytes and bytes that are not UTF-8; the case expects the
    // control byte to be reported.
    WriteBytes(dir.file("dic-binary-charset.dic"), "\x01\x02\xff\xfe\n1a\n");
    // Split after \xff because the following 1 and d are hex digits too.
    WriteBytes(dir.file("dic-bad-utf8.dic"), "UTF-8\na1b\nc\xff"
                                             "1d\n");
    // A charset line and a setting, but no pattern after them.
    WriteBytes(dir.file("dic-no-patterns.dic"), "UTF-8\nLEFTHYPHENMIN 2\n");
    // The long line is the second one and has 1048576 + 2 = 1048578 bytes with its "1b".
    WriteBytes(dir.file("dic-long.dic"), "UTF-8\n" + std::string(1 << 20, 'a') + "1b\n");
    std::filesystem::create_directory(dir.file("data"));
    // The parent folder does not exist, so opening the output fails with "No such file or
    // directory".
    const std::string missing = dir.file("no-such-folder/out");
    // Here the parent exists but is a regular file, which gives a different system error, "Not a
    // directory".
    const std::string under_file = dir.file("words.txt") + "/out";

    // Outputs inside the folder have a different name in each case, so a file left by one case is
    // not blamed on another. The messages leave out the folder's changing path, except where the
    // whole output path is expected.
    const struct {
        const char *name;
        const char *tool;
        std::string args;
        std::string output;  // the file that must not be left behind ("" for none)
        std::string message; // part of the tool's one line
    } cases[] = {
        {"checktext: a line that is not UTF-8", "checktext",
         q(dir.file("data")) + " " + q(dir.file("text-bad.txt")), "", "text-bad.txt:2: not UTF-8"},
        {"checktext: a binary file", "checktext",
         q(dir.file("data")) + " " + q(dir.file("binary.txt")), "", "binary.txt:1: "},
        {"mktri: an empty list", "mktri",
         "--language eng --output " + q(dir.file("e.hsp")) + " " + q(dir.file("empty.txt")),
         dir.file("e.hsp"), "no words in"},
        {"mktri: blank lines only", "mktri",
         "--language eng --output " + q(dir.file("b.hsp")) + " " + q(dir.file("blank.txt")),
         dir.file("b.hsp"), "no words in"},
        {"mktri: a missing output folder", "mktri",
         "--language eng --output " + q(missing) + " " + q(dir.file("words.txt")), missing,
         "cannot write " + missing + ": No such file or directory"},
        {"mktri: an output folder that is a file", "mktri",
         "--language eng --output " + q(under_file) + " " + q(dir.file("words.txt")), "",
         "cannot write " + under_file + ": Not a directory"},
        {"mktri: a word that is not UTF-8", "mktri",
         "--language eng --output " + q(dir.file("u.hsp")) + " " + q(dir.file("words-bad.txt")),
         dir.file("u.hsp"), "words-bad.txt:3: not UTF-8: \"qu\\xE9nce\""},
        {"mkclx: an empty list", "mkclx",
         "--language eng " + q(dir.file("empty.txt")) + " " + q(dir.file("e.clx")),
         dir.file("e.clx"), "no words in"},
        {"mkclx: no word it can hold", "mkclx",
         "--language eng " + q(dir.file("only-long-words.txt")) + " " + q(dir.file("l.clx")),
         dir.file("l.clx"), "(skipped lines: 1, longer than 15 letters"},
        {"mkclx: one line of 1 MB", "mkclx",
         "--language eng " + q(dir.file("long.txt")) + " " + q(dir.file("m.clx")),
         dir.file("m.clx"), "long.txt:1: a line of 1048576 bytes"},
        {"mkclx: a value of binary bytes", "mkclx",
         "--language eng " + q(dir.file("value-binary.txt")) + " " + q(dir.file("v.clx")),
         dir.file("v.clx"), "value-binary.txt:1: control byte \\x01"},
        {"mkclx: a missing output folder", "mkclx",
         "--language eng " + q(dir.file("words.txt")) + " " + q(missing), missing,
         "No such file or directory"},
        {"mkphon: a letters line that is not UTF-8", "mkphon",
         q(dir.file("rules-bad.txt")) + " " + q(dir.file("p.phn")), dir.file("p.phn"),
         "rules-bad.txt:3: not UTF-8: \"letters abc\\xE4\\xF6\\xFC\""},
        {"mkphon: no letters", "mkphon",
         q(dir.file("rules-no-letters.txt")) + " " + q(dir.file("n.phn")), dir.file("n.phn"),
         "no letters line in"},
        {"mkphon: a missing output folder", "mkphon", q(rules) + " " + q(missing), missing,
         "No such file or directory"},
        {"mkhyp: an empty file", "mkhyp",
         "--lang eng " + q(dir.file("empty.txt")) + " " + q(dir.file("e.hyp")), dir.file("e.hyp"),
         "no charset line"},
        {"mkhyp: a binary charset line", "mkhyp",
         "--lang eng " + q(dir.file("dic-binary-charset.dic")) + " " + q(dir.file("c.hyp")),
         dir.file("c.hyp"), "dic-binary-charset.dic:1: control byte \\x01"},
        {"mkhyp: a pattern that is not UTF-8", "mkhyp",
         "--lang eng " + q(dir.file("dic-bad-utf8.dic")) + " " + q(dir.file("u.hyp")),
         dir.file("u.hyp"), "dic-bad-utf8.dic:3: not UTF-8"},
        {"mkhyp: no patterns", "mkhyp",
         "--lang eng " + q(dir.file("dic-no-patterns.dic")) + " " + q(dir.file("n.hyp")),
         dir.file("n.hyp"), "no patterns in"},
        {"mkhyp: one line of 1 MB", "mkhyp",
         "--lang eng " + q(dir.file("dic-long.dic")) + " " + q(dir.file("l.hyp")),
         dir.file("l.hyp"), "dic-long.dic:2: a line of 1048578 bytes"},
        {"mkhyp: a missing output folder", "mkhyp",
         "--lang eng /usr/share/hyphen/hyph_en_US.dic " + q(missing), missing,
         "No such file or directory"},
    };
    // The checks are EXPECT, not ASSERT, so one failing case does not hide the later ones; the
    // trace adds the case's name to each failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = RunCaptured(c.tool, c.args);
        EXPECT_EQ(r.status, 1) << r.output;
        // With start position 0, rfind can match only at the beginning, so this asks that the line
        // start with the tool's name and a colon.
        EXPECT_EQ(r.output.rfind(std::string(c.tool) + ": ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_TRUE(OneReadableLine(r.output)) << r.output;
        if (!c.output.empty()) {
            EXPECT_FALSE(std::filesystem::exists(c.output));
        }
        // No temporary file is left in the folder either.
        for (const auto &e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}
