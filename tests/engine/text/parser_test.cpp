// The text parser: cores and their parts, token kinds, the option checks and the sentence
// state.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/text/parser.h"

using namespace quorlex;
using quorlex::test::Native;

namespace {

// Tests the text parser by feeding it one token at a time and looking at the record and the flags
// it leaves. This wrapper holds a parser state set up for one language; its parse method expects
// the token to be accepted and returns the flags, and the accessors read the parts around the
// core. The state lives on between calls, so repeats and sentence starts depend on the tokens fed
// before and on their order. Options have to be set before the token they should act on. Later
// tests call the parser directly where a token may be refused.
struct Parser {
    mer_parser state;
    explicit Parser(uint32_t language = 1) { mer_parser_init(language, &state); }
    uint64_t parse(const std::string &text) {
        EXPECT_EQ(mer_parser_parse(text.c_str(), &state), 0u) << text;
        return state.flags;
    }
    const mer_token &token() const { return state.current; }
    // The offset counts from the start of the token text, where the core itself stands, so 0 can
    // mean that there is no such part.
    std::string leading() const {
        return token().leading ? token().text + token().leading : std::string();
    }
    std::string trailing() const {
        return token().trailing ? token().text + token().trailing : std::string();
    }
};

struct ScanCase {
    std::string text, core, leading, trailing;
    uint8_t kind;
};

TEST(Parser, CoresAndParts) {
    // A full stop after letters stays with the core, as in "etc.", but one after digits or in a
    // row of three goes to the trailing part. A token without letters or digits is kept whole as
    // its own core, with no parts.
    const std::vector<ScanCase> cases = {
        {"word,", "word", "", ",", MER_TOKEN_LETTERS},
        {"(word)", "word", "(", ")", MER_TOKEN_LETTERS},
        {"etc.", "etc.", "", "", MER_TOKEN_LETTERS},
        {"etc.,", "etc.", "", ",", MER_TOKEN_LETTERS},
        {"end...", "end", "", "...", MER_TOKEN_LETTERS},
        {"5.", "5", "", ".", MER_TOKEN_DIGITS},
        {"\"don't\"", "don't", "\"", "\"", MER_TOKEN_LETTERS},
        {"21st", "21st", "", "", MER_TOKEN_MIXED},
        {"1,000", "1,000", "", "", MER_TOKEN_DIGITS},
        {"--", "--", "", "", MER_TOKEN_NOCORE},
        {"", "", "", "", MER_TOKEN_NOCORE},
        {"!?", "!?", "", "", MER_TOKEN_NOCORE},
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(c.text);
        // A new parser for each row, so that no row sees the token before it.
        Parser p;
        p.parse(c.text);
        EXPECT_STREQ(p.token().text, c.core.c_str());
        EXPECT_EQ(p.leading(), c.leading);
        EXPECT_EQ(p.trailing(), c.trailing);
        EXPECT_EQ(p.token().kind, c.kind);
    }
    Parser p;
    p.parse("(Hello2,");
    // Position and length refer to the core "Hello2": it starts after the bracket, at 1, and its
    // six characters are five letters and one digit.
    EXPECT_EQ(p.token().core_start, 1);
    EXPECT_EQ(p.token().core_length, 6);
    EXPECT_EQ(p.token().letters, 5);
    EXPECT_EQ(p.token().capitals, 1);
    EXPECT_EQ(p.token().digits, 1);
    EXPECT_EQ(p.token().first_lower, 0);
    p.parse("word!");
    // The exclamation mark stands at position 4 of "word!".
    EXPECT_EQ(p.token().sentence_end, 4);
}

TEST(Parser, OptionClasses) {
    Parser p;
    // Option 16 removes its bytes from the token text, option 4 makes them part of the core.
    EXPECT_EQ(mer_parser_setoption(16, "~", &p.state), 1u);
    // For an option that takes a value the return is the option itself.
    EXPECT_EQ(mer_parser_setoption(4, "@", &p.state), 4u);
    mer_parser_setoption(MER_CHECK_WORD, nullptr, &p.state);
    uint64_t flags = p.parse("wo~rd");
    EXPECT_STREQ(p.token().text, "word");
    EXPECT_EQ(p.token().removed1, 1);
    EXPECT_EQ(flags, MER_CHECK_WORD | MER_CHECK_CLASS1);
    flags = p.parse("@home");
    EXPECT_STREQ(p.token().text, "@home");
    EXPECT_EQ(p.token().kind, MER_TOKEN_CLASSED);
    EXPECT_EQ(flags, MER_CHECK_WORD | MER_CHECK_CLASS4);
    // With both options off the same bytes are ordinary again: the tilde stays inside the core,
    // and the @ at the end is no longer part of it.
    mer_parser_clearoption(4 | 16, &p.state);
    flags = p.parse("wo~rd@");
    EXPECT_STREQ(p.token().text, "wo~rd");
    EXPECT_EQ(flags, MER_CHECK_WORD);
    // Without a value text the value options stay off.
    Parser q;
    for (uint64_t option : {4u, 8u, 16u, 32u}) {
        SCOPED_TRACE(option);
        mer_parser_setoption(option, nullptr, &q.state);
        EXPECT_EQ(q.state.enabled, 0u);
    }
    // This option takes no value. The return of 0 is not a refusal, as the next line finds the
    // option on.
    EXPECT_EQ(mer_parser_setoption(MER_CHECK_REPEATED, "x", &q.state), 0u);
    EXPECT_EQ(q.state.enabled, MER_CHECK_REPEATED);
}

struct FlagCase {
    std::string name;
    std::vector<std::string> tokens;
    uint64_t options;
    uint64_t last_flags; // the flags of the last token, within the options
    uint32_t language = 1;
};

TEST(Parser, Checks) {
    // The pair tells a sentence start from a fault in it: "Word" at the start sets just the first
    // flag, "word" sets both.
    const uint64_t kSentence = MER_CHECK_SENTENCE_START | MER_CHECK_UNCAPITALISED;
    // Each row compares the whole flag word, so a check that stays silent matters as much as one
    // that reports. Repeats are compared by core, with case: "the." repeats "the", but "The" does
    // not. A full stop that is followed by a comma, as in "etc.,", does not end the sentence. In
    // language 25 the semicolon takes the place of the question mark.
    const std::vector<FlagCase> cases = {
        {"repeated word", {"the", "the"}, MER_CHECK_REPEATED, MER_CHECK_REPEATED},
        {"repeated before a full stop", {"the", "the."}, MER_CHECK_REPEATED, MER_CHECK_REPEATED},
        {"repeat differs in case", {"the", "The"}, MER_CHECK_REPEATED, 0},
        {"first token starts a sentence", {"word"}, kSentence, kSentence},
        {"capitalised sentence start", {"Word"}, kSentence, MER_CHECK_SENTENCE_START},
        {"after end.", {"The", "end.", "next"}, kSentence, kSentence},
        {"after etc.,", {"The", "etc.,", "next"}, kSentence, 0},
        {"after a question", {"The", "why?", "next"}, kSentence, kSentence},
        {"after a plain word", {"The", "word", "next"}, kSentence, 0},
        {"Greek semicolon ends a sentence",
         {"\xE1\xE1", "\xE1\xE1;", "\xE1\xE1"},
         kSentence,
         kSentence,
         25},
        {"Greek question mark does not", {"\xE1\xE1", "\xE1\xE1?", "\xE1\xE1"}, kSentence, 0, 25},
        {"single letter", {"a"}, MER_CHECK_SINGLE, MER_CHECK_SINGLE},
        {"single letter and a full stop", {"J."}, MER_CHECK_SINGLE, MER_CHECK_SINGLE},
        {"two letters", {"ab"}, MER_CHECK_SINGLE, 0},
        {"all capitals", {"NASA"}, MER_CHECK_ALLCAPS, MER_CHECK_ALLCAPS},
        {"not all capitals", {"NaSA"}, MER_CHECK_ALLCAPS, 0},
        {"Roman numeral", {"XIV."}, MER_CHECK_ROMAN, MER_CHECK_ROMAN},
        {"no Roman numeral", {"XIIV"}, MER_CHECK_ROMAN, 0},
        {"letters with digits", {"A4"}, MER_CHECK_WITH_DIGITS, MER_CHECK_WITH_DIGITS},
        {"ordinal", {"21st"}, MER_CHECK_NUMBER_SUFFIX, MER_CHECK_NUMBER_SUFFIX},
        {"wrong ordinal", {"21th"}, MER_CHECK_NUMBER_SUFFIX, 0},
        {"digits only", {"1,000"}, MER_CHECK_NUMBER, MER_CHECK_NUMBER},
        {"no core", {"--"}, MER_CHECK_NOCORE | MER_CHECK_WORD, MER_CHECK_NOCORE},
        {"letters",
         {"abc"},
         MER_CHECK_LETTERS | MER_CHECK_WORD,
         MER_CHECK_LETTERS | MER_CHECK_WORD},
    };
    for (const FlagCase &c : cases) {
        SCOPED_TRACE(c.name);
        Parser p(c.language);
        // Turns the options on one bit at a time. A row with a bit above MER_CHECK_STATISTICS
        // would have that bit passed over.
        for (uint64_t bit = 1; bit <= MER_CHECK_STATISTICS; bit <<= 1)
            if (c.options & bit)
                mer_parser_setoption(bit, nullptr, &p.state);
        uint64_t flags = 0;
        // Earlier tokens just build up the state; each result overwrites the last, so the flags of
        // the final token are what is compared.
        for (const std::string &t : c.tokens)
            flags = p.parse(t);
        EXPECT_EQ(flags, c.last_flags);
    }
}

TEST(Parser, TextPhases) {
    Parser p;
    mer_parser_setoption(MER_CHECK_REPEATED, nullptr, &p.state);
    p.parse("the");
    mer_parser_newtext(&p.state);
    EXPECT_EQ(p.parse("the"), 0u); // a new text has no previous token
    p.parse("a");
    mer_parser_endtext(&p.state);
    // After the end of a text the previous token stays the one it was ("the").
    EXPECT_EQ(p.parse("the"), MER_CHECK_REPEATED);
    // From here each token is again compared with the one right before it.
    EXPECT_EQ(p.parse("the"), MER_CHECK_REPEATED);
    EXPECT_EQ(p.parse("a"), 0u);
    // The spelling service clears the sentence start when a full stop belongs to the word.
    Parser s;
    mer_parser_setoption(MER_CHECK_SENTENCE_START, nullptr, &s.state);
    s.parse("The");
    s.parse("Dr.");
    // Has to come after "Dr." and before the next token: the full stop has already marked a
    // sentence end by then, and "Smith" would otherwise count as a sentence start.
    mer_parser_clearsentence(&s.state);
    EXPECT_EQ(s.parse("Smith"), 0u);
    // A Spanish ordinal keeps its full stop: the sentence goes on.
    Parser o(4);
    mer_parser_setoption(MER_CHECK_SENTENCE_START | MER_CHECK_NUMBER_SUFFIX, nullptr, &o.state);
    o.parse("El");
    // The equality also says that "1a." is no sentence start itself, since "El" came before it.
    EXPECT_EQ(o.parse("1a."), MER_CHECK_NUMBER_SUFFIX);
    EXPECT_EQ(o.parse("piso"), 0u);
}

TEST(Parser, TextStatistics) {
    Parser p;
    mer_parser_setoption(MER_CHECK_STATISTICS, nullptr, &p.state);
    uint64_t flags = 0;
    // Stays -1 if the flag never comes, so the comparison after the loop fails instead of passing
    // by chance. The loop ends at the first flag, which keeps the index of the earliest one.
    int flaggedAt = -1;
    for (int i = 0; i < 120 && flaggedAt < 0; ++i) {
        mer_parser_setoption(MER_CHECK_SENTENCE_START, nullptr, &p.state);
        // Every twentieth token ends a sentence: the full stops fall at indexes 19, 39, 59, 79 and
        // 99, so the token at 100 is the first one after five ended sentences.
        flags = p.parse(i % 20 == 19 ? "end." : "word");
        if (flags & MER_CHECK_STATISTICS)
            flaggedAt = i;
    }
    EXPECT_EQ(flaggedAt, 100); // the fifth sentence starts at the 101st word
    EXPECT_EQ(p.state.sentences, 5u);
}

TEST(Parser, LongAndHostileTexts) {
    Parser p;
    const std::string longCore(300, 'a');
    // A core that does not fit is refused: the return is its length instead of 0, the text is left
    // empty and the parser is back in the phase of a new text.
    EXPECT_EQ(mer_parser_parse(longCore.c_str(), &p.state), 300u);
    EXPECT_STREQ(p.token().text, "");
    EXPECT_EQ(p.state.phase, MER_PHASE_NEW);
    // Leading and trailing parts longer than the record are cut; positions saturate.
    const std::string text = std::string(600, '(') + std::string(255, 'b') + std::string(600, ')');
    EXPECT_EQ(mer_parser_parse(text.c_str(), &p.state), 0u);
    EXPECT_EQ(std::strlen(p.token().text), 255u);
    EXPECT_EQ(p.token().core_start, 255);
    // The parts must still be there after the cut. A trailing offset of 0 would make the next
    // check measure the core instead.
    ASSERT_NE(p.token().leading, 0);
    ASSERT_NE(p.token().trailing, 0);
    // Offset plus length has to stay below the size, not just reach it, so that the closing zero
    // lies inside the record too.
    EXPECT_LT(p.token().trailing + std::strlen(p.token().text + p.token().trailing),
              sizeof p.token().text);
    // Random bytes never break the record.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::string t;
        size_t len = rng() % 700;
        // Bytes run from 1 to 255. A zero would end the text early, since the parser gets it as a
        // C string.
        for (size_t k = 0; k < len; ++k)
            t += static_cast<char>(1 + rng() % 255);
        mer_parser_setoption(0xFFFF, nullptr, &p.state);
        // The return is not looked at, because a random core may be too long. The limits below
        // must hold for refused tokens as well, and the one parser carries its state through all
        // the rounds.
        mer_parser_parse(t.c_str(), &p.state);
        const mer_token &tok = p.token();
        ASSERT_LT(std::strlen(tok.text), 256u);
        if (tok.leading) {
            ASSERT_LT(tok.leading + std::strlen(tok.text + tok.leading), sizeof tok.text);
        }
        if (tok.trailing) {
            ASSERT_LT(tok.trailing + std::strlen(tok.text + tok.trailing), sizeof tok.text);
        }
    }
}

} // namespace
