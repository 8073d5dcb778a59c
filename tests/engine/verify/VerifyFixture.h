#pragma once
// Dictionaries for the verification tests, made by our tools into a temporary folder or held in
// memory, and a search path over them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/base/word_cache.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/verify/verify.h"
#include "support/TestSupport.h"

namespace quorlex::test {

// A UTF-8 word in the code page of a language ("" when it does not convert).
std::string Cp(const std::string &utf8, std::uint32_t language);
// A UTF-8 text as UTF-16 (NUL-terminated).
std::vector<std::uint16_t> Utf16(const std::string &utf8);

// A word cache of a language holding words given in UTF-8.
struct Cache {
    mer_wordcache *cache = nullptr;
    Cache(std::uint32_t language, const std::vector<std::string> &words);
    ~Cache();
    Cache(const Cache &) = delete;
    Cache &operator=(const Cache &) = delete;
};

// Phonetic data with one letter code per letter (no sound rules) and a main lexicon built by
// mkphon and mklex from lines "word[TAB attributes[TAB class]]".
struct MainLex {
    TempDir dir;
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_lex *lex = nullptr;
    MainLex(const std::string &language, const std::string &letters,
            const std::vector<std::string> &lines);
    ~MainLex();
    MainLex(const MainLex &) = delete;
    MainLex &operator=(const MainLex &) = delete;
};

// A core lexicon built by mkclx from lines "word[TAB value]".
struct CoreLex {
    TempDir dir;
    std::string path;
    mer_corelex *lex = nullptr;
    CoreLex(const std::string &language, const std::vector<std::string> &lines);
    ~CoreLex();
    CoreLex(const CoreLex &) = delete;
    CoreLex &operator=(const CoreLex &) = delete;
};

// A search path over borrowed handles, each with its item flags.
struct Path {
    mer_searchpath *path = nullptr;
    Path(std::initializer_list<std::pair<void *, std::uint32_t>> items);
    ~Path();
    Path(const Path &) = delete;
    Path &operator=(const Path &) = delete;
};

// The outcome of one verification.
struct Outcome {
    int ok = 0;
    std::uint32_t detail = 0, result = 0, stored = 0, excluded = 0;
    std::vector<std::uint8_t> marks;
};
// Verifies a UTF-8 word (converted to the language's code page) on a path.
Outcome Verify(mer_searchpath *path, std::uint32_t language, std::uint32_t flags,
               const std::string &utf8);
// The same through the UTF-16 entry point.
Outcome UVerify(mer_searchpath *path, std::uint32_t language, std::uint32_t flags,
                const std::string &utf8);

} // namespace quorlex::test
