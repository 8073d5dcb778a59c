// The engine's answers on real data against the digest recorded before the engine was reshaped:
// verification of every word of Debian's American English list and of seeded misspellings,
// corrections of some of those, and the hyphenation of every word, on the dictionaries that the
// demo data steps build from Debian's packages. A change that alters any answer fails here; one
// that alters answers on purpose records a new digest with tools/answers in the same commit:
//
//   scripts/demo-data.d/lexicon BUILD DATA && scripts/demo-data.d/hyphenation BUILD DATA
//   BUILD/tools/answers --source /usr/share/hyphen/hyph_en_US.dic
//       --source /usr/share/dict/scowl/english-abbreviations.10 ... (every file of ScowlSources,
//       in its order)
//       DATA/Providers/Meridian/11.00 /usr/share/dict/american-english
//       > tests/engine/golden/answers.digest       (one command line)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace quorlex {
namespace {

using test::TempDir;

const char *kWords = "/usr/share/dict/american-english";
const char *kPatterns = "/usr/share/hyphen/hyph_en_US.dic";

// The files of Debian's scowl that the lexicon step reads, those installed: the lists of sizes
// up to 70 that the main lexicon is made of (the english, american and special lists and the
// variant_1 and variant_2 spellings), among them the size classes of words that rank the core
// lexicon. Without scowl the lexicons are made otherwise and the digest's sources tell so.
std::vector<std::string> ScowlSources() {
    const std::string folder = "/usr/share/dict/scowl";
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const char *size : {"10", "20", "35", "40", "50", "55", "60", "70"})
        for (const char *kind : {"english-", "american-", "special-", "variant_1-", "variant_2-"})
            for (const std::string &name : names) {
                const std::string suffix = std::string(".") + size;
                if (name.rfind(kind, 0) == 0 && name.size() > suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                    out.push_back(folder + "/" + name);
            }
    return out;
}

std::vector<std::string> ReadLines(const std::string &path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool RunStep(const std::string &step, const std::string &data) {
    const std::string cmd = "'" + std::string(QUORLEX_SOURCE_DIR) + "/scripts/demo-data.d/" + step +
                            "' '" + QUORLEX_BINARY_DIR + "' '" + data + "' > /dev/null";
    return std::system(cmd.c_str()) == 0;
}

std::vector<std::string> LinesStarting(const std::vector<std::string> &lines,
                                       const std::string &prefix) {
    std::vector<std::string> out;
    for (const auto &l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0)
            out.push_back(l);
    return out;
}

TEST(GoldenAnswers, MatchTheRecordedDigest) {
    if (!std::ifstream(kWords) || !std::ifstream(kPatterns))
        GTEST_SKIP() << "wamerican or hyphen-en-us is not installed";
    const auto expected =
        ReadLines(std::string(QUORLEX_SOURCE_DIR) + "/tests/engine/golden/answers.digest");
    ASSERT_FALSE(expected.empty());

    TempDir dir;
    ASSERT_TRUE(RunStep("lexicon", dir.path()));
    ASSERT_TRUE(RunStep("hyphenation", dir.path()));
    const std::string out = dir.file("answers.digest");
    std::string sources = "--source '" + std::string(kPatterns) + "'";
    for (const auto &s : ScowlSources())
        sources += " --source '" + s + "'";
    const std::string cmd = "'" + test::ToolPath("answers") + "' " + sources + " '" +
                            dir.file("Providers/Meridian/11.00") + "' '" + kWords + "' > '" + out +
                            "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto actual = ReadLines(out);

    // Answers made from another version of the Debian data cannot be compared.
    if (LinesStarting(actual, "source ") != LinesStarting(expected, "source "))
        GTEST_SKIP() << "the installed word list or patterns differ from those of the digest";

    std::ostringstream diff;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(none)";
        const std::string a = i < actual.size() ? actual[i] : "(none)";
        if (e != a && ++differing <= 40)
            diff << "  recorded: " << e << "\n  now:      " << a << "\n";
    }
    EXPECT_EQ(differing, 0u) << "answers changed (a changed block PASS N is shown in full by "
                                "tools/answers --block PASS:N):\n"
                             << diff.str();
}

} // namespace
} // namespace quorlex
