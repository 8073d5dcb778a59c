#pragma once
// Helpers of the thesaurus tests: English phonetic data made by mkphon, thesaurus files made by
// mkths from sources the tests write, and a thesaurus opened over them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/thesaurus/thesaurus.h"
#include "support/TestSupport.h"

namespace quorlex::test {

// English phonetic data from tools/mkphon/english.rules into dir/en.phon; its path.
std::string MakeEnglishPhonetics(const TempDir &dir);

// Runs mkths with arguments (already quoted); its exit status and what it printed (standard
// output and error together).
int RunMkths(const std::string &args, std::string *output = nullptr);

// The phonetic data, a page cache and a thesaurus opened together.
struct OpenThesaurus {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_thes *thes = nullptr;
    std::uint32_t status = 0;
    OpenThesaurus(const std::string &phon_path, const std::string &ths_path, int buffers = 5,
                  int slots = 10);
    ~OpenThesaurus();
    OpenThesaurus(const OpenThesaurus &) = delete;
    OpenThesaurus &operator=(const OpenThesaurus &) = delete;
};

// Everything a lookup gives, as text: the count, then per meaning its label, text and extra text
// and its five lists.
struct LookupText {
    std::uint32_t count = 0, own = 0;
    std::vector<std::string> labels, texts, extras;
    std::vector<std::vector<std::vector<std::string>>> lists; // meaning -> relation -> words
};
LookupText Look(mer_thes *thes, const std::string &word);

// The bytes of a file, and a file made of bytes.
std::vector<std::uint8_t> ReadByteVector(const std::string &path);
void WriteBytes(const std::string &path, const std::vector<std::uint8_t> &bytes);

} // namespace quorlex::test
