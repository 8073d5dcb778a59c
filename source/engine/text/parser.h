#pragma once
// The engine's text parser: takes one token of running text at a time, isolates the word core
// from the punctuation around it, counts what the core is made of and runs a fixed set of
// checks (repeated words, uncapitalised starts of sentences, words the user's options ignore).
// The state keeps the previous token and the sentence state between calls. Nothing is
// allocated; the caller owns the state.
// Concurrency: A parser state belongs to one thread; any number of states may parse at once.

#include <cstddef>
#include <cstdint>

namespace quorlex {

// Token kinds.
constexpr uint8_t MER_TOKEN_LETTERS = 1; // letters only
constexpr uint8_t MER_TOKEN_MIXED = 2;   // letters and digits, or neither
constexpr uint8_t MER_TOKEN_DIGITS = 4;  // digits only
constexpr uint8_t MER_TOKEN_CLASSED = 8; // the core holds bytes of option class 4 or 8
constexpr uint8_t MER_TOKEN_NOCORE = 16; // punctuation or spaces only

// Check and option bits.
constexpr uint64_t MER_CHECK_WORD = 0x1;
constexpr uint64_t MER_CHECK_NOCORE = 0x2;
constexpr uint64_t MER_CHECK_CLASS4 = 0x4;
constexpr uint64_t MER_CHECK_CLASS8 = 0x8;
constexpr uint64_t MER_CHECK_CLASS1 = 0x10;
constexpr uint64_t MER_CHECK_CLASS2 = 0x20;
constexpr uint64_t MER_CHECK_LETTERS = 0x40;
constexpr uint64_t MER_CHECK_SINGLE = 0x80;
constexpr uint64_t MER_CHECK_ALLCAPS = 0x100;
constexpr uint64_t MER_CHECK_ROMAN = 0x200;
constexpr uint64_t MER_CHECK_WITH_DIGITS = 0x400;
constexpr uint64_t MER_CHECK_NUMBER_SUFFIX = 0x800;
constexpr uint64_t MER_CHECK_NUMBER = 0x1000;
constexpr uint64_t MER_CHECK_SENTENCE_START = 0x2000;
constexpr uint64_t MER_CHECK_UNCAPITALISED = 0x4000;
constexpr uint64_t MER_CHECK_REPEATED = 0x8000;
constexpr uint64_t MER_CHECK_STATISTICS = 0x10000;

// Phases.
constexpr uint32_t MER_PHASE_NEW = 1;
constexpr uint32_t MER_PHASE_INSIDE = 2;
constexpr uint32_t MER_PHASE_END = 3;

constexpr size_t MER_TOKEN_CORE_MAX = 255;
// Room for the core, the leading part and the trailing part, each NUL-terminated.
constexpr size_t MER_TOKEN_TEXT_SIZE = 774;

// One token. The core text starts at text[0]; the leading and trailing parts follow it, each
// NUL-terminated, at their offsets (0 when absent). Parts that do not fit the record are cut;
// positions in the parsed text saturate at 255.
struct mer_token {
    char text[MER_TOKEN_TEXT_SIZE];
    uint16_t leading;     // offset of the leading part in text, 0 when none
    uint16_t trailing;    // offset of the trailing part in text, 0 when none
    uint8_t core_start;   // start of the core in the parsed text
    uint8_t core_length;  // length of the core in the parsed text
    uint8_t sentence_end; // position of the sentence-ending character, 0 when none
    uint8_t removed1;     // bytes of option class 1 left out of the text
    uint8_t removed2;     // bytes of option class 2 left out of the text
    uint8_t kind;         // MER_TOKEN_*
    uint8_t first_lower;  // 1 when the first letter is lower case
    uint8_t capitals;     // upper-case letters
    uint8_t total;        // counted bytes
    uint8_t letters;
    uint8_t digits;
    uint8_t others;
    uint8_t class4; // bytes of option class 4
    uint8_t class8; // bytes of option class 8
};

struct mer_parser;
// A check routine: nonzero flags the current token.
typedef int (*mer_parser_check_fn)(mer_parser *state);

struct mer_parser_check {
    uint8_t kinds;           // mask of token kinds the check applies to
    mer_parser_check_fn run; // null: flags every token of those kinds
};

constexpr size_t MER_PARSER_CHECKS = 32;

struct mer_parser {
    uint8_t option_classes[256]; // value classes (1, 2, 4, 8) given to each byte by options
    uint32_t language;
    uint32_t sentence_end_char; // ';' for Greek, '?' otherwise
    const uint8_t *classtab;    // class table of the language's code page
    uint32_t phase;
    uint32_t sentence_start;
    uint32_t prev_sentence_start;
    mer_token previous;
    mer_token current;
    mer_parser_check checks[MER_PARSER_CHECKS];
    uint32_t check_count;
    uint64_t check_mask; // bits of the defined checks
    uint64_t enabled;    // switched-on check bits
    uint64_t flags;      // checks that flagged the current token
    // Text statistics.
    uint32_t words;
    uint32_t capital_words;
    uint32_t sentences;
    uint32_t colons;
    uint32_t long_words;
    uint32_t long_capital_words;
    uint32_t long_word_limit;
};

// Clears the state and sets it up for the engine language: sentence-end character, class
// table, the fixed checks, phase 1, sentence start 1, long-word limit 10.
void mer_parser_init(uint32_t language, mer_parser *state);
// Parses one token (NUL-terminated 8-bit text) and runs the enabled checks. 0, or the core's
// length when the core is longer than 255 bytes (the current token is then empty, no check
// runs and the phase is kept).
uint32_t mer_parser_parse(const char *text, mer_parser *state);
void mer_parser_newtext(mer_parser *state);
void mer_parser_endtext(mer_parser *state);
void mer_parser_clearsentence(mer_parser *state);
// Switches an option on. Options 4, 8, 16 and 32 take a value text whose bytes get the
// option's value class (4, 8, 1, 2); without a value text nothing changes. Returns the value
// class (0 for the other bits).
uint32_t mer_parser_setoption(uint64_t option, const char *value, mer_parser *state);
// Switches options off; a value option's class is removed from every byte.
void mer_parser_clearoption(uint64_t options, mer_parser *state);

} // namespace quorlex
