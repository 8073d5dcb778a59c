#pragma once
// Helpers of the lexicon tests: running our tools, reading word lists, opening what they made.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "support/TestSupport.h"

namespace quorlex::test {

// The rule files of tools/mkphon.
std::string RulesPath(const std::string &name);

// The words of Debian's American English word list, UTF-8.
std::vector<std::string> AmericanWords();

// A UTF-8 word in the code page of a language ("" when it does not convert).
std::string ToCodePage(const std::string &utf8, std::uint32_t language);

// Phonetic data, a page cache and a main lexicon opened together.
struct OpenLexicon {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_lex *lex = nullptr;
    mer_lex_cursor cur{}; // a walk of the test's own through the lexicon
    std::uint32_t status = 0;
    OpenLexicon(const std::string &phon_path, const std::string &lex_path, int buffers = 5,
                int slots = 10);
    ~OpenLexicon();
    OpenLexicon(const OpenLexicon &) = delete;
    OpenLexicon &operator=(const OpenLexicon &) = delete;
};

// The word of the entry the cursor stands on.
std::string CurrentWord(const mer_lex_cursor *cur);

// A hand-made core lexicon of two words of two letters in one entry: "ab" (value 1) and "ac"
// (value E[0] = 2).
inline std::vector<std::uint8_t> TwoWordCoreLexicon() {
    return {
        0,    1,           // version 0, English
        0,    0,           // not read
        4,    0,           // T: four entries in D (lengths 0 to 3)
        1,    0,           // E: one value
        3,    0,           // A: three letters
        1,    0,           // K: one entry
        3,    0,           // C: three bytes
        'a',  'b', 'c',    // A: codes 0, 1, 2
        0x01,              // nibbles 0 1: "ab"
        0x12,              // nibbles 1 2: value 1, replace the last letter by c: "ac"
        0x00,              // nibbles 0 0: a value index follows, index 0; the entry ends
        0,    0,   3,   0, // B: the entry is C[0..3)
        0,    0,   0,   0, 0, 0, 1, 0, // D: no words of 0 or 1 letters, entry 0 for 2, end 1
        2,                             // E: value index 0 is 2
    };
}

} // namespace quorlex::test
