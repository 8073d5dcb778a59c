// The English short words that the wamerican filter keeps: the one- and two-letter
// lower-case entries that are English words, and the vowelless three-letter ones. Every other
// lower-case entry of those shapes in Debian's American English list is a letter name, a unit,
// a state or a Roman numeral ("rs", "pp", "kg", "ix"), which correction would otherwise offer
// as a word.
#include "wordfilter_tables.h"

namespace wordfilter {

const char *const kEnglishShortWords[] = {
    "a",  "ad", "ah", "am", "an", "as", "at",  "aw",  "ax",  "ay",  "be",   "by",
    "do", "eh", "em", "ex", "go", "ha", "he",  "hi",  "ho",  "id",  "if",   "in",
    "is", "it", "la", "lo", "ma", "me", "mi",  "mu",  "my",  "no",  "nu",   "of",
    "oh", "on", "or", "ow", "ox", "pa", "pi",  "re",  "so",  "to",  "uh",   "um",
    "up", "us", "we", "xi", "ye", "yo", "brr", "hmm", "nth", "shh", "psst", nullptr,
};

} // namespace wordfilter
