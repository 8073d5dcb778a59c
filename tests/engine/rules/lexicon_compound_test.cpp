// The compound lookup of a German main lexicon made by mkphon and mklex.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/compound.h"
#include "engine/rules/language_lexicon.h"
#include "engine/rules/lexicon_compound.h"
#include "support/TestSupport.h"

namespace quorlex {
namespace {

// Only the tool path is quoted. The arguments reach the shell as they are, so paths in them must
// hold no spaces or shell characters. Standard output is dropped, but error output still shows,
// and any status other than 0 gives false.
bool run(const std::string &tool, const std::string &args) {
    const std::string cmd = "'" + test::ToolPath(tool) + "' " + args + " > /dev/null";
    return std::system(cmd.c_str()) == 0;
}

TEST(LexiconCompound, DecomposesOverTheLexicon) {
    test::TempDir dir;
    ASSERT_TRUE(run("mkphon", std::string(QUORLEX_SOURCE_DIR) +
                                  "/tests/engine/rules/german.rules " + dir.file("de.phon")));
    // Word, form attribute (2: a noun written with a capital), word class.
    std::ofstream words(dir.file("de.txt"));
    // Fields are separated by tabs. "und" is the only word with form 1, and "gang" and "flur" are
    // the only ones in class 1.
    for (const char *line : {"haus\t2\t0", "tor\t2\t0", "freiheit\t2\t0", "kampf\t2\t0",
                             "und\t1\t0", "gang\t2\t1", "flur\t2\t1"})
        words << line << "\n";
    // Closing flushes the buffered lines to disk, as mklex reads the file from another process.
    words.close();
    ASSERT_TRUE(run("mklex", "--phon " + dir.file("de.phon") + " --language 2 --name de_DE " +
                                 dir.file("de.txt") + " " + dir.file("de.lex")));
    std::uint32_t status = 0;
    // The phonetic table must be loaded first, because mer_lexopen takes it along with the cache.
    mer_phon *phon = mer_phon_alloc(dir.file("de.phon").c_str(), 0, &status);
    ASSERT_NE(phon, nullptr) << status;
    mer_cache *cache = mer_cache_create(5, 10);
    mer_lex *lex = mer_lexopen(dir.file("de.lex").c_str(), 0, cache, phon, &status);
    ASSERT_NE(lex, nullptr) << status;

    struct Case {
        const char *word;
        int accepted;
        std::uint32_t value;
        const char *marks;
    };
    // Marks are shown one character per byte, with a dot for zero. A 1 stands at the start of each
    // part and a 5 at the linking "s", so "Freiheitskampf" has 1 at byte 0, 5 at byte 8 and 1 at
    // byte 9. Without that "s" the word is refused.
    const std::vector<Case> cases = {
        {"Haustor", 1, 2, "1...1.."},        {"Freiheitskampf", 1, 2, "1.......51...."},
        {"Freiheitkampf", 0, 0, nullptr},    {"Kampfund", 0, 0, nullptr},
        {"Hausgang", 1, 2 | 32, "1...1..."}, {"hausx", 0, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // Cleared for each word, so marks of an earlier case cannot show up in the string built
        // below.
        std::uint8_t marks[MER_COMPOUND_MARKS] = {};
        std::uint32_t value = 99;
        EXPECT_EQ(mer_lex_compound(reinterpret_cast<const std::uint8_t *>(c.word), lex, &value,
                                   marks, sizeof marks),
                  c.accepted);
        // This guard is also needed because refused rows have a null marks pointer, which must not
        // be compared with a std::string.
        if (c.accepted) {
            EXPECT_EQ(value, c.value);
            std::string m;
            for (std::size_t i = 0; c.word[i]; ++i)
                m += marks[i] ? static_cast<char>('0' + marks[i]) : '.';
            EXPECT_EQ(m, c.marks);
        }
    }
    // Released in reverse order, the lexicon before the cache and the phonetic table it was opened
    // with.
    mer_lexclose(lex);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

} // namespace
} // namespace quorlex
