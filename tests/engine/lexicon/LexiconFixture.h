#pragma once
// Helpers of the lexicon tests: running our tools, reading word lists, opening what they made.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/lexicon.h"
#include "support/TestSupport.h"
#include "engine/page_cache.h"
#include "engine/phonetic.h"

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
    std::uint32_t status = 0;
    OpenLexicon(const std::string &phon_path, const std::string &lex_path, int buffers = 5,
                int slots = 10);
    ~OpenLexicon();
    OpenLexicon(const OpenLexicon &) = delete;
    OpenLexicon &operator=(const OpenLexicon &) = delete;
};

// The word of the entry the lexicon stands on.
std::string CurrentWord(const mer_lex *lex);

} // namespace quorlex::test
