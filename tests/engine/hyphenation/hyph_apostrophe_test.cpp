// Words with an apostrophe inside, by language: where the language treats the apostrophe as a
// separator (French elision, the English possessive) the parts are hyphenated; elsewhere in
// English (O'Connell, sou'wester) the word is left whole, as the pattern procedure asks.

#include "hyph_test_util.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace quorlex;
using namespace quorlex::test;

TEST(HyphenationApostrophe, PartsByLanguage) {
    TempDir dir;
    const std::string dic = dir.file("a.dic");
    std::ofstream(dic) << "UTF-8\nn1n\ns1t\nu1w\n";
    const struct {
        const char *language;
        const char *word;
        const char *marks; // '|' after each byte with a break
    } cases[] = {
        {"eng", "Connell's", "..|....."}, // the possessive ends the part
        {"eng", "O'Connell", "........"}, // any other apostrophe: no breaks
        {"eng", "sou'wester", "........."},
        {"frn", "d'Estaing", "...|...."}, // elision: the part after it is hyphenated
        {"frn", "l'Ennemi", "...|..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.word);
        const std::string hyp = dir.file(std::string(c.language) + ".hyp");
        ASSERT_TRUE(RunMkhyp(std::string("--lang ") + c.language + " " + dic + " " + hyp));
        uint32_t status = 99;
        HyphPtr h(mer_hyphopen(hyp.c_str(), 0, &status));
        ASSERT_NE(h, nullptr) << status;
        uint8_t marks[MER_HYPH_MARKS] = {};
        mer_hyphenate(c.word, marks, h.get());
        std::string shown;
        for (size_t i = 0; i + 1 < std::strlen(c.word); ++i)
            shown += marks[i] ? '|' : '.';
        EXPECT_EQ(shown, c.marks);
    }
}
