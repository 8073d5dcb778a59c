// The core lexicon's one entry decoder: the walk by entry number and the search check every
// offset and index of the handle themselves, so a handle damaged after open answers "bad
// entry" or "not found" instead of reading outside its tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LexiconFixture.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/verify/verify.h"

namespace quorlex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

using Words = std::vector<std::pair<std::string, std::uint32_t>>;

int Keep(const std::uint8_t *word, std::size_t length, std::uint32_t value, void *context) {
    static_cast<Words *>(context)->push_back(
        {std::string(reinterpret_cast<const char *>(word), length), value});
    return 1;
}

TEST(CoreLexiconWalk, DamagedHandleIsRefused) {
    struct Case {
        const char *name;
        std::function<void(mer_corelex &)> damage;
        int walked;       // what the walk by entry number answers
        Words words;      // the words it hands out
        std::uint32_t ac; // the search's value of "ac"
    };
    const Words both = {{"ab", 1}, {"ac", 2}};
    const std::vector<Case> cases = {
        {"whole", [](mer_corelex &) {}, 1, both, 2},
        {"entry end past C", [](mer_corelex &l) { l.offsets[1] = 200; }, 0, {}, 0},
        {"entry start past its end",
         [](mer_corelex &l) { l.offsets[0] = 3, l.offsets[1] = 1; },
         0,
         {},
         0},
        {"C shorter than the entry", [](mer_corelex &l) { l.entries_size = 2; }, 0, {}, 0},
        {"no letters", [](mer_corelex &l) { l.letters_size = 0; }, 0, {}, 0},
        {"value index outside E", [](mer_corelex &l) { l.values_size = 0; }, 0, {{"ab", 1}}, 0},
        {"entry count past B", [](mer_corelex &l) { l.entry_count = 0; }, 0, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes data = TwoWordCoreLexicon();
        mer_corelex *lex = mer_corelex_load_bytes(data.data(), data.size(), nullptr);
        ASSERT_NE(lex, nullptr);
        const mer_corelex saved = *lex;
        c.damage(*lex);
        Words words;
        EXPECT_EQ(mer_corelex_entry_walk(lex, 0, Keep, &words), c.walked);
        EXPECT_EQ(words, c.words);
        // The search answers from the words decoded at open, which the damage does not reach;
        // without them it decodes the entry and must refuse what the walk refuses.
        EXPECT_EQ(mer_clx_search(lex, "ac", 2), 2u);
        lex->words = nullptr;
        EXPECT_EQ(mer_clx_search(lex, "ac", 2), c.ac);
        std::uint8_t first[2];
        EXPECT_EQ(mer_corelex_first_word(lex, 0, 2, first), c.walked || !c.words.empty() ? 1 : 0);
        *lex = saved;
        mer_corelexclose(lex);
    }
}

} // namespace
} // namespace quorlex::test
